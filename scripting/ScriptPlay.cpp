/*
 * Holds the registered level play in one file-local pointer, initially null.
 */
#include "scripting/ScriptPlay.h"

namespace hr {
namespace {
ScriptPlay* current = nullptr;
}

void ScriptPlay::Set(ScriptPlay* play) { current = play; }
ScriptPlay* ScriptPlay::Current() { return current; }

}  // namespace hr
