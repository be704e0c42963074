/*
 * Gets the bytes by saving a one-colour image into a temporary folder and reading the file back in
 * binary; the folder goes when the function returns.
 */
#include "tests/support/PictureBytes.h"

#include <fstream>
#include <sstream>

#include "platform/base/Image.h"
#include "platform/resources/Resources.h"
#include "tests/support/TempDir.h"

namespace hr::test {

std::string PngBytes(Color32 colour, int side) {
  TempDir tmp;
  auto file = tmp / "p.png";
  Resources::SavePng(Image(side, side, colour), file);
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace hr::test
