/*
 * Builds the parts of the running game, publishes them to the rest of the program and drives the
 * frames until something asks to stop. Init must return true before Run is called; Run repeats
 * Step, which updates the game, draws it and records the timings. Game owns the parts, while other
 * code reaches them through the raw pointers in Engine and the SetCurrent calls, so the order of
 * creation in Init and of release in the destructor matters.
 */
#include "app/Game.h"

#include "app/Autoplay.h"
#include "app/RuleEngineWiring.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/GameSettings.h"
#include "core/LanguageController.h"
#include "core/TAGsManager.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/audio/SdlMixerAudio.h"
#include "platform/base/Background.h"
#include "platform/base/FileText.h"
#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/prefs/FolderLock.h"
#include "platform/prefs/SqlitePreferences.h"
#include "platform/render/SdlWindowRenderer.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/services/Services.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/DrawScene.h"
#include "platform/ui/EventSystem.h"

namespace hr {
namespace {

// Falls back to the working directory when the link cannot be read.
std::filesystem::path ExeDir() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : p.parent_path();
}

// Covers the calling thread only; Step adds the software renderer's helper threads itself.
double CpuMs() { return double(Time::threadCpuNanoseconds()) / 1e6; }

// The first finger drives the mouse too, so a touch counts here as well.
bool TappedThisFrame(const Input& input) {
  return input.GetMouseButtonDown(0) || input.GetMouseButtonUp(0);
}

// A steady clock, so setting the system time does not disturb frame lengths. Its zero point is
// arbitrary: only differences between two readings mean anything.
double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

Game::Game(Options options) : options_(std::move(options)) {}

// Init may have returned early, for instance when another copy holds the data folder, so the parts
// used here are tested for null first.
Game::~Game() {
  if (scenes_) scenes_->LoadEmptyScene("");  // teardown calls run while every part still exists
  // Comes after the unload so that preferences written during teardown are saved too.
  if (prefs_) prefs_->Save();
  scenes_.reset();
  if (sequences_) sequences_->StopAll();
  MainThread::Clear();
  Engine::scenes = nullptr;
  Engine::sequences = nullptr;
  Engine::resources = nullptr;
  Engine::prefs = nullptr;
  Engine::input = nullptr;
  Engine::audio = nullptr;
  Engine::renderer = nullptr;
  Engine::services = nullptr;
  // InstallEngine switched this off for a windowed run, and the setting outlives this object.
  Background::SetWaitsForWork(true);
  SceneManager::SetCurrent(nullptr);
  SequenceRunner::SetCurrent(nullptr);
  TweenManager::SetCurrent(nullptr);
  Resources::SetCurrent(nullptr);
  Input::SetCurrent(nullptr);
  // Released only after the global pointers to them are cleared, so no one can reach a freed part
  // through Engine.
  services_.reset();
  audio_.reset();
  renderer_.reset();
  // The window belongs to the renderer, so it has to be gone before SDL's video is shut down.
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
  if (logFile_) Log::CloseFile();
}

// The option wins, then the environment variable, then the nearby folders that hold a build list.
// With the program in /a/build/bin, /a/content is tried before /a/build/content. The last resort
// is returned without a check, so a missing folder shows up only when Init loads the build list.
std::filesystem::path Game::FindContentDir(const Options& o) {
  if (!o.contentDir.empty()) return o.contentDir;
  if (const char* env = std::getenv("HR_CONTENT_DIR"); env && *env) return env;
  auto exe = ExeDir();
  for (auto candidate : {exe / ".." / ".." / "content", exe / ".." / "content",
                         std::filesystem::current_path() / "content"})
    if (std::filesystem::exists(candidate / "Scenes" / "BuildList.json"))
      return std::filesystem::weakly_canonical(candidate);
  return std::filesystem::current_path() / "content";
}

// An empty result means there is no generated content, and Init then adds no overlay.
std::filesystem::path Game::FindGeneratedDir() {
  if (const char* env = std::getenv("HR_GENERATED_DIR"); env && *env) return env;
  auto exe = ExeDir();
  for (auto candidate :
       {exe / ".." / "content-gen" / "Resources", exe / "content-gen" / "Resources"})
    if (std::filesystem::exists(candidate)) return std::filesystem::weakly_canonical(candidate);
  return {};
}

std::filesystem::path Game::DefaultDataDir() {
  // SDL allocates the string, so it is copied into the path before being freed.
  if (char* p = SDL_GetPrefPath("HiddenRoute", "hidden-route")) {
    std::filesystem::path out(p);
    SDL_free(p);
    return out;
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : ".") / ".local/share/hidden-route";
}

namespace {

// A size no display shows, or one whose frames would not fit in memory, is made smaller.
void FitDrawingSize(Options& o, bool video) {
  // Zeros tell FitWindow that the display size is not known.
  int displayWidth = 0, displayHeight = 0;
  SDL_DisplayMode mode;
  const std::string driver =
      video && SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // Drivers without a screen report a made-up one.
  if (!driver.empty() && driver != "dummy" && driver != "offscreen" &&
      SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    displayWidth = mode.w;
    displayHeight = mode.h;
  }
  long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGE_SIZE);
  // Multiplied in 64 bits: 4,194,304 pages of 4,096 bytes make 16 GiB, which would overflow 32
  // bits. Zero stands for an unknown amount.
  uint64_t memory = pages > 0 && pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) : 0;
  auto fit = FitWindow(o.width, o.height, displayWidth, displayHeight, memory);
  // An empty reason means that the requested size can stay.
  if (fit.reason.empty()) return;
  Log::Warning("Game: --window " + std::to_string(o.width) + "x" + std::to_string(o.height) + " " +
               fit.reason + "; drawing at " + std::to_string(fit.width) + "x" +
               std::to_string(fit.height));
  // Written back to the options because both the window and the software screen take their size
  // from there.
  o.width = fit.width;
  o.height = fit.height;
}

}  // namespace

// Returns false when the data folder is locked by another copy, when its lock is refused, or when
// there is no scene to play. Other troubles, such as no video or an unwritable log file, are
// logged and the game goes on without that part.
bool Game::Init() {
  Log::SetDevelopmentBuild(!options_.release);
  Random::Seed(options_.seed);
  Time::Reset();
  contentDir_ = FindContentDir(options_);
  dataDir_ = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  if (ec) Log::Error("Game: cannot create data folder " + dataDir_.string() + ": " + ec.message());
  // Two copies on one folder would each overwrite the other's progress: the second one stops.
  dataLock_ = std::make_unique<FolderLock>(dataDir_ / "hidden-route.lock");
  if (dataLock_->result() == FolderLock::Result::HeldElsewhere) {
    Log::Error("Game: Hidden Route is already running with the data folder " + dataDir_.string() +
               ". Close that copy first, or start this one with another --data-dir.");
    return false;
  }
  if (dataLock_->result() == FolderLock::Result::Refused) {
    Log::Error("Game: the lock of the data folder cannot be taken (" + dataLock_->error() +
               "), so another copy could run on it unnoticed. Remove that file, or start with "
               "another --data-dir.");
    return false;
  }
  // Opened only once the folder is ours: a second copy must not move the first one's log aside.
  std::string logError;
  logFile_ = Log::OpenFile(dataDir_ / "hidden-route.log", logError);
  if (!logFile_)
    Log::Warning("Game: cannot write the log file " + (dataDir_ / "hidden-route.log").string() +
                 ": " + logError + "; the log goes to the terminal only");
  // Reported after the log file is opened, so that the warning can reach the file as well.
  if (dataLock_->result() == FolderLock::Result::Unavailable)
    Log::Warning("Game: cannot lock the data folder (" + dataLock_->error() +
                 "); another copy started on it would not be noticed");

  TAGsManager::persistentDataPath = dataDir_;
  resources_ = std::make_unique<Resources>(contentDir_);
  // Added before any resource is loaded, so the first lookups already see the generated content.
  if (auto gen = FindGeneratedDir(); !gen.empty()) resources_->AddOverlayRoot(gen);
  sequences_ = std::make_unique<SequenceRunner>();
  scenes_ = std::make_unique<SceneManager>(contentDir_, resources_.get());
  tweens_ = std::make_unique<TweenManager>();
  loop_ = std::make_unique<FrameLoop>(*scenes_, *sequences_);
  loop_->afterSequences = [this] { tweens_->Update(); };
  prefs_ = std::make_unique<SqlitePreferences>(dataDir_ / "preferences.db");
  input_ = std::make_unique<Input>();
  // The built-in bindings stay when the content's file is missing or broken (both are logged).
  if (auto bindings = resources_->LoadJson("Input/InputConfig")) input_->LoadConfig(*bindings);
  // An unknown language comes back empty, and so does a missing option; only the first case
  // deserves the warning below.
  LanguageController::runLanguage = LanguageController::GameLanguageCode(options_.lang);
  if (!options_.lang.empty() && LanguageController::runLanguage.empty())
    Log::Warning("Game: --lang " + options_.lang + " is not a language of the game; ignored");

  if (!options_.headless) {
    // A failure is not fatal: no window is made, and the software renderer further down takes
    // over.
    sdlVideo_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) == 0;
    if (!sdlVideo_)
      Log::Warning(std::string("Game: no video, running headless: ") + SDL_GetError());
  }
  // Needs SDL's video running to ask for the desktop size, and must come before a window or
  // software screen is made from the options.
  FitDrawingSize(options_, sdlVideo_);
  // Set before the window settings, which derive vsync from it: a rate of 60 turns vsync off, a
  // rate of 0 or less turns it on.
  Time::setTargetFrameRate(GameSettings::targetFrameRate);
  if (sdlVideo_) {
    WindowSettings ws;
    // The frame loop holds the game's own rate; a 60 Hz vsync would round it to 60 or 30.
    ws.vsync = Time::targetFrameRate() <= 0;
    ws.width = options_.width;
    ws.height = options_.height;
    ws.fullscreen = options_.fullscreen;
    if (auto w = SdlWindowRenderer::Create(ws)) {
      Log::Info("Game: drawing in a window with " + w->rendererName());
      // A borrowed pointer, taken before ownership moves into `renderer_`. Null means that there
      // is no window, which later code tests for.
      window_ = w.get();
      renderer_ = std::move(w);
      sdlInput_ = std::make_unique<SdlInput>();
      // Pictures go to the GPU in the load's own frames, a band at a time.
      scenes_->prepareImage = [r = renderer_.get()](const Image& image, auto deadline,
                                                    bool& didWork) {
        return r->Prepare(image, deadline, didWork);
      };
      // Both hooks hold the raw renderer pointer. The destructor drops the scenes before the
      // renderer, so the hooks are gone by the time it is freed.
      scenes_->imagesGone = [r = renderer_.get()](std::span<const Image* const> gone) {
        r->ForgetImages(gone);
      };
    }
  }
  // Reached without video and also when the window could not be created. Turning headless on here
  // then decides the audio, the frame pacing and the background work.
  if (!renderer_) {
    options_.headless = true;
    renderer_ = std::make_unique<SoftwareRenderer>(options_.width, options_.height);
  }
  if (options_.headless)
    audio_ = std::make_unique<RecordingAudio>();
  else
    audio_ = std::make_unique<SdlMixerAudio>();

  ServicesConfig sc;
  sc.dataDir = dataDir_;
  sc.contentDir = contentDir_;
  sc.appVersion = HR_VERSION;
  sc.packageName = GameSettings::currentGameBundleID;
  sc.remoteConfigSource = options_.remoteConfig;
  sc.videoAvailable = sdlVideo_;
  if (window_) sc.displayDpi = window_->displayDpi();
  // Asked of the renderer, not the options, since the screen it got may differ from the size
  // requested.
  sc.screenSize = renderer_->screenSize();
  if (!options_.devConfig.empty()) {
    std::string error;
    if (auto text = ReadFileText(options_.devConfig, kMaxConfigBytes, &error))
      sc.developerConfig = std::move(*text);
    else
      Log::Error("Game: cannot read developer config " + options_.devConfig.string() + ": " +
                 error);
    sc.developerConfigName = options_.devConfig.string();
  }
  services_ = MakeLocalServices(sc);

  // The monkey wins when both modes are asked for. It gets the same seed as the game's random
  // numbers.
  if (options_.monkey)
    autoplay_ = std::make_unique<Autoplay>(*input_, *scenes_, options_.maxLocations,
                                           Autoplay::Monkey{options_.seed, MonkeyResize()});
  else if (options_.autoplay)
    autoplay_ = std::make_unique<Autoplay>(*input_, *scenes_, options_.maxLocations);

  // Every part must exist by now, because raw pointers to them are handed out, and the first scene
  // must not be loaded yet, because its code reaches the parts through them.
  InstallEngine();
  // Window events and the bot's moves both come between BeginFrame and ApplyPending, so they take
  // effect in the same frame.
  loop_->onInput = [this] {
    input_->BeginFrame();
    PollWindowEvents();
    if (autoplay_) autoplay_->Frame();
    input_->ApplyPending();
  };
  loop_->onMainThreadWork = [this] { services_->Update(Time::time()); };
  // Preferences are committed after the services finish their frame, so anything the services
  // write there goes into the same commit.
  loop_->onEndOfFrame = [this] {
    services_->EndFrame();
    prefs_->Commit();
  };

  // A list that loads but holds no scenes stops the start just like one that cannot be loaded.
  if (!scenes_->LoadBuildList() || scenes_->sceneCountInBuildSettings() == 0) {
    Log::Error("Game: no scenes to play in " + contentDir_.string());
    return false;
  }
  // One event system for the whole run; scenes bring only their canvases.
  if (auto* events = SceneObject::Create("EventSystem")) {
    events->AddComponent<EventSystem>();
    // Without this, the event system would be lost when a scene load clears the objects of the
    // previous scene.
    events->DontDestroyOnLoad();
  }
  if (sdlVideo_) SDL_StartTextInput();
  scenes_->LoadScene(0);
  scenes_->ProcessLoads();
  return true;
}

// Hands out pointers without giving up ownership. Each pointer set here is cleared in the
// destructor, so a part added here needs a matching line there.
void Game::InstallEngine() {
  LinkRuleEngine();
  SceneManager::SetCurrent(scenes_.get());
  SequenceRunner::SetCurrent(sequences_.get());
  TweenManager::SetCurrent(tweens_.get());
  Resources::SetCurrent(resources_.get());
  Input::SetCurrent(input_.get());
  Engine::scenes = scenes_.get();
  Engine::sequences = sequences_.get();
  Engine::resources = resources_.get();
  Engine::prefs = prefs_.get();
  Engine::input = input_.get();
  Engine::audio = audio_.get();
  Engine::renderer = renderer_.get();
  Engine::services = services_.get();
  Engine::headless = options_.headless;
  // Headless frames do not follow real time, so they wait for background work; in a window,
  // waiting would hold up the picture.
  Background::SetWaitsForWork(options_.headless);
}

// A window is resized as a player drags its edge; the software screen at once, as a window
// reports a new size.
std::function<void(int, int)> Game::MonkeyResize() {
  // The window branch returns without telling the device service, since SDL reports the new size
  // and PollWindowEvents passes it on. The software screen sends no such event, so the service is
  // told directly.
  return [this](int width, int height) {
    if (window_) {
      SDL_SetWindowSize(window_->window(), width, height);
      return;
    }
    auto* screen = dynamic_cast<SoftwareRenderer*>(renderer_.get());
    if (!screen) return;
    screen->Resize(width, height);
    services_->device->SetScreenSize(renderer_->screenSize());
  };
}

void Game::PollWindowEvents() {
  if (!sdlVideo_) return;
  SDL_Event e;
  std::vector<InputEvent> events;
  while (SDL_PollEvent(&e)) {
    // Only sets a flag: the current frame is finished, and Run stops before the next one.
    if (e.type == SDL_QUIT) quit_ = true;
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) scenes_->ApplicationFocus(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) scenes_->ApplicationFocus(false);
      // SDL sends this event for sizes set by the program as well as for those dragged by the
      // player, so both reach the device service.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        services_->device->SetScreenSize(renderer_->screenSize());
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && window_)
      window_->SetFullscreen(!window_->fullscreen());
    // One SDL event may yield several input events, so the list is emptied for each to keep
    // earlier ones from being pushed twice.
    events.clear();
    if (sdlInput_ && sdlInput_->Translate(e, renderer_->screenSize(), events))
      for (auto& ev : events) input_->Push(ev);
  }
}

void Game::Step() {
  // Headless runs keep this fixed step however long a frame really takes.
  float dt = Time::kDefaultFixedStep;
  double start = NowMs();
  if (!options_.headless) {
    // Real time in a window, held to the target frame rate by sleeping to each frame's deadline,
    // so the rate does not drift with the sleep's lateness and no core spins.
    using Clock = std::chrono::steady_clock;
    int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
    auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    auto now = Clock::now();
    // A default time point means that no frame has run yet, so the first one starts without
    // sleeping.
    if (nextFrame_ == Clock::time_point{}) nextFrame_ = now;
    if (now < nextFrame_) std::this_thread::sleep_until(nextFrame_);
    now = Clock::now();
    // Deadlines advance by whole periods, not from the wake-up time. At 60 frames a second, a
    // deadline of 100.0 ms is followed by 116.7 ms even if the thread woke at 101 ms. After a
    // stall until 200 ms, the next deadline becomes 200 ms.
    nextFrame_ += period;
    if (nextFrame_ < now) nextFrame_ = now;  // after a stall, no burst of frames to catch up
    start = NowMs();
    // The time since the previous frame's start, in seconds; the first frame has no previous start
    // and takes the default step.
    dt = lastFrameTime_ > 0 ? static_cast<float>((start - lastFrameTime_) / 1000.0)
                            : Time::kDefaultFixedStep;
    lastFrameTime_ = start;
  }
  // Read before the update, so that the comparison below can tell whether a scene was activated
  // during this step.
  const int activations = scenes_->activations();
  loop_->Step(dt);
  if (auto* rec = dynamic_cast<RecordingAudio*>(audio_.get()))
    rec->Advance(Time::unscaledDeltaTime());
  double updated = NowMs();
  const double cpu = CpuMs();
  auto* software = dynamic_cast<SoftwareRenderer*>(renderer_.get());
  // The renderer's counters keep running over the whole run, so they are read before and after
  // drawing and subtracted.
  const uint64_t filled = software ? software->filledPixels() : 0;
  const uint64_t helperNs = software ? software->helperDrawNs() : 0;
  ++frame_;
  std::filesystem::path shot;
  // The counter was just raised, so an interval of 10 first writes frame_000010.png.
  if (options_.screenshotEvery > 0 && frame_ % options_.screenshotEvery == 0) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06ld.png", frame_);
    shot = std::filesystem::path(options_.screenshotDir) / name;
  } else if (!options_.screenshot.empty() && frame_ == options_.frames) {
    shot = options_.screenshot;
  }
  // A frame that activated a scene is normally not drawn. A windowed screenshot forces a draw,
  // because the pixels of the last presented picture can no longer be read; a headless one reads
  // the picture still held by the software screen.
  if (scenes_->activations() == activations || (!shot.empty() && !options_.headless))
    Draw(shot);
  else if (!shot.empty())
    WriteScreenshot(shot);  // the last picture stays until the new scene has started
  double screens = 0, drawCpu = CpuMs() - cpu;
  if (software) {
    const Vec2 size = software->screenSize();
    // 1.0 means as many pixels written as the screen has: 2,304,000 written at 1280x720 give 2.5.
    // The lower bound avoids dividing by zero on an empty screen.
    screens = double(software->filledPixels() - filled) / std::max(1.0, double(size.x * size.y));
    // Nanoseconds to milliseconds, added to this thread's own time so that the figure covers the
    // helpers as well.
    drawCpu += double(software->helperDrawNs() - helperNs) / 1e6;
  }
  stats_.Record({updated - start, NowMs() - updated, drawCpu, screens, TappedThisFrame(*input_)});
}

void Game::Draw(const std::filesystem::path& screenshot) {
  renderer_->BeginFrame(Color::Black());
  // A drawing function set from outside replaces the usual scene drawing, but still runs between
  // BeginFrame and EndFrame.
  if (drawScene)
    drawScene(*renderer_);
  else
    DrawScene(*renderer_);
  if (!screenshot.empty())
    WriteScreenshot(screenshot);  // a window's pixels are gone once presented
  renderer_->EndFrame();
}

// Reads whatever the renderer holds at the moment, so in a window it must run before EndFrame. A
// folder that cannot be created is not reported by itself; saving the picture then fails and is
// logged.
void Game::WriteScreenshot(const std::filesystem::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  Vec2 size = renderer_->screenSize();
  auto image = renderer_->ReadPixels({0, 0, size.x, size.y});
  if (!Resources::SavePng(image, file))
    Log::Error("Game: cannot write screenshot " + file.string());
}

// The device service can ask to quit too; it is tested for null because Init may have stopped
// before making it.
bool Game::quitRequested() const {
  return quit_ || (services_ && services_->device->quitRequested());
}

// Ends on a quit request, when the frame count is reached, or when the bot has finished. A
// negative count sets no limit, and a count of 0 runs no frame at all.
int Game::Run() {
  while (!quitRequested() && (options_.frames < 0 || frame_ < options_.frames) &&
         !(autoplay_ && autoplay_->finished()))
    Step();
  // Quit before the last frame: the software screen still holds the frame drawn last.
  if (!options_.screenshot.empty() && frame_ != options_.frames && options_.headless)
    WriteScreenshot(options_.screenshot);
  // Saved as soon as play ends; the destructor saves once more after unloading the scene.
  prefs_->Save();
  if (options_.stats) {
    std::fputs(stats_.Summary().c_str(), stdout);
    // Game time is real time in a window: this is the rate the player saw.
    if (Time::unscaledTime() > 0)
      std::printf("rate: %.1f frames a second over %.1f s of game time\n",
                  double(stats_.frames()) / Time::unscaledTime(), Time::unscaledTime());
  }
  // With a bot its verdict becomes the program's result; a run without one gives 0.
  return autoplay_ ? autoplay_->exitCode() : 0;
}

}  // namespace hr
