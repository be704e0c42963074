#pragma once
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/base/Image.h"

namespace hr {

// One promoted title of ours, as the remote list describes it, with its pictures once downloaded.
struct CrossPromoGame {
  CrossPromoGame() = default;
  CrossPromoGame(std::string packageName, std::string nameKey, std::string startCrosspromoImage,
                 std::string galleryCrosspromoImage, std::string googlePlayLink,
                 std::string iosLink, std::string macosLink, std::string huaweiLink,
                 std::string winstoreLink, std::string xboxLink, std::string version)
      : PackageName(std::move(packageName)),
        NameKey(std::move(nameKey)),
        StartCrosspromoImage(std::move(startCrosspromoImage)),
        GalleryCrosspromoImage(std::move(galleryCrosspromoImage)),
        GooglePlayLink(std::move(googlePlayLink)),
        IosLink(std::move(iosLink)),
        MacosLink(std::move(macosLink)),
        HuaweiLink(std::move(huaweiLink)),
        WinstoreLink(std::move(winstoreLink)),
        XboxLink(std::move(xboxLink)),
        Version(std::move(version)) {}

  std::string PackageName;
  std::string NameKey;
  std::string StartCrosspromoImage;
  std::string GalleryCrosspromoImage;
  std::string GooglePlayLink;
  std::string IosLink;
  std::string MacosLink;
  std::string HuaweiLink;
  std::string WinstoreLink;
  std::string XboxLink;
  std::string Version;  // a new version downloads both pictures again

  std::shared_ptr<Sprite> StartCrosspromoSprite;
  std::shared_ptr<Sprite> GalleryCrosspromoSprite;
};

// The text fields by name; a field that is missing or no text reads as empty. The pictures stay out.
void to_json(nlohmann::json& j, const CrossPromoGame& game);
void from_json(const nlohmann::json& j, CrossPromoGame& game);

}  // namespace hr
