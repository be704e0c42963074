/*
 * Reads and writes emitter settings as JSON. A record either holds the fields itself or names a
 * .pex or .plist file, which is parsed first and then overlaid with the record's other fields. The
 * new config is built apart and put in place only at the end, so a file that cannot be read leaves
 * the old value as it was. Problems are reported through the FieldContext.
 */
#include "hud/Particle2DConfig.h"

#include <nlohmann/json.hpp>

#include "hud/PexConfig.h"
#include "hud/PlistConfig.h"
#include "platform/resources/Resources.h"

namespace hr {

// The strings are the names the visitor gets, so a changed spelling, even of "isLooop", would no
// longer match data stored under the old one.
void Particle2DConfig::Fields(FieldVisitor& f) {
  f("sprite", sprite);
  f("texture", texture);
  f("emitterType", emitterType);
  f("maxParticles", maxParticles);
  f("emitterXVariance", emitterXVariance);
  f("emitterYVariance", emitterYVariance);
  f("defaultDuration", defaultDuration);
  f("isLooop", isLooop);
  f("lifespan", lifespan);
  f("lifespanVariance", lifespanVariance);
  f("startSize", startSize);
  f("startSizeVariance", startSizeVariance);
  f("endSize", endSize);
  f("endSizeVariance", endSizeVariance);
  f("emitAngle", emitAngle);
  f("emitAngleVariance", emitAngleVariance);
  f("startRotation", startRotation);
  f("startRotationVariance", startRotationVariance);
  f("enableEndRotation", enableEndRotation);
  f("endRotation", endRotation);
  f("endRotationVariance", endRotationVariance);
  f("speed", speed);
  f("speedVariance", speedVariance);
  f("gravityX", gravityX);
  f("gravityY", gravityY);
  f("radialAcceleration", radialAcceleration);
  f("radialAccelerationVariance", radialAccelerationVariance);
  f("tangentialAcceleration", tangentialAcceleration);
  f("tangentialAccelerationVariance", tangentialAccelerationVariance);
  f("maxRadius", maxRadius);
  f("maxRadiusVariance", maxRadiusVariance);
  f("minRadius", minRadius);
  f("minRadiusVariance", minRadiusVariance);
  f("rotatePerSecond", rotatePerSecond);
  f("rotatePerSecondVariance", rotatePerSecondVariance);
  f("startColor", startColor);
  f("startColorVariance", startColorVariance);
  f("endColor", endColor);
  f("endColorVariance", endColorVariance);
  f("enableLifeColor", enableLifeColor);
  f("lifeColors", lifeColors);
}

namespace {

bool EndsWith(std::string_view s, std::string_view end) {
  // The length test comes first because the unsigned subtraction would wrap for a shorter string.
  // Case counts, so ".PEX" does not match ".pex".
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The emitter file a record names, read by the reader of its form; null (an error of the scene
// file) when it cannot be.
std::shared_ptr<Particle2DConfig> FromFile(const nlohmann::json& name, FieldContext& c) {
  if (!name.is_string()) {
    c.Error("expected an emitter file path");
    return nullptr;
  }
  const std::string path = name.get<std::string>();
  const bool pex = EndsWith(path, ".pex"), plist = EndsWith(path, ".plist");
  if (!pex && !plist) {
    c.Error("emitter file '" + Log::Name(path) + "' is neither .pex nor .plist");
    return nullptr;
  }
  // A context without resources ends in the same error as a missing file.
  auto text = c.resources ? c.resources->LoadText(path) : std::nullopt;
  if (!text) {
    c.Error("missing emitter file '" + Log::Name(path) + "'");
    return nullptr;
  }
  std::vector<std::string> problems;
  auto config = pex ? PexConfig::ParsePexConfig(*text, path, &problems)
                    : PlistConfig::ParsePlistConfig(*text, path);
  if (!config) {
    c.Error("emitter file '" + Log::Name(path) + "' does not read");
    return nullptr;
  }
  // Problems are reported but do not reject the config. Only the .pex parser is given the list, so
  // it stays empty for a .plist.
  for (const auto& p : problems) c.Error("emitter file '" + Log::Name(path) + "': " + p);
  return std::make_shared<Particle2DConfig>(std::move(*config));
}

}  // namespace

void FieldCodec<std::shared_ptr<Particle2DConfig>>::Read(const nlohmann::json& j,
                                                         std::shared_ptr<Particle2DConfig>& v,
                                                         FieldContext& c) {
  // Null clears the value, while any other non-object is an error that leaves it alone.
  if (j.is_null()) {
    v.reset();
    return;
  }
  if (!j.is_object()) {
    c.Error("expected a record");
    return;
  }
  std::shared_ptr<Particle2DConfig> config;
  if (auto file = j.find("file"); file != j.end()) {
    config = FromFile(*file, c);
    if (!config) return;
    nlohmann::json overrides = j;
    // "file" is no field of the config, so the copy goes on to the field reader without it. A
    // record with a file and maxParticles 50 takes the 50 over the file's number.
    overrides.erase("file");
    FieldCodec<Particle2DConfig>::Read(overrides, *config, c);
  } else {
    // Starts from a copy of the present config, so other holders of the old pointer do not see the
    // change.
    config = v ? std::make_shared<Particle2DConfig>(*v) : std::make_shared<Particle2DConfig>();
    FieldCodec<Particle2DConfig>::Read(j, *config, c);
  }
  v = std::move(config);
}

void FieldCodec<std::shared_ptr<Particle2DConfig>>::Write(
    const std::shared_ptr<Particle2DConfig>& v, nlohmann::json& out) {
  // The settings are written out as fields; no "file" entry is added here, even for a config that
  // came from one.
  if (v)
    FieldCodec<Particle2DConfig>::Write(*v, out);
  else
    fields::WriteNull(out);
}

}  // namespace hr
