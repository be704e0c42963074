#include "fuzz/CatalogueQueries.h"
#include "fuzz/FuzzInput.h"

// A location's description, read with the catalogue, and asked about as the map asks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hr::fuzz::StartWith("Levels/Attic.xml", hr::fuzz::Input(data, size));
  return 0;
}
