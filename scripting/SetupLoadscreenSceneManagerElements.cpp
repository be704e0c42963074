/*
 * Turns the `object` elements of a parsed script into scene objects on the panel. BuildElements
 * numbers the elements, KindOf picks a kind from the attributes present, and CreateNewImageAndText
 * runs Build under a catch, so a faulty element is logged and left out while the others go on.
 * Build reads the values, takes a template copy or a linked object, fills in picture, text or
 * frames, initialises the keypoints and places the result. Each controller gets its element
 * together with `script_`, so that member must already hold the document being built.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "core/XmlResource.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "scripting/AnimatedItemController.h"
#include "scripting/ScriptText.h"
#include "scripting/SetupLoadscreenSceneManager.h"

namespace hr {
namespace {

using Error = std::invalid_argument;

// "Images/Anim/title_lcl.png" -> "title_lcl".
std::string FileStem(std::string_view path) {
  auto slash = path.find_last_of('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  // Searched after the folders are gone, so a dot in a folder name cuts nothing: "a.b/c" gives
  // "c". Only the last dot counts: "a.b.png" gives "a.b".
  auto dot = path.find_last_of('.');
  if (dot != std::string_view::npos) path = path.substr(0, dot);
  return std::string(path);
}

// Keeps the extension, unlike FileStem; a path that ends in "/" gives an empty string.
std::string LastSegment(std::string_view path) {
  auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Compares the stem exactly, so folder and extension do not matter but case does:
// "Images/x/title_lcl.png" matches, "Title_lcl.png" does not.
bool IsNamePicture(std::string_view path) {
  static constexpr std::array<std::string_view, 4> kNames = {
      "name-en_lcl", "title_lcl", "text_startscript_en_lcl", "Name_Game_lcl"};
  std::string stem = FileStem(path);
  for (auto n : kNames)
    if (stem == n) return true;
  return false;
}

// Empty only when the attribute is absent. A present one, even with an empty value, goes through
// the game map lookup, so callers can tell "not given" from "does not parse".
std::optional<std::string> Var(pugi::xml_node e, const char* name) {
  auto a = e.attribute(name);
  if (!a) return std::nullopt;
  return HelpFunctions::GetVarFromGamemap(a.value());
}

// The fallback stands in for an absent attribute only. A value that does not parse, or is infinite
// or NaN, throws, and the element is left out.
float FloatOr(pugi::xml_node e, const char* name, float fallback) {
  auto v = Var(e, name);
  if (!v) return fallback;
  auto f = HelpFunctions::ParseInvariantFloat(*v);
  if (!f || !std::isfinite(*f)) throw Error("\"" + std::string(name) + "\" is not a number: " + *v);
  return *f;
}

// Same rule as FloatOr: absent gives the fallback, unreadable throws.
int IntOr(pugi::xml_node e, const char* name, int fallback) {
  auto v = Var(e, name);
  if (!v) return fallback;
  auto i = HelpFunctions::ParseInteger(*v);
  if (!i) throw Error("\"" + std::string(name) + "\" is not a whole number: " + *v);
  return *i;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An HTML colour: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or one of the usual names, in any case.
std::optional<Color> HtmlColour(std::string_view text) {
  static constexpr std::pair<std::string_view, uint32_t> kNames[] = {
      {"red", 0xFF0000FF},      {"cyan", 0x00FFFFFF},      {"blue", 0x0000FFFF},
      {"darkblue", 0x0000A0FF}, {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF},
      {"yellow", 0xFFFF00FF},   {"lime", 0x00FF00FF},      {"fuchsia", 0xFF00FFFF},
      {"white", 0xFFFFFFFF},    {"silver", 0xC0C0C0FF},    {"grey", 0x808080FF},
      {"gray", 0x808080FF},     {"black", 0x000000FF},     {"orange", 0xFFA500FF},
      {"brown", 0xA52A2AFF},    {"maroon", 0x800000FF},    {"green", 0x008000FF},
      {"olive", 0x808000FF},    {"navy", 0x000080FF},      {"teal", 0x008080FF},
      {"aqua", 0x00FFFFFF},     {"magenta", 0xFF00FFFF}};
  // Red sits in the top byte and alpha in the lowest: 0xFFA500FF gives 1, 165/255, 0 and 1.
  auto channels = [](uint32_t rgba) {
    auto at = [rgba](int shift) { return static_cast<float>((rgba >> shift) & 0xFF) / 255.f; };
    return Color{at(24), at(16), at(8), at(0)};
  };
  if (text.empty()) return std::nullopt;
  if (text[0] != '#') {
    const std::string name = ScriptText::Lower(text);
    for (const auto& [n, rgba] : kNames)
      if (name == n) return channels(rgba);
    return std::nullopt;
  }
  const std::string_view digits = text.substr(1);
  const bool shortForm = digits.size() == 3 || digits.size() == 4;
  // Other lengths end here, so in the long form the digit at 2 * k + 1 exists whenever the one at
  // 2 * k does.
  if (!shortForm && digits.size() != 6 && digits.size() != 8) return std::nullopt;
  uint32_t rgba = 0;
  // Each pass shifts one channel in from the right, so red ends up in the top byte. "#F80" gives
  // 255, 136 and 0, then finds no fourth digit and keeps 255: 0xFF8800FF.
  for (size_t k = 0; k < 4; ++k) {
    int value = 0xFF;  // no alpha given: opaque
    if (shortForm && k < digits.size()) {
      const int d = HexDigit(digits[k]);
      if (d < 0) return std::nullopt;
      // Times 17 doubles the digit, as the short form means it: 8 becomes 0x88, which is 136.
      value = d * 17;
    } else if (!shortForm && 2 * k < digits.size()) {
      const int hi = HexDigit(digits[2 * k]), lo = HexDigit(digits[2 * k + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      value = hi * 16 + lo;
    }
    rgba = (rgba << 8) | uint32_t(value);
  }
  return channels(rgba);
}

// Row times three plus column, so the cast needs TextAnchor to count row by row from the upper
// left. "bottom right" gives 2 * 3 + 2 = 8; text with none of the words gives 4, the centre.
// "right" and "bottom" win over their opposites.
TextAnchor AnchorOf(std::string_view alignment) {
  int h = ScriptText::Contains(alignment, "right")
              ? 2
              : (ScriptText::Contains(alignment, "left") ? 0 : 1);
  int v = ScriptText::Contains(alignment, "bottom")
              ? 2
              : (ScriptText::Contains(alignment, "top") ? 0 : 1);
  return static_cast<TextAnchor>(v * 3 + h);
}

// A panel without width or height gives anchors of 0 instead of a division by zero.
float Fraction(float part, float whole) { return whole == 0 ? 0 : part / whole; }

// What the builder reads of an `object` element, read before anything is built so that a value
// that does not parse leaves nothing behind.
struct ElementValues {
  // -1 in alpha and scale stands for "not given", so writing -1 in a script equals leaving the
  // attribute out. For width, height and shadow 0 does that job.
  float width = 0, height = 0, alpha = -1, scale = -1, shadow = 0;
  std::string alignobject, alignment, fontname, highlight;
  int textTop = 0, textBottom = 0, textLeft = 0, textRight = 0;
  int offsetBottom = 0, offsetLeft = 0, offsetRight = 0;
  int fontsize = 24;
  std::optional<Color> textcolor;

  explicit ElementValues(pugi::xml_node e) {
    width = FloatOr(e, "width", 0);
    height = FloatOr(e, "height", 0);
    alpha = FloatOr(e, "alpha", -1);
    scale = FloatOr(e, "scale", -1);
    shadow = FloatOr(e, "shadow", 0);
    alignobject = e.attribute("alignobject").value();
    alignment = e.attribute("alignment").value();
    textTop = IntOr(e, "textoffsettop", 0);
    textBottom = IntOr(e, "textoffsetbottom", 0);
    textLeft = IntOr(e, "textoffsetleft", 0);
    textRight = IntOr(e, "textoffsetright", 0);
    offsetBottom = IntOr(e, "offsetbottom", 0);
    offsetLeft = IntOr(e, "offsetleft", 0);
    offsetRight = IntOr(e, "offsetright", 0);
    fontname = Var(e, "fontname").value_or("");
    fontsize = IntOr(e, "fontsize", 24);
    // Unlike the numbers above, a colour that does not parse only warns; textcolor stays unset and
    // SetUpText falls back to the template's colour.
    if (auto c = e.attribute("textcolor")) {
      std::string value = FileStem(c.value());
      textcolor = HtmlColour(value);
      if (!textcolor)
        BrelUtils::BrelDebugWarning(
            "SetupLoadscreenSceneManager : \"textcolor\" is not a colour: " +
            std::string(c.value()) + "; the template's stays");
    }
    highlight = FileStem(e.attribute("highlightTextColor").value());
  }
};

// `found` tells a missing frame list from one without frames. Sprites and delays are collected
// separately, so their counts can differ when a frame lacks one of the attributes.
struct Frames {
  bool found = false;
  std::vector<SpriteRef> sprites;
  std::vector<int> delays;
};

// The list is named after its folder: "Images/Anim/run" is read from "Images/Anim/run/run". A
// missing list is no error, but one that does not parse throws.
Frames ReadFrames(const std::string& folder) {
  Frames frames;
  std::string listPath = folder + "/" + LastSegment(folder);
  pugi::xml_document doc;
  auto read = XmlResource::Read(listPath, doc);
  if (!read.found) return frames;
  if (!read.error.empty()) throw Error("In: " + listPath + " error: " + read.error);
  frames.found = true;
  for (auto node : doc.select_nodes("//Frame")) {
    auto frame = node.node();
    if (auto name = frame.attribute("FrameName")) {
      std::string path = folder + "/" + name.value();
      frames.sprites.push_back({path, HelpFunctions::LoadAsset<Sprite>(path)});
    }
    if (auto delay = frame.attribute("FrameDelay")) {
      auto d = HelpFunctions::ParseInteger(delay.value());
      if (!d)
        throw Error("In: " + listPath +
                    " error: \"FrameDelay\" is not a whole number: " + delay.value());
      frames.delays.push_back(*d);
    }
  }
  return frames;
}

void ShowPicture(SceneObject& o, const std::string& path, float alpha) {
  auto* image = o.GetComponent<UIImage>();
  if (!image) return;
  // A missing picture leaves the template's.
  if (auto sprite = HelpFunctions::LoadAsset<Sprite>(path)) {
    image->SetSprite(sprite);
    image->sprite.path = path;
  }
  // Giving an alpha also resets the template's tint to white.
  if (alpha != -1) image->color = Color{1, 1, 1, alpha};
  // Must follow SetSprite, since the size comes from the picture. Place uses this size when the
  // element gives neither a size nor a known alignment.
  if (image->sprite) image->SetNativeSize();
}

void SetUpText(Text& text, const std::string& key, const ElementValues& v) {
  Color colour = v.textcolor.value_or(text.color);
  if (v.alpha != -1)
    if (auto* group = text.gameObject().GetComponent<CanvasGroup>()) group->alpha = v.alpha;
  // The text colour stays opaque: "#FF000080" shows as full red. Fading goes through the
  // CanvasGroup, from the `alpha` attribute.
  colour.a = 1;
  text.color = colour;
  text.resizeTextMaxSize = v.fontsize;
  text.setText(HelpFunctions::GetText(key, v.highlight));
  text.alignment = AnchorOf(v.alignment);
  // The font is switched only when the resources know it; otherwise the template's font stays.
  if (!v.fontname.empty()) {
    std::string font = "Fonts/" + v.fontname;
    if (Engine::resources && Engine::resources->FindFont(font)) {
      text.font.path = font;
    } else {
      BrelUtils::BrelDebugWarning("SetupLoadscreenSceneManager : no font " + font);
    }
  }
}

// Offsets are measured from the anchors towards the upper right, so right and top are negated to
// move inwards: 10 and 5 give an offsetMax of (-10, -5).
void SetMargins(RectTransform& r, const ElementValues& v) {
  r.setOffsetMin({static_cast<float>(v.textLeft), static_cast<float>(v.textBottom)});
  r.setOffsetMax({-static_cast<float>(v.textRight), -static_cast<float>(v.textTop)});
}

// Turns pixel values into anchors that are fractions of the panel, so the element scales with it.
// On a 1000 x 500 panel, "down,left" with size 200 x 100, offsetleft 50 and offsetbottom 25 gives
// anchors (0.05, 0.05) to (0.25, 0.25).
void Place(RectTransform& r, Vec2 panel, const ElementValues& v) {
  const float W = panel.x, H = panel.y;
  if (v.width != 0 && v.height != 0) r.sizeDelta = {v.width, v.height};
  r.pivot = {0.5f, 0.5f};
  const float w = v.width, h = v.height;
  const float bottom = static_cast<float>(v.offsetBottom);
  const float left = static_cast<float>(v.offsetLeft), right = static_cast<float>(v.offsetRight);
  const std::string& align = v.alignobject;
  // "down" and "up" span the panel's full width, so `width` does not shape them; "up" uses no
  // offset either.
  if (align == "down") {
    r.anchorMin = {0, Fraction(bottom, H)};
    r.anchorMax = {1, Fraction(h + bottom, H)};
  } else if (align == "up") {
    r.anchorMin = {0, Fraction(H - h, H)};
    r.anchorMax = {1, 1};
  } else if (align == "down,right") {
    r.anchorMin = {Fraction(W - w - right, W), Fraction(bottom, H)};
    r.anchorMax = {Fraction(W - right, W), Fraction(h + bottom, H)};
  } else if (align == "down,left") {
    r.anchorMin = {Fraction(left, W), Fraction(bottom, H)};
    r.anchorMax = {Fraction(w + left, W), Fraction(h + bottom, H)};
  } else {
    // Any other alignment, including none, goes to the upper left corner. The size is read before
    // the anchors change, because it depends on them: 300 x 200 on a 1000 x 500 panel gives (0,
    // 0.6) to (0.3, 1).
    r.setLocalPosition({0, 0, 0});
    Vec2 size = r.size();
    r.anchorMin = {0, Fraction(H - size.y, H)};
    r.anchorMax = {Fraction(size.x, W), 1};
  }
  // Without offsets the rect covers exactly its anchors; this replaces the sizeDelta set above.
  r.setOffsetMin({0, 0});
  r.setOffsetMax({0, 0});
}

}  // namespace

// A value with "#" names a script variable, and the variable's value is then searched for like a
// written path. The shared folder wins over the level's.
std::string SetupLoadscreenSceneManager::ImagePath(pugi::xml_node element) const {
  std::string value = element.attribute("image").value();
  if (ScriptText::Contains(value, "#")) {
    value = ScriptText::Without(value, "#");
    value = GetScriptVar(value);
  }
  if (HelpFunctions::CheckForExist("Images/" + value)) return "Images/" + value;
  if (HelpFunctions::CheckForExist("Images/" + folderName + value))
    return "Images/" + folderName + value;
  return value;
}

// Dropping the prefix first lets scripts write it or not: "Anim/run" and "Images/Anim/run" give
// the same path.
std::string SetupLoadscreenSceneManager::AnimationPath(pugi::xml_node element) {
  std::string value = element.attribute("animation").value();
  value = ScriptText::Without(value, "Images/");
  return "Images/" + value;
}

// The order of the tests decides when several attributes are present. A name picture comes before
// image with text, so its `text` is not shown.
int SetupLoadscreenSceneManager::KindOf(pugi::xml_node e) const {
  const bool image = e.attribute("image"), text = e.attribute("text");
  const bool animation = e.attribute("animation");
  if (image && IsNamePicture(ImagePath(e))) return kNameImage;
  if (image) return text ? kImageWithText : kImage;
  if (text) return kText;
  if (animation) return IsNamePicture(AnimationPath(e)) ? kNameImage : kAnimation;
  if (e.attribute("linkedMapName")) return kLinked;
  return -1;
}

// If the second of three elements is left out, the others are still numbered 0 and 2.
std::vector<SceneObject*> SetupLoadscreenSceneManager::BuildElements(
    const pugi::xml_document& script) {
  std::vector<SceneObject*> built;
  int number = 0;
  for (auto node : script.select_nodes("//object")) {
    auto element = node.node();
    const int n = number++;  // skipped elements count too
    const int kind = KindOf(element);
    if (kind < 0) continue;
    if (auto* o = CreateNewImageAndText(element, kind, n)) built.push_back(o);
  }
  return built;
}

// `created` lives outside the try so that the catch can destroy a half-built copy. It stays null
// for a linked object, which belongs to the scene and must survive a failure.
SceneObject* SetupLoadscreenSceneManager::CreateNewImageAndText(pugi::xml_node element, int kind,
                                                                int number) {
  SceneObject* created = nullptr;
  try {
    return Build(element, kind, number, created);
  } catch (const std::exception& e) {
    BrelUtils::BrelDebugError("SetupLoadscreenSceneManager : " + ElementPlace(element) +
                              " skipped: " + e.what());
    if (created) created->Destroy();
    return nullptr;
  }
}

SceneObject* SetupLoadscreenSceneManager::Build(pugi::xml_node element, int kind, int number,
                                                SceneObject*& created) {
  const ElementValues v(element);
  Frames frames;
  // Read before the template is instantiated, so a faulty frame list leaves nothing to destroy.
  if (kind == kAnimation) frames = ReadFrames(AnimationPath(element));

  SceneObject* o = nullptr;
  if (kind == kLinked) {
    std::string name = element.attribute("linkedMapName").value();
    o = SceneObject::Find(name);
    if (!o) throw Error("\"linkedMapName\" names no active object: " + name);
  } else {
    // Animations share the picture template.
    const TemplateRef& prefab = kind == kText            ? textPrefab
                                : kind == kImageWithText ? imageWithTextPrefab
                                : kind == kNameImage     ? nameImagePrefab
                                                         : imagePrefab;
    auto* scenes = SceneManager::Current();
    // `created` is set before any later check can throw; a missing scene manager is reported like
    // a missing template.
    o = created = scenes ? scenes->loader().Instantiate(prefab, Panel()) : nullptr;
    if (!o) throw Error("no template \"" + prefab.name + "\"");
    o->transform().setLocalPosition({0, 0, 0});
    o->transform().setLocalRotation(0);
  }
  auto* anim = o->GetComponent<AnimatedItemController>();
  if (!anim) throw Error(o->name() + " has no AnimatedItemController");
  anim->xmlNode = XmlElement(script_, element);
  anim->objectIndex = number;

  std::string key = element.attribute("text").value();
  // A variable's value is used whole as the key, while a written key loses folder and extension.
  if (ScriptText::Contains(key, "#")) {
    key = ScriptText::Without(key, "#");
    key = GetScriptVar(key);
  } else {
    key = FileStem(key);
  }
  if (kind == kImage || kind == kNameImage || kind == kImageWithText) {
    // KindOf also makes a name picture out of an `animation` attribute, so the path may have to
    // come from there.
    std::string path = element.attribute("image") ? ImagePath(element) : AnimationPath(element);
    o->setName(FileStem(path));
    ShowPicture(*o, path, v.alpha);
    if (kind != kImageWithText) anim->isImage = true;
  }
  if (kind == kText) {
    o->setName(key);
    if (auto* text = o->GetComponentInChildren<Text>(true)) SetUpText(*text, key, v);
    anim->isText = true;
  }
  if (kind == kImageWithText) {
    // The text is looked for under the controller's own `text` object. Its margins are set here
    // because Place handles only the outer object.
    auto* child = anim->text.get();
    auto* text = child ? child->GetComponentInChildren<Text>(true) : nullptr;
    if (text) {
      SetUpText(*text, key, v);
      if (auto* r = text->gameObject().rect()) SetMargins(*r, v);
    }
    anim->isImageWithText = true;
  }
  if (kind == kAnimation) {
    std::string path = AnimationPath(element);
    if (frames.found) {
      o->setName(FileStem(path));
      if (auto* image = o->GetComponent<UIImage>(); image && !frames.sprites.empty()) {
        image->SetSprite(frames.sprites.front().sprite);
        image->sprite.path = frames.sprites.front().path;
      }
      for (auto& s : frames.sprites) anim->animationSpritesList.push_back(s);
      for (int d : frames.delays) anim->frameDelayList.push_back(d);
      // Replaces the element number set above, so objectIndex does not tell where an animation
      // with a frame list stands in the script.
      anim->objectIndex = 0;
    }
    if (auto* image = o->GetComponent<UIImage>()) {
      if (v.alpha != -1) image->color = Color{1, 1, 1, v.alpha};
      if (image->sprite) image->SetNativeSize();
    }
  }
  if (kind == kLinked) {
    // The object was in the scene before, so loop flags it may carry are cleared before
    // Initialize.
    anim->isLooped = false;
    anim->isLoopedAnimation = false;
    anim->isImage = true;
  }
  // The value becomes the alpha of the shadow's colour; 0 leaves the shadow as the template has
  // it.
  if (v.shadow != 0)
    if (auto* shadow = o->GetComponentInChildren<Shadow>(true)) {
      shadow->setEnabled(true);
      shadow->effectColor.a = v.shadow;
    }
  // Comes after the element, flags and frames are set. A failure throws, so a template copy is
  // destroyed here too.
  if (!anim->Initialize()) throw Error("its keypoints do not read");
  // A linked object keeps its own place, size and scale.
  if (kind == kLinked) return o;

  auto* r = o->rect();
  auto* panel = Panel()->rect();
  if (r && panel) {
    Place(*r, panel->size(), v);
    // Must follow Place, which sets the offsets to zero.
    if (kind == kText) SetMargins(*r, v);
  }
  // Without the attribute the scale becomes 1, whatever the template had.
  float scale = v.scale == -1 ? 1 : v.scale;
  o->transform().setLocalScale({scale, scale, 1});
  return o;
}

}  // namespace hr
