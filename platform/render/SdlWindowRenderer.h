#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace hr {

class SdlTextureCache;

struct WindowSettings {
  std::string title = "Hidden Route";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;  // desktop fullscreen
  bool vsync = true;
  bool softwareOnly = false;  // skip the accelerated renderer
};

// A window drawn with SDL_Renderer (GPU when available, SDL's software renderer otherwise).
// Textures are GPU copies of Images, kept by SdlTextureCache.
class SdlWindowRenderer final : public Renderer {
 public:
  // nullptr (with the reason logged) when no window or renderer can be made.
  static std::unique_ptr<SdlWindowRenderer> Create(const WindowSettings& settings);
  struct Parts;  // what Create hands to the constructor
  explicit SdlWindowRenderer(const Parts& parts);
  ~SdlWindowRenderer() override;

  Vec2 screenSize() const override;
  std::unique_ptr<RenderTarget> CreateTarget(int width, int height) override;

  void SetFullscreen(bool fullscreen) override;
  bool fullscreen() const override;
  // Dots per inch of the display the window is on, the mean of both axes; 0 when SDL cannot tell.
  float displayDpi() const;
  bool accelerated() const { return accelerated_; }
  std::string rendererName() const;
  const SdlTextureCache& textures() const { return *textures_; }
  bool Prepare(const Image& image, std::chrono::steady_clock::time_point deadline,
               bool& didWork) override;
  void ForgetImages(std::span<const Image* const> gone) override;

  // For the app's event loop and window chrome (title, icon, size) only.
  SDL_Window* window() const { return window_; }

 protected:
  void DoClear(Color32 color) override;
  void DoDraw(const Image* texture, std::span<const Vertex> vertices, const IndexList& indices,
              const DrawState& state, const PixelRect& clip) override;
  void DoSetTarget(RenderTarget* target) override;
  Image DoReadPixels(const PixelRect& pixels) override;
  void DoEndFrame() override;

 private:
  void ApplyClip(const PixelRect& clip);
  bool ApplyBlend(SDL_Texture* texture, BlendMode mode);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool accelerated_ = false;
  std::unique_ptr<SdlTextureCache> textures_;
  Image white_{1, 1, {255, 255, 255, 255}};  // stands in for "no texture"
  std::vector<Color32> grayColors_;
  PixelRect appliedClip_{-1, -1, -1, -1};
  bool clipApplied_ = false;
  bool warnedPremultiplied_ = false;
};

}  // namespace hr
