/*
 * Collects the layout objects of a subtree once, then runs a width pass and a height pass over
 * that list. Each pass walks it backwards to measure, so children have their totals before parents
 * read them, and forwards to place, so a parent sizes its children before they place their own.
 */
#include "platform/ui/LayoutRebuilder.h"

#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"

namespace hr {
namespace {

// Active objects of the subtree with a layout group or a size fitter, parents before children.
void Collect(SceneObject& o, std::vector<SceneObject*>& out) {
  // An inactive object drops its whole subtree, not just itself.
  if (!o.activeSelf()) return;
  for (auto& c : o.components()) {
    if (c->enabled() &&
        (dynamic_cast<LayoutGroup*>(c.get()) || dynamic_cast<ContentSizeFitter*>(c.get()))) {
      out.push_back(&o);
      // Keeps one entry per object; a second for an object with both kinds would run its passes
      // twice.
      break;
    }
  }
  for (int i = 0; i < o.childCount(); ++i) Collect(*o.GetChild(i), out);
}

template <class T, class Fn>
void Each(SceneObject& o, Fn&& fn) {
  for (auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->enabled()) fn(*t);
}

void Pass(const std::vector<SceneObject*>& nodes, int axis) {
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    Each<LayoutGroup>(**it, [axis](LayoutGroup& g) {
      if (axis == 0)
        g.CalculateLayoutInputHorizontal();
      else
        g.CalculateLayoutInputVertical();
    });
  for (SceneObject* o : nodes) {
    // The fitter goes before the group on the same object, since the group reads its own rect when
    // placing children.
    Each<ContentSizeFitter>(*o, [axis](ContentSizeFitter& f) {
      if (axis == 0)
        f.SetLayoutHorizontal();
      else
        f.SetLayoutVertical();
    });
    Each<LayoutGroup>(*o, [axis](LayoutGroup& g) {
      if (axis == 0)
        g.SetLayoutHorizontal();
      else
        g.SetLayoutVertical();
    });
  }
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  std::vector<SceneObject*> nodes;
  Collect(root.gameObject(), nodes);
  Pass(nodes, 0);
  Pass(nodes, 1);
}

}  // namespace hr
