#include "fuzz/FuzzInput.h"
#include "platform/resources/PictureHeader.h"
#include "platform/resources/Resources.h"

// A downloaded picture: its header is read for the memory it would cost, then it is decoded (the
// decoder checks the header first).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes = hr::fuzz::Input(data, size);
  hr::ReadPictureSize(bytes);
  hr::Resources::DecodeImage(bytes, "picture.png");
  return 0;
}
