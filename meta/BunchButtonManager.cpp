/*
 * Turns a comma-separated list of object names into handles on location buttons and opens one
 * shared panel around them. Awake resolves the list first, because the route check compares the
 * resolved buttons with the location the route points to. A tap runs OpenBunch, which measures the
 * visible buttons, lets PanelFor compute a box, centres the map on that box and hands list and box
 * to the panel component. Rectangles, box and centring point are all in the coordinates of the
 * buttons' parent.
 */
#include "meta/BunchButtonManager.h"

#include <algorithm>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/KeyInputManager.h"
#include "meta/BunchPanelManager.h"
#include "meta/MapZoom.h"
#include "meta/SelectLevel.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiActions.h"

namespace hr {

REGISTER_COMPONENT(BunchButtonManager);

namespace {

const bool kWired [[maybe_unused]] = [] {
  UiActions::Register<BunchButtonManager>("BunchButtonManager", "OpenBunch",
                                          &BunchButtonManager::OpenBunch);
  return true;
}();

// Empty entries are dropped and spaces are kept: "a,,b," gives "a" and "b", while "a, b" gives "a"
// and " b", which is then looked up with its space.
std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> names;
  size_t from = 0;
  while (from <= list.size()) {
    size_t comma = list.find(',', from);
    if (comma == std::string::npos) comma = list.size();
    if (comma > from) names.push_back(list.substr(from, comma - from));
    from = comma + 1;
  }
  return names;
}

// The location a map button stands for, read before the button's own first frame fills it in.
std::string LocationOf(SceneObject& button) {
  auto* level = button.GetComponent<SelectLevel>();
  if (!level) return {};
  if (!level->currentLevelName.empty()) return level->currentLevelName;
  // A level number of -1 means not set, so the number is taken from the object's name instead.
  // Numbers count from 1 and indices from 0: number 7 asks for index 6.
  auto number = level->currentLevelNumber != -1 ? std::optional<int>(level->currentLevelNumber)
                                                : SelectLevel::NumberFromName(button.name());
  auto* app = AppController::Instance.get();
  return number && app ? app->GetLevelNameByIndex(*number - 1) : std::string{};
}

// A button's rectangle in its parent's coordinates.
std::optional<Rect> RectInParent(SceneObject& button) {
  auto* rt = button.rect();
  if (!rt) return std::nullopt;
  Rect own = rt->rect();
  // The rectangle's own offset is added to the object's position; its scale is not applied. A
  // button at (200, 100) with a rectangle from (-50, -50) sized 100 x 100 gives one from (150, 50)
  // of the same size.
  Vec3 at = rt->localPosition();
  return Rect{at.x + own.x, at.y + own.y, own.width, own.height};
}

}  // namespace

void BunchButtonManager::Fields(FieldVisitor& f) {
  f("itemsList", itemsList);
  f("playAnimation", playAnimation);
  f("keepAspect", keepAspect);
  f("isBunchButton", isBunchButton);
  f("backImageSprite", backImageSprite);
  f("activeImageSprite", activeImageSprite);
  f("bunchPanel", bunchPanel);
  f("currentLocationPointer", currentLocationPointer);
  f("bunchImage", bunchImage);
  f("parent", parent);
  f("isHidden", isHidden);
}

void BunchButtonManager::Awake() {
  auto* own = gameObject().GetComponent<UIImage>();
  // With a separate bunchImage the picture moves there and this object's own image turns
  // transparent. Its sprite stays assigned, because backImageSprite may still be taken from it
  // below.
  if (auto* shown = bunchImage.get() ? bunchImage->GetComponent<UIImage>() : nullptr) {
    if (own) shown->sprite = own->sprite;
    shown->color = Color::White();
    if (own) own->color = Color::Clear();
  }
  itemsButtonsList.clear();
  for (const auto& name : SplitList(itemsList)) {
    // A name that finds no object is logged and left out, so one wrong entry does not disable the
    // rest of the bunch.
    if (auto* o = SceneObject::Find(name))
      itemsButtonsList.emplace_back(o);
    else
      BrelUtils::BrelDebugOut("BunchButtonManager : no button '" + Log::Name(name) + "' for '" +
                              Log::Name(gameObject().name()) + "'");
  }
  if (!isBunchButton) return;
  MarkRoute();
  if (!backImageSprite && own) backImageSprite = own->sprite;
  if (!parent.get() && gameObject().parent()) parent = Handle<SceneObject>(gameObject().parent());
  // A stored flag overrides the value set in the scene. Text other than "true" or "false" leaves
  // that value as it is.
  if (auto* store = Engine::prefs; store && store->HasKey("showImageOnMap" + gameObject().name())) {
    std::string flag = store->GetString("showImageOnMap" + gameObject().name());
    if (flag == "true") isHidden = false;
    if (flag == "false") isHidden = true;
  }
  if (isHidden && own) own->setEnabled(false);
}

bool BunchButtonManager::HoldsLocation(const std::string& location) const {
  // LocationOf returns an empty string for a button it cannot name, so an empty location has to be
  // refused here or it would match such a button.
  if (location.empty()) return false;
  return std::any_of(itemsButtonsList.begin(), itemsButtonsList.end(),
                     [&](const auto& h) { return h.get() && LocationOf(*h.get()) == location; });
}

void BunchButtonManager::MarkRoute() {
  auto* app = AppController::Instance.get();
  // Without a running route nothing is marked, and the map is not moved either.
  if (!app || !app->hasRoute || app->CurrentStep() == "routeEnded") return;
  if (!HoldsLocation(app->GetMapPointerLocation())) return;
  if (auto* pointer = currentLocationPointer.get()) pointer->SetActive(true);
  if (activeImageSprite) {
    SceneObject* shown = bunchImage.get() ? bunchImage.get() : &gameObject();
    if (auto* image = shown->GetComponent<UIImage>()) image->sprite = activeImageSprite;
  }
  // The pulse runs on its own over later frames; the map is centred at once, without waiting for
  // it.
  if (playAnimation) StartSequence(PopupAnimation(), "pulse");
  if (auto* rt = gameObject().rect()) CentreParentOn(rt->anchoredPosition);
}

void BunchButtonManager::CentreParentOn(Vec2 point) {
  // The fallback matters during Awake: MarkRoute gets here before Awake has filled an empty parent
  // field.
  SceneObject* map = parent.get() ? parent.get() : gameObject().parent();
  auto* content = map ? map->rect() : nullptr;
  if (!content) return;
  auto* zoom = map->GetComponent<MapZoom>();
  float s = zoom ? zoom->currentScale : 1;
  // The map's content moves opposite to the point, scaled by the current zoom: point (300, -50) at
  // scale 2 puts the content at (-600, 100).
  content->anchoredPosition = point * -s;
}

Sequence BunchButtonManager::PopupAnimation() {
  auto& t = gameObject().transform();
  float scale = 1;
  t.setLocalScale({scale, scale, 1});
  co_await Wait::Seconds(kPulseDelay);
  // Scale changes by a fifth per second, so going from 1 to the peak of 1.2 takes about one second
  // and the way back another.
  while (scale < kPulsePeak) {
    t.setLocalScale({scale, scale, 1});
    scale += Time::deltaTime() / 5;
    co_await Wait::Frame();
  }
  while (scale > 1) {
    t.setLocalScale({scale, scale, 1});
    scale -= Time::deltaTime() / 5;
    co_await Wait::Frame();
  }
  // The loop stops before writing a scale of 1 or less, so the exact resting size is set here.
  t.setLocalScale({1, 1, 1});
}

std::optional<BunchButtonManager::Panel> BunchButtonManager::PanelFor(
    const std::vector<Rect>& shown, float m, bool keepAspect, float a) {
  if (shown.empty()) return std::nullopt;
  // The bounds start inside out, so a rectangle within this range replaces them and the loop needs
  // no special first step.
  float left = 10000, bottom = 10000, right = -10000, top = -10000;
  for (const Rect& r : shown) {
    left = std::min(left, r.xMin());
    right = std::max(right, r.xMax());
    bottom = std::min(bottom, r.yMin());
    top = std::max(top, r.yMax());
  }
  // One button from (0, 0) to (100, 60) with m = 25 gives w = 150, h = 110 and centre (50, 30),
  // the middle of the button.
  float w = right - left + 2 * m, h = top - bottom + 2 * m;
  Vec2 centre{right + m - w / 2, top + m - h / 2};
  // Without a picture there is no aspect to keep.
  if (!keepAspect || !(a > 0) || !(h > 0)) return Panel{{w, h}, centre};
  // The box only grows to reach the aspect, so the buttons and their margin still fit. For 150 x
  // 110, a = 1 raises the height to give 150 x 150, while a = 2 widens it to 220 x 110. The centre
  // stays the same.
  if (w / h >= a) return Panel{{w, w / a}, centre};
  return Panel{{a * h, h}, centre};
}

void BunchButtonManager::OpenBunch() {
  auto* panelObject = bunchPanel.get();
  auto* panel = panelObject ? panelObject->GetComponent<BunchPanelManager>() : nullptr;
  if (!panel) {
    BrelUtils::BrelDebugError("BunchButtonManager : '" + Log::Name(gameObject().name()) +
                              "' has no bunch panel");
    return;
  }
  // The panel's active state decides between opening and closing, so a second tap closes it
  // whichever way it was opened.
  if (panelObject->activeSelf()) {
    panel->CloseBunch();
    return;
  }
  // The first listed button sets the margin for the whole panel, even when its level is hidden. If
  // it is gone or has no rectangle, the method returns before the map or the panel is touched.
  auto* first = itemsButtonsList.empty() ? nullptr : itemsButtonsList.front().get();
  auto firstRect = first ? RectInParent(*first) : std::nullopt;
  if (!firstRect) {
    BrelUtils::BrelDebugOut("BunchButtonManager : '" + Log::Name(gameObject().name()) +
                            "' lists no button on the map");
    return;
  }
  std::vector<Rect> shown;
  for (const auto& h : itemsButtonsList) {
    auto* o = h.get();
    auto* level = o ? o->GetComponent<SelectLevel>() : nullptr;
    // A button without a SelectLevel counts as visible; only one marked hidden is left out of the
    // measurement.
    if (!o || (level && level->levelIsHidden)) continue;
    if (auto r = RectInParent(*o)) shown.push_back(*r);
  }
  const Sprite* picture = backImageSprite.get();
  // Zero stands for "no aspect known"; PanelFor then keeps the measured size even when keepAspect
  // is on.
  float a = picture && picture->rect.height > 0 ? picture->rect.width / picture->rect.height : 0;
  auto box = PanelFor(shown, firstRect->width / 4, keepAspect, a);
  if (!box) {
    BrelUtils::BrelDebugOut("BunchButtonManager : nothing to show in '" +
                            Log::Name(gameObject().name()) + "'");
    return;
  }
  CentreParentOn(box->centre);
  if (auto* keys = KeyInputManager::Instance.get())
    keys->ActivateDialog(panelObject);
  else
    panelObject->SetActive(true);
  // The full list is passed on, hidden levels included, since SetBunch applies the same visibility
  // test itself.
  panel->SetBunch(itemsButtonsList, backImageSprite.sprite, box->size.x, box->size.y, box->centre.x,
                  box->centre.y);
}

}  // namespace hr
