/*
 * Works on scene objects by the names of their pictures and by their place in the hierarchy.
 * GetSpriteName is the common base: the name lists and the shadow lookup use its result and treat
 * an empty string as "no picture". Nothing is owned here; objects are borrowed from the scene and
 * changed in place.
 */
#include <algorithm>
#include <unordered_set>

#include "core/HelpFunctions.h"
#include "core/PanelFadeAnimationScript.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIImage.h"

namespace hr {

// Takes the sprite's own name, or its path when that is empty, and keeps what follows the last
// '/': "pics/room/key" gives "key".
std::string HelpFunctions::GetSpriteName(const SceneObject* object) {
  auto* image = object ? object->GetComponent<UIImage>() : nullptr;
  if (!image || !image->sprite) return {};
  std::string name =
      image->sprite.sprite->name.empty() ? image->sprite.path : image->sprite.sprite->name;
  auto slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::vector<std::string> HelpFunctions::GetElementsImageNames(
    const std::vector<SceneObject*>& objects) {
  std::vector<std::string> names;
  // Objects without a picture are left out, so positions in the result need not match those in the
  // input.
  for (auto* o : objects)
    if (auto name = GetSpriteName(o); !name.empty()) names.push_back(std::move(name));
  return names;
}

void HelpFunctions::AddUniqueObjectImageNamesToList(std::vector<std::string>& names,
                                                    const std::vector<SceneObject*>& objects) {
  // A location played many times has a long history: ask a set, not the list.
  std::unordered_set<std::string> known(names.begin(), names.end());
  for (auto* o : objects) {
    auto name = GetSpriteName(o);
    // insert copies the name into the set before it is moved into the list; the order matters, as
    // a moved-from name would spoil the check. New names also count as known for the objects after
    // them.
    if (!name.empty() && known.insert(name).second) names.push_back(std::move(name));
  }
}

void HelpFunctions::DeactivateShadows(SceneObject* object) {
  auto picture = GetSpriteName(object);
  // A null object has an empty picture name, so this test also keeps parent() from being called on
  // null.
  if (picture.empty() || !object->parent()) return;
  for (const char* suffix : {"_screen", "_screening", "_shading"})
    for (auto* sibling : object->parent()->children())
      if (sibling->name() == picture + suffix) sibling->SetActive(false);
}

void HelpFunctions::PlayDialogAnimation(SceneObject* dialog) {
  if (!dialog) return;
  // The dialog is switched on before its fade component is told to reset and open.
  if (!dialog->activeInHierarchy()) dialog->SetActive(true);
  if (auto* fade = dialog->GetComponent<PanelFadeAnimationScript>()) {
    fade->resetPanel = true;
    fade->openPanel = true;
  }
}

SceneObject* HelpFunctions::FindByPath(std::string_view path) {
  if (path.empty()) return nullptr;
  for (auto* root : SceneObject::LoadedRoots()) {
    if (path == root->name()) return root;
    // The slash keeps a root named "Canvas" from claiming "Canvas2/Ok". For "Canvas/Panel/Ok" the
    // root is asked for "Panel/Ok"; if it has no such child, the search goes on, since another
    // root may bear the same name.
    std::string prefix = root->name() + "/";
    if (path.starts_with(prefix))
      if (auto* hit = root->FindChild(path.substr(prefix.size()))) return hit;
  }
  return nullptr;
}

}  // namespace hr
