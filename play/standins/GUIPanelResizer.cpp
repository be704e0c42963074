/*
 * On start, sets up the task list and then the find logic, unless that logic has initOnStart set.
 */
#include "play/standins/GUIPanelResizer.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "play/TextPanelWorker.h"

namespace hr {

REGISTER_COMPONENT(GUIPanelResizer);

void GUIPanelResizer::Fields(FieldVisitor& f) {
  f("ItemCountPanel", ItemCountPanel);
  f("TextPanel", TextPanel);
}

void GUIPanelResizer::Start() {
  if (auto* panel = TextPanel.get())
    if (auto* list = panel->GetComponent<TextPanelWorker>()) list->InitTextPanelWorker();
  GameLogicFind* logic = GameLogicFind::Instance.get();
  // The pair logic is used only when no plain find logic exists; with neither, nothing is started.
  if (!logic) logic = GameLogicFindPair::Instance.get();
  if (logic && !logic->initOnStart) logic->InitGameLogic();
}

}  // namespace hr
