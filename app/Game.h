#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/FrameStats.h"
#include "app/Options.h"

namespace hr {

class AudioDevice;
class Autoplay;
class FolderLock;
class FrameLoop;
class Input;
class Preferences;
class Renderer;
class Resources;
class SceneManager;
class SdlInput;
class SdlWindowRenderer;
class SequenceRunner;
class Services;
class TweenManager;

// The whole program in one object: the engine parts, the first scene and the frame loop. The
// executable runs it; tests build it on a content folder and a temporary data folder and step it.
class Game {
 public:
  explicit Game(Options options);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // False (with the reason logged) when the game cannot start at all.
  bool Init();
  void Step();
  int Run();
  bool quitRequested() const;
  void RequestQuit() { quit_ = true; }

  const Options& options() const { return options_; }
  const std::filesystem::path& contentDir() const { return contentDir_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  SceneManager& scenes() { return *scenes_; }
  SequenceRunner& sequences() { return *sequences_; }
  Resources& resources() { return *resources_; }
  Preferences& prefs() { return *prefs_; }
  Input& input() { return *input_; }
  AudioDevice& audio() { return *audio_; }
  Renderer* renderer() { return renderer_.get(); }
  Services& services() { return *services_; }
  const FrameStats& stats() const { return stats_; }
  Autoplay* autoplay() { return autoplay_.get(); }

  // Where the program finds its content and its generated pictures.
  static std::filesystem::path FindContentDir(const Options& o);
  static std::filesystem::path FindGeneratedDir();
  static std::filesystem::path DefaultDataDir();

  // Replaces the standard drawing of the scenes (tests that count draws).
  static inline std::function<void(Renderer&)> drawScene;

 private:
  void PollWindowEvents();
  std::function<void(int, int)> MonkeyResize();
  void Draw(const std::filesystem::path& screenshot);
  void WriteScreenshot(const std::filesystem::path& file);
  void InstallEngine();

  Options options_;
  std::unique_ptr<FolderLock> dataLock_;  // first member: released after everything is saved
  std::filesystem::path contentDir_;
  std::filesystem::path dataDir_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<SequenceRunner> sequences_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<FrameLoop> loop_;
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<SdlInput> sdlInput_;
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<Renderer> renderer_;
  SdlWindowRenderer* window_ = nullptr;
  std::unique_ptr<Services> services_;
  std::unique_ptr<Autoplay> autoplay_;
  FrameStats stats_;
  bool quit_ = false;
  bool logFile_ = false;  // this run opened the log file
  bool sdlVideo_ = false;
  double lastFrameTime_ = 0;
  std::chrono::steady_clock::time_point nextFrame_{};  // when the next window frame may start
  long frame_ = 0;
};

}  // namespace hr
