/*
 * Hides the coin counter when it starts, and writes each count it is given into the text found
 * under its object.
 */
#include "services/CoinsPanelManager.h"

#include <string>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"

namespace hr {

REGISTER_COMPONENT(CoinsPanelManager);

void CoinsPanelManager::Start() { gameObject().SetActive(false); }

void CoinsPanelManager::UpdateCoinsPanel(int coinsCount) {
  if (auto* text = gameObject().GetComponentInChildren<Text>(true))
    text->setText(std::to_string(coinsCount));
}

}  // namespace hr
