#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "tests/support/TempDir.h"

namespace hr {
namespace {

using nlohmann::json;

const std::filesystem::path kContent = test::SourceDir() / "content";

json Scene(const std::string& name) {
  std::ifstream in(kContent / "Scenes" / (name + ".json"));
  return json::parse(in, nullptr, false);
}

// Every object of a scene with its path from the root.
void Walk(const json& o, const std::string& parent,
          const std::function<void(const json&, const std::string&)>& visit) {
  const std::string path = (parent.empty() ? "" : parent + "/") + o.value("name", "");
  visit(o, path);
  if (auto children = o.find("children"); children != o.end())
    for (const auto& c : *children) Walk(c, path, visit);
}

std::map<std::string, json> Objects(const json& scene) {
  std::map<std::string, json> out;
  for (const auto& o : scene["objects"])
    Walk(o, "", [&](const json& obj, const std::string& path) { out[path] = obj; });
  return out;
}

const json* Component(const json& object, const std::string& type) {
  auto list = object.find("components");
  if (list == object.end()) return nullptr;
  for (const auto& c : *list)
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

// The map's point N opens catalogue location N, so it must carry that location's name.
TEST(MapAndMarket, EachMapPointIsLabelledWithTheLocationItOpens) {
  pugi::xml_document catalogue;
  ASSERT_TRUE(catalogue.load_file((kContent / "Resources/Images/Map/gamemap.xml").c_str()));
  std::vector<std::string> titles;
  for (auto& n : catalogue.select_nodes("//location"))
    titles.emplace_back(n.node().attribute("readableTitle").value());
  std::map<int, std::string> labels;
  for (const auto& [path, object] : Objects(Scene("MainMenu"))) {
    const std::string name = object.value("name", "");
    const json* select = Component(object, "SelectLevel");
    if (!select || !name.starts_with("Level") || !name.ends_with("Button")) continue;
    labels[std::stoi(name.substr(5, name.size() - 11))] = select->value("currentLevelKeyName", "");
  }
  for (size_t n = 1; n <= titles.size(); ++n) {
    ASSERT_TRUE(labels.count(int(n))) << "no map point for location " << n;
    EXPECT_EQ(labels[int(n)], titles[n - 1]) << "Level" << n << "Button";
  }
}

// The market's strip is cut into pieces that wrap one by one; the view never reaches past the
// pieces around it, even on the widest window at the smallest zoom, in the main strip and in the
// parallax layer alike.
TEST(MapAndMarket, TheMarketsStripsLeaveNoGapWhileAPieceWraps) {
  const auto objects = Objects(Scene("Market"));
  ASSERT_TRUE(objects.count("LevelCanvas/LevelPanel"));
  const json& panel = objects.at("LevelCanvas/LevelPanel");
  const json* scroll = Component(panel, "ScrollRect");
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->value("movementType", ""), "Unrestricted");
  EXPECT_EQ(scroll->value("content", ""), "LevelCanvas/LevelPanel/BackgroundArt");
  const json* scaler = Component(objects.at("LevelCanvas"), "CanvasScaler");
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->value("uiScaleMode", "ConstantPixelSize"), "ConstantPixelSize");

  // The widest window the game is played in and the largest share the in-scene panel takes.
  constexpr float kWidestAspect = 2.4f, kArtHeight = 720;
  const float smallestZoom = 1 - 0.15f;
  const float view = kArtHeight * kWidestAspect / smallestZoom;

  struct Strip {
    const char* object;
    const char* component;
    const char* piecePrefix;
  };
  int layers = 0;
  for (const Strip& s :
       {Strip{"LevelCanvas/LevelPanel", "PanoramaScrollingManager", "Back"},
        Strip{"LevelCanvas/ParallaxPanel", "ParallaxScrollviewManager", "Layer"}}) {
    SCOPED_TRACE(s.component);
    ASSERT_TRUE(objects.count(s.object));
    const json& owner = objects.at(s.object);
    const json* manager = Component(owner, s.component);
    ASSERT_NE(manager, nullptr);
    float speed = 1;
    if (std::string(s.component) == "ParallaxScrollviewManager") {
      EXPECT_EQ(owner.value("tag", ""), "ParallaxPanel");
      speed = (manager->value("parallaxValue", 0.f) + 1) * 1.1f;
      ++layers;
    }
    const float period = (*manager)["sizeBG"][0].get<float>() * speed;
    std::vector<std::pair<float, float>> pieces;  // left edge, width, as the layer shows them
    for (const auto& ref : (*manager)["buttonsArray"]) {
      ASSERT_TRUE(ref.is_string());
      const std::string path = ref.get<std::string>();
      ASSERT_TRUE(objects.count(path)) << path;
      const json& piece = objects.at(path);
      if (!piece.value("name", "").starts_with(s.piecePrefix)) continue;
      const float w = piece["rect"]["sizeDelta"][0].get<float>();
      const float x = piece["rect"]["anchoredPosition"][0].get<float>() * speed;
      pieces.emplace_back(x - w / 2, w);
    }
    ASSERT_GE(pieces.size(), 2u);
    std::sort(pieces.begin(), pieces.end());
    float widest = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
      widest = std::max(widest, pieces[i].second);
      if (i > 0)
        EXPECT_NEAR(pieces[i].first, pieces[i - 1].first + pieces[i - 1].second, 0.01f)
            << "a gap or an overlap before piece " << i;
    }
    EXPECT_NEAR(pieces.back().first + pieces.back().second - pieces.front().first, period, 0.01f);
    EXPECT_GT(period - widest, view);
  }
  EXPECT_EQ(layers, 1);
}

// Whatever is listed wraps with the strip, and some of it lies beyond the first view.
TEST(MapAndMarket, TheMarketsObjectsWrapAndSomeAreReachedOnlyByScrolling) {
  const auto objects = Objects(Scene("Market"));
  const json& panel = objects.at("LevelCanvas/LevelPanel");
  const json* manager = Component(panel, "PanoramaScrollingManager");
  ASSERT_NE(manager, nullptr);
  std::vector<std::string> wrapping = (*manager)["buttonsArray"].get<std::vector<std::string>>();
  const float period = (*manager)["sizeBG"][0].get<float>();
  // The view at the start, on the widest window at the smallest zoom, about the strip's middle.
  const float halfView = 720 * 2.4f / (1 - 0.15f) / 2;
  int picks = 0, beyond = 0;
  for (const auto& [path, object] : objects) {
    if (!Component(object, "PickItem")) continue;
    ++picks;
    EXPECT_NE(std::find(wrapping.begin(), wrapping.end(), path), wrapping.end()) << path;
    const float x = object["rect"]["anchoredPosition"][0].get<float>();
    if (std::abs(x - period / 2) > halfView) ++beyond;
  }
  EXPECT_GE(picks, 6);
  EXPECT_GE(beyond, 2);
}

}  // namespace
}  // namespace hr
