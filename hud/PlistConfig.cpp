/*
 * Walks the children of a property list's dict in order and fills a Particle2DConfig from the keys
 * it recognises, turning each of their values into a float before storing it. Keys are lower-cased
 * before they are looked up, so the tables hold lower-case spellings. IsKnown decides whether a
 * value has to be a number; Apply then stores it through member pointers or the helpers shared
 * with the other particle file rules. The first failure ends the parse, so a half-filled config is
 * not returned.
 */
#include "hud/PlistConfig.h"

#include <pugixml.hpp>

#include "core/HelpFunctions.h"
#include "hud/ParticleFileRules.h"
#include "platform/base/Log.h"
#include "platform/resources/XmlText.h"

namespace hr {
namespace {

using namespace particle_files;
constexpr std::string_view kReader = "PlistConfig";

// A colour value is reached in two steps, the Color inside the config and then the float inside
// that Color, so "startcolorred" leads to startColor.r.
struct Channel {
  std::string_view key;
  Color Particle2DConfig::*color;
  float Color::*channel;
};
using C = Particle2DConfig;
constexpr Channel kChannels[] = {
    {"startcolorred", &C::startColor, &Color::r},
    {"startcolorgreen", &C::startColor, &Color::g},
    {"startcolorblue", &C::startColor, &Color::b},
    {"startcoloralpha", &C::startColor, &Color::a},
    {"startcolorvariancered", &C::startColorVariance, &Color::r},
    {"startcolorvariancegreen", &C::startColorVariance, &Color::g},
    {"startcolorvarianceblue", &C::startColorVariance, &Color::b},
    {"startcolorvariancealpha", &C::startColorVariance, &Color::a},
    {"finishcolorred", &C::endColor, &Color::r},
    {"finishcolorgreen", &C::endColor, &Color::g},
    {"finishcolorblue", &C::endColor, &Color::b},
    {"finishcoloralpha", &C::endColor, &Color::a},
    {"finishcolorvariancered", &C::endColorVariance, &Color::r},
    {"finishcolorvariancegreen", &C::endColorVariance, &Color::g},
    {"finishcolorvarianceblue", &C::endColorVariance, &Color::b},
    {"finishcolorvariancealpha", &C::endColorVariance, &Color::a},
};

struct Plain {
  std::string_view key;
  float Particle2DConfig::*field;
};
constexpr Plain kPlain[] = {
    {"sourcepositionvariancex", &C::emitterXVariance},
    {"sourcepositionvariancey", &C::emitterYVariance},
    {"gravityx", &C::gravityX},
    {"gravityy", &C::gravityY},
};

// Whether the key names a parameter; a known key's value is applied.
bool IsKnown(std::string_view key) {
  // These three are converted or set by a helper in Apply, so they stand in no table here. A key
  // handled in Apply but missing from this test would have its value skipped.
  if (key == "emittertype" || key == "duration" || key == "maxparticles") return true;
  for (const auto& p : kPlain)
    if (p.key == key) return true;
  for (const auto& ch : kChannels)
    if (ch.key == key) return true;
  return FindScalar(key, true) != nullptr;
}

void Apply(Particle2DConfig& c, std::string_view key, float v) {
  if (key == "emittertype") c.emitterType = Truncated(v);
  if (key == "duration") SetDuration(c, v);
  if (key == "maxparticles") c.maxParticles = Floored(v);
  for (const auto& p : kPlain)
    if (p.key == key) c.*p.field = v;
  for (const auto& ch : kChannels)
    if (ch.key == key) (c.*ch.color).*ch.channel = v;
  if (const Parameter* p = FindScalar(key, true)) SetScalar(c, *p, v);
}

}  // namespace

std::optional<Particle2DConfig> PlistConfig::ParsePlistConfig(std::string_view text,
                                                              std::string_view file) {
  pugi::xml_document doc;
  // Comments are kept in the tree, where pugixml would drop them by default, so one placed
  // directly in the dict reaches the element test below and fails the parse.
  if (auto error = LoadXmlText(doc, text, pugi::parse_default | pugi::parse_comments);
      !error.empty())
    return Fail(kReader, file, error);
  const pugi::xml_node dict = doc.child("plist").child("dict");
  if (!dict) return Fail(kReader, file, "no <plist><dict>");
  Particle2DConfig config;
  for (const pugi::xml_node& child : dict.children()) {
    if (child.type() != pugi::node_element)
      return Fail(kReader, file, PlaceOf(text, child) + ": a node that is not an element");
    // Value elements are visited by this loop as well; with another name they pass straight on to
    // AfterChild.
    if (LowerAscii(child.name()) == "key") {
      // Checked before the key is looked up, so even an unknown key needs an element right after
      // it.
      const pugi::xml_node value = child.next_sibling();
      if (!value || value.type() != pugi::node_element)
        return Fail(kReader, file, PlaceOf(text, child) + ": a key without a value after it");
      const std::string key = LowerAscii(InnerText(child));
      // The value of an unknown key is not parsed, so it may hold text or nested elements.
      if (IsKnown(key)) {
        const std::string written = InnerText(value);
        auto v = HelpFunctions::ParseInvariantFloat(written);
        if (!v)
          return Fail(kReader, file,
                      PlaceOf(text, value) + ": '" + Log::Name(written) + "' is not a number");
        Apply(config, key, *v);
      }
    }
    AfterChild(config);
  }
  return config;
}

}  // namespace hr
