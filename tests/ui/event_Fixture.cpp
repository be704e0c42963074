/*
 * Builds UI scenes as JSON and drives them with queued input. Frame pushes events into the input
 * object, then steps the loop, whose onInput hook applies them before the scene sees that frame.
 * The constructor points shared state (probe log, screen size, current input) at this fixture, and
 * the destructor resets the size, the input and the hook.
 */
#include "tests/ui/event_Fixture.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Canvas.h"

namespace hr::test {

REGISTER_COMPONENT(EventProbe);

namespace {
// `{x}` with one json value is a list for one compiler and a copy of x for another; lists of
// objects are what the scene file wants either way.
nlohmann::json AsList(nlohmann::json j) {
  if (j.is_array()) return j;
  return nlohmann::json::array({std::move(j)});
}
}  // namespace

UiEventTest::UiEventTest() {
  EventProbe::log.clear();
  Canvas::SetScreenSize({kW, kH});
  Input::SetCurrent(&input);
  fx.loop.onInput = [this] {
    input.BeginFrame();
    input.ApplyPending();
  };
}

// The hook captures this and the current input is a member, so both must be unset before the
// members are destroyed.
UiEventTest::~UiEventTest() {
  fx.loop.onInput = nullptr;
  Input::SetCurrent(nullptr);
  Canvas::SetScreenSize({0, 0});
}

nlohmann::json UiEventTest::Box(const std::string& name, Rect r, json components, json children) {
  return {{"name", name},
          {"rect",
           {{"anchors", {0, 0, 0, 0}},
            {"pivot", {0, 0}},
            {"anchoredPosition", {r.x, r.y}},
            {"sizeDelta", {r.width, r.height}}}},
          {"components", AsList(std::move(components))},
          {"children", AsList(std::move(children))}};
}

nlohmann::json UiEventTest::CanvasRoot(const std::string& name, json children, int sortingOrder,
                                       float scale) {
  return {{"name", name},
          {"rect", json::object()},
          {"components",
           AsList({{"type", "Canvas"}, {"sortingOrder", sortingOrder}, {"scaleFactor", scale}})},
          {"children", AsList(std::move(children))}};
}

void UiEventTest::Load(json roots, json eventSystemFields) {
  eventSystemFields["type"] = "EventSystem";
  // The push_back below needs an array, so a lone root object is wrapped first.
  roots = AsList(std::move(roots));
  roots.push_back({{"name", "EventSystem"}, {"components", AsList(eventSystemFields)}});
  fx.LoadJson(json{{"objects", roots}}.dump());
  Frame();
}

void UiEventTest::Frame(std::initializer_list<InputEvent> events) {
  for (const auto& e : events) input.Push(e);
  fx.Step();
}

// Press and release go into separate frames so that each is seen as its own change of state.
void UiEventTest::MouseClick(Vec2 p) {
  Frame({MouseMoveEvent{p}});
  Frame({MouseButtonEvent{0, true, p}});
  Frame({MouseButtonEvent{0, false, p}});
}

void UiEventTest::Tap(Vec2 p, int finger) {
  Frame({TouchEvent{finger, TouchPhase::Began, p}});
  Frame({TouchEvent{finger, TouchPhase::Ended, p}});
}

void UiEventTest::KeyPress(Key key) {
  Frame({KeyEvent{key, true}});
  Frame({KeyEvent{key, false}});
}

}  // namespace hr::test
