/*
 * Synthesises short effects and music tracks and writes them out as WAV data. Each sound adds
 * timed notes and noise to a Synth, is normalised once everything is in, and is then saved. All
 * effects share one job, while each track gets its own. A track's fixed seed drives the rhythm,
 * the melody and the drum noise, so its table row determines the tune.
 */
#include <array>
#include <cmath>
#include <string>

#include "tools/artgen/Noise.h"
#include "tools/artgen/Output.h"
#include "tools/artgen/Synth.h"

namespace hr::artgen {

namespace {

void Effects(Output& out) {
  // Normalising comes last because overlapping notes add up. The peak sets how loud one effect is
  // against the others, such as 0.6 for the click and 0.8 by default.
  auto save = [&](const char* name, Synth& s, float peak = 0.8f) {
    s.Normalize(peak);
    out.Bytes(std::string("Sounds/") + name + ".wav", s.Wav());
  };
  Synth click(0.06f, false);
  click.Note(Voice::Blip, 0, 0.03f, 1900, 1);
  click.Noise(0, 0.012f, 6000, 3000, 0.4f, 1);
  save("click", click, 0.6f);

  Synth hint(1.2f, false);
  const float sparkle[] = {84, 88, 91, 96, 100};
  for (int i = 0; i < 5; ++i)
    hint.Note(Voice::Bell, 0.07f * float(i), 0.1f, Midi(sparkle[i]), 0.5f);
  hint.Noise(0, 0.6f, 9000, 5000, 0.08f, 2);
  save("hint", hint);

  Synth found(0.9f, false);
  found.Note(Voice::Bell, 0, 0.12f, Midi(79), 0.6f);
  found.Note(Voice::Bell, 0.1f, 0.2f, Midi(84), 0.7f);
  found.Note(Voice::Pluck, 0.1f, 0.2f, Midi(72), 0.3f);
  save("found", found);

  Synth penalty(0.55f, false);
  penalty.Glide(0, 0.5f, 233, 131, 0.8f);
  penalty.Note(Voice::Bass, 0, 0.3f, 58, 0.5f);
  save("penalty", penalty, 0.7f);

  Synth rotate(0.24f, false);
  rotate.Noise(0, 0.22f, 600, 4000, 1, 3);
  rotate.Note(Voice::Blip, 0.16f, 0.02f, 1200, 0.2f);
  save("rotate", rotate, 0.6f);

  Synth star(1.3f, false);
  star.Note(Voice::Bell, 0, 0.2f, Midi(96), 0.6f);
  star.Note(Voice::Bell, 0.05f, 0.2f, Midi(100), 0.4f);
  star.Note(Voice::Bell, 0.1f, 0.3f, Midi(103), 0.35f);
  star.Noise(0.05f, 0.8f, 10000, 6000, 0.06f, 4);
  save("star", star);

  Synth win(2.6f, false);
  const float fanfare[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    win.Note(Voice::Pluck, 0.14f * float(i), 0.3f, Midi(fanfare[i]), 0.6f);
    win.Note(Voice::Bell, 0.14f * float(i), 0.2f, Midi(fanfare[i] + 12), 0.25f);
  }
  // The closing chord starts at 0.56 seconds, four steps of 0.14, exactly where a fifth fanfare
  // note would fall.
  for (float n : {60.f, 64.f, 67.f, 72.f}) win.Note(Voice::Pad, 0.56f, 1.3f, Midi(n), 0.3f);
  win.Note(Voice::Bell, 0.56f, 0.6f, Midi(88), 0.4f);
  win.Note(Voice::Bass, 0.56f, 1.2f, Midi(48), 0.5f);
  save("win", win);
}

// A short loop: a chord per bar (scale degrees from the key), a seeded melody, bass and a pad.
struct TrackSpec {
  const char* name;
  float bpm;
  int root;  // MIDI note of the key
  bool minor;
  std::array<int, 4> chords;  // scale degree (0-based) of each bar's root
  Voice lead;
  Voice comp;  // plays broken chords
  uint32_t seed;
  bool drums;
};

int ScaleNote(int root, bool minor, int degree) {
  static const int major[] = {0, 2, 4, 5, 7, 9, 11}, minorScale[] = {0, 2, 3, 5, 7, 8, 10};
  // Rounds the octave down for negative degrees too, where plain division would round towards
  // zero. Degree -1 gives octave -1 and step 6, so a major root of 60 yields 59; degree 9 yields
  // 76.
  int oct = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  int d = degree - oct * 7;
  return root + 12 * oct + (minor ? minorScale[d] : major[d]);
}

void Music(Output& out, const TrackSpec& t) {
  constexpr int kBars = 4, kBeats = 4;
  // At 88 beats per minute a beat lasts about 0.68 seconds, and the four bars about 10.9.
  float beat = 60.f / t.bpm, bar = beat * kBeats;
  Synth s(bar * kBars, true);
  Rng rng(t.seed);
  // The melody is kept in scale degrees, not MIDI notes, and starts an octave above the first
  // chord's root.
  int melody = 7 + t.chords[0];
  for (int b = 0; b < kBars; ++b) {
    int c = t.chords[size_t(b)];
    float start = float(b) * bar;
    for (int k = 0; k < 3; ++k)
      s.Note(Voice::Pad, start, bar * 0.95f, Midi(float(ScaleNote(t.root, t.minor, c + 2 * k))),
             0.12f);
    for (int i = 0; i < kBeats; ++i) {
      // The bass alternates between the chord's root and its fifth, two octaves below the key.
      int deg = i % 2 == 0 ? c : c + 4;
      s.Note(Voice::Bass, start + float(i) * beat, beat * 0.8f,
             Midi(float(ScaleNote(t.root - 24, t.minor, deg))), 0.35f);
    }
    const int arp[] = {0, 2, 4, 7, 4, 2, 0, 2};
    for (int i = 0; i < 8; ++i)
      s.Note(t.comp, start + float(i) * beat / 2, beat * 0.45f,
             Midi(float(ScaleNote(t.root - 12, t.minor, c + arp[i]))), 0.16f);
    // Melody: chord tones on strong beats, stepwise motion between, one rhythm cell per half bar.
    static const std::array<std::array<int, 4>, 4> cells = {
        {{2, 2, 0, 0}, {1, 1, 2, 0}, {3, 1, 0, 0}, {4, 0, 0, 0}}};
    // The lengths in a rhythm cell are in half beats and add up to 4, with zeros as padding. Two
    // cells therefore fill a bar exactly; a new cell has to keep that sum or the melody drifts off
    // the chords.
    float pos = start;
    for (int half = 0; half < 2; ++half) {
      const auto& cell = cells[size_t(rng.Int(0, 3))];
      bool strong = true;
      for (int len : cell) {
        if (len == 0) break;
        if (strong) {
          // Picks the chord tone nearest to the previous note within degrees 4 to 13. Candidates
          // rise, so a tie keeps the lower one: from 8 over chord 0, both 7 and 9 are one away and
          // 7 wins.
          int best = melody, bestDist = 99;
          for (int k = -1; k <= 3; ++k)
            for (int tone : {0, 2, 4}) {
              int cand = c + tone + 7 * k;
              if (std::abs(cand - melody) < bestDist && cand >= 4 && cand <= 13)
                best = cand, bestDist = std::abs(cand - melody);
            }
          melody = best;
        } else {
          melody = std::clamp(melody + (rng.Chance(0.5f) ? 1 : -1) * rng.Int(1, 2), 4, 13);
        }
        // In the last half bar, notes of a beat or longer return to the starting degree, leading
        // back into the loop's beginning. A short note after one may still step away.
        if (b == kBars - 1 && half == 1 && len >= 2) melody = 7 + t.chords[0];
        float dur = float(len) * beat / 2;
        s.Note(t.lead, pos, dur * 0.9f, Midi(float(ScaleNote(t.root, t.minor, melody))), 0.3f);
        pos += dur;
        strong = false;
      }
    }
    if (t.drums)
      for (int i = 0; i < kBeats * 2; ++i) {
        // The half beats between the main beats are twice as loud. Bar and step go into the seed,
        // so no two hits in a track share one.
        s.Noise(start + float(i) * beat / 2, 0.05f, 8000, 6000, i % 2 ? 0.12f : 0.06f,
                t.seed + uint32_t(b * 8 + i));
        if (i % 4 == 0) s.Note(Voice::Bass, start + float(i) * beat / 2, 0.08f, 55, 0.4f);
      }
  }
  s.Normalize(0.7f);
  out.Bytes(std::string("Sounds/Music/") + t.name + ".wav", s.Wav());
}

}  // namespace

void AddSoundJobs(std::vector<Job>& jobs) {
  jobs.push_back(Effects);
  const TrackSpec tracks[] = {
      {"menu", 88, 60, false, {0, 5, 3, 4}, Voice::Bell, Voice::Pluck, 11, false},
      {"attic", 84, 57, true, {0, 5, 2, 6}, Voice::Bell, Voice::Pluck, 12, false},
      {"library", 80, 65, false, {0, 3, 1, 4}, Voice::Flute, Voice::Pluck, 13, false},
      {"garden", 100, 67, false, {0, 4, 5, 3}, Voice::Pluck, Voice::Bell, 14, false},
      {"market", 112, 62, false, {0, 3, 4, 0}, Voice::Flute, Voice::Pluck, 15, true},
      {"bridge", 96, 64, false, {0, 4, 3, 4}, Voice::Flute, Voice::Bell, 16, false},
      {"kitchen", 104, 60, false, {0, 3, 5, 4}, Voice::Pluck, Voice::Pluck, 17, true},
      {"harbour", 90, 62, true, {0, 3, 6, 4}, Voice::Flute, Voice::Pluck, 18, false},
      {"cellar", 82, 55, true, {0, 5, 3, 4}, Voice::Bell, Voice::Pluck, 19, false},
  };
  // The spec is captured by value because the table is local and is gone by the time a job runs
  // later.
  for (const TrackSpec& t : tracks) jobs.push_back([t](Output& out) { Music(out, t); });
}

}  // namespace hr::artgen
