/*
 * Turns the repository's XML text into a document, then gathers from it the pictures for one
 * repository id. Parse fills the document once, and Read can then be called for as many ids as
 * needed, since it does not change the document. Read adds to the caller's RepositoryPictures, and
 * what is already there wins over what is found later.
 */
#include "play/RepositoryDescription.h"

#include <algorithm>
#include <pugixml.hpp>

#include "core/BrelUtils.h"
#include "platform/resources/XmlText.h"

namespace hr {
namespace {

void Fault(std::string_view repoID, std::string_view what) {
  BrelUtils::BrelDebugError(std::string("In: ") + RepositoryDescription::kPath + " error: item " +
                            std::string(repoID) + ": " + std::string(what));
}

}  // namespace

void RepositoryDescription::Parse(pugi::xml_document& doc, std::string_view text) {
  // Comments are kept so that one among an item's children can be told apart as a fault.
  auto flags = pugi::parse_default | pugi::parse_comments;
  auto result = doc.load_buffer(text.data(), text.size(), flags);
  if (result) return;
  // pugixml keeps the nodes it read before an error, so the half-built tree is dropped here.
  doc.reset();
  BrelUtils::BrelDebugError(std::string("In: ") + kPath + " error: " +
                            TextPlace(text, size_t(std::max<ptrdiff_t>(0, result.offset))) + ": " +
                            result.description() + "; no repository pictures are read");
}

void RepositoryDescription::Read(const pugi::xml_document& doc, std::string_view repoID,
                                 RepositoryPictures& pictures) {
  // A child without `slot` or `image` takes the previous child's, across items too.
  std::string slot, image;
  for (auto& found : doc.select_nodes("//item")) {
    pugi::xml_node item = found.node();
    // An item without children is passed over whole, its own `image` included.
    if (repoID != item.attribute("id").value() || !item.first_child()) continue;
    if (pictures.image.empty())
      if (auto attr = item.attribute("image"))
        pictures.image = std::string("Images/Repository") + attr.value();
    for (pugi::xml_node child : item.children()) {
      if (child.type() != pugi::node_element) {
        Fault(repoID, "a comment or text among its slots is skipped");
        continue;
      }
      // After slot="a" image="p", a child with just slot="b" maps b to p. An empty attribute
      // overwrites the carried value too, and children are then skipped until it is filled again.
      if (auto a = child.attribute("slot")) slot = a.value();
      if (auto a = child.attribute("image")) image = a.value();
      if (slot.empty() || image.empty()) continue;
      if (!pictures.bySlot.emplace(slot, image).second)
        Fault(repoID, "slot " + slot + " named twice; the first picture stays");
    }
  }
}

}  // namespace hr
