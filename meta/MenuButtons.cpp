/*
 * Carries out taps on the menu and options buttons: starting play, opening and closing dialogs,
 * changing volumes and interface size, opening web pages and clearing progress. Handlers are
 * registered by name at static initialisation, those that take a panel through a wrapper that
 * first turns a path into an object. PlayButton and CloseMenuButton both ask GreetingHolder
 * whether a map script may be waiting behind the menu. Volumes and size live in AppController, so
 * a handler changes them there first and then has the audio, the button looks or the options panel
 * follow.
 */
#include "meta/MenuButtons.h"

#include "core/AdsLink.h"
#include "core/AnalyticsLink.h"
#include "core/AppController.h"
#include "core/AudioManager.h"
#include "core/BrelUtils.h"
#include "core/ControllerValues.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/LanguageController.h"
#include "hud/PopupInfoBubbleManager.h"
#include "hud/VolumeSetter.h"
#include "meta/ChooseModePanel.h"
#include "meta/MainMenuObjectHolder.h"
#include "meta/SelectLevel.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiActions.h"
#include "scripting/SetupLoadscreenSceneManager.h"

namespace hr {

REGISTER_COMPONENT(MenuButtons);

namespace {

using UISizeT = GameSettings::UISize;
constexpr int kBubbleRightBottom = 5;
constexpr float kBonusBubbleSeconds = 3;

// The panels a button opens are hidden until then, so the path is followed through hidden
// objects too.
SceneObject* FindPanel(std::string_view path) {
  if (auto* shown = SceneObject::Find(path)) return shown;
  return HelpFunctions::FindByPath(path);
}

// A handler that takes a panel is bound with the panel's path as the call's argument.
void RegisterWithPanel(const char* method, void (MenuButtons::*fn)(SceneObject*)) {
  // The callback keeps the method pointer after this call returns, so it must point to lasting
  // storage, as the string literals below do.
  UiActions::Register("MenuButtons", method, [fn, method](SceneObject& o, std::string_view path) {
    auto* buttons = o.GetComponent<MenuButtons>();
    if (!buttons) return Log::Warning("UI action: '" + o.path() + "' has no MenuButtons");
    SceneObject* panel = path.empty() ? nullptr : FindPanel(path);
    // A missing panel is logged and the handler still runs with null; ClearPlayerPrefs, for one,
    // clears its data either way.
    if (!panel)
      Log::Warning("MenuButtons." + std::string(method) + ": no panel '" + Log::Name(path) + "'");
    (buttons->*fn)(panel);
  });
}

const bool kWired [[maybe_unused]] = [] {
  const std::pair<const char*, void (MenuButtons::*)()> plain[] = {
      {"PlayButton", &MenuButtons::PlayButton},
      {"PlayPuzzleButton", &MenuButtons::PlayPuzzleButton},
      {"FacebookButton", &MenuButtons::FacebookButton},
      {"PrivacyPolicyButton", &MenuButtons::PrivacyPolicyButton},
      {"UpdateConsent", &MenuButtons::UpdateConsent},
      {"ResetConsentInformation", &MenuButtons::ResetConsentInformation},
      {"SoundButton", &MenuButtons::SoundButton},
      {"MusicButton", &MenuButtons::MusicButton},
      {"MusicAndSoundButton", &MenuButtons::MusicAndSoundButton},
      {"NextSizeButton", &MenuButtons::NextSizeButton},
      {"PreviousSizeButton", &MenuButtons::PreviousSizeButton},
      {"LikeButton", &MenuButtons::LikeButton},
      {"MoreGamesButton", &MenuButtons::MoreGamesButton},
      {"ExitButton", &MenuButtons::ExitButton}};
  for (auto [method, fn] : plain) UiActions::Register<MenuButtons>("MenuButtons", method, fn);
  RegisterWithPanel("OpenPanel", &MenuButtons::OpenPanel);
  RegisterWithPanel("BackButton", &MenuButtons::BackButton);
  RegisterWithPanel("CloseMenuButton", &MenuButtons::CloseMenuButton);
  RegisterWithPanel("ClearPlayerPrefs", &MenuButtons::ClearPlayerPrefs);
  return true;
}();

MainMenuObjectHolder* Holder() {
  auto* canvas = SceneObject::Find("DialogCanvas");
  return canvas ? canvas->GetComponent<MainMenuObjectHolder>() : nullptr;
}

// The holder, when the menu greets the player on this visit of the map.
MainMenuObjectHolder* GreetingHolder(AppController& app) {
  // A holder without a menu panel is turned away too, so callers may use menuPanel without a check
  // of their own.
  auto* holder = Holder();
  if (!holder || !holder->menuPanel.get() || app.IsSkipMap()) return nullptr;
  if (!app.firstOpenMenu && !GameSettings::alwaysShowMenu) return nullptr;
  return holder;
}

SetupLoadscreenSceneManager* ScriptBuilder(const MainMenuObjectHolder& holder) {
  auto* canvas = holder.prescriptCanvas.get();
  // The canvas can still be hidden here, since PlayButton looks for the builder before turning the
  // canvas on; hence the true.
  return canvas ? canvas->GetComponentInChildren<SetupLoadscreenSceneManager>(true) : nullptr;
}

void CloseDialog(SceneObject* dialog) {
  if (auto* keys = KeyInputManager::Instance.get()) keys->DeactivateDialog(dialog, false);
}

void ShowSizeText(UISizeT size) {
  auto* o = SceneObject::Find("SizeText");
  auto* text = o ? o->GetComponent<Text>() : nullptr;
  // A size without a key leaves the text as it is.
  std::string key = MenuButtons::SizeKey(size);
  if (text && !key.empty()) text->setText(LanguageController::TextOf(key));
}

void ScaleOptionsPanel(AppController& app) {
  if (auto* panel = SceneObject::Find("OptionsPanel")) {
    float s = app.GetUIScale();
    // The scale is set outright and not multiplied onto the present one, so repeated calls do not
    // add up.
    panel->transform().setLocalScale({s, s, s});
  }
}

void Open(const std::string& url) { HelpFunctions::OpenURL(url); }

}  // namespace

// Switches between silence and full volume; a level in between is not remembered. 0.4 becomes 0,
// while 0.005 lies under the margin, counts as off and becomes 1.
float MenuButtons::Toggled(float volume) { return volume > 0.01f ? 0.f : 1.f; }

// Steps round the ring Small, Medium, Big and back to Small; PreviousSize walks it the other way,
// so each undoes the other. A size outside the ring comes back unchanged, and ChangeSize then
// stores nothing if it is Null.
UISizeT MenuButtons::NextSize(UISizeT size) {
  switch (size) {
    case UISizeT::Small: return UISizeT::Medium;
    case UISizeT::Medium: return UISizeT::Big;
    case UISizeT::Big: return UISizeT::Small;
    default: return size;
  }
}

UISizeT MenuButtons::PreviousSize(UISizeT size) {
  switch (size) {
    case UISizeT::Big: return UISizeT::Medium;
    case UISizeT::Medium: return UISizeT::Small;
    case UISizeT::Small: return UISizeT::Big;
    default: return size;
  }
}

// These are keys for LanguageController and not the shown words, so a change here needs the same
// change in the language data.
std::string MenuButtons::SizeKey(UISizeT size) {
  switch (size) {
    case UISizeT::Small: return "Small size";
    case UISizeT::Medium: return "Medium size";
    case UISizeT::Big: return "Big size";
    default: return {};
  }
}

// The component serves many buttons, so the object's name picks the setup; buttons with other
// names need none.
void MenuButtons::Start() {
  auto* app = AppController::Instance.get();
  const std::string& name = gameObject().name();
  if (name == "PlayPuzzleButton") {
    // The puzzle button stays only while a newly unlocked puzzle location waits; without one, or
    // without an app, it hides itself.
    if (app && app->HaveNewUnlockedPuzzleLocation())
      app->CreatePopupBubble(SceneObject::Find("PlayPuzzleButton"), "You got a Bonus level",
                             "PlayPuzzleButtonInfo", kBonusBubbleSeconds, kBubbleRightBottom, -1,
                             true);
    else
      gameObject().SetActive(false);
  } else if (name == "NextSizeButton" && app) {
    ShowSizeText(app->UISize());
    // The options are drawn at the stored size from their first opening, not only after a change.
    ScaleOptionsPanel(*app);
  }
}

// Tries three ways in order: a map script waiting behind the greeting menu, the mode chooser, and
// last the direct move to the next location.
void MenuButtons::PlayButton() {
  ControllerValues::PlayMenuButton();
  auto* app = AppController::Instance.get();
  if (!app) return;
  if (auto* holder = GreetingHolder(*app)) {
    auto* builder = ScriptBuilder(*holder);
    // An empty filepath means no script waits, and the tap goes on to the ways below.
    if (builder && !builder->filepath.empty()) {
      // The route step's map script waited behind the menu.
      holder->menuPanel->SetActive(false);
      if (auto* canvas = holder->prescriptCanvas.get()) canvas->SetActive(true);
      builder->SetupLoadscreen();
      return;
    }
  }
  // False means that no chooser was opened, so the move below must still happen.
  if (GameSettings::haveModes && OpenModeChooser(*app)) return;
  app->MoveToLevel(app->GetNextLocation(), false, app->GetLocationOnRoute(false), false);
}

bool MenuButtons::OpenModeChooser(AppController& app) {
  auto* holder = Holder();
  auto* panel = holder ? holder->modePanel.get() : nullptr;
  auto* chooser = panel ? panel->GetComponent<ChooseModePanel>() : nullptr;
  if (!chooser) return false;
  std::string onRoute = app.GetLocationOnRoute(false);
  // Both conditions are needed to skip the choice: step index 0 with no passes skips it, while
  // index 0 with one pass, or index 3 with none, goes on to the chooser.
  if (app.CurrentStepIndex() <= 0 && HelpFunctions::GetPassCountForLevel(onRoute) <= 0)
    return false;  // a first location is played by list without a choice
  std::string step = app.CurrentStep();
  // Without a route, after its end, or for a step the route does not know, the location from
  // GetLocationOnRoute is used instead.
  const Route* current = app.hasRoute && step != "routeEnded" ? app.GetRouteByStep(step) : nullptr;
  std::string target = current ? current->location : onRoute;
  if (target.empty()) return false;
  chooser->OpenPanelForLocation(target, GameType::FindObject);
  return true;
}

void MenuButtons::PlayPuzzleButton() {
  ControllerValues::PlayMenuButton();
  if (auto* app = AppController::Instance.get())
    app->MoveToLevel(app->GetNextLocation(), false, app->GetPuzzleLocation(), false);
}

void MenuButtons::OpenPanel(SceneObject* panel) {
  ControllerValues::PlayMenuButton();
  // A panel that was not found arrives as null and opens nothing.
  if (auto* keys = KeyInputManager::Instance.get(); keys && panel) keys->ActivateDialog(panel);
}

void MenuButtons::FacebookButton() {
  ControllerValues::PlayMenuButton();
  Open(facebookPageURL);
}

void MenuButtons::PrivacyPolicyButton() {
  ControllerValues::PlayMenuButton();
  Open(privacyPolicyURL);
}

void MenuButtons::UpdateConsent() {
  ControllerValues::PlayMenuButton();
  auto* app = AppController::Instance.get();
  if (auto* ads = app ? app->ADsManager() : nullptr) ads->ShowPrivacyOptionsForm();
}

void MenuButtons::ResetConsentInformation() {
  ControllerValues::PlayMenuButton();
  auto* app = AppController::Instance.get();
  if (auto* ads = app ? app->ADsManager() : nullptr) ads->ResetConsentInformation();
}

void MenuButtons::SoundButton() {
  ControllerValues::PlayMenuButton();
  auto* app = AppController::Instance.get();
  if (!app) return;
  app->SoundVolume(Toggled(app->SoundVolume()));
  VolumesChanged();
}

void MenuButtons::MusicButton() {
  ControllerValues::PlayMenuButton();
  auto* app = AppController::Instance.get();
  if (!app) return;
  app->MusicVolume(Toggled(app->MusicVolume()));
  VolumesChanged();
}

void MenuButtons::MusicAndSoundButton() {
  ControllerValues::PlayMenuButton();
  auto* app = AppController::Instance.get();
  if (!app) return;
  // The sound volume alone decides for both, so they leave here equal: sound 0 with music 0.7
  // becomes 1 and 1.
  float both = Toggled(app->SoundVolume());
  app->SoundVolume(both);
  app->MusicVolume(both);
  VolumesChanged();
}

// Expects the new volumes to be stored in the app already, as the audio manager is handed none.
// Only the look on this button's own object is refreshed, if it has one.
void MenuButtons::VolumesChanged() {
  auto* app = AppController::Instance.get();
  if (auto* audio = app ? app->AudioManager() : nullptr) audio->UpdateVolumes(false);
  if (auto* look = GetComponent<VolumeSetter>()) look->SetOffGO();
}

void MenuButtons::NextSizeButton() {
  ControllerValues::PlayMenuButton();
  if (auto* app = AppController::Instance.get()) ChangeSize(NextSize(app->UISize()));
}

void MenuButtons::PreviousSizeButton() {
  ControllerValues::PlayMenuButton();
  if (auto* app = AppController::Instance.get()) ChangeSize(PreviousSize(app->UISize()));
}

void MenuButtons::ChangeSize(UISizeT size) {
  // Used unchecked, because both size buttons call this only with an app present.
  auto* app = AppController::Instance.get();
  if (size != UISizeT::Null) {
    app->UISize(size);
    ShowSizeText(size);
  }
  ScaleOptionsPanel(*app);
}

void MenuButtons::LikeButton() {
  ControllerValues::PlayMenuButton();
  auto url = HelpFunctions::GetRateURL();
  // Tested before anything is recorded, so a tap that cannot open a page counts neither as a
  // rating nor as an event.
  if (!url) {
    BrelUtils::BrelDebugOut("ERROR:: no url to open");
    return;
  }
  if (auto* app = AppController::Instance.get()) app->PlayerRatedGame(1);
  BrelUtils::BrelDebugOut("Open rate url: " + *url);
  AnalyticsLink::LogEvent("RateMenu");
  Open(*url);
}

void MenuButtons::MoreGamesButton() {
  ControllerValues::PlayMenuButton();
  auto* app = AppController::Instance.get();
  using Store = GameSettings::AndroidSubPlatform;
  // Google Play stands in when there is no app; a store that is neither Google Play nor Samsung
  // gets the Amazon page.
  Store store = app ? app->subPlatform : Store::GooglePlay;
  const std::string& url = store == Store::GooglePlay          ? googlePlayDeveloperURL
                           : store == Store::SamsungGalaxyApps ? samsungSellerURL
                                                               : amazonSearchURL;
  BrelUtils::BrelDebugOut("Open more games url: " + url);
  Open(url);
}

void MenuButtons::BackButton(SceneObject* dialog) { CloseDialog(dialog); }

void MenuButtons::CloseMenuButton(SceneObject* dialog) {
  auto* app = AppController::Instance.get();
  // Closing the greeting menu lets the map script run, as PlayButton does, but without a look at
  // the builder's filepath. On any other visit only the dialog closes.
  if (auto* holder = app ? GreetingHolder(*app) : nullptr) {
    if (auto* canvas = holder->prescriptCanvas.get()) canvas->SetActive(true);
    if (auto* builder = ScriptBuilder(*holder)) builder->SetupLoadscreen();
  }
  CloseDialog(dialog);
}

// The stored data and the app's progress are reset before anything is redrawn, so the level
// buttons, volumes and size below are taken from the fresh state. A redraw moved ahead of the
// reset would show the old one.
void MenuButtons::ClearPlayerPrefs(SceneObject* dialog) {
  if (Engine::prefs) Engine::prefs->DeleteAll();
  auto* app = AppController::Instance.get();
  if (app) app->ResetProgress();
  // The map and the menu canvas are each optional; whichever is not found is passed over.
  if (auto* map = SceneObject::Find("SelectLevels"))
    for (auto* button : map->GetComponentsInChildren<SelectLevel>(false))
      button->UpdateLevelState();
  if (auto* menu = SceneObject::Find("MenuCanvas"))
    for (auto* bubble : menu->GetComponentsInChildren<PopupInfoBubbleManager>(false))
      bubble->CloseBubble();
  if (app) {
    // The options show the fresh game's volumes and size at once.
    VolumesChanged();
    // VolumesChanged reaches only this button's own VolumeSetter, so the looks on the other
    // buttons are refreshed here.
    for (auto* look : SceneObject::FindObjectsOfType<VolumeSetter>(true)) look->SetOffGO();
    ShowSizeText(app->UISize());
    ScaleOptionsPanel(*app);
  }
  CloseDialog(dialog);
}

void MenuButtons::ExitButton() {
  // Without services or a device there is nothing to ask, and the tap does nothing.
  if (auto* device = Engine::services ? Engine::services->device.get() : nullptr)
    device->RequestQuit();
}

}  // namespace hr
