/*
 * Finds files by name under a list of root folders and loads them as text, XML, JSON or sprites. A
 * request is cleaned up by Normalise, expanded by Candidates into file names with extensions, and
 * matched against the roots by Resolve; the loaders then read that file. XML, JSON and sprites are
 * cached under the resolved file, and sprites also under the request text. Sprites may be decoded
 * on several threads, with spriteMutex_ guarding their maps. The XML and JSON caches, the root
 * list and the list of background jobs have no lock, so calls that change them belong on one
 * thread.
 */
#include "platform/resources/Resources.h"

#include "platform/resources/SystemFonts.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <iterator>
#include <limits>
#include <mutex>
#include <set>
#include <thread>

#include "platform/base/FileText.h"
#include "platform/base/JobPool.h"
#include "platform/base/JsonText.h"
#include "platform/base/Log.h"
#include "platform/resources/PictureCodec.h"
#include "platform/resources/PictureHeader.h"
#include "platform/resources/SystemFonts.h"
#include "platform/resources/XmlText.h"

namespace hr {
namespace fs = std::filesystem;
namespace {

using namespace std::string_view_literals;

// Also decides what counts as an extension at all: Candidates takes an unlisted one as part of the
// name, and Collect skips files that have one. An extension added to a list below has to be added
// here too.
constexpr std::array kAnyExt{".xml"sv,   ".json"sv, ".txt"sv,  ".png"sv, ".jpg"sv,
                             ".jpeg"sv,  ".wav"sv,  ".ogg"sv,  ".ttf"sv, ".otf"sv,
                             ".bytes"sv, ".pex"sv,  ".plist"sv};
// Particle emitter files are named with their extension, so a name can hold one of each form.
constexpr std::array kTextExt{".xml"sv, ".json"sv, ".txt"sv, ".bytes"sv, ".pex"sv, ".plist"sv};
constexpr std::array kPictureExt{".png"sv, ".jpg"sv, ".jpeg"sv};
constexpr std::array kSoundExt{".wav"sv, ".ogg"sv};
constexpr std::array kFontExt{".ttf"sv, ".otf"sv};
// Each parser prefers its own format when a name exists in several.
constexpr std::array kXmlExt{".xml"sv, ".txt"sv, ".bytes"sv};
constexpr std::array kJsonExt{".json"sv, ".txt"sv, ".bytes"sv};
// Replaces the picture's extension: hero.png is described by hero.sprite.json.
constexpr std::string_view kSidecarSuffix = ".sprite.json";

std::span<const std::string_view> ExtensionsOf(Resources::Kind kind) {
  switch (kind) {
    case Resources::Kind::Text: return kTextExt;
    case Resources::Kind::Picture: return kPictureExt;
    case Resources::Kind::Sound: return kSoundExt;
    case Resources::Kind::Font: return kFontExt;
    case Resources::Kind::Any: break;
  }
  return kAnyExt;
}

bool Contains(std::span<const std::string_view> list, std::string_view ext) {
  return std::find(list.begin(), list.end(), ext) != list.end();
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Extension of the last segment, "" for none or a dotfile (".png" is a name, not an extension).
std::string_view ExtensionOf(std::string_view rel) {
  auto slash = rel.rfind('/');
  auto name = slash == std::string_view::npos ? rel : rel.substr(slash + 1);
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot);
}

// Lexical clean-up of a request. nullopt when ".." climbs above the root.
std::optional<std::string> Normalise(std::string_view path) {
  // The views in `parts` point into this copy, so it has to outlive them. "ui\icons/../hero"
  // becomes "ui/hero", while "ui/../../hero" finds nothing left to pop at the second ".." and is
  // refused.
  std::string s(path);
  std::replace(s.begin(), s.end(), '\\', '/');
  // The system's file calls stop at a NUL, so the file opened would not be the name that was
  // checked.
  if (s.find('\0') != std::string::npos) return std::nullopt;
  std::vector<std::string_view> parts;
  std::string_view rest = s;
  while (!rest.empty()) {
    auto slash = rest.find('/');
    auto part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    // Dropping empty parts also drops a leading slash, which keeps the result relative: an
    // absolute path joined to a root would replace the root.
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (auto part : parts) {
    if (!out.empty()) out += '/';
    out += part;
  }
  return out;
}

// Symlinks may point anywhere; only what really lies under the root is served.
bool IsInside(const fs::path& root, const fs::path& file) {
  std::error_code ec;
  // weakly_canonical resolves links and also accepts a path whose end does not exist. An error in
  // either call counts as outside.
  auto r = fs::weakly_canonical(root, ec);
  if (ec) return false;
  auto f = fs::weakly_canonical(file, ec);
  if (ec) return false;
  // Compares whole path components, so a root "data/Resources" does not match
  // "data/Resources2/a.png" as a plain text prefix would. Running out of root components first
  // means the file lies below it.
  auto [ri, fi] = std::mismatch(r.begin(), r.end(), f.begin(), f.end());
  return ri == r.end();
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// A request whose extension belongs to another kind of file ("x.json" asked of the XML reader).
bool NotOfKind(std::string_view path, std::span<const std::string_view> extensions) {
  auto ext = ExtensionOf(path);
  return Contains(kAnyExt, ext) && !Contains(extensions, ext);
}

void LogRefused(std::string_view path) {
  Log::Error("Resources: refused path outside content: " + Log::Name(path));
}

void LogLoadError(std::string_view path, std::string_view reason) {
  Log::Error("In: " + Log::Name(path) + " error: " + std::string(reason));
}

std::optional<nlohmann::json> ParseJsonOf(const std::string& text, std::string_view where) {
  std::string error;
  auto doc = ParseJson(text, &error);
  if (!doc) LogLoadError(where, error);
  return doc;
}

// Reads `count` numbers from an optional array field; false (logged) when present but malformed.
bool ReadNumbers(const nlohmann::json& doc, const char* key, std::span<float> out,
                 std::string_view where) {
  auto it = doc.find(key);
  if (it == doc.end()) return false;
  // A number past float range (1e999 reads as infinity) would be undefined as a float.
  auto usable = [](const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) &&
           std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
  };
  if (!it->is_array() || it->size() != out.size() || !std::all_of(it->begin(), it->end(), usable)) {
    Log::Warning("Resources: " + std::string(where) + ": \"" + key + "\" needs " +
                 std::to_string(out.size()) + " numbers; ignored");
    return false;
  }
  for (size_t i = 0; i < out.size(); ++i) out[i] = (*it)[i].get<float>();
  return true;
}

// Each key stands alone: a missing or bad one leaves the sprite's existing value and the others
// still apply. The rect has to be handled before the border, since the border is measured against
// the rect that results.
void ApplySidecar(Sprite& sprite, const nlohmann::json& doc, std::string_view where) {
  if (!doc.is_object()) {
    Log::Warning("Resources: " + std::string(where) + " is not an object; ignored");
    return;
  }
  const auto& img = *sprite.texture;
  std::array<float, 4> rect{};
  if (ReadNumbers(doc, "rect", rect, where)) {
    bool fits = rect[0] >= 0 && rect[1] >= 0 && rect[2] > 0 && rect[3] > 0 &&
                rect[0] + rect[2] <= float(img.width) && rect[1] + rect[3] <= float(img.height);
    if (fits) {
      sprite.rect = {rect[0], rect[1], rect[2], rect[3]};
    } else {
      Log::Warning("Resources: " + std::string(where) +
                   ": rect outside the picture; whole picture used");
    }
  }
  std::array<float, 2> pivot{};
  if (ReadNumbers(doc, "pivot", pivot, where)) sprite.pivot = {pivot[0], pivot[1]};
  std::array<float, 4> border{};
  if (ReadNumbers(doc, "border", border, where)) {
    // Order is left, bottom, right, top. With a rect 32 wide, left 20 and right 16 add up to 36,
    // so the whole border is dropped.
    bool fits =
        border[0] + border[2] <= sprite.rect.width && border[1] + border[3] <= sprite.rect.height;
    if (!fits) {
      Log::Warning("Resources: " + std::string(where) +
                   ": border larger than the picture; ignored");
    } else if (std::all_of(border.begin(), border.end(), [](float b) { return b >= 0; })) {
      sprite.borderLeft = border[0];
      sprite.borderBottom = border[1];
      sprite.borderRight = border[2];
      sprite.borderTop = border[3];
    } else {
      Log::Warning("Resources: " + std::string(where) + ": negative border ignored");
    }
  }
  if (auto it = doc.find("pixelsPerUnit"); it != doc.end()) {
    // Anything but a number becomes 0 and so takes the same warning path as zero and negative
    // values.
    double ppu = it->is_number() ? it->get<double>() : 0;
    if (ppu > 0 && ppu <= std::numeric_limits<float>::max()) {
      sprite.pixelsPerUnit = static_cast<float>(ppu);
    } else {
      Log::Warning("Resources: " + std::string(where) +
                   ": pixelsPerUnit must be a positive number");
    }
  }
}

Resources* g_current = nullptr;

}  // namespace

// The content root itself is not searched, just its Resources folder; overlay roots are used as
// given.
Resources::Resources(fs::path contentRoot) {
  roots_.push_back(std::move(contentRoot) / "Resources");
}

Resources::~Resources() {
  // Background jobs hold `this`, so they have to end before the members go.
  WaitForBackgroundLoads();
  if (g_current == this) g_current = nullptr;
}

Resources* Resources::Current() { return g_current; }
void Resources::SetCurrent(Resources* resources) { g_current = resources; }

// Searched after the roots already present, so a name found in an earlier root hides the same name
// here. Background loads read the list unlocked, and sprite requests already cached are not looked
// up again, so add roots before loading.
void Resources::AddOverlayRoot(fs::path root) { roots_.push_back(std::move(root)); }

// The root order outranks the extension order: hero.jpg in the first root wins over hero.png in
// the second, although .png is tried first within a root.
std::optional<Resources::Hit> Resources::Resolve(
    std::string_view path, std::span<const std::string_view> extensions) const {
  auto rel = Normalise(path);
  if (!rel) {
    LogRefused(path);
    return std::nullopt;
  }
  if (rel->empty()) return std::nullopt;
  const auto candidates = Candidates(*rel, extensions);
  for (const auto& root : roots_) {
    for (const auto& [file, name] : candidates) {
      auto full = root / file;
      if (!IsFile(full)) continue;
      if (!IsInside(root, full)) {
        // A link leading out of its root ends the search; later roots and extensions are not
        // tried.
        LogRefused(path);
        return std::nullopt;
      }
      return Hit{std::move(full), name};
    }
  }
  return std::nullopt;
}

// Pairs each file to try with the resource name it would have. For pictures, "ui/hero.png" gives
// just that file, named "ui/hero"; "ui/hero" gives three files, one for each picture extension.
// "hero.v2" has no listed extension, so it becomes "hero.v2.png" and so on.
std::vector<std::pair<std::string, std::string>> Resources::Candidates(
    const std::string& rel, std::span<const std::string_view> extensions) {
  std::vector<std::pair<std::string, std::string>> candidates;  // file, resource name
  if (auto ext = ExtensionOf(rel); Contains(kAnyExt, ext)) {
    // An extension the caller gave names that one file, and only a kind that reads it.
    if (Contains(extensions, ext))
      candidates.emplace_back(rel, rel.substr(0, rel.size() - ext.size()));
  } else {
    for (auto e : extensions) candidates.emplace_back(rel + std::string(e), rel);
  }
  return candidates;
}

// Explains a failed lookup: looks through the same candidates as Resolve for one that exists but
// is not a regular file. Empty text means there is no such entry, or that the path was refused or
// empty.
std::string Resources::NotAFile(std::string_view path, Kind kind) const {
  auto rel = Normalise(path);
  if (!rel || rel->empty()) return {};
  for (const auto& root : roots_) {
    for (const auto& [file, name] : Candidates(*rel, ExtensionsOf(kind))) {
      std::error_code ec;
      const auto status = fs::status(root / file, ec);
      if (ec || !fs::exists(status) || fs::is_regular_file(status)) continue;
      return fs::is_directory(status) ? "is a directory, not a file" : "is not a regular file";
    }
  }
  return {};
}

std::optional<fs::path> Resources::Find(std::string_view path, Kind kind) const {
  auto hit = Resolve(path, ExtensionsOf(kind));
  if (!hit) return std::nullopt;
  return std::move(hit->file);
}

bool Resources::Exists(std::string_view path, Kind kind) const {
  return Find(path, kind).has_value();
}

std::optional<fs::path> Resources::FindSound(std::string_view path) const {
  return Find(path, Kind::Sound);
}
std::optional<fs::path> Resources::FindFont(std::string_view path) const {
  // A font file in the roots wins, even under one of the three system names.
  if (auto file = Find(path, Kind::Font)) return file;
  // No font file ships: these names stand for the faces the system packages install.
  if (path == kSystemFontDefault) return SystemFonts::Default();
  if (path == kSystemFontBold) return SystemFonts::Bold();
  if (path == kSystemFontCjk) return SystemFonts::Cjk();
  return std::nullopt;
}

// Not cached, so each call reads the file again. A name that is not found gives nullopt without
// the load error that LoadXml and LoadJson write.
std::optional<std::string> Resources::LoadText(std::string_view path) const {
  auto file = Find(path, Kind::Text);
  if (!file) return std::nullopt;
  auto text = ReadFileText(*file);
  if (!text) Log::Error("Resources: cannot read " + file->string());
  return text;
}

std::shared_ptr<const pugi::xml_document> Resources::LoadXml(std::string_view path) {
  auto hit = Resolve(path, kXmlExt);
  if (!hit) {
    pugi::xml_parse_result missing;
    missing.status = pugi::status_file_not_found;
    LogLoadError(path, NotOfKind(path, kXmlExt) ? "not an XML file" : missing.description());
    return nullptr;
  }
  // Keyed by the resolved file, so "level" and "level.xml" share one document when they lead to
  // the same file. Failures are not stored, and a later call tries again.
  auto key = hit->file.string();
  if (auto it = xml_.find(key); it != xml_.end()) return it->second;
  std::string error;
  auto text = ReadFileText(hit->file, kMaxFileBytes, &error);
  auto doc = std::make_shared<pugi::xml_document>();
  // `error` holds the reason from whichever step failed, reading or parsing, so one check covers
  // both.
  if (text) error = LoadXmlText(*doc, *text);
  if (!error.empty()) {
    LogLoadError(path, error);
    return nullptr;
  }
  xml_.emplace(std::move(key), doc);
  return doc;
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view path) {
  auto hit = Resolve(path, kJsonExt);
  if (!hit) {
    LogLoadError(path, NotOfKind(path, kJsonExt) ? "not a JSON file" : "File was not found");
    return std::nullopt;
  }
  auto key = hit->file.string();
  // Returns a copy, so a caller may change its document without touching the cached one.
  if (auto it = json_.find(key); it != json_.end()) return *it->second;
  std::string error;
  auto text = ReadFileText(hit->file, kMaxFileBytes, &error);
  if (!text) {
    LogLoadError(path, "cannot read the file: " + error);
    return std::nullopt;
  }
  auto doc = ParseJsonOf(*text, path);
  if (doc) json_.emplace(std::move(key), std::make_shared<const nlohmann::json>(*doc));
  return doc;
}

// Matches the request text exactly: "hero" and "hero.png" are separate entries even for one file.
// Requests that failed are never recorded, so they are listed again.
std::vector<std::string> Resources::NotAskedFor(const std::vector<std::string>& paths) {
  std::vector<std::string> missing;
  std::lock_guard lock(spriteMutex_);
  for (const auto& path : paths)
    if (!spriteRequests_.count(path)) missing.push_back(path);
  return missing;
}

void Resources::LoadSprites(const std::vector<std::string>& paths) {
  // Threads only for what the cache does not answer at once.
  const auto missing = NotAskedFor(paths);
  if (missing.empty()) return;
  // Between 1 and 8, and no more than there are paths: 20 paths on 12 hardware threads give 8, and
  // 3 paths give 3. hardware_concurrency may return 0, which the lower bound turns into 1.
  const size_t threads = std::clamp<size_t>(
      std::min<size_t>(missing.size(), std::thread::hardware_concurrency()), 1, 8);
  JobPool pool(int(threads) - 1);
  pool.Run(int(missing.size()), [&](int i) { LoadSprite(missing[size_t(i)], true); });
}

std::shared_future<void> Resources::LoadSpritesInBackground(const std::vector<std::string>& paths) {
  // Finished jobs are dropped here, so the list does not grow with each call.
  std::erase_if(background_, [](const std::shared_future<void>& job) {
    return job.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  auto missing = NotAskedFor(paths);
  // Nothing to load gives a future without a state; check valid() before waiting on it.
  if (missing.empty()) return {};
  auto job = std::async(std::launch::async, [this, missing = std::move(missing)] {
               LoadSprites(missing);
             }).share();
  // The kept copy lets WaitForBackgroundLoads find the job even if the caller drops its future.
  background_.push_back(job);
  return job;
}

void Resources::WaitForBackgroundLoads() {
  for (auto& job : background_) job.wait();
  background_.clear();
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path) {
  return LoadSprite(path, false);
}

// Needs spriteMutex_ held by the caller. An ahead entry is an extra reference that keeps
// ReleaseUnusedPictures from dropping a sprite nobody has asked for yet; asking again ahead of
// time starts its grace period afresh.
void Resources::KeepAhead(const std::string& request, const std::shared_ptr<Sprite>& sprite,
                          bool ahead) {
  if (!ahead) {
    ahead_.erase(request);  // its user holds it now
  } else if (sprite) {
    ahead_[request] = Ahead{sprite, false};
  }
}

// Looks in three places before decoding: the request text, the resolved file, and the decodes
// under way. `ahead` marks a preload, whose sprite is held in ahead_ until a plain request takes
// it. Returns null when the file is missing or does not decode, and caches nothing then.
std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path, bool ahead) {
  std::string request(path);
  {
    std::lock_guard lock(spriteMutex_);
    if (auto it = spriteRequests_.find(request); it != spriteRequests_.end()) {
      KeepAhead(request, it->second, ahead);
      return it->second;
    }
  }
  // Resolving touches the disk, so it runs outside the lock; the maps are checked again afterwards
  // because another thread may have filled them meanwhile.
  auto hit = Resolve(path, kPictureExt);
  if (!hit) return nullptr;
  auto key = hit->file.string();
  std::promise<std::shared_ptr<Sprite>> decoded;
  {
    std::unique_lock lock(spriteMutex_);
    std::shared_ptr<Sprite> cached;
    if (auto it = sprites_.find(key); it != sprites_.end()) {
      cached = it->second;
    } else if (auto job = decoding_.find(key); job != decoding_.end()) {
      // Another thread is decoding it: decoding it again here would only take longer.
      auto pending = job->second;
      // The decoding thread needs this lock to finish, so waiting with it held would deadlock. The
      // future was copied first because that thread erases the map entry.
      lock.unlock();
      cached = pending.get();
      lock.lock();
      if (!cached) return nullptr;
    } else {
      // Registered under the same lock as the checks above, so one thread at a time decodes a
      // given file.
      decoding_.emplace(key, decoded.get_future().share());
    }
    if (cached) {
      // Has to come before the emplace, which moves `request` away. If another thread stored the
      // request first, emplace returns that entry.
      KeepAhead(request, cached, ahead);
      return spriteRequests_.emplace(std::move(request), cached).first->second;
    }
  }
  std::shared_ptr<Sprite> sprite;
  // Cached in the same step that ends the decode, so no caller finds neither and decodes again.
  auto finish = [&] {
    std::lock_guard lock(spriteMutex_);
    decoding_.erase(key);
    if (sprite) {
      sprite = sprites_.emplace(key, sprite).first->second;
      KeepAhead(request, sprite, ahead);
      sprite = spriteRequests_.emplace(std::move(request), sprite).first->second;
    }
    decoded.set_value(sprite);  // a waiter for a failed decode gets null, as this caller does
  };
  try {
    sprite = DecodeSprite(*hit);
  } catch (...) {
    // Waiters have to be released even when decoding throws: they get null, and the exception goes
    // on to this caller alone.
    sprite = nullptr;
    finish();
    throw;
  }
  finish();
  return sprite;
}

// Called without spriteMutex_, so different pictures can decode at the same time; it reads roots_
// but changes no member.
std::shared_ptr<Sprite> Resources::DecodeSprite(const Hit& hit) const {
  auto img = LoadImageFile(hit.file);
  if (!img) return nullptr;
  auto sprite = Sprite::FromImage(std::move(img), hit.name);
  auto sidecar = hit.file.parent_path() / (hit.file.stem().string() + std::string(kSidecarSuffix));
  // The sidecar may itself be a link, so it gets its own check; lying under any one of the roots
  // is enough.
  if (IsFile(sidecar) &&
      std::any_of(roots_.begin(), roots_.end(), [&](auto& r) { return IsInside(r, sidecar); })) {
    auto where = hit.name + std::string(kSidecarSuffix);
    if (auto doc = ParseJsonOf(ReadFileText(sidecar).value_or(""), where))
      ApplySidecar(*sprite, *doc, where);
  }
  return sprite;
}

void Resources::ClearCache() {
  WaitForBackgroundLoads();  // else they would put what was cleared back
  {
    // Taken after the wait, since the background loads need this lock to finish. Sprites still
    // held elsewhere live on, but the next request for one decodes a second copy.
    std::lock_guard lock(spriteMutex_);
    sprites_.clear();
    spriteRequests_.clear();
    ahead_.clear();
  }
  xml_.clear();
  json_.clear();
}

std::vector<const Image*> Resources::ReleaseUnusedPictures() {
  std::lock_guard lock(spriteMutex_);
  // Decoded ahead for the scene now starting: kept through this change, not the next.
  std::erase_if(ahead_, [](const auto& entry) { return entry.second.changePassed; });
  // Marking comes after the erase, so an entry survives the first call after its preload and goes
  // at the second, unless a plain request removed it earlier.
  for (auto& [name, kept] : ahead_) kept.changePassed = true;
  // A picture is unused when every reference to it is one of the cache's own.
  struct Holds {
    long cache = 0, all = 0;
  };
  std::unordered_map<const Sprite*, Holds> holds;
  // Takes the pointer by reference, as a copy would raise the count being read. A sprite requested
  // as "hero" and "hero.png" has three cache references, one by file and two by request; a use
  // count of 3 means unused, and 4 means someone holds it.
  auto count = [&](const std::shared_ptr<Sprite>& sprite) {
    auto& h = holds[sprite.get()];
    ++h.cache;
    h.all = sprite.use_count();
  };
  for (auto& [file, sprite] : sprites_) count(sprite);
  for (auto& [name, sprite] : spriteRequests_) count(sprite);
  auto unused = [&](auto& entry) {
    const auto& h = holds[entry.second.get()];
    return h.all == h.cache;
  };
  // Filled before the erases, while the sprites still exist. A use count of 1 means the sprite
  // alone holds the image, so it dies with it. The returned pointers then lead to destroyed
  // images: use them as keys to look up, not to read from.
  std::vector<const Image*> freed;
  for (auto& entry : sprites_)
    if (unused(entry) && entry.second->texture && entry.second->texture.use_count() == 1)
      freed.push_back(entry.second->texture.get());
  // Both passes go by the counts taken above, so removing the request entries does not change the
  // verdict on the files. sprites_ goes last and keeps each sprite alive until then.
  std::erase_if(spriteRequests_, unused);
  std::erase_if(sprites_, unused);
  return freed;
}

std::vector<std::string> Resources::List(std::string_view folder) const {
  return Collect(folder, false);
}
std::vector<std::string> Resources::ListRecursive(std::string_view folder) const {
  return Collect(folder, true);
}

std::vector<std::string> Resources::Collect(std::string_view folder, bool recursive) const {
  auto rel = Normalise(folder);
  if (!rel) {
    LogRefused(folder);
    return {};
  }
  // The set sorts the names and merges repeats: hero.png and hero.xml, or the same name in two
  // roots, are listed once as "hero".
  std::set<std::string> names;
  auto consider = [&](const fs::path& root, const fs::directory_entry& entry) {
    std::error_code ec;
    if (!entry.is_regular_file(ec)) return;
    auto relName = entry.path().lexically_relative(root).generic_string();
    auto ext = ExtensionOf(relName);
    if (!Contains(kAnyExt, ext) || EndsWith(relName, kSidecarSuffix)) return;
    // The folder was already checked, and the recursive walk does not follow directory links by
    // default, so just linked files need the check.
    if (entry.is_symlink(ec) && !IsInside(root, entry.path())) return;
    relName.resize(relName.size() - ext.size());
    names.insert(std::move(relName));
  };
  for (const auto& root : roots_) {
    auto dir = rel->empty() ? root : root / *rel;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) continue;
    if (!IsInside(root, dir)) {
      LogRefused(folder);
      // Skips this root alone; names from the other roots are still listed.
      continue;
    }
    if (recursive) {
      fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec),
          end;
      // An error while stepping ends this root's walk and keeps the names found so far.
      for (; !ec && it != end; it.increment(ec)) consider(root, *it);
    } else {
      fs::directory_iterator it(dir, ec), end;
      for (; !ec && it != end; it.increment(ec)) consider(root, *it);
    }
  }
  return {names.begin(), names.end()};
}

std::shared_ptr<Image> Resources::LoadImageFile(const fs::path& file) {
  std::string error;
  auto bytes = ReadFileText(file, kMaxFileBytes, &error);
  if (!bytes) {
    Log::Warning("Resources: cannot read " + file.string() + ": " + error);
    return nullptr;
  }
  return DecodeImage(*bytes, file.string());
}

std::shared_ptr<Image> Resources::DecodeImage(std::string_view bytes, const std::string& name) {
  // The header check comes first because PictureCodec::Decode relies on its caller to have limited
  // the size and ruled out other formats.
  if (auto refused = CheckPictureHeader(bytes); !refused.empty()) {
    Log::Warning("Resources: cannot decode " + name + ": " + refused);
    return nullptr;
  }
  return PictureCodec::Decode(bytes, name);
}

bool Resources::SavePng(const Image& image, const fs::path& file) {
  // WritePng copies width x 4 bytes for each row, so a pixel array shorter than width x height
  // would be read past its end.
  if (image.empty() || image.pixels.size() != size_t(image.width) * size_t(image.height)) {
    Log::Error("Resources: nothing to save to " + file.string());
    return false;
  }
  std::error_code ec;
  // The error code is not looked at here; a failed save is reported from the write that follows.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  auto error = ReplaceFileAtomically(
      file, [&image](const fs::path& temp) { return PictureCodec::WritePng(image, temp); });
  if (error.empty()) return true;
  Log::Error("Resources: cannot save " + file.string() + ": " + error);
  return false;
}

}  // namespace hr
