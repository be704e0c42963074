/*
 * Answers what the player owns by reading integers from the preferences store, and keeps the photo
 * hint count behind a cache that starts at -1, meaning not read yet. Adding hints goes through the
 * read first, so the starting count is stored before it is raised.
 */
#include "core/BrelPlayer.h"

#include "core/AppController.h"

#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"

namespace hr {

bool BrelPlayer::GetFeature(std::string_view feature) {
  return Engine::prefs && Engine::prefs->GetInt(feature, 0) != 0;
}

bool BrelPlayer::HaveGoldMasterIAP() {
  return Engine::prefs && Engine::prefs->GetInt("haveGoldMasterIAP", 0) == 1;
}

int BrelPlayer::FeaturePreviewHint() {
  if (previewHintCache_ != -1) return previewHintCache_;
  auto* prefs = Engine::prefs;
  if (!prefs) return 0;
  if (!prefs->HasKey(FeatureId_PreviewHint)) {
    // An owner of the gold master purchase starts with 999, everyone else with 3; adding 5 to
    // those 3 stores 8.
    prefs->SetInt(FeatureId_PreviewHint, HaveGoldMasterIAP() ? kUnlimitedPreviewHints : 3);
    prefs->Save();
  }
  previewHintCache_ = prefs->GetInt(FeatureId_PreviewHint, 0);
  return previewHintCache_;
}

void BrelPlayer::AddPreviewHints(int count) {
  auto* prefs = Engine::prefs;
  const int now = FeaturePreviewHint();
  if (!prefs || now >= kUnlimitedPreviewHints) return;
  previewHintCache_ = now + count;
  prefs->SetInt(FeatureId_PreviewHint, previewHintCache_);
  prefs->Save();
  if (auto* app = AppController::Instance.get()) app->ScopeColor("green");
}

REGISTER_COMPONENT(BrelPlayer);

}  // namespace hr
