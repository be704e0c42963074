/*
 * Shows a star total by placing three vertical digit strips at computed heights. Start shows the
 * stored count and AddNewStars a count one higher; both go through Show, which splits the number
 * with Digits and starts one sequence per strip.
 */
#include "meta/StarsCounterManager.h"

#include <string>

#include "core/BrelUtils.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"

namespace hr {

REGISTER_COMPONENT(StarsCounterManager);

namespace {
constexpr int kCells = 13;
constexpr int kMaxShown = 1000;  // three digits

float StripHeight(SceneObject* digit) {
  auto* r = digit ? digit->rect() : nullptr;
  return r ? r->size().y : 0;
}
}  // namespace

void StarsCounterManager::Fields(FieldVisitor& f) {
  f("firstDigit", firstDigit);
  f("secondDigit", secondDigit);
  f("thirdDigit", thirdDigit);
  f("starsCount", starsCount);
}

// Digit 0 sits 1.5 cells along the strip and each further digit one cell more. A strip 1300 high
// has cells of 100, so 4 gives 5.5 * 100 = 550.
float StarsCounterManager::DigitHeight(float stripHeight, int number) {
  return (float(number) + 1.5f) * stripHeight / kCells;
}

// Without padding, 7 gives {-1, -1, 7} and 105 gives {1, 0, 5}; with padding, 7 gives {0, 0, 7}.
// Negative totals count as 0, and 1000 or more shows 999.
std::array<int, 3> StarsCounterManager::Digits(int total, bool padWithZeros) {
  if (total >= kMaxShown) return {9, 9, 9};
  const int none = padWithZeros ? 0 : -1;
  total = std::max(total, 0);
  return {total >= 100 ? total / 100 % 10 : none, total >= 10 ? total / 10 % 10 : none, total % 10};
}

void StarsCounterManager::Show(int total, bool padWithZeros) {
  auto digits = Digits(total, padWithZeros);
  SceneObject* strips[] = {firstDigit.get(), secondDigit.get(), thirdDigit.get()};
  for (int i = 0; i < 3; ++i)
    if (digits[size_t(i)] >= 0 && strips[i])
      StartSequence(SetDigitTo(strips[i], digits[size_t(i)]));
}

void StarsCounterManager::Start() {
  starsCount = Engine::prefs ? Engine::prefs->GetInt("startStarsCount", 0) : 0;
  Show(starsCount, true);
}

void StarsCounterManager::AddNewStars() {
  ++starsCount;
  Show(starsCount, false);
  // The display rises by one per call, but the stored starting value takes the whole saved total,
  // so the next Start shows that total at once.
  if (auto* store = Engine::prefs) store->SetInt("startStarsCount", store->GetInt("starsCount", 0));
}

Sequence StarsCounterManager::SetDigitTo(SceneObject* digit, int number) {
  if (auto* r = digit ? digit->rect() : nullptr)
    r->anchoredPosition.y = DigitHeight(StripHeight(digit), number);
  co_await Wait::Frame();
}

Sequence StarsCounterManager::MoveDigitTo(SceneObject* digit, int number) {
  // The object may be destroyed during a wait, so the sequence keeps a handle and resolves it
  // again after each one.
  Handle<SceneObject> strip(digit);
  co_await Wait::Seconds(0.3f);
  auto* r = strip.get() ? strip->rect() : nullptr;
  if (!r) co_return;
  const float step =
      (r->anchoredPosition.y - DigitHeight(StripHeight(strip.get()), number)) / kCells;
  BrelUtils::BrelDebugOut("step = " + std::to_string(step));
  for (int moves = 0; float(moves) < step; ++moves) {
    BrelUtils::BrelDebugOut("Start MoveDigitTo for number " + std::to_string(number));
    if (auto* rect = strip.get() ? strip->rect() : nullptr) rect->anchoredPosition.y += kCells;
    co_await Wait::Seconds(0.5f);
  }
}

}  // namespace hr
