#pragma once
#include <string>

#include "core/GameSettings.h"
#include "core/KeyRouteTargets.h"
#include "platform/scene/Component.h"

namespace hr {

class AppController;

// The map's menu and options handlers, one copy on every button; each button is bound in the
// scene to one of them. No state of its own.
class MenuButtons : public Component, public keys::MenuButtons {
 public:
  // Pages of the maker, values of this build.
  static inline std::string facebookPageURL = "https://hidden-route.example/community";
  static inline std::string privacyPolicyURL = "https://hidden-route.example/privacy";
  static inline std::string googlePlayDeveloperURL =
      "https://play.google.com/store/apps/dev?id=hidden-route-games";
  static inline std::string samsungSellerURL =
      "https://galaxystore.samsung.com/sellerDetail/hidden-route-games";
  static inline std::string amazonSearchURL =
      "https://www.amazon.com/s?i=mobile-apps&k=hidden-route-games";

  void Start() override;

  void PlayButton() override;
  void PlayPuzzleButton();
  void OpenPanel(SceneObject* panel);
  void FacebookButton();
  void PrivacyPolicyButton();
  void UpdateConsent();
  void ResetConsentInformation();
  void SoundButton();
  void MusicButton();
  void MusicAndSoundButton();
  void NextSizeButton();
  void PreviousSizeButton();
  void LikeButton();
  void MoreGamesButton();
  void BackButton(SceneObject* dialog);
  void CloseMenuButton(SceneObject* dialog);
  void ClearPlayerPrefs(SceneObject* dialog) override;
  void ExitButton() override;

  // A volume toggled: a sounding volume mutes, a muted one (0.01 or less) comes back full.
  static float Toggled(float volume);
  static GameSettings::UISize NextSize(GameSettings::UISize size);
  static GameSettings::UISize PreviousSize(GameSettings::UISize size);
  // The localisation key naming a size; empty for the unset value.
  static std::string SizeKey(GameSettings::UISize size);

 private:
  // With play modes: opens the chooser for the route's location once the player got past the
  // first one; false when the location loads without a choice.
  bool OpenModeChooser(AppController& app);
  void ChangeSize(GameSettings::UISize size);
  void VolumesChanged();
};

}  // namespace hr
