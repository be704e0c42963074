#pragma once
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/base/Log.h"

namespace hr {

// A widget's event: RAII subscriptions for code that may die first, plus plain listeners that
// live as long as the widget (AddListener / RemoveAllListeners). A throwing listener is logged and
// the rest still run.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  [[nodiscard]] Subscription Subscribe(Listener fn) {
    return event_.Subscribe([fn = std::move(fn)](Args... args) { Guarded(fn, args...); });
  }
  void AddListener(Listener fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return event_.listenerCount() + listeners_.size(); }

  void Invoke(Args... args) {
    event_.Raise(args...);
    auto listeners = listeners_;  // a listener may add or clear listeners
    for (auto& fn : listeners) Guarded(fn, args...);
  }

 private:
  static void Guarded(const Listener& fn, Args... args) {
    try {
      fn(args...);
    } catch (const std::exception& e) {
      Log::Error(std::string("UI listener failed: ") + e.what());
    }
  }

  Event<Args...> event_;
  std::vector<Listener> listeners_;
};

}  // namespace hr
