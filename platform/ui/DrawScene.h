#pragma once

namespace hr {

class Camera;
class Renderer;

// Draws the loaded scenes for one frame: every enabled camera by depth (its clear, its world
// sprites and meshes by sortingOrder, then the camera and world canvases it shows), then the
// overlay canvases by sortingOrder over everything. Each canvas walks its hierarchy in sibling
// order with masks as clips and canvas-group alpha multiplied in. The caller begins and ends
// the renderer's frame.
void DrawScene(Renderer& renderer);

// One camera on its own, into its target texture or the screen: a picture taken on demand.
void DrawCamera(Renderer& renderer, Camera& camera);

}  // namespace hr
