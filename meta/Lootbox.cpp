/*
 * Binds the fields of a box and its awards to their data names, and renders both as multi-line
 * text, the box's text embedding that of its awards in order.
 */
#include "meta/Lootbox.h"

#include "platform/scene/SceneObject.h"

namespace hr {

namespace {
template <class E>
std::string NameOf(E value) {
  auto names = EnumNames<E>::names();
  // A negative value becomes a huge size_t and fails the bound check like one past the end, so
  // both print as a number: a StandItemType of 7, with four names known, reads "7".
  auto i = static_cast<size_t>(value);
  return i < names.size() ? std::string(names[i]) : std::to_string(int(value));
}
}  // namespace

void Award::Fields(FieldVisitor& f) {
  f("Type", Type);
  f("Value", Value);
  f("GameType", GameType);
  f("Image", Image);
}

std::string Award::ToString() const {
  return "Type: " + NameOf(Type) + "\nValue: " + Value + "\nGameType: " + GameType +
         "\nImage: " + Image;
}

Lootbox::Lootbox(std::string id, GameSettings::LootboxRarity rarity, StandItemType type,
                 SceneObject* standItem, std::vector<Award> awards)
    : LootboxID(std::move(id)),
      Rarity(rarity),
      Type(type),
      StandItem(standItem),
      Awards(std::move(awards)) {}

void Lootbox::Fields(FieldVisitor& f) {
  f("LootboxID", LootboxID);
  f("Rarity", Rarity);
  f("Type", Type);
  f("StandItem", StandItem);
  f("Awards", Awards);
}

std::string Lootbox::ToString() const {
  std::string text = "LootboxID: " + LootboxID + "\nRarity: " + NameOf(Rarity) +
                     "\nType: " + NameOf(Type) + "\nAwards: \n";
  for (const auto& award : Awards) text += award.ToString() + "\n";
  return text;
}

}  // namespace hr
