/*
 * Holds stateless geometry and pixel helpers: distance to a rectangle, a test for the playable
 * part of the screen, and a one-colour silhouette sprite made from an image's alpha.
 */
#include <cmath>

#include "core/GUIParameters.h"
#include "core/HelpFunctions.h"
#include "platform/ui/Camera.h"

namespace hr {

// Expects y to grow upwards, with top not below bottom. Point (13, 14) against a rectangle from 0
// to 10 on both axes gives dx 3, dy 4 and distance 5; a point inside gives 0.
float HelpFunctions::DistanceFromPointToRect(Vec2 point, float left, float right, float top,
                                             float bottom) {
  float dx = point.x < left ? left - point.x : (point.x > right ? point.x - right : 0.0f);
  float dy = point.y > top ? point.y - top : (point.y < bottom ? bottom - point.y : 0.0f);
  if (dx == 0.0f) return dy;
  if (dy == 0.0f) return dx;
  return std::sqrt(dx * dx + dy * dy);
}

bool HelpFunctions::IsPlayArea(Vec2 screenPoint) {
  auto* camera = Camera::main();
  if (!camera) return false;
  auto* screen = GUIParameters::Instance.get();
  float minZoom = screen ? screen->minZoom : GUIParameters::kDefaultMinZoom;
  Vec2 viewportPoint = camera->ScreenToViewportPoint(screenPoint);
  // The lower bound depends on the zoom: a minZoom of 0.8 leaves out the bottom fifth of the view.
  // The other edges lose two percent.
  return viewportPoint.y > 1.0f - minZoom && viewportPoint.y < 0.98f && viewportPoint.x > 0.02f &&
         viewportPoint.x < 0.98f;
}

std::shared_ptr<Sprite> HelpFunctions::GenerateContour(const Image& texture, float alphaThreshold,
                                                       Color paint) {
  auto out = std::make_shared<Image>(texture.width, texture.height);
  Color32 ink = Color32::From({paint.r, paint.g, paint.b, 1.0f});
  // Transparent pixels keep the paint's colour and differ in alpha alone, so blending between
  // neighbours brings in no foreign colour. The paint's own alpha is ignored.
  Color32 clear = Color32::From({paint.r, paint.g, paint.b, 0.0f});
  for (int y = 0; y < texture.height; ++y)
    for (int x = 0; x < texture.width; ++x)
      out->at(x, y) = float(texture.at(x, y).a) / 255.0f > alphaThreshold ? ink : clear;
  return Sprite::FromImage(std::move(out), "contour");
}

}  // namespace hr
