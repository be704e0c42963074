/*
 * Turns the names and numbers of emitter files into fields of Particle2DConfig. FindScalar matches
 * names exactly against a lower-case table, so a reader has to lower its text first, and SetScalar
 * then stores the number with the conversion the table gives. The other functions cover duration,
 * whole numbers, text, places and errors.
 */
#include "hud/ParticleFileRules.h"

#include <cmath>
#include <limits>

#include "platform/base/Log.h"
#include "platform/resources/XmlText.h"

namespace hr::particle_files {
namespace {

constexpr float kDegrees = 0.017453292f;

using C = Particle2DConfig;
constexpr Parameter kScalars[] = {
    {"particlelifespan", &C::lifespan, Convert::None},
    {"particlelifespanvariance", &C::lifespanVariance, Convert::None},
    {"startparticlesize", &C::startSize, Convert::None},
    {"startparticlesizevariance", &C::startSizeVariance, Convert::None},
    {"finishparticlesize", &C::endSize, Convert::None},
    {"finishparticlesizevariance", &C::endSizeVariance, Convert::None},
    {"angle", &C::emitAngle, Convert::DegreesTurned},
    {"anglevariance", &C::emitAngleVariance, Convert::DegreesTurned},
    {"rotationstart", &C::startRotation, Convert::DegreesTurned},
    {"rotationstartvariance", &C::startRotationVariance, Convert::DegreesTurned},
    {"rotationend", &C::endRotation, Convert::DegreesTurned},
    {"rotationendvariance", &C::endRotationVariance, Convert::DegreesTurned},
    {"speed", &C::speed, Convert::None},
    {"speedvariance", &C::speedVariance, Convert::None},
    {"radialacceleration", &C::radialAcceleration, Convert::None},
    {"radialaccelvariance", &C::radialAccelerationVariance, Convert::None},
    {"tangentialacceleration", &C::tangentialAcceleration, Convert::None},
    {"tangentialaccelvariance", &C::tangentialAccelerationVariance, Convert::None},
    {"maxradius", &C::maxRadius, Convert::None},
    {"maxradiusvariance", &C::maxRadiusVariance, Convert::None},
    {"minradius", &C::minRadius, Convert::None},
    {"minradiusvariance", &C::minRadiusVariance, Convert::None},
    {"rotatepersecond", &C::rotatePerSecond, Convert::Degrees},
    {"rotatepersecondvariance", &C::rotatePerSecondVariance, Convert::Degrees},
};

constexpr Parameter kListLifespan{"particlelifespan", &C::lifespan, Convert::AtLeastHundredth};

}  // namespace

const Parameter* FindScalar(std::string_view name, bool propertyList) {
  // Tested before the table, which holds the same name without the minimum: a lifespan of 0
  // becomes 0.01 in a property list and stays 0 otherwise.
  if (propertyList && name == kListLifespan.name) return &kListLifespan;
  for (const Parameter& p : kScalars)
    if (p.name == name) return &p;
  return nullptr;
}

void SetScalar(Particle2DConfig& c, const Parameter& p, float value) {
  switch (p.convert) {
    case Convert::None: break;
    // Degrees become radians with the sign reversed: 90 is stored as about -1.5708.
    case Convert::DegreesTurned: value *= -kDegrees; break;
    case Convert::Degrees: value *= kDegrees; break;
    case Convert::AtLeastHundredth: value = std::max(value, 0.01f); break;
  }
  c.*p.field = value;
}

void SetDuration(Particle2DConfig& c, float value) {
  c.defaultDuration = value;
  // The flag is only ever set here, never cleared, so a positive duration leaves the looping
  // choice as it was.
  if (value <= 0) c.isLooop = true;
}

int Floored(float value) {
  const double f = std::floor(double(value));
  // The negated test also catches NaN, which fails the comparison and so gives the smallest int
  // instead of reaching an undefined conversion.
  if (!(f > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (f >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return int(f);
}

// Differs from Floored below zero: -2.7 gives -2 here and -3 there. NaN and values out of range
// are limited in the same way.
int Truncated(float value) {
  const double t = std::trunc(double(value));
  if (!(t > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (t >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return int(t);
}

void AfterChild(Particle2DConfig& c) {
  if (std::isnan(c.minRadiusVariance)) c.minRadiusVariance = 0;
}

// Only A to Z change and the length stays the same, so an offset in the result is also the offset
// in the original text.
std::string LowerAscii(std::string_view text) {
  std::string s(text);
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
  return s;
}

std::string PlaceOf(std::string_view text, const pugi::xml_node& node) {
  // offset_debug is negative when pugixml has no offset, and the place then falls back to the
  // start of the text.
  return TextPlace(text, size_t(std::max<ptrdiff_t>(0, node.offset_debug())));
}

std::nullopt_t Fail(std::string_view reader, std::string_view file, std::string_view what) {
  Log::Error(std::string(reader) + ": " + Log::Name(file.empty() ? "(text)" : file) + ": " +
             std::string(what));
  return std::nullopt;
}

// Walks the tree in document order without recursion: an element holding x, a child with y, and
// then z gives xyz. An empty element gives an empty string.
std::string InnerText(const pugi::xml_node& node) {
  std::string text;
  for (pugi::xml_node n = node.first_child(); n && n != node;) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n != node && !n.next_sibling()) n = n.parent();
    // The climb above stops at node itself, so the siblings of node are never read.
    if (n != node) n = n.next_sibling();
  }
  return text;
}

}  // namespace hr::particle_files
