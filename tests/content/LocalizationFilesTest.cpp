#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>

#include "core/LanguageTable.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

const std::filesystem::path kContent = test::SourceDir() / "content";

std::map<std::string, std::string> Texts(const std::string& code) {
  std::ifstream in(kContent / "Resources/Localization" / (code + ".json"));
  auto doc = nlohmann::json::parse(in, nullptr, false);
  std::map<std::string, std::string> texts;
  if (!doc.is_object()) return texts;
  for (auto& [key, value] : doc.items())
    texts[key] = value.is_string() ? value.get<std::string>() : std::string();
  return texts;
}

std::vector<std::string> Codes() {
  std::vector<std::string> codes;
  for (int i = 0; i < LanguageTable::SupportedCount(); ++i)
    codes.emplace_back(LanguageTable::Supported(i)->code);
  return codes;
}

void CollectKeys(const nlohmann::json& node, std::set<std::string>& keys) {
  if (node.is_object()) {
    if (node.value("type", "") == "TextLocalizationController") keys.insert(node.value("key", ""));
    for (auto& [name, child] : node.items()) CollectKeys(child, keys);
  } else if (node.is_array()) {
    for (auto& child : node) CollectKeys(child, keys);
  }
}

// The keys the demo shows: self-localising texts of the scenes and templates, the catalogue's
// titles and the keys the core shows by itself.
std::set<std::string> KeysShown() {
  std::set<std::string> keys = {"alert_ok", "level_locked", "No Internet connection!",
                                "Big size", "Medium size",  "Small size",
                                "Error"};
  for (auto folder : {"Scenes", "Templates"})
    for (auto& e : std::filesystem::directory_iterator(kContent / folder)) {
      std::ifstream in(e.path());
      CollectKeys(nlohmann::json::parse(in, nullptr, false), keys);
    }
  pugi::xml_document map;
  map.load_file((kContent / "Resources/Images/Map/gamemap.xml").c_str());
  for (auto& n : map.select_nodes("//location[@readableTitle]"))
    keys.insert(n.node().attribute("readableTitle").value());
  // The texts of the story scripts.
  for (auto& e : std::filesystem::recursive_directory_iterator(kContent / "Resources/Images")) {
    if (e.path().extension() != ".xml") continue;
    pugi::xml_document script;
    script.load_file(e.path().c_str());
    for (auto& n : script.select_nodes("//object[@text]"))
      keys.insert(n.node().attribute("text").value());
  }
  return keys;
}

TEST(LocalizationFiles, EveryLanguageHasEveryKeyOfEveryOther) {
  std::set<std::string> all;
  for (auto& code : Codes())
    for (auto& [key, text] : Texts(code)) all.insert(key);
  ASSERT_FALSE(all.empty());
  for (auto& code : Codes()) {
    auto texts = Texts(code);
    EXPECT_FALSE(texts.empty()) << code << ".json is missing or not an object of texts";
    for (auto& key : all) EXPECT_TRUE(texts.count(key)) << code << ".json lacks \"" << key << "\"";
    for (auto& [key, text] : texts) EXPECT_FALSE(text.empty()) << code << ": \"" << key << "\"";
  }
}

TEST(LocalizationFiles, EveryKeyTheGameShowsHasAText) {
  auto english = Texts("en");
  auto shown = KeysShown();
  EXPECT_GE(shown.size(), 15u);
  for (auto& key : shown) EXPECT_TRUE(english.count(key)) << "no text for \"" << key << "\"";
}

// Words such as "OK" or a place name may be the same; a file mostly in English is a copy.
TEST(LocalizationFiles, OtherLanguagesAreTranslationsNotCopies) {
  auto english = Texts("en");
  for (auto& code : Codes()) {
    if (code == "en") continue;
    int same = 0;
    for (auto& [key, text] : Texts(code)) same += english[key] == text;
    EXPECT_LE(same * 4, static_cast<int>(english.size()))
        << code << " has " << same << " texts in English";
  }
}

}  // namespace
}  // namespace hr
