#pragma once
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include <pugixml.hpp>

#include "platform/base/Image.h"

namespace hr {

// The game's data files, looked up by resource path without extension ("Images/Map/gamemap")
// under <content>/Resources, then under any overlay roots. Paths use '/', are case-sensitive and
// can never reach outside a root. A path given with an extension names that file alone, and only
// for a kind that reads it. Game thread only, except the static helpers.
class Resources {
 public:
  enum class Kind { Any, Text, Picture, Sound, Font };

  explicit Resources(std::filesystem::path contentRoot);
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // For the game's static helpers; the app owns the instance. Null until set.
  static Resources* Current();
  static void SetCurrent(Resources* resources);

  const std::filesystem::path& root() const { return roots_.front(); }
  // A folder searched like the resource root, after it (generated pictures in the build folder).
  void AddOverlayRoot(std::filesystem::path root);

  // Missing files give nullopt quietly: game code probes for optional files.
  std::optional<std::filesystem::path> Find(std::string_view path, Kind kind = Kind::Any) const;
  bool Exists(std::string_view path, Kind kind = Kind::Any) const;
  // Why the path finds nothing though something stands where its file would (a folder, a pipe);
  // empty when nothing stands there.
  std::string NotAFile(std::string_view path, Kind kind = Kind::Any) const;
  std::optional<std::string> LoadText(std::string_view path) const;
  // These two log "In: <path> error: <reason>" when the file is missing or does not parse.
  // The cache shares one document between callers, so none may change it under another.
  std::shared_ptr<const pugi::xml_document> LoadXml(std::string_view path);
  std::optional<nlohmann::json> LoadJson(std::string_view path);  // a copy of its own
  // Whole picture with a centred pivot unless <name>.sprite.json next to it says otherwise.
  // Asks the cache before the disk. Safe on any thread: a loading worker decodes ahead.
  std::shared_ptr<Sprite> LoadSprite(std::string_view path);
  // LoadSprite for each path, several at once on threads of their own; returns when all are in
  // the cache. For code that builds many pictures at once in a frame. Pictures decoded ahead like
  // this (or in the background) stay through the next scene change even when nothing holds them
  // yet; one asked for with LoadSprite since is kept only by whoever holds it.
  void LoadSprites(const std::vector<std::string>& paths);
  // LoadSprites on a thread of its own for those of `paths` not asked for before; returns at
  // once. Invalid when there is nothing to decode, else ready once all are in the cache. For a
  // builder that would rather show its pictures a frame or two late than stall a frame.
  std::shared_future<void> LoadSpritesInBackground(const std::vector<std::string>& paths);
  void WaitForBackgroundLoads();
  std::optional<std::filesystem::path> FindSound(std::string_view path) const;
  // A font file under the root, else one of the system faces named below.
  std::optional<std::filesystem::path> FindFont(std::string_view path) const;
  static constexpr std::string_view kSystemFontDefault = "Fonts/System/Default";
  static constexpr std::string_view kSystemFontBold = "Fonts/System/Bold";
  static constexpr std::string_view kSystemFontCjk = "Fonts/System/Cjk";
  void ClearCache();
  // Lets go of the pictures that only the cache still holds (at a scene change, once the old
  // scene is gone); they decode again from the disk when next asked for. Returns the images freed
  // with them, as addresses to compare only: caches keyed by image (GPU copies) let theirs go.
  std::vector<const Image*> ReleaseUnusedPictures();

  // Resource names ('/'-separated, no extension) of the files in a folder, sorted, no duplicates.
  std::vector<std::string> List(std::string_view folder) const;
  std::vector<std::string> ListRecursive(std::string_view folder) const;

  // A PNG or JPEG file (downloads too); nullptr, logged, when it does not decode or its header
  // declares more pixels than PictureHeader.h allows. Safe on any thread.
  static std::shared_ptr<Image> LoadImageFile(const std::filesystem::path& file);
  // The same for a picture held in memory (a download); `name` is for the log.
  static std::shared_ptr<Image> DecodeImage(std::string_view bytes, const std::string& name);
  // Written beside the target and renamed, so a reader never sees half a file.
  static bool SavePng(const Image& image, const std::filesystem::path& file);

 private:
  struct Hit {
    std::filesystem::path file;
    std::string name;  // resource name without extension
  };

  std::optional<Hit> Resolve(std::string_view path,
                             std::span<const std::string_view> extensions) const;
  // The files a path may name, with their resource names, in the order they are tried.
  static std::vector<std::pair<std::string, std::string>> Candidates(
      const std::string& rel, std::span<const std::string_view> extensions);
  std::vector<std::string> Collect(std::string_view folder, bool recursive) const;
  std::shared_ptr<Sprite> DecodeSprite(const Hit& hit) const;  // null (logged) when it fails
  std::shared_ptr<Sprite> LoadSprite(std::string_view path, bool ahead);
  // Under spriteMutex_: a picture decoded ahead is kept until asked for or a scene change has
  // passed.
  void KeepAhead(const std::string& request, const std::shared_ptr<Sprite>& sprite, bool ahead);
  std::vector<std::string> NotAskedFor(const std::vector<std::string>& paths);

  std::vector<std::filesystem::path> roots_;
  std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;         // by file
  std::unordered_map<std::string, std::shared_ptr<Sprite>> spriteRequests_;  // by name asked for
  std::unordered_map<std::string, std::shared_future<std::shared_ptr<Sprite>>> decoding_;  // file
  struct Ahead {
    std::shared_ptr<Sprite> sprite;
    bool changePassed = false;  // a scene change has kept it once
  };
  std::unordered_map<std::string, Ahead> ahead_;  // by name asked for
  std::mutex spriteMutex_;
  std::vector<std::shared_future<void>> background_;  // waited for before the cache goes
  std::unordered_map<std::string, std::shared_ptr<const pugi::xml_document>> xml_;
  std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> json_;
};

}  // namespace hr
