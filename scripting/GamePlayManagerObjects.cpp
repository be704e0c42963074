/*
 * Applies script actions to scene objects: fading them in and out, making them active or inactive,
 * running their animations or stories, and opening the next location. An object can be an item
 * known to the play state, a slot that may hold an item, a script group or a plain picture, and
 * the methods treat these roles separately because one object can have several. Showing and hiding
 * change the tap state first and leave the fade to SetAlpha sequences. Without a current play
 * state the item and slot steps are left out and the visual ones still run.
 */
#include <filesystem>
#include <pugixml.hpp>

#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIImage.h"
#include "scripting/AnimatedItem.h"
#include "scripting/GamePlayManager.h"
#include "scripting/ScriptApp.h"
#include "scripting/ScriptGroup.h"
#include "scripting/ScriptHud.h"
#include "scripting/ScriptPlay.h"
#include "scripting/ScriptText.h"

namespace hr {
namespace {

using ItemType = ScriptPlay::ItemType;

// Works through the image alone; an object without one is left as it is.
void CatchTaps(SceneObject& object, bool catches) {
  if (auto* image = object.GetComponent<UIImage>()) image->raycastTarget = catches;
}

void Interactable(SceneObject& object, bool interactable) {
  if (auto* button = object.GetComponent<Button>()) button->interactable = interactable;
}

// The object and the shading pictures drawn for it; in a differences scene both twins.
std::vector<SceneObject*> FadeTargets(const std::string& actorId, SceneObject* object,
                                      bool differences) {
  // In a differences scene the object passed in is not used: the twins are looked up by path, and
  // a missing one is left out.
  std::vector<SceneObject*> group;
  if (differences) {
    for (const char* side : {"LevelCanvasLeft", "LevelCanvasRight"})
      if (auto* twin =
              SceneObject::Find(std::string(side) + "/LevelPanel/BackgroundArt/Items/" + actorId))
        group.push_back(twin);
  } else if (object) {
    group.push_back(object);
  }
  // For the actor "lamp" these are "lamp_screen", "lamp_screening" and "lamp_shading"; those that
  // exist fade along with it.
  for (const char* suffix : {"_screen", "_screening", "_shading"})
    if (auto* shadow = SceneObject::Find(actorId + suffix)) group.push_back(shadow);
  return group;
}

// A story script path as written in a scene description, looked up where such scripts live.
std::string StoryPath(const std::string& path, const std::string& folder) {
  // The first candidate that exists wins, the path as written before the others. For "a.xml" and
  // folder "f" the third try is "Images/f/a.xml".
  for (const auto& candidate : {path, "Images/" + path, "Images/" + folder + "/" + path,
                                "Images/RouteScripts/" + path, "Images/Map/RouteScripts/" + path})
    if (HelpFunctions::CheckForExist(candidate)) return candidate;
  // Empty when no candidate exists; PlayItemStory hands that on to the player as it is.
  return "";
}

// The item of the scene description whose "actionId" is the actor, searched from the last one.
pugi::xml_node StoryItem(const pugi::xml_document& doc, const std::string& actorId) {
  auto scene = doc.select_node("//scene").node();
  auto items = scene ? scene.select_node(".//items").node() : pugi::xml_node{};
  if (!items) return {};
  // Going backwards means that of two items with the same id the later one is used. Nodes without
  // children are passed over, as they can't hold an image.
  for (auto item = items.last_child(); item; item = item.previous_sibling()) {
    if (!item.first_child()) continue;
    auto id = item.attribute("actionId");
    // Both spellings are accepted; the second counts only when the first is absent.
    if (!id) id = item.attribute("actionid");
    if (id && actorId == id.value()) return item;
  }
  return {};
}

}  // namespace

// Changes the state of each target at once and lets the opacity follow, so an object that is being
// hidden stops taking taps before it has faded.
void GamePlayManager::FadeGroup(const std::string& actorId, SceneObject* object, float alpha,
                                float duration) {
  auto* play = ScriptPlay::Current();
  for (auto* target : FadeTargets(actorId, object, play && play->IsDifferenceScene())) {
    // Empty for objects that are no items, and for all of them without a play state: these only
    // fade.
    if (auto type = play ? play->GetItemType(*target) : std::nullopt) {
      if (alpha == 0) {
        play->SetItemType(*target, ItemType::latent);
        CatchTaps(*target, false);
        Interactable(*target, false);
      } else if (alpha > 0) {
        // Only a latent item is raised to passive. One that is already active keeps its type when
        // it is shown again.
        if (*type == ItemType::latent) play->SetItemType(*target, ItemType::passive);
        CatchTaps(*target, true);
        Interactable(*target, true);
      }
    }
    // The left twin of a differences scene only changes its state.
    auto* canvas = Canvas::Of(*target);
    if (!canvas || canvas->gameObject().name() != "LevelCanvasLeft")
      StartSequence(SetAlpha(target, alpha, duration));
    if (!play || !play->IsSlot(*target)) continue;
    // An item lying in the slot has to fade with it, or it would be left hanging over an empty
    // place.
    if (auto* held = play->SlotItem(*target)) {
      StartSequence(SetAlpha(held, alpha, duration));
      if (alpha == 0) CatchTaps(*held, false);
    }
    if (alpha == 0) {
      // Hiding gives the slot type 2, while Activate sets 1 and Deactivate 0. Showing leaves the
      // type alone, so a hidden slot needs "activate" to get type 1 again.
      play->SetSlotType(*target, 2);
      CatchTaps(*target, false);
    }
  }
}

// Makes an object usable. Items get their type and a place in the text panel, other objects just
// start to catch taps; after that a slot is opened, or else a group is switched on.
void GamePlayManager::Activate(SceneObject& object) {
  auto* play = ScriptPlay::Current();
  if (play && play->GetItemType(object)) {
    // An entrance is left out altogether: neither its colour nor its type changes.
    if (!play->IsEntrance(object)) {
      if (auto* image = object.GetComponent<UIImage>(); image && image->sprite)
        image->color = Color::White();
      play->SetItemType(object, ItemType::active);
      play->AddItemToTextPanel(object);
    }
  } else {
    CatchTaps(object, true);
  }
  if (play && play->IsSlot(object)) {
    Interactable(object, true);
    play->SetSlotType(object, 1);
    auto* first = play->RepositoryTutorialTarget();
    auto* app = ScriptApp::Current();
    // The bubble is shown once. The key is written before the bubble is created, and without
    // preferences to remember it the bubble is not shown.
    if (first && app && Engine::prefs && !Engine::prefs->HasKey("showRepositoryTutorial")) {
      Engine::prefs->SetInt("showRepositoryTutorial", 1);
      app->CreatePopupBubble(*first, "Drag and drop the object", "RepositoryTutorial", 5,
                             ScriptApp::BubbleArrow::centerBottom, -1, true);
    }
  } else if (auto* group = object.GetComponent<ScriptGroup>()) {
    group->SetType(true);
  }
}

// The reverse of Activate. A slot also shuts off the item it holds, which could otherwise still be
// tapped or targeted.
void GamePlayManager::Deactivate(SceneObject& object) {
  auto* play = ScriptPlay::Current();
  if (play && play->GetItemType(object)) play->DeactivateItem(object);
  if (play && play->IsSlot(object)) {
    CatchTaps(object, false);
    Interactable(object, false);
    play->SetSlotType(object, 0);
    if (auto* held = play->SlotItem(object)) {
      CatchTaps(*held, false);
      play->SetItemTargetable(*held, false);
    }
  } else if (auto* group = object.GetComponent<ScriptGroup>()) {
    group->SetType(false);
  }
}

void GamePlayManager::StartAnimation(const GPAction& action, const std::string& actorId,
                                     SceneObject* object) {
  // Reached only by the start actions, which ActionOnScene lets through without an object.
  if (!object) {
    PlayItemStory(action, actorId);
    return;
  }
  if (auto* animated = object->GetComponent<AnimatedItem>()) {
    // Hiding switches the component off in SetAlpha, so it is enabled before being triggered.
    if (auto* c = dynamic_cast<Component*>(animated)) c->setEnabled(true);
    animated->TriggerActive();
  } else if (auto* group = object->GetComponent<ScriptGroup>()) {
    group->StartAnimation();
  }
}

// Stops the sequences but leaves the component enabled. As in StartAnimation, a group is looked at
// only when there is no AnimatedItem.
void GamePlayManager::StopAnimation(SceneObject& object) {
  if (auto* animated = object.GetComponent<AnimatedItem>()) {
    if (auto* c = dynamic_cast<Component*>(animated)) c->StopSequences();
  } else if (auto* group = object.GetComponent<ScriptGroup>()) {
    group->StopAnimation();
  }
}

void GamePlayManager::PlayItemStory(const GPAction& action, const std::string& actorId) {
  // The script is found before the panel opens and the game pauses, so that a missing one leaves
  // the game running.
  const std::string scene = HelpFunctions::GetSceneName(-1);
  auto doc = HelpFunctions::LoadAsset<pugi::xml_document>("Levels/" + scene);
  auto item = doc ? StoryItem(*doc, actorId) : pugi::xml_node{};
  auto image = item ? item.select_node(".//image").node() : pugi::xml_node{};
  auto* hud = ScriptHud::Current();
  if (!image || !hud) {
    BrelUtils::BrelDebugOut("GamePlayManager : no story to start for " + actorId + action.At());
    return;
  }
  auto* app = ScriptApp::Current();
  const std::string folder = app ? app->GetFolderNameForLevel(scene) : "";
  auto path = image.attribute("path");
  const std::string filepath = path ? StoryPath(path.value(), folder) : "";
  // The player is reset before the new story is handed over. The pause is not lifted here, and
  // extra hints wait for as long as it lasts.
  hud->ResetStoryPlayer();
  HelpFunctions::PauseGame(true);
  hud->PlayStory(filepath, folder + "/", actorId);
}

// Ends the current scene and moves on to the actor's location, advancing the route when that is
// its next stop.
void GamePlayManager::OpenTarget(const GPAction& action, const std::string& actorId) {
  const std::string scene = HelpFunctions::GetSceneName(-1);
  // Raised while the old scene is still current, so that its own rules can answer. The answer is
  // ignored: no rule can hold back the move.
  RiseEvent(Rule::ET_didSceneCompleted, scene, "");
  HelpFunctions::SetStarsForLevel(scene, 1);
  auto* app = ScriptApp::Current();
  if (!app) {
    BrelUtils::BrelDebugOut("GamePlayManager : no controller to open " + actorId + action.At());
    return;
  }
  // The maximum only grows: last 4 and maximum 4 give 5, last 2 and maximum 4 leave it at 4.
  if (app->LastPlayedLevel() + 1 > app->MaxPlayedLevel())
    app->SetMaxPlayedLevel(app->LastPlayedLevel() + 1);
  // Past the last step there is no next location: the step attempt then ends the route.
  const auto next = CheckOnRoute() ? app->RouteLocation(app->CurrentStepIndex() + 1) : std::nullopt;
  // A target other than the next stop is a detour: it opens and the step stays. With next stop "b"
  // and actor "c", "c" opens and the route still waits for "b".
  if (CheckOnRoute() && next && *next != actorId) {
    app->MoveToLevel(1, false, actorId, false);
  } else if (CheckOnRoute() && app->SetCurrentStep()) {
    app->MoveToLevel(1, false, actorId, false);
  } else if (CheckOnRoute()) {
    // On the route, but the step could not be advanced: the last scene of the game opens, with no
    // location named.
    app->MoveToLevel(HelpFunctions::GetSceneCountInGame() - 1, false, "", false);
  } else {
    app->MoveToLevel(1, false, actorId, false);
  }
}

void GamePlayManager::PlayBackSound(const std::optional<std::string>& file) {
  BrelUtils::BrelDebugOut("GamePlay back sound: " + file.value_or(""));
  // Only the bare name counts: "Music/rain.mp3" becomes "Sounds/rain". With no name or no such
  // sound, whatever is playing goes on.
  const std::string name = std::filesystem::path(file.value_or("")).stem().string();
  const std::string path = "Sounds/" + name;
  if (name.empty() || !HelpFunctions::CheckForExist(path)) return;
  auto* app = ScriptApp::Current();
  auto* source = app ? app->BackgroundSource() : nullptr;
  if (!source) return;
  // Compared by bare name too, so asking for the current sound under another folder or extension
  // doesn't load it again.
  if (source->clip.path.empty() || std::filesystem::path(source->clip.path).stem() != name) {
    BrelUtils::BrelDebugOut("load music form " + path);
    if (Engine::prefs) Engine::prefs->SetString("BackgroundSourceClip", path);
    source->SetClip(path);
    app->FadeIn(*source, 2, 0);
  } else if (!HelpFunctions::IsPreMenu()) {
    // The same sound starts over from the beginning, except in the pre-menu, where it plays on
    // undisturbed.
    source->Stop();
    source->Play();
  }
}

void GamePlayManager::MessageOnMap(const GPAction& action, SceneObject& object) {
  // The message key is also passed on as the bubble's name, so an object found under it means the
  // message is already up and a second one is not created.
  if (ScriptText::IsEmpty(action.message) || SceneObject::Find(*action.message)) return;
  auto* app = ScriptApp::Current();
  if (!app) return;
  const std::string colour = HelpFunctions::GetVarFromGamemap("#markedTextColor");
  app->CreatePopupBubble(object, HelpFunctions::GetText(*action.message, colour), *action.message,
                         0, ScriptApp::BubbleArrow::centerTop, 0.35f, false);
}

}  // namespace hr
