#include "fuzz/CatalogueQueries.h"
#include "fuzz/FuzzInput.h"

// The catalogue of locations, read when the controller starts, and asked about as the map asks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hr::fuzz::StartWith("Images/Map/gamemap.xml", hr::fuzz::Input(data, size));
  return 0;
}
