#pragma once
#include <map>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
}

namespace hr {

// The pictures the repository description gives one repository id: a default picture and the
// picture shown in each named slot.
struct RepositoryPictures {
  std::string image;                                       // "Images/Repository" + the item's value
  std::map<std::string, std::string, std::less<>> bySlot;  // slot name -> path under "Images/"
};

// Reads "Images/Map/repository": every `item` of the id that has children, in document order.
class RepositoryDescription {
 public:
  static constexpr const char* kPath = "Images/Map/repository";

  // A text that does not parse gives an empty document, as a missing description gives nothing,
  // and is logged with its place.
  static void Parse(pugi::xml_document& doc, std::string_view text);
  // `pictures.image` is only filled when it comes in empty.
  static void Read(const pugi::xml_document& doc, std::string_view repoID,
                   RepositoryPictures& pictures);
};

}  // namespace hr
