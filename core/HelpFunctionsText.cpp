/*
 * Turns a text key into coloured text by replacing pairs of markers with colour tags, and a hint
 * count into its short label.
 */
#include "core/AppController.h"
#include "core/BrelPlayer.h"
#include "core/HelpFunctions.h"
#include "core/LanguageController.h"

namespace hr {
namespace {

constexpr std::string_view kMarker = "##";

}  // namespace

std::string HelpFunctions::GetText(std::string_view key, std::string_view colour) {
  std::string text = LanguageController::TextOf(key);
  int count = 0;
  for (auto p = text.find(kMarker); p != std::string::npos; p = text.find(kMarker, p), ++count) {
    text.erase(p, kMarker.size());
    std::string tag;
    // An opening tag needs another marker further on, so an unpaired last one is just removed: in
    // "Find ##3## of ##5" the 3 is coloured and the 5 stays plain.
    if (count % 2 == 0 && text.find(kMarker, p) != std::string::npos)
      tag = "<color=" + std::string(colour) + ">";
    if (count % 2 == 1) tag = "</color>";
    text.insert(p, tag);
    p += tag.size();
  }
  return text;
}

std::string HelpFunctions::GetScopeString(int count) {
  // -1 asks for the player's own count; with no app or player that becomes 0, which gives "+".
  if (count == -1) {
    auto* app = AppController::Instance.get();
    auto* player = app ? app->BrelPlayer() : nullptr;
    count = player ? player->FeaturePreviewHint() : 0;
  }
  if (count <= 0) return "+";
  if (count < BrelPlayer::kUnlimitedPreviewHints) return std::to_string(count);
  return "\xE2\x88\x9E";  // U+221E
}

}  // namespace hr
