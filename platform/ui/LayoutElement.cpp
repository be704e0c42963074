/*
 * Registers the component and passes its ignore flag and six size overrides to the field visitor
 * under their member names.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/scene/ComponentRegistry.h"

namespace hr {

REGISTER_COMPONENT(LayoutElement);

void LayoutElement::Fields(FieldVisitor& f) {
  f("ignoreLayout", ignoreLayout);
  f("minWidth", minWidth);
  f("minHeight", minHeight);
  f("preferredWidth", preferredWidth);
  f("preferredHeight", preferredHeight);
  f("flexibleWidth", flexibleWidth);
  f("flexibleHeight", flexibleHeight);
}

}  // namespace hr
