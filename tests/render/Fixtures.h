#pragma once
#include <memory>

#include "platform/base/Image.h"

namespace hr::test {

// Pictures made in code so the tests need no texture files.

// Four coloured quadrants (red top-left, green top-right, blue bottom-left, white bottom-right)
// with a one-pixel yellow top row, so flips and rotations show.
inline std::shared_ptr<Image> Quadrants(int size) {
  auto img = std::make_shared<Image>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      bool right = x >= size / 2, bottom = y >= size / 2;
      Color32 c = !bottom ? (right ? Color32{40, 200, 60, 255} : Color32{220, 40, 40, 255})
                          : (right ? Color32{250, 250, 250, 255} : Color32{40, 70, 220, 255});
      img->at(x, y) = y == 0 ? Color32{255, 230, 0, 255} : c;
    }
  return img;
}

// A panel for nine-slicing: dark border `border` pixels wide, light inside, a dot in each corner.
inline std::shared_ptr<Image> Panel(int size, int border) {
  auto img = std::make_shared<Image>(size, size, Color32{230, 210, 160, 255});
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      bool edge = x < border || y < border || x >= size - border || y >= size - border;
      if (edge) img->at(x, y) = {90, 50, 20, 255};
    }
  img->at(1, 1) = {255, 0, 0, 255};
  img->at(size - 2, 1) = {0, 255, 0, 255};
  img->at(1, size - 2) = {0, 0, 255, 255};
  img->at(size - 2, size - 2) = {255, 255, 255, 255};
  return img;
}

// Horizontal hue-ish gradient with alpha fading towards the bottom.
inline std::shared_ptr<Image> Gradient(int w, int h) {
  auto img = std::make_shared<Image>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img->at(x, y) = {uint8_t(255 * x / (w - 1)), uint8_t(255 - 255 * x / (w - 1)), uint8_t(128),
                       uint8_t(255 - 128 * y / (h - 1))};
  return img;
}

}  // namespace hr::test
