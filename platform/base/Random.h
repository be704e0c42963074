#pragma once
#include <cstdint>
#include <random>

namespace hr {

// The run's one random source, seeded from --seed, so that shuffles and draws repeat.
class Random {
 public:
  static void Seed(uint64_t seed) { engine() = std::mt19937_64(seed); }
  // [min, max) for integers, as the engine the game was written against does.
  static int Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(engine());
  }
  // [min, max] for floats.
  static float Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(engine());
  }
  static float Value() { return Range(0.0f, 1.0f); }
  static std::mt19937_64& engine() {
    static std::mt19937_64 e(12345);
    return e;
  }
};

}  // namespace hr
