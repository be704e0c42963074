#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Image.h"
#include "platform/base/Log.h"
#include "platform/sequence/Sequence.h"

namespace hr {

class HttpClient;

// What remote pictures may cost. Titles past `records` are left out; pictures past `keptPictures`
// or `keptBytes` (decoded) stay on disk only and are decoded when shown; the picture folder is
// kept under `cacheBytes`, oldest files out first.
struct CrossPromoLimits {
  size_t records = 64;
  int keptPictures = 16;
  size_t keptBytes = size_t(64) << 20;
  uintmax_t cacheBytes = uintmax_t(64) << 20;
};

// Promoted titles' pictures: downloaded once, checked as pictures, cached as files under
// <persistentDataPath>/data/Images/ and held in memory within one budget for the whole run. A
// preferences key per picture names what its file holds (a version, an address); a file whose key
// does not match is fetched again.
class PictureCache {
 public:
  static constexpr float kPictureRetrySeconds = 60.0f;
  static inline CrossPromoLimits limits;
  // Empty keeps pictures in memory only.
  static inline std::filesystem::path persistentDataPath;

  // What the picture's owner says now: the version its file must hold, or nothing when the owner
  // is gone and the download should end.
  using CurrentVersion = std::function<std::optional<std::string>()>;
  using Keep = std::function<void(std::shared_ptr<Sprite>)>;

  PictureCache();
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The cache file of a picture address: a safe name inside the picture folder, apart for two
  // addresses ending in one file name.
  static std::filesystem::path PicturePath(std::string_view address);

  // Ends once the picture is kept (handed to `keep`), left on disk past the memory budget, or the
  // owner is gone; a failed or non-picture answer is tried again every kPictureRetrySeconds.
  // Run it on the picture's owner, which `version` and `keep` may point back to.
  // `failures` is the level a failed request is logged at.
  static Sequence Download(std::shared_ptr<PictureCache> cache, std::string address,
                           std::filesystem::path savePath, std::string versionKey,
                           CurrentVersion version, Keep keep, LogLevel failures);

  // A picture that stayed on disk, decoded for as long as the caller holds it; null when the file
  // does not hold `version` (the key is then dropped so the next run fetches it again).
  std::shared_ptr<Sprite> LoadShown(const std::filesystem::path& savePath,
                                    const std::string& versionKey, const std::string& version);

 private:
  struct Stored {
    bool ok = false;  // a picture, now in memory (picture) or on disk only
    std::shared_ptr<Sprite> picture;
    bool saved = false;  // the file on disk holds it
  };
  Stored Cached(const std::filesystem::path& savePath, const std::string& versionKey,
                const std::string& version);
  Stored Store(const std::string& bytes, const std::filesystem::path& savePath,
               const std::string& address);
  // Decodes when the picture fits what may be kept; else null, and it is left to the disk.
  std::shared_ptr<Sprite> KeepPicture(const std::string& bytes, const std::string& name,
                                      bool& refused);
  void TrimPictureFolder(const std::filesystem::path& keep);
  HttpClient& http();

  int keptPictures_ = 0;
  size_t keptBytes_ = 0;
  bool saidNotKept_ = false;
  std::unique_ptr<HttpClient> http_;
};

}  // namespace hr
