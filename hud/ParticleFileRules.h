#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "hud/Particle2DConfig.h"

namespace hr::particle_files {

// What both emitter file forms share: parameters that take one number, their conversions, and
// how a failure is told.
enum class Convert { None, DegreesTurned, Degrees, AtLeastHundredth };

struct Parameter {
  std::string_view name;
  float Particle2DConfig::*field;
  Convert convert;
};

// The one-number parameter of this lower-case name, or null. Angles are written in degrees in
// both forms; the emitter reads radians.
const Parameter* FindScalar(std::string_view name, bool propertyList);
void SetScalar(Particle2DConfig& c, const Parameter& p, float value);
// A duration of 0 or less also makes the effect loop.
void SetDuration(Particle2DConfig& c, float value);
// The largest whole number not above the value, limited to what a pool can hold.
int Floored(float value);
// The value truncated towards zero, within the integer range.
int Truncated(float value);
void AfterChild(Particle2DConfig& c);

std::string LowerAscii(std::string_view text);
// "line L, column C" of a node in the text it was parsed from.
std::string PlaceOf(std::string_view text, const pugi::xml_node& node);
// The reader's failure, logged with the file and place; always nullopt.
std::nullopt_t Fail(std::string_view reader, std::string_view file, std::string_view what);

// The inner text of an element: all the text it holds, at any depth.
std::string InnerText(const pugi::xml_node& node);

}  // namespace hr::particle_files
