/*
 * Loads a text resource by its path and parses it into the caller's document, telling a missing
 * resource apart from a parse error.
 */
#include "core/XmlResource.h"

#include "platform/resources/Resources.h"
#include "platform/resources/XmlText.h"
#include "platform/scene/Engine.h"

namespace hr {

XmlResource XmlResource::Read(std::string_view path, pugi::xml_document& doc) {
  XmlResource r;
  if (!Engine::resources) return r;
  auto text = Engine::resources->LoadText(path);
  if (!text) return r;
  r.found = true;
  r.error = LoadXmlText(doc, *text);
  return r;
}

}  // namespace hr
