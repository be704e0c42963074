#pragma once
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "scripting/AnimatedItem.h"
#include "scripting/Keypoint.h"
#include "scripting/XmlElement.h"

namespace hr {

class GUIParameters;
class RectTransform;
class Text;
class UIImage;
struct ScreenSizeEventArgs;

// The keypoint animation of one interface object (a picture, a text, a picture with a text): it
// moves, scales, turns and fades the object along keypoints read from XML, holds it at waits until
// the story releases it, and shows an independent list of frames. Story elements, map and scene
// decorations and scripted level objects carry it.
class AnimatedItemController : public Component, public AnimatedItem {
 public:
  static constexpr std::string_view kKeypointsTag = "keypoints";
  static constexpr std::string_view kFramesTag = "frames";

  Handle<SceneObject> text;    // the text child of a picture with text
  Handle<SceneObject> parent;  // the script group told when the keypoints end
  std::string xmlPath;         // keypoint file, used when no element is given
  std::string textKey;
  std::string textHighlightColor;
  XmlElement xmlNode;   // the element whose keypoints play
  int objectIndex = 0;  // `object` element in the keypoint file; also the sound channel
  bool isHidden = false;
  bool isLooped = true;
  bool isLoopedAnimation = true;
  bool isEnded = false;
  bool playOnStart = true;
  bool triggerActive = false;
  // Set by the story builder: it initialises the object and the story player starts it.
  bool isImage = false;
  bool isText = false;
  bool isImageWithText = false;
  bool skipTillNextTimeWait = false;
  bool waiting = false;
  bool waitEnded = true;     // false: the next wait keypoint is passed without stopping
  bool notAffected = false;  // the object sent the last release itself
  bool isPanorama = false;
  int currentKeypointIndex = 0;
  int currentSpriteIndex = 0;
  int tryToIncreaseIndex = 0;  // pending skip requests
  float kZoom = 1;             // keypoint units to scene units
  float backWidth = 0;         // of the panorama background
  Handle<UIImage> thisImage;
  Handle<Text> thisText;
  RectTransform* thisRect = nullptr;
  SpriteRef firstSprite;
  Vec3 startPosition{};  // origin of the keypoint coordinates
  Vec3 toPosition{}, fromPosition{};
  std::vector<SpriteRef> animationSpritesList;
  std::vector<int> frameDelayList;  // hundredths of a second
  std::vector<Keypoint> keypointsList;
  float positionOffset = 0;  // keypoint units added by the panorama wrap

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Reads the keypoints, takes the object's parts, follows the screen size, sets the hidden state
  // and the text. Safe to call again: the keypoints are read anew, the screen is followed once.
  // False when the keypoints could not be read (logged; the list is then empty).
  bool Initialize();
  void StartAnimation();
  // Plays the keypoints from `currentKeypointIndex` on, in one sequence.
  void StartAnimationCoroutine();
  Sequence MoveToNextKeypoint(Keypoint keypoint);
  Sequence AnimationCoroutine();
  // A skip request: fixed keypoints finish at once until a hold or a wait takes it.
  void NextKeypoint();
  // A release: a waiting object goes on; one that is not waiting gets a skip.
  void StopWaiting();
  std::vector<Keypoint> CreateKeyPointList(pugi::xml_node element) const;
  void AdjustZooming(GUIParameters* source, const ScreenSizeEventArgs& args);
  // The panorama wrap moved the object by whole background periods.
  void PositionOffset(float multiplier);

  // AnimatedItem
  void TriggerActive() override { triggerActive = true; }
  Vec3 StartPosition() const override { return startPosition; }
  float PositionOffset() const override { return positionOffset; }

 private:
  Sequence PlayKeypoints();
  void ReadKeypointFile();
  void ApplyHiddenState();
  void AdjustZooming();
  void TellEnd(bool fromKeypoints);
  void HandleSound(const Keypoint& k);
  void ConsumeSkip();
  // A pending skip that no keypoint of the list could ever take.
  bool SkipUnconsumable() const;
  float CurrentAlpha() const;
  void SetAlpha(float alpha, bool textToo);
  void ShowPicture(const std::string& path);
  Vec3 Anchored() const;
  void SetAnchored(Vec3 p);
  // The end of a timed keypoint: final values, the next index, a release after a hold.
  void FinishTimed(const Keypoint& k, bool moves);

  Subscription screenSize_;
  bool zoomFollowed_ = false;
};

}  // namespace hr
