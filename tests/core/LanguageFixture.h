#pragma once
#include <memory>
#include <string>

#include "tests/core/CoreFixture.h"

namespace hr::test {

// A disk with a text file for each of the game's 18 languages ({"hello": "hello-<code>"}), and
// a run of the core on it with the language controller in the first scene.
class LanguageRun {
 public:
  explicit LanguageRun(Disk& disk, const std::string& systemLocale = "en_US.UTF-8");
  ~LanguageRun();
  static void WriteTexts(Disk& disk);

  CoreRun run;
};

}  // namespace hr::test
