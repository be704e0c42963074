/*
 * Drives an SDL window and its SDL_Renderer for the base Renderer's clear, draw, target and
 * read-back hooks. Create starts SDL video, then makes the window, then the renderer, and the
 * destructor releases them in reverse. A draw fetches its texture from the cache, sets the blend
 * mode on that texture, brings the clip up to date and hands the vertices to SDL. Switching
 * targets invalidates the remembered clip, and the end of a frame presents before the cache drops
 * idle textures.
 */
#include "platform/render/SdlWindowRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/render/SdlTextureCache.h"

namespace hr {
namespace {

// Vertices go to SDL_RenderGeometryRaw as they are.
static_assert(sizeof(Color32) == sizeof(SDL_Color) && sizeof(Vec2) == 2 * sizeof(float));

// Owns its texture, but only for as long as the renderer that made it lives.
class SdlTarget final : public RenderTarget {
 public:
  SdlTarget(Renderer& owner, int w, int h, SDL_Texture* t)
      : RenderTarget(owner, w, h), texture(t) {}
  // A renderer that is gone has already freed the texture.
  ~SdlTarget() override {
    if (ownerAlive()) SDL_DestroyTexture(texture);
  }
  SDL_Texture* texture;
};

SDL_BlendMode ToSdl(BlendMode mode) {
  switch (mode) {
    case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
    // The colour already carries its alpha, so the source is added unscaled: (128, 0, 0, 128) over
    // an opaque (0, 0, 200) gives about (128, 0, 100). Alpha follows the same formula.
    case BlendMode::Premultiplied:
      return SDL_ComposeCustomBlendMode(
          SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
          SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  }
  return SDL_BLENDMODE_BLEND;
}

// Returns nullptr only when the software renderer fails too, leaving SDL's error for Create to
// log. Vsync is asked of the accelerated renderer alone.
SDL_Renderer* MakeRenderer(SDL_Window* window, const WindowSettings& s, bool& accelerated) {
  if (!s.softwareOnly) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                   (s.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags)) {
      accelerated = true;
      return r;
    }
    Log::Info(std::string("SdlWindowRenderer: no accelerated renderer (") + SDL_GetError() +
              "), using software");
  }
  accelerated = false;
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

}  // namespace

// Only Create can fill this in, so the constructor stays out of reach in practice.
struct SdlWindowRenderer::Parts {
  SDL_Window* window;
  SDL_Renderer* renderer;
  bool accelerated;
};

// Each failure undoes the steps before it, so a nullptr leaves no window and no video reference
// behind. SDL logs are read before the cleanup calls, which could replace the error text.
std::unique_ptr<SdlWindowRenderer> SdlWindowRenderer::Create(const WindowSettings& s) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("SdlWindowRenderer: cannot start video: ") + SDL_GetError());
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_SHOWN | (s.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                 (s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_Window* window =
      SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(s.width, 1), std::max(s.height, 1), flags);
  if (!window) {
    Log::Error(std::string("SdlWindowRenderer: cannot create a window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  bool accelerated = false;
  SDL_Renderer* renderer = MakeRenderer(window, s, accelerated);
  if (!renderer) {
    Log::Error(std::string("SdlWindowRenderer: cannot create a renderer: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // From here the object owns the window and renderer, and its destructor is what frees them.
  auto r = std::make_unique<SdlWindowRenderer>(Parts{window, renderer, accelerated});
  Log::Info("SdlWindowRenderer: " + r->rendererName() +
            (accelerated ? " (accelerated)" : " (software)"));
  return r;
}

SdlWindowRenderer::SdlWindowRenderer(const Parts& p)
    : window_(p.window),
      renderer_(p.renderer),
      accelerated_(p.accelerated),
      textures_(std::make_unique<SdlTextureCache>(p.renderer)) {}

SdlWindowRenderer::~SdlWindowRenderer() {
  // The order matters. Targets held elsewhere are detached first, since SDL_DestroyRenderer frees
  // their textures; the cache goes while its renderer still exists, and the window goes after the
  // renderer that draws into it.
  DetachTargets();
  textures_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 SdlWindowRenderer::screenSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {float(w), float(h)};
}

std::string SdlWindowRenderer::rendererName() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
}

// Sides below 1 are raised to 1, so a 0 x 50 request yields a 1 x 50 target. The caller owns the
// result.
std::unique_ptr<RenderTarget> SdlWindowRenderer::CreateTarget(int width, int height) {
  width = std::max(width, 1), height = std::max(height, 1);
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!t) {
    Log::Error(std::string("SdlWindowRenderer: cannot create a render target: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  auto target = std::make_unique<SdlTarget>(*this, width, height, t);
  // New target textures hold whatever the driver left there.
  RenderTarget* previous = this->target();
  // The clear goes through SetTarget, not straight to SDL, so that the base class and the
  // remembered clip stay in step; the caller's target is put back afterwards.
  SetTarget(target.get());
  DoClear({0, 0, 0, 0});
  SetTarget(previous);
  return target;
}

void SdlWindowRenderer::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("SdlWindowRenderer: cannot change fullscreen: ") + SDL_GetError());
}

bool SdlWindowRenderer::fullscreen() const {
  // SDL's desktop flag includes the plain fullscreen bit, so all its bits are compared; a non-zero
  // test would also accept exclusive fullscreen.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
         SDL_WINDOW_FULLSCREEN_DESKTOP;
}

float SdlWindowRenderer::displayDpi() const {
  int display = SDL_GetWindowDisplayIndex(window_);
  float diagonal = 0, horizontal = 0, vertical = 0;
  if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) != 0) return 0;
  float mean = (horizontal + vertical) / 2;
  // A zero, negative or non-finite reading counts as unknown even when SDL reports success.
  return std::isfinite(mean) && mean > 0 ? mean : 0;
}

// SDL_RenderClear ignores the clip rectangle and does not blend, so the whole target takes this
// colour, alpha included.
void SdlWindowRenderer::DoClear(Color32 c) {
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

// Skips the SDL call when the clip is unchanged. A clip covering the whole target turns clipping
// off; otherwise corners become a size, so {10, 20, 110, 70} is sent as x 10, y 20, 100 wide, 50
// high.
void SdlWindowRenderer::ApplyClip(const PixelRect& clip) {
  if (clipApplied_ && clip == appliedClip_) return;
  Vec2 s = size();
  if (clip == PixelRect{0, 0, int(s.x), int(s.y)}) {
    SDL_RenderSetClipRect(renderer_, nullptr);
  } else {
    SDL_Rect r{clip.x0, clip.y0, clip.width(), clip.height()};
    SDL_RenderSetClipRect(renderer_, &r);
  }
  appliedClip_ = clip;
  clipApplied_ = true;
}

// SDL takes the blend mode of geometry from its texture, and draws with different modes can share
// one, so it is set for each draw. A refused mode falls back to alpha with a single warning; false
// means that alpha was refused too.
bool SdlWindowRenderer::ApplyBlend(SDL_Texture* texture, BlendMode mode) {
  auto set = [&](SDL_BlendMode m) { return SDL_SetTextureBlendMode(texture, m); };
  if (set(ToSdl(mode)) == 0) return true;
  if (!warnedPremultiplied_)
    Log::Warning(std::string("SdlWindowRenderer: blend mode not supported here, using alpha: ") +
                 SDL_GetError());
  warnedPremultiplied_ = true;
  return set(SDL_BLENDMODE_BLEND) == 0;
}

void SdlWindowRenderer::DoDraw(const Image* texture, std::span<const Vertex> v,
                               const IndexList& indices, const DrawState& state,
                               const PixelRect& clip) {
  // Untextured geometry is drawn with a white texel: SDL's software renderer turns untextured
  // quads into rectangle fills that ignore additive blending.
  SDL_Texture* tex =
      textures_->Get(texture ? *texture : white_, texture && state.grayscale, frameCount());
  if (!tex) return;
  if (!ApplyBlend(tex, state.blend)) return;
  ApplyClip(clip);

  // Colours are read in place, stepping over whole vertices. The span must not be empty, as v[0]
  // is read here and below.
  const SDL_Color* colors = reinterpret_cast<const SDL_Color*>(&v[0].color);
  int colorStride = sizeof(Vertex);
  // A grey texture tinted by a coloured vertex would come out coloured, so the tints turn grey as
  // well. The copy is tightly packed, hence the smaller stride, and the member vector keeps its
  // capacity between draws.
  if (state.grayscale) {
    grayColors_.clear();
    for (const Vertex& x : v) grayColors_.push_back(GrayOf(x.color));
    colors = reinterpret_cast<const SDL_Color*>(grayColors_.data());
    colorStride = sizeof(Color32);
  }
  // 16-bit indices win over 32-bit ones; with neither, count is the number of vertices taken in
  // order. A quad with 4 vertices and 6 short indices gives size 2, 6 indices and 4 vertices.
  const void* idx = indices.i16 ? static_cast<const void*>(indices.i16) : indices.i32;
  int idxSize = indices.i16 ? 2 : indices.i32 ? 4 : 0;
  int idxCount = idx ? int(indices.count) : 0;
  int vertexCount = idx ? int(v.size()) : int(indices.count);
  if (SDL_RenderGeometryRaw(renderer_, tex, &v[0].pos.x, sizeof(Vertex), colors, colorStride,
                            &v[0].uv.x, sizeof(Vertex), vertexCount, idx, idxCount, idxSize) != 0)
    Log::Debug(std::string("SdlWindowRenderer: geometry not drawn: ") + SDL_GetError());
}

// Null means the window. The cast requires a target made by this class's CreateTarget. SDL's clip
// changes along with the target, so the next draw must send its own again even if it looks the
// same.
void SdlWindowRenderer::DoSetTarget(RenderTarget* target) {
  SDL_SetRenderTarget(renderer_, target ? static_cast<SdlTarget*>(target)->texture : nullptr);
  clipApplied_ = false;
}

// Rows are packed at 4 bytes a pixel, so 100 pixels take 400 bytes. A failed read is logged and
// still returns an image of the requested size.
Image SdlWindowRenderer::DoReadPixels(const PixelRect& p) {
  Image out(p.width(), p.height());
  SDL_Rect r{p.x0, p.y0, p.width(), p.height()};
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, out.pixels.data(),
                           p.width() * 4) != 0)
    Log::Warning(std::string("SdlWindowRenderer: cannot read pixels: ") + SDL_GetError());
  return out;
}

void SdlWindowRenderer::DoEndFrame() {
  SDL_RenderPresent(renderer_);
  textures_->EndFrame(frameCount());
}

bool SdlWindowRenderer::Prepare(const Image& image, std::chrono::steady_clock::time_point deadline,
                                bool& didWork) {
  return textures_->Prepare(image, frameCount(), deadline, didWork);
}

void SdlWindowRenderer::ForgetImages(std::span<const Image* const> gone) {
  textures_->Forget(gone);
}

}  // namespace hr
