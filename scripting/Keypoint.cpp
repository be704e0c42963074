/*
 * Writes a keypoint's fields as one line of text in declaration order; the flags isFixed and
 * isLoopSound read True or False, while an unset scale or alpha shows as -1.
 */
#include "scripting/Keypoint.h"

#include <sstream>

namespace hr {

std::string Keypoint::ToString() const {
  std::ostringstream out;
  out << "deltaTime: " << deltaTime << "; scale: " << scale << "; alpha:" << alpha << "; pos: ("
      << pos.x << ", " << pos.y << ", " << pos.z << ")"
      << "; isDeltaDistanceX: " << isDeltaDistanceX << "; isDeltaDistanceY: " << isDeltaDistanceY
      << "; isFixed: " << (isFixed ? "True" : "False") << "; order: " << order
      << "; rotate: " << rotate << "; image: " << image << "; sound: " << sound
      << "; isLoopSound: " << (isLoopSound ? "True" : "False") << "; soundVolume: " << soundVolume;
  return out.str();
}

}  // namespace hr
