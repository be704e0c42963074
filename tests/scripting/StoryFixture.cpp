/*
 * Lays out on disk the content a story test needs, then drives one run over it. The constructor
 * writes templates, pictures, a route and a default level; Start brings up the application
 * controller, Enter switches scenes, and Panel makes the canvas on which Play builds a script. The
 * builder pointer decides whether a panel is reused: Panel returns the existing one, and Enter
 * clears it so that the new scene gets its own.
 */
#include "tests/scripting/StoryFixture.h"

#include <filesystem>
#include <map>

#include "platform/render/Png.h"

namespace hr::test {
namespace {

// Enter passes both the name and its number to the run. It looks names up with at(), so a scene
// missing here throws std::out_of_range.
const std::map<std::string, int> kScenes = {
    {"PreMenu", 0}, {"MainMenu", 1}, {"Attic", 2}, {"Library", 3}, {"LoadScreen", 4}};

// Element templates: each marks itself with a tag, so that a test sees which one was used.
void WriteTemplates(ScriptDisk& disk) {
  disk.dir.Write("content/Templates/StoryImage.json", R"({"name": "StoryImage", "tag": "image",
    "rect": {"sizeDelta": [10, 10]},
    "components": [{"type": "Image"}, {"type": "AnimatedItemController", "isLooped": false}]})");
  disk.dir.Write("content/Templates/StoryName.json", R"({"name": "StoryName", "tag": "name",
    "rect": {"sizeDelta": [10, 10]},
    "components": [{"type": "Image"}, {"type": "AnimatedItemController"}]})");
  disk.dir.Write("content/Templates/StoryText.json", R"({"name": "StoryText", "tag": "text",
    "rect": {"sizeDelta": [300, 80]},
    "components": [{"type": "Text", "color": "#123456"}, {"type": "CanvasGroup"},
                   {"type": "Shadow", "effectColor": "#10203040"},
                   {"type": "AnimatedItemController"}]})");
  // The controller's text entry and the child share the name Label, so rename them together.
  disk.dir.Write("content/Templates/StoryImageText.json", R"({"name": "StoryImageText",
    "tag": "imageWithText", "rect": {"sizeDelta": [10, 10]},
    "components": [{"type": "Image"}, {"type": "AnimatedItemController", "text": "Label"}],
    "children": [{"name": "Label", "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [0, 0]},
                  "components": [{"type": "Text"}, {"type": "CanvasGroup"}]}]})");
}

// A 4 x 2 picture.
void WritePicture(ScriptDisk& disk, const std::string& rel) {
  auto file = disk.content() / "Resources" / rel;
  // Needed for nested paths such as Images/attic/clue.png; folders that already exist are no
  // error.
  std::filesystem::create_directories(file.parent_path());
  Png::Write(Image(4, 2, Color32{200, 100, 50, 255}), file);
}

}  // namespace

StoryRun::StoryRun(ScriptDisk& d) : disk(d), run(d) {
  WriteTemplates(disk);
  WritePicture(disk, "Images/pic.png");
  WritePicture(disk, "Images/attic/clue.png");
  // Step s1 carries a message and s2 has none, so a test can meet both kinds. The locations repeat
  // the names that WriteLevel puts into the gamemap.
  disk.WriteResource("Images/Map/route.xml",
                     "<route><routePoint step='s1' location='Attic' message='s1script'/>"
                     "<routePoint step='s2' location='Library'/></route>");
  WriteLevel("", "<level><scene name='attic'/></level>");
}

// The attributes are pasted unescaped into the Attic's tag, so they must be well-formed XML. The
// whole gamemap is rewritten on each call, which drops the attributes of an earlier one.
void StoryRun::WriteLevel(const std::string& atticAttributes, const std::string& description) {
  disk.WriteResource("Images/Map/gamemap.xml",
                     "<gamemap><vars hero='pic' place='Hall'/><location name='Attic' " +
                         atticAttributes + "/><location name='Library'/></gamemap>");
  disk.WriteResource("Levels/Library.xml", "<level><scene name='library'/></level>");
  if (description.empty()) {
    // The constructor has already written a description, so having none means deleting the file.
    // Removing a file that is not there is no error.
    std::filesystem::remove(disk.content() / "Resources/Levels/Attic.xml");
  } else {
    disk.WriteResource("Levels/Attic.xml", description);
  }
}

AppController& StoryRun::Start() {
  run.StartManager();
  // StartManager must come first, because the object looked up here is used without a null check.
  SceneObject::Find("AppController")->AddComponent<AppController>();
  return app();
}

void StoryRun::Enter(const std::string& scene) {
  run.LoadScene(scene, kScenes.at(scene));
  // Without this, the next Panel call would return the builder of the previous scene.
  player = nullptr;
  builder = nullptr;
}

SetupLoadscreenSceneManager& StoryRun::Panel(bool chooseOnStart) {
  // An existing panel is returned as it is, and chooseOnStart then has no effect.
  if (builder) return *builder;
  canvas = SceneObject::Create("ScriptCanvas", nullptr, true);
  canvas->AddComponent<CanvasScaler>();
  backdrop = SceneObject::Create("Backdrop", canvas, true);
  backdrop->AddComponent<UIImage>()->color = Color{0.5f, 0.5f, 0.5f, 0.5f};
  auto* panel = SceneObject::Create("Panel", canvas, true);
  panel->rect()->sizeDelta = {800, 600};
  player = panel->AddComponent<FakePlayer>();
  builder = panel->AddComponent<SetupLoadscreenSceneManager>();
  builder->imagePrefab = {"StoryImage"};
  builder->textPrefab = {"StoryText"};
  builder->imageWithTextPrefab = {"StoryImageText"};
  builder->nameImagePrefab = {"StoryName"};
  builder->backgroundPanel = backdrop;
  if (!chooseOnStart) builder->filepath = "-";  // built by the test's call, not on the first frame
  // The prefabs, backdrop and path are set before this first frame, so the builder starts with
  // them in place.
  run.Step();
  if (!chooseOnStart) builder->filepath.clear();
  return *builder;
}

SetupLoadscreenSceneManager& StoryRun::Play(const std::string& scriptXml) {
  disk.WriteResource("Story/test.xml", scriptXml);
  auto& b = Panel();
  // The path leaves out the Resources root and the extension: Story/test stands for the
  // Story/test.xml written above. A second Play overwrites that file and builds on the same panel.
  b.filepath = "Story/test";
  b.SetupLoadscreen();
  return b;
}

}  // namespace hr::test
