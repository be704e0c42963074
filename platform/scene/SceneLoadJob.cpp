/*
 * Splits loading between a worker and the game thread. Prepare runs on the worker and gathers the
 * parsed document, the templates it leads to, decoded sprites and sound files into a Prepared. The
 * first Step after the worker ends moves these into the loader and the job, and further Steps
 * build objects until the budget runs out. The two threads share the atomics in Progress while the
 * worker runs, and the rest is handed over through the future. PrepareImages and TakeRoots are
 * meant for after Step has returned true.
 */
#include "platform/scene/SceneLoadJob.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "platform/audio/AudioDevice.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneObject.h"

namespace hr {
namespace {

constexpr size_t kMaxTemplates = 256;

// Every template name and every string that may name a picture, walking without recursion.
void Collect(const nlohmann::json& doc, std::set<std::string>& pictures,
             std::vector<std::string>& templates) {
  std::vector<const nlohmann::json*> open{&doc};
  while (!open.empty()) {
    const nlohmann::json* j = open.back();
    open.pop_back();
    if (j->is_object()) {
      for (auto it = j->begin(); it != j->end(); ++it) {
        // A string under "template" goes to the template list and is not tested as a picture path,
        // even if it looks like one.
        if (it.key() == "template" && it->is_string())
          templates.push_back(it->get<std::string>());
        else if (it->is_string() &&
                 SceneLoadJob::LooksLikeResourcePath(it->get_ref<const std::string&>()))
          pictures.insert(it->get<std::string>());
        else if (it->is_structured())
          open.push_back(&*it);
      }
    } else if (j->is_array()) {
      for (auto& v : *j) {
        if (v.is_string() && SceneLoadJob::LooksLikeResourcePath(v.get_ref<const std::string&>()))
          pictures.insert(v.get<std::string>());
        else if (v.is_structured())
          open.push_back(&v);
      }
    }
  }
}

// A large document takes a frame's time to free: a thread of its own frees it, and neither the
// game thread nor the job that built it waits for that (only the program's end does).
void FreeInBackground(std::shared_ptr<const nlohmann::json> doc) {
  static std::mutex mutex;
  static std::vector<std::future<void>> freeing;
  std::lock_guard lock(mutex);
  // The future of a std::async task blocks in its destructor until the task ends. Futures are
  // therefore kept in the static list and erased here once a zero-length wait shows them ready.
  std::erase_if(freeing, [](const std::future<void>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  freeing.push_back(
      std::async(std::launch::async, [doc = std::move(doc)]() mutable { doc.reset(); }));
}

}  // namespace

struct SceneLoadJob::Prepared {
  std::shared_ptr<nlohmann::json> doc;
  std::string error;
  std::map<std::string, nlohmann::json> templates;
  std::vector<std::shared_ptr<Sprite>> sprites;
  std::vector<std::string> sounds;  // files
};

struct SceneLoadJob::SliceState {
  std::shared_ptr<SceneLoader::SliceBuild> build;
};

bool SceneLoadJob::LooksLikeResourcePath(const std::string& s) {
  // "Images/Map/gamemap" passes; "gamemap" has no slash, "My Images/a" has a space, and
  // "/Images/a" starts with a slash, so these fail.
  return s.size() >= 3 && s.size() <= 260 && s.find('/') != std::string::npos &&
         s.find_first_of(" \t\r\n\\:") == std::string::npos && s.find("..") == std::string::npos &&
         s.front() != '/';
}

std::unique_ptr<SceneLoadJob::Prepared> SceneLoadJob::Prepare(std::filesystem::path file,
                                                              std::filesystem::path templateDir,
                                                              Resources* resources,
                                                              std::shared_ptr<Progress> progress) {
  auto result = std::make_unique<Prepared>();
  Prepared& out = *result;
  auto doc = SceneLoader::ReadJsonFile(file, out.error);
  if (!doc) {
    // Set on failure as well; Step recognises the failure by the null doc and takes over the error
    // text.
    progress->parsed = true;
    return result;
  }
  out.doc = std::make_shared<nlohmann::json>(std::move(*doc));
  std::set<std::string> pictures;
  std::vector<std::string> names;
  Collect(*out.doc, pictures, names);
  // Templates named by the file, and by those templates in turn.
  for (size_t i = 0; i < names.size() && out.templates.size() < kMaxTemplates; ++i) {
    // A copy, because Collect below may reallocate names.
    const std::string name = names[i];
    if (out.templates.contains(name) || !SceneLoader::SafeTemplateName(name)) continue;
    std::string error;
    auto path = templateDir / (name + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    auto tdoc = SceneLoader::ReadJsonFile(path, error);
    if (!tdoc) continue;  // the game thread reads it again and reports it
    Collect(*tdoc, pictures, names);
    out.templates.emplace(name, std::move(*tdoc));
  }
  // The total is stored before parsed, so a reader that sees parsed as true also sees how many
  // pictures there are.
  progress->pictures = int(pictures.size());
  progress->parsed = true;
  if (!resources) return result;
  for (const auto& p : pictures) {
    if (progress->cancel) break;
    // Quietly nothing when it is not a picture.
    if (auto sprite = resources->LoadSprite(p); sprite && sprite->valid())
      out.sprites.push_back(std::move(sprite));
    else if (auto sound = resources->FindSound(p))
      out.sounds.push_back(sound->string());
    // Counts paths that turned out to be neither picture nor sound as well, so the count can reach
    // the total.
    ++progress->picturesDone;
  }
  return result;
}

SceneLoadJob::SceneLoadJob(SceneLoader& loader, Resources* resources, std::filesystem::path file,
                           bool buildScene)
    : loader_(loader), file_(std::move(file)), buildScene_(buildScene) {
  worker_ =
      std::async(std::launch::async, Prepare, file_, loader.TemplateDir(), resources, progress_);
}

SceneLoadJob::~SceneLoadJob() {
  // Must come before the wait. Prepare looks at the flag between pictures, so a read or decode
  // already begun is still finished.
  progress_->cancel = true;
  if (worker_.valid()) worker_.wait();
}

bool SceneLoadJob::Step(SliceBudget budget) {
  if (!taken_) {
    if (!Background::Done(worker_)) return false;
    // get() leaves the future without a state, so taken_ guards against a second call and the
    // destructor has nothing left to wait for.
    std::unique_ptr<Prepared> prepared = worker_.get();
    Prepared& p = *prepared;
    taken_ = true;
    if (!p.doc) {
      failed_ = true;
      error_ = p.error;
      return true;
    }
    // Adopted before any slice is built, so the build finds these templates in the loader's cache
    // instead of reading files.
    for (auto& [name, doc] : p.templates) loader_.AdoptTemplate(name, std::move(doc));
    sprites_ = std::move(p.sprites);
    sounds_ = std::move(p.sounds);
    if (Engine::audio)
      for (const auto& file : sounds_) Engine::audio->Preload(file);
    if (!buildScene_) {
      loader_.AdoptTemplate(file_.stem().string(), std::move(*p.doc));
      return true;
    }
    slices_ = std::make_unique<SliceState>();
    slices_->build = loader_.BeginSlices(std::move(p.doc), file_.string());
  }
  // Without slices the job has failed or was read-ahead only, so repeated calls keep returning
  // true.
  if (!slices_) return true;
  if (!loader_.BuildSlice(*slices_->build, budget)) return false;
  // The build's tasks point into the document, so it is released only once the build is finished.
  // Later Steps get null here and free nothing.
  if (auto doc = SceneLoader::TakeDocument(*slices_->build)) FreeInBackground(std::move(doc));
  return true;
}

float SceneLoadJob::progress() const {
  // Reading and parsing a tenth, pictures half, building the rest.
  float f = progress_->parsed ? 0.1f : 0.f;
  int total = progress_->pictures;
  if (total > 0)
    f += 0.5f * float(progress_->picturesDone) / float(total);
  else if (progress_->parsed)
    f += 0.5f;
  if (slices_) f += 0.4f * SceneLoader::SliceProgress(*slices_->build);
  if (taken_ && !buildScene_) f = 1.f;
  return std::min(f, 1.f);
}

bool SceneLoadJob::PrepareImages(const ImagePreparer& prepare,
                                 std::chrono::steady_clock::time_point deadline, bool& didWork) {
  didWork = false;
  // prepared_ persists between calls, so the next call resumes at the first picture that was not
  // ready.
  while (prepared_ < sprites_.size()) {
    bool worked = false;
    bool ready = prepare(*sprites_[prepared_]->texture, deadline, worked);
    didWork = didWork || worked;
    if (!ready) return false;
    ++prepared_;
    // The deadline counts only after some work was done, so pictures that are ready already are
    // passed over without ending the call.
    if (didWork && std::chrono::steady_clock::now() >= deadline)
      return prepared_ == sprites_.size();
  }
  return true;
}

bool SceneLoadJob::SoundsDecoded() const {
  return !Engine::audio || std::all_of(sounds_.begin(), sounds_.end(), [](const std::string& f) {
    return Engine::audio->Decoded(f);
  });
}

std::vector<std::unique_ptr<SceneObject>> SceneLoadJob::TakeRoots() {
  // A failed or read-ahead job has no slices and gives an empty list.
  if (!slices_) return {};
  return loader_.TakeRoots(*slices_->build);
}

}  // namespace hr
