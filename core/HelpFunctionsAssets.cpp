/*
 * Maps the paths callers pass to extension-free resource names, then loads text, XML, JSON and
 * sprites under those names through the shared Engine::resources. While that pointer is unset,
 * loads give null, existence checks give false and preloading does nothing, so callers need no
 * check of their own. The text-based loaders go through one helper, which is silent about an
 * absent resource and logs one that is present in the wrong form. Image bytes on disk take a
 * separate path that works on real file names and reports failures to the log. Values containing
 * '#' are looked up in the gamemap held by AppController.
 */
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "platform/base/FileText.h"
#include "platform/base/JsonText.h"
#include "platform/resources/Resources.h"
#include "platform/resources/XmlText.h"
#include "platform/scene/Engine.h"

namespace hr {
namespace fs = std::filesystem;
namespace {

// The search resumes at the cut, so repeated matches go too: "a.xml.xml" becomes "a". Text that
// only forms a match across the cut, beginning before it, stays. The pattern must not be empty, as
// an empty one is found again at the same place without end.
void RemoveAll(std::string& s, std::string_view what) {
  for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at))
    s.erase(at, what.size());
}

// Built-in resources are named without their extension, wherever the caller's path has one.
std::string BuiltInName(std::string_view path, std::initializer_list<std::string_view> extensions) {
  std::string s(path);
  // Matches in the middle of a path go as well: "pics/a.png.bak" becomes "pics/a.bak".
  for (auto ext : extensions) RemoveAll(s, ext);
  return s;
}

std::string AssetName(std::string_view path) {
  return BuiltInName(path, {".xml", ".json", ".jpg", ".png"});
}

// Log lines name files the way this system writes them.
std::string Shown(fs::path file) { return file.make_preferred().string(); }

std::optional<std::string> Text(const std::string& name) {
  if (!Engine::resources) return std::nullopt;
  if (!Engine::resources->Exists(name, Resources::Kind::Text)) {
    // A folder or a pipe where the file would be is a mistake of the content, not an absence.
    if (auto why = Engine::resources->NotAFile(name, Resources::Kind::Text); !why.empty())
      BrelUtils::BrelDebugError("In: " + name + " error: " + why);
    // Both cases look the same to the caller; the log line above is what tells a wrong kind of
    // entry from a missing one.
    return std::nullopt;
  }
  return Engine::resources->LoadText(name);
}

}  // namespace

template <>
std::shared_ptr<std::string> HelpFunctions::LoadAsset<std::string>(std::string_view path) {
  auto text = Text(AssetName(path));
  return text ? std::make_shared<std::string>(std::move(*text)) : nullptr;
}

template <>
std::shared_ptr<pugi::xml_document> HelpFunctions::LoadAsset<pugi::xml_document>(
    std::string_view path) {
  auto name = AssetName(path);
  auto text = Text(name);
  // Null means there was no text to parse. A document with a parse error is still returned, so a
  // non-null result does not prove the XML was well formed.
  if (!text) return nullptr;
  auto doc = std::make_shared<pugi::xml_document>();
  // What parsed before an error is kept, as every reader of ours goes on with it.
  if (auto error = LoadXmlText(*doc, *text); !error.empty())
    BrelUtils::BrelDebugError("In: " + name + " error: " + error);
  return doc;
}

template <>
std::shared_ptr<nlohmann::json> HelpFunctions::LoadAsset<nlohmann::json>(std::string_view path) {
  auto name = AssetName(path);
  auto text = Text(name);
  if (!text) return nullptr;
  std::string error;
  auto doc = ParseJson(*text, &error);
  // Unlike XML, malformed JSON gives null just as an absent resource does, but with a logged
  // error.
  if (!doc) {
    BrelUtils::BrelDebugError("In: " + name + " error: " + error);
    return nullptr;
  }
  return std::make_shared<nlohmann::json>(std::move(*doc));
}

template <>
std::shared_ptr<Sprite> HelpFunctions::LoadAsset<Sprite>(std::string_view path) {
  return Engine::resources ? Engine::resources->LoadSprite(AssetName(path)) : nullptr;
}

namespace {
// Keeps order and duplicates, so names[i] belongs to paths[i].
std::vector<std::string> AssetNames(const std::vector<std::string>& paths) {
  std::vector<std::string> names;
  names.reserve(paths.size());
  for (const auto& p : paths) names.push_back(AssetName(p));
  return names;
}
}  // namespace

void HelpFunctions::LoadPicturesAhead(const std::vector<std::string>& paths) {
  if (Engine::resources) Engine::resources->LoadSprites(AssetNames(paths));
}

std::shared_future<void> HelpFunctions::LoadPicturesInBackground(
    const std::vector<std::string>& paths) {
  // A default-made shared_future has no state: valid() is false, and callers must test that before
  // they wait on it.
  if (!Engine::resources) return {};
  return Engine::resources->LoadSpritesInBackground(AssetNames(paths));
}

bool HelpFunctions::CheckForExist(std::string_view path) {
  return Engine::resources &&
         Engine::resources->Exists(BuiltInName(path, {".xml", ".jpg", ".png", ".json"}));
}

bool HelpFunctions::SaveImageToLocalStorage(const fs::path& file, std::string_view bytes) {
  std::error_code ec;
  // A bare file name has no parent path and so no directory to make. If making the directories
  // fails, the write is not tried and that first error is the one reported.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  std::string error = ec ? ec.message() : WriteFileAtomically(file, bytes);
  if (error.empty()) return true;
  BrelUtils::BrelDebugWarning("Failed To Save Data to: " + Shown(file));
  BrelUtils::BrelDebugError("Error: " + error);
  return false;
}

std::optional<std::string> HelpFunctions::LoadImageFromPath(const fs::path& file) {
  std::error_code ec;
  // A missing file or a directory gives nullopt without a log line; only a regular file that
  // cannot be read is reported. The error_code overload keeps file system errors from throwing.
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  auto bytes = ReadFileText(file);
  if (!bytes) {
    BrelUtils::BrelDebugWarning("Failed To Load Data from: " + Shown(file));
    BrelUtils::BrelDebugError("Error: cannot read " + file.string());
  }
  return bytes;
}

// Looks the name up as an attribute of the first vars node: "#speed#" asks for "speed". If there
// is no '#', no gamemap or no such attribute, the caller gets its text back unchanged, '#'
// included. pugixml's null node yields a null attribute, so a gamemap without vars needs no extra
// check.
std::string HelpFunctions::GetVarFromGamemap(std::string_view value) {
  if (value.find('#') == std::string_view::npos) return std::string(value);
  auto* app = AppController::Instance.get();
  if (!app || !app->xmlGamemap) return std::string(value);
  auto vars = app->xmlGamemap->select_node("//vars").node();
  std::string name(value);
  RemoveAll(name, "#");
  auto attr = vars.attribute(name.c_str());
  return attr ? std::string(attr.value()) : std::string(value);
}

}  // namespace hr
