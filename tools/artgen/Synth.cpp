/*
 * Mixes synthesised notes, noise and pitch glides into a float buffer and encodes it as a WAV byte
 * string. Note, Noise and Glide compute samples at kSampleRate and hand them to Add, which sums
 * them, so sounds may overlap and come in any order. The sums can pass 1, so Normalize belongs
 * after the last sound and before Wav, which clamps whatever is still too loud.
 */
#include "tools/artgen/Synth.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/Color.h"
#include "tools/artgen/Noise.h"

namespace hr::artgen {

namespace {

constexpr float kTau = 2 * kPi;

// Rises linearly over attack, holds 1 until dur, then falls linearly to 0 over release. With dur 1
// and release 0.4, t = 1.2 gives 0.5.
float Envelope(float t, float dur, float attack, float release) {
  if (t < attack) return t / attack;
  if (t < dur) return 1;
  return std::max(0.f, 1 - (t - dur) / release);
}

void PutLe(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

}  // namespace

float Midi(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

Synth::Synth(float seconds, bool loop) : s_(size_t(seconds * kSampleRate), 0.f), loop_(loop) {}

void Synth::Add(long index, float v) {
  long n = long(s_.size());
  // In C++ % keeps the sign of a negative index, so n is added and the remainder taken again: -1
  // with n = 100 gives 99. A looping buffer needs at least one sample, as n is the divisor.
  if (loop_) index = ((index % n) + n) % n;
  if (index >= 0 && index < n) s_[size_t(index)] += v;
}

void Synth::Note(Voice v, float start, float duration, float freq, float amp) {
  long first = long(start * kSampleRate);
  if (v == Voice::Pluck) {
    // Karplus-Strong: a noise burst circulating through an averaging delay line.
    size_t period = std::max<size_t>(2, size_t(kSampleRate / freq));
    // The period is a whole number of samples, so the pitch is rounded: 440 Hz gives 50 samples,
    // which sounds at 441 Hz.
    std::vector<float> line(period);
    Rng rng(uint64_t(freq * 100) + uint64_t(first));
    for (float& x : line) x = rng.Range(-1, 1);
    long len = long((duration + 0.4f) * kSampleRate);
    for (long i = 0; i < len; ++i) {
      size_t k = size_t(i) % period;
      float out = line[k];
      line[k] = 0.5f * (line[k] + line[(k + 1) % period]) * 0.996f;
      float fade = Envelope(float(i) / kSampleRate, duration, 0.002f, 0.4f);
      Add(first + i, out * amp * fade);
    }
    return;
  }
  float attack = 0.005f, release = 0.08f;
  if (v == Voice::Pad) attack = 0.35f, release = 0.7f;
  if (v == Voice::Flute) attack = 0.06f, release = 0.15f;
  if (v == Voice::Bell) release = 1.2f;
  if (v == Voice::Bass) release = 0.12f;
  long len = long((duration + release) * kSampleRate);
  float lp = 0;
  for (long i = 0; i < len; ++i) {
    float t = float(i) / kSampleRate, ph = kTau * freq * t, x = 0;
    switch (v) {
      case Voice::Bell:
        x = std::sin(ph) * std::exp(-t * 3) + 0.45f * std::sin(ph * 2.f) * std::exp(-t * 5) +
            0.22f * std::sin(ph * 3.01f) * std::exp(-t * 8) +
            0.12f * std::sin(ph * 4.2f) * std::exp(-t * 12);
        break;
      case Voice::Pad: {
        float tri = 0;
        // Three triangle waves slightly out of tune, at 440 Hz about 437.4, 440 and 443.1, beat
        // against each other and thicken the pad.
        for (float d : {-0.006f, 0.f, 0.007f}) {
          float p = std::fmod(freq * (1 + d) * t, 1.f);
          tri += 4 * std::abs(p - 0.5f) - 1;
        }
        lp += (tri / 3 - lp) * 0.08f;
        x = lp;
        break;
      }
      case Voice::Bass: x = (std::sin(ph) + 0.3f * std::sin(2 * ph)) * std::exp(-t * 2.5f); break;
      case Voice::Flute: {
        float beta = freq * 0.0008f * std::min(1.f, t * 4);
        x = std::sin(ph + beta * std::sin(kTau * 5 * t)) + 0.15f * std::sin(2 * ph);
      } break;
      case Voice::Blip: x = std::sin(ph) * std::exp(-t * 60); break;
      case Voice::Buzz: x = std::tanh(3 * std::sin(ph)) * 0.6f; break;
      case Voice::Pluck: break;
    }
    Add(first + i, x * amp * Envelope(t, duration, attack, release));
  }
}

void Synth::Noise(float start, float duration, float fromHz, float toHz, float amp, uint32_t seed) {
  Rng rng(seed);
  long first = long(start * kSampleRate), len = long(duration * kSampleRate);
  float lp = 0, lp2 = 0;
  for (long i = 0; i < len; ++i) {
    float t = float(i) / float(len);
    float cutoff = fromHz + (toHz - fromHz) * t;
    // One-pole low-pass coefficient for the current cutoff: 1000 Hz gives about 0.25, so lp moves
    // a quarter of the way to each new input.
    float k = 1 - std::exp(-kTau * cutoff / kSampleRate);
    lp += (rng.Range(-1, 1) - lp) * k;
    lp2 += (lp - lp2) * k;
    float env = std::sin(kPi * t);
    Add(first + i, (lp - lp2 * 0.5f) * amp * env * env);
  }
}

void Synth::Glide(float start, float duration, float fromHz, float toHz, float amp) {
  long first = long(start * kSampleRate), len = long(duration * kSampleRate);
  float phase = 0, lp = 0;
  for (long i = 0; i < len; ++i) {
    float t = float(i) / float(len);
    // The glide is geometric, so halfway from 200 to 800 Hz is 400, and both ends must be above
    // zero. Since f keeps changing, the phase is summed sample by sample instead of being computed
    // as f times the time.
    float f = fromHz * std::pow(toHz / fromHz, t) * (1 + 0.02f * std::sin(kTau * 7 * t * duration));
    phase += f / kSampleRate;
    float sq = std::fmod(phase, 1.f) < 0.5f ? 1.f : -1.f;
    lp += (sq - lp) * 0.12f;
    Add(first + i, lp * amp * Envelope(t * duration, duration * 0.8f, 0.01f, duration * 0.2f));
  }
}

void Synth::Normalize(float peak) {
  // The tiny floor keeps a silent buffer from dividing by zero.
  float m = 1e-6f;
  for (float x : s_) m = std::max(m, std::abs(x));
  for (float& x : s_) x *= peak / m;
}

std::string Synth::Wav() const {
  std::vector<float> s = s_;
  if (!loop_) {
    // One-shots may end mid-ring; a short fade stops them ending on a click.
    size_t fade = std::min(s.size(), size_t(kSampleRate / 50));
    // i counts back from the end, so the last sample is multiplied by 0 and the ramp covers 441
    // samples, or 20 ms.
    for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= float(i) / float(fade);
  }
  std::string w = "RIFF";
  uint32_t data = uint32_t(s_.size() * 2);
  // 36 counts the header bytes after this field: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data chunk's own header.
  PutLe(w, 36 + data, 4);
  w += "WAVEfmt ";
  PutLe(w, 16, 4);
  PutLe(w, 1, 2);  // PCM
  PutLe(w, 1, 2);  // mono
  PutLe(w, kSampleRate, 4);
  PutLe(w, kSampleRate * 2, 4);
  PutLe(w, 2, 2);
  PutLe(w, 16, 2);
  w += "data";
  PutLe(w, data, 4);
  for (float x : s)
    PutLe(w, uint32_t(uint16_t(int16_t(std::lround(std::clamp(x, -1.f, 1.f) * 32767)))), 2);
  return w;
}

}  // namespace hr::artgen
