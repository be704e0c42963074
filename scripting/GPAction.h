#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pugi {
class xml_node;
}

namespace hr {

// One action of a rule, read from an "action", "elseaction" or "else" element.
class GPAction {
 public:
  enum ActType {
    AT_None,
    AT_Completed,
    AT_CheckCompleted,
    AT_Hide,
    AT_Show,
    AT_SwitchOn,
    AT_SwitchOff,
    AT_Start,
    AT_Start2,
    AT_Stop,
    AT_Activate,
    AT_Deactivate,
    AT_SetHint,
    AT_ClearHint,
    AT_SetImageHint,
    AT_ClearImageHint,
    AT_SetExtraHint,
    AT_ClearExtraHint,
    AT_RemoveItem,
    AT_SelectItemToHint,
    AT_RepoUncollect,
    AT_ToRepo,
    AT_RepoClear,
    AT_MoveBy,
    AT_Rotate,
    AT_OpenTarget,
    AT_SetFlag,
    AT_SetPersistentFlag,
    AT_SetHidden,
    AT_SetNotHidden,
    AT_ClearFlag,
    AT_InitialZoom,
    AT_ZoomRect,
    AT_ZoomOut,
    AT_ZoomToObject,
    AT_ShakeDisplay,
    AT_RunRule,
    AT_PlaySoundFile,
    AT_PlayBackSound,
    AT_ScrollToItem,
    AT_ScrollToPoint,
    AT_Opacity,
    AT_StopSceneTimer,
    AT_ModifyEmitter,
    AT_LockScreen,
    AT_UnlockScreen,
    AT_ScriptingMode,
    AT_ExitScriptingMode,
    AT_LockLocation,
    AT_UnlockLocation,
    AT_MessageOnMap,
    AT_RepoUncollectAll
  };
  enum SoundType { ST_None, ST_Missed, ST_Error, ST_Found, ST_Completed };

  static constexpr std::array<std::string_view, 52> actsTextCodes = {
      "none",          "completed",      "checkcompleted", "hide",
      "show",          "switchon",       "switchoff",      "start",
      "start2",        "stop",           "activate",       "deactivate",
      "sethint",       "clearhint",      "setimagehint",   "clearimagehint",
      "setextrahint",  "clearextrahint", "removeitem",     "selectitemtohint",
      "repouncollect", "torepo",         "repoclear",      "moveby",
      "rotate",        "opentarget",     "setflag",        "setpersistentflag",
      "sethidden",     "setnothidden",   "clearflag",      "initialzoom",
      "zoomrect",      "zoomout",        "zoomtoobject",   "shakedisplay",
      "runrule",       "playsoundfile",  "playbacksound",  "scrolltoitem",
      "scrolltopoint", "opacity",        "stopscenetimer", "modifyemitter",
      "lockscreen",    "unlockscreen",   "scriptingmode",  "exitscriptingmode",
      "locklocation",  "unlocklocation", "messageonmap",   "repouncollectall"};
  static constexpr std::array<std::string_view, 5> soundsTextCodes = {"none", "missed", "error",
                                                                      "found", "completed"};

  static constexpr float defaultDuration = -1;  // no duration given
  static constexpr float defaultHideDuration = 0.25f;
  static constexpr float defaultShowDuration = 0.25f;
  static constexpr float defaultMoveDuration = 1;
  static constexpr float defaultZoomDuration = 1;

  // Where an element comes from, so that a value that is no number can be reported in place.
  struct Origin {
    std::string_view file;
    int ruleNumber = 0;  // 1-based, in document order
    const std::optional<std::string>* ruleName = nullptr;
    std::string_view eventName;
    // "In: <file>, rule 3 "intro", event "tapped"", as errors name an action's place.
    std::string Place() const;
  };
  // Fades and moves step 60 times a second; a longer duration is cut to this.
  static const float kMaxDuration;

  GPAction() = default;
  GPAction(ActType type, std::optional<std::string> actorId, SoundType sound, float delay);
  // A number that cannot be read is logged with its place and keeps its absent value.
  GPAction(const pugi::xml_node& element, const Origin& origin);

  static ActType ActTypeOf(std::string_view name);  // without regard to case
  static std::string_view ActName(ActType type);
  static SoundType SoundTypeOf(std::string_view name);
  // Whether the interpreter looks the actor up among the active scene objects.
  static bool IsItemRequired(ActType type);

  void GetRect() const {}
  std::string Description() const;

  ActType type = AT_None;
  std::optional<std::string> actorId;
  SoundType sound = ST_None;
  float delay = 0;
  float actDuration = defaultDuration;
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  float angle = 0;
  float alpha = 0;
  std::optional<std::string> file;
  std::optional<std::string> peKey;
  float peValue = 0;
  std::optional<std::string> message;
  bool marked = false;
  // Where the action was read (Origin::Place); empty for one built in code.
  std::string place;
  // " (" + place + ")" for the end of an error line, or nothing.
  std::string At() const { return place.empty() ? std::string() : " (" + place + ")"; }
};

}  // namespace hr
