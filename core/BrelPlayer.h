#pragma once
#include <string_view>

#include "platform/scene/Component.h"

namespace hr {

// The player's entitlements, kept in the preferences store under their feature ids.
class BrelPlayer : public Component {
 public:
  static constexpr std::string_view FeatureId_UnlockNoAds = "UnlockNoAds";
  static constexpr std::string_view FeatureId_UnlimitedEnergy = "UnlimitedEnergy";
  static constexpr std::string_view FeatureId_OpenAll = "OpenAll";
  static constexpr std::string_view FeatureId_FastHint = "FastHint";
  static constexpr std::string_view FeatureId_Skip = "Skip";
  static constexpr std::string_view FeatureId_PreviewHint = "PreviewHint";
  static constexpr std::string_view FeatureId_Coins = "Coins";
  static constexpr int kUnlimitedPreviewHints = 999;

  // A missing value counts as 0.
  static bool GetFeature(std::string_view feature);
  static bool HaveGoldMasterIAP();
  // 999 means unlimited. The first read stores the starting count.
  int FeaturePreviewHint();
  // More photo hints, stored at once; an unlimited count stays unlimited.
  void AddPreviewHints(int count);

 private:
  int previewHintCache_ = -1;
};

}  // namespace hr
