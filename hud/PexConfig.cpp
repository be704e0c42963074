/*
 * Reads the XML form of an emitter file into a Particle2DConfig. The text is lowered and parsed,
 * and each child of the root passes through Apply, which writes its value over the record's
 * default. A malformed element ends the reading with a logged error and no result, while an
 * unusable picture is only reported as a problem and the rest is still read. Reading carries the
 * text, the file name and the error through the helpers.
 */
#include "hud/PexConfig.h"

#include <pugixml.hpp>

#include "core/HelpFunctions.h"
#include "hud/ParticleFileRules.h"
#include "platform/base/Log.h"
#include "platform/resources/XmlText.h"

namespace hr {
namespace {

using namespace particle_files;
constexpr std::string_view kReader = "PexConfig";
constexpr std::string_view kFolder = "Images/Particles/";

// The views do not own their text, so the lowered string must outlive this record.
struct Reading {
  std::string_view text, file;
  std::vector<std::string>* problems;
  std::string error;

  // Writes out only when the attribute is present and parses; otherwise error holds the place and
  // the reason.
  bool Number(const pugi::xml_node& e, const char* attribute, float& out) {
    auto a = e.attribute(attribute);
    if (!a) return Failed(e, "<" + std::string(e.name()) + "> has no '" + attribute + "'");
    auto v = HelpFunctions::ParseInvariantFloat(a.value());
    if (!v) return Failed(e, "'" + Log::Name(a.value()) + "' is not a number");
    out = *v;
    return true;
  }
  bool Failed(const pugi::xml_node& e, const std::string& what) {
    error = PlaceOf(text, e) + ": " + what;
    return false;
  }
  void Problem(const std::string& what) {
    Log::Warning(std::string(kReader) + ": " + Log::Name(file) + ": " + what);
    if (problems) problems->push_back(what);
  }
};

// The search starts over after each removal, so an ending formed by the joined parts goes too:
// a.p.pngng becomes a.png and then a.
std::string WithoutPng(std::string name) {
  for (size_t at; (at = name.find(".png")) != std::string::npos;) name.erase(at, 4);
  return name;
}

bool LeavesFolder(std::string_view name) {
  return name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
         name.find("..") != std::string_view::npos;
}

void Texture(Reading& r, std::string_view written, Particle2DConfig& c) {
  const std::string name = WithoutPng(std::string(written));
  // Both the written and the shortened name are tested. Any separator or double dot refuses the
  // name, so a picture in a subfolder is refused as well.
  if (LeavesFolder(written) || LeavesFolder(name)) {
    r.Problem("texture '" + Log::Name(written) + "' is not a picture of the particle folder");
    return;
  }
  // The path carries no ending: spark.png gives Images/Particles/spark.
  const std::string path = std::string(kFolder) + name;
  if (name.empty() || !HelpFunctions::CheckForExist(path)) {
    r.Problem("no picture '" + Log::Name(path) + "'");
    return;
  }
  c.texture.path = path;
  c.texture.sprite = HelpFunctions::LoadAsset<Sprite>(path);
  if (!c.texture.sprite) {
    // The path was set before the load, so it is cleared to keep the record from naming a picture
    // it does not hold.
    c.texture.path.clear();
    r.Problem("picture '" + Log::Name(path) + "' does not load");
  }
}

bool ReadColor(Reading& r, const pugi::xml_node& e, Color& out) {
  // Read into a local first, so a colour with a bad channel leaves out untouched.
  Color c;
  if (!r.Number(e, "red", c.r) || !r.Number(e, "green", c.g) || !r.Number(e, "blue", c.b) ||
      !r.Number(e, "alpha", c.a))
    return false;
  out = c;
  return true;
}

bool Pair(Reading& r, const pugi::xml_node& e, float& x, float& y) {
  float a, b;
  if (!r.Number(e, "x", a) || !r.Number(e, "y", b)) return false;
  x = a, y = b;
  return true;
}

bool Apply(Reading& r, const pugi::xml_node& e, Particle2DConfig& c) {
  const std::string_view name = e.name();
  float v = 0;
  if (name == "texture") {
    auto a = e.attribute("name");
    if (!a) return r.Failed(e, "<texture> has no 'name'");
    Texture(r, a.value(), c);
    return true;
  }
  if (name == "sourcepositionvariance") return Pair(r, e, c.emitterXVariance, c.emitterYVariance);
  if (name == "gravity") return Pair(r, e, c.gravityX, c.gravityY);
  if (name == "startcolor") return ReadColor(r, e, c.startColor);
  if (name == "startcolorvariance") return ReadColor(r, e, c.startColorVariance);
  if (name == "finishcolor") return ReadColor(r, e, c.endColor);
  if (name == "finishcolorvariance") return ReadColor(r, e, c.endColorVariance);
  if (name == "emittertype") {
    auto a = e.attribute("value");
    if (!a) return r.Failed(e, "<emittertype> has no 'value'");
    auto type = HelpFunctions::ParseInteger(a.value());
    if (!type) return r.Failed(e, "'" + Log::Name(a.value()) + "' is not a whole number");
    c.emitterType = *type;
    return true;
  }
  if (name == "duration") {
    if (!r.Number(e, "value", v)) return false;
    SetDuration(c, v);
    return true;
  }
  if (name == "maxparticles") {
    if (!r.Number(e, "value", v)) return false;
    // A fraction is dropped downwards, so 500.9 gives 500.
    c.maxParticles = Floored(v);
    return true;
  }
  // A name not found here is skipped without an error, so an unknown element does not fail the
  // file.
  if (const Parameter* p = FindScalar(name, false)) {
    if (!r.Number(e, "value", v)) return false;
    SetScalar(c, *p, v);
  }
  return true;
}

}  // namespace

std::optional<Particle2DConfig> PexConfig::ParsePexConfig(std::string_view text,
                                                          std::string_view file,
                                                          std::vector<std::string>* problems) {
  // Lowering covers attribute values as well as names, so a picture name also reaches Texture in
  // lower case.
  const std::string lowered = LowerAscii(text);
  pugi::xml_document doc;
  // Comments are kept so that one among the parameters fails the file, as any stray node does.
  if (auto error = LoadXmlText(doc, lowered, pugi::parse_default | pugi::parse_comments);
      !error.empty())
    return Fail(kReader, file, error);
  const pugi::xml_node top = doc.child("particleemitterconfig");
  if (!top) return Fail(kReader, file, "no <particleEmitterConfig>");
  Reading r{lowered, file, problems, {}};
  // Parameters the file leaves out keep the defaults of the record.
  Particle2DConfig config;
  for (const pugi::xml_node& child : top.children()) {
    // Whitespace between elements makes no node with these parse options, so indentation passes
    // while loose text fails.
    if (child.type() != pugi::node_element)
      return Fail(kReader, file, PlaceOf(lowered, child) + ": a node that is not an element");
    if (!Apply(r, child, config)) return Fail(kReader, file, r.error);
    AfterChild(config);
  }
  return config;
}

}  // namespace hr
