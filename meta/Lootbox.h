#pragma once
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class SceneObject;

// What a shelf item's achievement earns: each award of its lootbox.
struct Award {
  GameSettings::AwardType Type = GameSettings::AwardType::Artefact;
  std::string Value;  // preview hints: their number; puzzle: the location it opens
  std::string GameType;
  std::string Image;  // resource path of the picture

  Award() = default;
  Award(GameSettings::AwardType type, std::string value, std::string gameType, std::string image)
      : Type(type),
        Value(std::move(value)),
        GameType(std::move(gameType)),
        Image(std::move(image)) {}

  void Fields(FieldVisitor& f);
  std::string ToString() const;
};

// The achievement that earns a shelf item's box.
enum class StandItemType { FirstPass = 0, SecondPass = 1, ThreeStars = 2, Timer = 3 };

// A shelf item's box and its awards, as the scene gives it.
struct Lootbox {
  std::string LootboxID;
  GameSettings::LootboxRarity Rarity = GameSettings::LootboxRarity::Gold;
  StandItemType Type = StandItemType::FirstPass;
  Handle<SceneObject> StandItem;
  std::vector<Award> Awards;

  Lootbox() = default;
  Lootbox(std::string id, GameSettings::LootboxRarity rarity, StandItemType type,
          SceneObject* standItem, std::vector<Award> awards);

  void Fields(FieldVisitor& f);
  std::string ToString() const;
};

}  // namespace hr

HR_ENUM_NAMES(hr::StandItemType, "FirstPass", "SecondPass", "ThreeStars", "Timer");
