#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/EventInterfaces.h"
#include "scripting/RepositoryQueries.h"
#include "scripting/Rule.h"

namespace pugi {
class xml_document;
}

namespace hr {

class Text;
class TransformKeys;

// The repository bar: cells that fill with entries while the scene is played, the slots in the
// scene picture that wait for them, the end of the scene once every slot holds what it waits for,
// and an elapsed-time clock.
class RepositoryCatcher : public Component,
                          public RepositoryQueries,
                          public IPointerDownHandler,
                          public IPointerUpHandler {
 public:
  static inline Handle<RepositoryCatcher> Instance;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void AddItemToRepository(const std::string& repoID, int index, std::string image1,
                           std::string image2);
  void OnPointerDown(PointerEventData&) override { OnMouseDown(); }
  void OnPointerUp(PointerEventData&) override { OnMouseUp(); }
  void OnMouseDown();
  void OnMouseUp();
  void CheckKeysAtPosition();
  void BlockHash();
  Sequence StandardEnd();
  void SetScoreAndEndGame();
  bool IsRepositoryActive() const;
  std::string GetObjectInSlotName(std::string_view slotName) const override;
  bool IsObjectInRepo(std::string_view objectName) const override;
  std::vector<SceneObject*> repoItemsName() const;
  Sequence LockFadeOut(Handle<SceneObject> curLock);
  // The clock as it shows: minutes, ":", seconds rounded, each at least two digits.
  static std::string ClockText(int minutes, float seconds);

  // The pointer as the repository and its keys follow it: window pixels, y down.
  static Vec2 PointerPosition();
  // The bottom HUD fits the bar to what it holds now.
  static void RelayoutHud();
  // A script event of the running scene; true when a rule took it over.
  static bool RiseEvent(Rule::EventType type, std::string_view actor);

  Handle<SceneObject> movingObj;
  std::vector<Handle<SceneObject>> repoSlots;
  std::vector<Handle<SceneObject>> repoItems;
  std::vector<Handle<SceneObject>> locks;
  std::vector<Handle<SceneObject>> slots;
  int repoIndex = 0;
  float sec = 0;
  int min = 0;
  int stage = 1;
  Handle<Text> time;
  bool endGame = false;
  bool isHashed = false;
  std::shared_ptr<pugi::xml_document> xmlRepository;

 private:
  void ReadDescription();
  void SetPictures(TransformKeys& key, const std::string& image1, const std::string& image2);
  void ShowTutorial(const std::string& repoID);
};

}  // namespace hr
