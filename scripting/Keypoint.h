#pragma once
#include <string>

#include "platform/base/Math.h"

namespace hr {

// One step of a keypoint animation: where the object goes, how it looks when it gets there, how
// long it takes. A duration of 0 on any keypoint but the first makes it a wait.
struct Keypoint {
  Keypoint() = default;
  Keypoint(float deltaTime, float scale, float alpha, Vec3 pos, int isDeltaDistanceX,
           int isDeltaDistanceY, bool isFixed, int order, float rotate, std::string image,
           std::string sound, bool isLoopSound, float soundVolume)
      : deltaTime(deltaTime),
        scale(scale),
        alpha(alpha),
        pos(pos),
        isDeltaDistanceX(isDeltaDistanceX),
        isDeltaDistanceY(isDeltaDistanceY),
        isFixed(isFixed),
        order(order),
        rotate(rotate),
        image(std::move(image)),
        sound(std::move(sound)),
        isLoopSound(isLoopSound),
        soundVolume(soundVolume) {}

  static constexpr Vec3 kNoMove{-1, -1, -1};

  float deltaTime = 0;
  float scale = -1;  // -1 keeps the current one
  float alpha = -1;  // -1 keeps the current one
  Vec3 pos = kNoMove;
  int isDeltaDistanceX = 0;
  int isDeltaDistanceY = 0;
  bool isFixed = false;
  int order = 0;
  float rotate = 0;
  std::string image;  // shown from the middle of the keypoint on
  std::string sound;  // "stop" stops the object's channel
  bool isLoopSound = false;
  float soundVolume = 1;

  bool moves() const { return !(pos == kNoMove); }
  std::string ToString() const;
};

}  // namespace hr
