#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>

#include "core/LanguageTable.h"
#include "meta/ChooseModePanel.h"
#include "platform/render/Utf8.h"
#include "platform/resources/SystemFonts.h"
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

// The values of one field of every component of a type in a scene or template.
void Collect(const nlohmann::json& node, const std::string& type, const std::string& field,
             std::set<std::string>& values) {
  if (node.is_object()) {
    if (node.value("type", "") == type) values.insert(node.value(field, ""));
    for (auto& [name, child] : node.items()) Collect(child, type, field, values);
  } else if (node.is_array()) {
    for (auto& child : node) Collect(child, type, field, values);
  }
}

std::set<std::string> InContent(const std::string& type, const std::string& field) {
  std::set<std::string> values;
  for (auto folder : {"Scenes", "Templates"})
    for (auto& e : std::filesystem::directory_iterator(kContent / folder)) {
      std::ifstream in(e.path());
      Collect(nlohmann::json::parse(in, nullptr, false), type, field, values);
    }
  return values;
}

// The task list shows a findable object by the text of its name.
std::set<std::string> TaskNames() { return InContent("PickItem", "itemName"); }

// What a pairs entry looks up, by the pairs it still counts: one key for each count up to four
// pairs, one with the number in it beyond.
const char* const kPairsKeys[] = {"1 pairs of %@", "2 pairs of %@", "3 pairs of %@",
                                  "4 pairs of %@", "%d pairs of %@"};

// The keys the demo shows: self-localising texts of the scenes and templates, the names of their
// findable objects, the catalogue's titles, the texts of the scripts and rules, and the keys the
// game shows by itself.
std::set<std::string> KeysShown() {
  std::set<std::string> keys = {
      "alert_ok",      "level_locked",  "No Internet connection!",
      "Big size",      "Medium size",   "Small size",
      "Error",         "Well done!",    "Solve the puzzle",
      "differences",   "1 differences", "2 differences",
      "3 differences", "4 differences", "5 differences",
      "List",          "Silhouettes",   "Differences",
      "Night",         "Puzzle",        ChooseModePanel::kPlayByListFirst};
  keys.insert(std::begin(kPairsKeys), std::end(kPairsKeys));
  keys.merge(InContent("TextLocalizationController", "key"));
  keys.merge(TaskNames());
  pugi::xml_document map;
  map.load_file((kContent / "Resources/Images/Map/gamemap.xml").c_str());
  for (auto& n : map.select_nodes("//location[@readableTitle]"))
    keys.insert(n.node().attribute("readableTitle").value());
  // The texts of the story scripts, the hints and messages of the rules.
  for (auto& e : std::filesystem::recursive_directory_iterator(kContent / "Resources/Images")) {
    if (e.path().extension() != ".xml") continue;
    pugi::xml_document script;
    script.load_file(e.path().c_str());
    for (auto& n : script.select_nodes("//object/@text | //action[@type='sethint']/@actor | "
                                       "//action/@message"))
      keys.insert(n.attribute().value());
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

// A name shown as written ("coin") or a template that lacks the word reads as English.
TEST(LocalizationFiles, TaskNamesAndPairsTemplatesAreTranslatedInEveryLanguage) {
  auto names = TaskNames();
  EXPECT_GE(names.size(), 12u);
  for (auto& code : Codes()) {
    auto texts = Texts(code);
    for (auto& name : names) EXPECT_NE(texts[name], name) << code << ": \"" << name << "\"";
    for (std::string key : kPairsKeys) {
      const std::string& text = texts[key];
      EXPECT_NE(text.find("%@"), std::string::npos) << code << ": \"" << key << "\"";
      // The counted templates carry their number; the other one needs "%d" for its number.
      std::string number = key.starts_with("%d") ? "%d" : key.substr(0, 1);
      EXPECT_NE(text.find(number), std::string::npos) << code << ": \"" << key << "\"";
    }
  }
}

// A letter that neither the language's face nor its fallback has shows as an empty box.
TEST(LocalizationFiles, EveryLetterOfALanguageIsInTheFacesItIsDrawnWith) {
  ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
  for (auto& code : Codes()) {
    auto primary = SystemFonts::ForLanguage(code);
    auto fallback = SystemFonts::IsCjk(code) ? SystemFonts::Default() : SystemFonts::Cjk();
    ASSERT_TRUE(primary && fallback) << code;
    TTF_Font* faces[] = {TTF_OpenFont(primary->c_str(), 16), TTF_OpenFont(fallback->c_str(), 16)};
    ASSERT_TRUE(faces[0] && faces[1]) << code;
    for (auto& [key, text] : Texts(code))
      for (char32_t c : Utf8::Decode(text)) {
        bool drawn = c < U' ' || std::ranges::any_of(faces, [c](TTF_Font* f) {
                       return TTF_GlyphIsProvided32(f, c) != 0;
                     });
        EXPECT_TRUE(drawn) << code << ": \"" << key << "\" has U+" << std::hex << uint32_t(c);
      }
    for (auto* f : faces) TTF_CloseFont(f);
  }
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
