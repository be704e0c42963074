#pragma once
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/base/Background.h"

namespace hr {

class Resources;
class SceneLoader;
class SceneObject;
struct Image;
struct Sprite;
using ImagePreparer =
    std::function<bool(const Image&, std::chrono::steady_clock::time_point, bool& didWork)>;

// A scene or template file loaded in the background. A worker reads and parses the file, reads
// the templates it names and decodes every picture it names into the resource cache; the game
// thread then builds the scene's objects a slice at a time, so no frame carries the whole load.
class SceneLoadJob {
 public:
  // buildScene false: the file is a template, read ahead only (nothing is built).
  SceneLoadJob(SceneLoader& loader, Resources* resources, std::filesystem::path file,
               bool buildScene);
  ~SceneLoadJob();  // stops the worker at its next picture and waits for it
  SceneLoadJob(const SceneLoadJob&) = delete;
  SceneLoadJob& operator=(const SceneLoadJob&) = delete;

  // Game thread: takes over what the worker prepared once it is done (Background::Done) and
  // builds until the budget is spent. True once nothing is left to do: the scene is built, the
  // template is read, or the file failed.
  bool Step(SliceBudget budget);
  float progress() const;  // 0..1 of the work, as it is done
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  std::vector<std::unique_ptr<SceneObject>> TakeRoots();
  // Game thread, once built: readies the scene's pictures for drawing until the deadline; true
  // once all are. `didWork` says whether anything was done.
  bool PrepareImages(const ImagePreparer& prepare, std::chrono::steady_clock::time_point deadline,
                     bool& didWork);
  // Game thread, once built: true when every sound the scene names is decoded (their decodes
  // started when the worker's results were taken).
  bool SoundsDecoded() const;
  const std::vector<std::string>& sounds() const { return sounds_; }

  // Strings in a scene document that can name a picture ("Images/Map/gamemap").
  static bool LooksLikeResourcePath(const std::string& s);

 private:
  struct Progress {
    std::atomic<bool> parsed{false};
    std::atomic<int> pictures{0}, picturesDone{0};
    std::atomic<bool> cancel{false};
  };
  struct Prepared;
  struct SliceState;
  static std::unique_ptr<Prepared> Prepare(std::filesystem::path file,
                                           std::filesystem::path templates, Resources* resources,
                                           std::shared_ptr<Progress> progress);

  SceneLoader& loader_;
  std::filesystem::path file_;
  bool buildScene_;
  std::shared_ptr<Progress> progress_ = std::make_shared<Progress>();
  std::future<std::unique_ptr<Prepared>> worker_;
  std::unique_ptr<SliceState> slices_;
  bool taken_ = false;                            // the worker's results are on the game thread
  std::vector<std::shared_ptr<Sprite>> sprites_;  // the pictures the worker decoded
  std::vector<std::string> sounds_;               // the sound files the scene names
  size_t prepared_ = 0;
  bool failed_ = false;
  std::string error_;
};

}  // namespace hr
