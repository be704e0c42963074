#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/base/MainThread.h"

namespace hr {

// Posts an owner's answers to the game thread and drops those still queued once the owner is
// gone, so an answer never reaches a destroyed owner. A member of each service or client that
// answers later; Post may be called from any thread that stops before the owner is destroyed,
// PostWhile with token() from a thread that may outlive it.
class Answers {
 public:
  Answers() = default;
  Answers(const Answers&) = delete;
  Answers& operator=(const Answers&) = delete;

  void Post(std::function<void()> answer) { PostWhile(alive_, std::move(answer)); }

  std::weak_ptr<const void> token() const { return alive_; }

  static void PostWhile(std::weak_ptr<const void> alive, std::function<void()> answer) {
    MainThread::Post([alive = std::move(alive), answer = std::move(answer)] {
      if (alive.lock()) answer();
    });
  }

 private:
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

namespace answers_detail {

template <class T>
concept HasLife = requires(const T& t) {
  t.lifeToken();
};

template <class T>
concept HandleLike = requires(const T& t) {
  t.get();
}
&&!std::is_pointer_v<T>;

// The owner's life token: a component or scene object by pointer or reference, or a handle to one
// (an empty handle gives a token that is already dead).
template <class Owner>
auto LifeOf(const Owner& owner) {
  if constexpr (HandleLike<Owner>) {
    return LifeOf(owner.get());
  } else if constexpr (std::is_pointer_v<Owner>) {
    using Token = typename std::decay_t<decltype(owner->lifeToken())>::element_type;
    return owner ? std::weak_ptr<Token>(owner->lifeToken()) : std::weak_ptr<Token>();
  } else {
    static_assert(HasLife<Owner>, "AnswerTo needs a component, a scene object or a Handle");
    return std::weak_ptr(owner.lifeToken());
  }
}

}  // namespace answers_detail

// Binds an answer to whoever asked for it, so it is dropped once that component or object is
// destroyed:  ads->ShowRewarded(AnswerTo(this, [this](const AdResult& r) { ... }));
// The check runs where the answer is called, which for every service of ours is the game thread.
template <class Owner, class Answer>
auto AnswerTo(const Owner& owner, Answer answer) {
  return
      [life = answers_detail::LifeOf(owner), answer = std::move(answer)](auto&&... args) mutable {
        auto token = life.lock();
        if (token && token->alive) answer(std::forward<decltype(args)>(args)...);
      };
}

}  // namespace hr
