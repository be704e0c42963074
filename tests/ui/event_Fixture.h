#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/PointerEventData.h"
#include "tests/support/SceneFixture.h"

namespace hr::test {

// Writes "object:event" for every UI event it gets into one shared log.
class EventProbe : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  static inline std::vector<std::string> log;
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnInitializePotentialDrag(PointerEventData&) override { Note("init"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("end"); }

 private:
  void Note(const char* what) { log.push_back(name() + ":" + what); }
};

// A 400x300 screen with one scene of UI built from JSON, an EventSystem, and input pushed frame by
// frame through the frame loop. Positions in helpers are canvas units (y up) unless named screen.
class UiEventTest : public ::testing::Test {
 protected:
  static constexpr float kW = 400, kH = 300;
  using json = nlohmann::json;

  UiEventTest();
  ~UiEventTest() override;

  // A rect placed by its bottom-left corner in its parent's bottom-left frame.
  static json Box(const std::string& name, Rect r, json components = json::array(),
                  json children = json::array());
  static json CanvasRoot(const std::string& name, json children, int sortingOrder = 0,
                         float scale = 1);
  // Loads the roots plus an "EventSystem" object, then runs one frame.
  void Load(json roots, json eventSystemFields = json::object());

  static Vec2 Screen(Vec2 canvasPoint) { return {canvasPoint.x, kH - canvasPoint.y}; }
  void Frame(std::initializer_list<InputEvent> events = {});
  void Frames(int n) { fx.Step(n); }
  void MouseClick(Vec2 screen);  // move there, press, release: three frames
  void Tap(Vec2 screen, int finger = 0);
  void KeyPress(Key key);  // down one frame, up the next

  static SceneObject* Find(const std::string& path) { return SceneObject::Find(path); }
  template <class T>
  static T* Get(const std::string& path) {
    auto* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  Input input;
  SceneFixture fx;
};

}  // namespace hr::test
