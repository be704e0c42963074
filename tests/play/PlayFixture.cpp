/*
 * Sets up a minimal find scene and lets tests fill its pool, store progress and run the build. The
 * constructor points the engine at the fixture's own preferences and loads the scene, AddObject
 * grows the pool, and Build hands over to the controller. CataloguedAttic adds map files from a
 * temporary folder and an application controller to that same scene.
 */
#include "tests/play/PlayFixture.h"

#include <memory>

#include "core/AppController.h"
#include "core/GameLogicRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"
#include "play/PickItem.h"

namespace hr::test {

// Preferences and an empty registry come before the load, so the new controller meets nothing left
// by an earlier test.
PlayFixture::PlayFixture(Resources* resources)
    : fx(resources ? resources->root().parent_path() : std::filesystem::path{}, resources) {
  Engine::prefs = &prefs;
  GameLogicRegistry::Clear();
  fx.LoadJson(R"({"objects": [{"name": "Items"},
                  {"name": "GameController", "components": [{"type": "GameLogicFind"}]}]})",
              "Attic", 2);
  items = SceneObject::Find("Items");
  logic = SceneObject::Find("GameController")->GetComponent<GameLogicFind>();
  // Decoys are on and uncapped from the start; a test that wants a limit sets it before Build.
  logic->drawInactive = true;
  logic->drawInactiveLimit = -1;
}

// This body runs before the members are destroyed, so the engine isn't left pointing at dead
// preferences.
PlayFixture::~PlayFixture() {
  Engine::prefs = nullptr;
  GameLogicRegistry::Clear();
}

// Without an itemName the object's own name is used; giving two objects the same one makes them
// twins. The object joins the pool at once, so a test that wants it outside has to remove it.
SceneObject* PlayFixture::AddObject(const std::string& name, const std::string& itemName) {
  auto* o = SceneObject::Create(name, items, true);
  auto* image = o->AddComponent<UIImage>();
  image->sprite.sprite = Sprite::FromImage(std::make_shared<Image>(2, 2), "Images/Objects/" + name);
  o->AddComponent<Button>()->interactable = false;
  o->AddComponent<PickItem>()->itemName = itemName.empty() ? name : itemName;
  logic->allActiveItems.push_back(o);
  return o;
}

ObjectList PlayFixture::AddObjects(const std::string& prefix, int count) {
  ObjectList out;
  for (int i = 0; i < count; ++i) out.push_back(AddObject(prefix + std::to_string(i)));
  return out;
}

// Even 0 creates the key, which marks the scene as played before; a first play needs this call
// left out.
void PlayFixture::SetPasses(int completed) { prefs.SetInt("FindGameAttic", completed); }

void PlayFixture::Build() { logic->InitGameLogic(); }

int PlayFixture::VisibleCount(const ObjectList& list) const {
  int n = 0;
  for (const auto& h : list)
    if (h.get() && h->activeInHierarchy()) ++n;
  return n;
}

// An unknown name gives false, just like a hidden object.
bool PlayFixture::Visible(const std::string& name) const {
  auto* o = items->FindChild(name);
  return o && o->activeInHierarchy();
}

// `attributes` goes into the element as it is, so it must be valid XML. An empty `route` writes no
// route file at all.
CataloguedAttic::CataloguedAttic(const std::string& attributes, const std::string& route) {
  dir.Write("Resources/Images/Map/gamemap.xml",
            "<gamemap><location name=\"Attic\" " + attributes + "/></gamemap>");
  dir.Write("Resources/Levels/Attic.xml",
            "<level><scene name=\"Attic\" game_type=\"list\"/></level>");
  if (!route.empty()) dir.Write("Resources/Images/Map/route.xml", "<route>" + route + "</route>");
}

CataloguedAttic::~CataloguedAttic() { Engine::resources = nullptr; }

AppController* CataloguedAttic::Join() {
  Engine::resources = &resources;
  return SceneObject::Create("App", nullptr, true)->AddComponent<AppController>();
}

}  // namespace hr::test
