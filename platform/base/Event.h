#pragma once
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace hr {

// RAII token: dropping it unsubscribes, so a destroyed listener can never be called.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& o) noexcept : cancel_(std::move(o.cancel_)) { o.cancel_ = nullptr; }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      cancel_ = std::move(o.cancel_);
      o.cancel_ = nullptr;
    }
    return *this;
  }
  ~Subscription() { Reset(); }
  void Reset() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }
  explicit operator bool() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

// Listeners run in the order they subscribed. Subscribing or unsubscribing during a raise is safe:
// a listener removed mid-raise is not called afterwards; one added mid-raise waits for the next.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    int id = state_->nextId++;
    state_->handlers.emplace(id, std::make_shared<Handler>(std::move(handler)));
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto s = weak.lock()) s->handlers.erase(id);
    });
  }

  void Raise(Args... args) {
    auto snapshot = state_->handlers;
    for (auto& [id, fn] : snapshot) {
      if (!state_->handlers.count(id)) continue;
      (*fn)(args...);
    }
  }

  size_t listenerCount() const { return state_->handlers.size(); }

 private:
  struct State {
    std::map<int, std::shared_ptr<Handler>> handlers;
    int nextId = 1;
  };
  std::shared_ptr<State> state_;
};

}  // namespace hr
