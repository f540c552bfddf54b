#pragma once
// The input script format lives in the engine (engine/input/InputScript.h), since the game reads
// the solutions it ships for its hints; the app's runner, solver and tests name it from here.
#include "engine/input/InputScript.h"

namespace app {

using engine::InputScript;
using engine::InputScriptFormatText;
using engine::LoadInputScript;
using engine::ParseInputScript;
using engine::ScriptAction;
using engine::ScriptEvent;

}  // namespace app
