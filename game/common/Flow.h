#pragma once
// Which front end the run plays. The game has two, over the same sixty level scenes: the world
// flow (world selection, world level pages, result pages with buttons; the default) and the
// picked-object flow (mode page, level page and result pages whose controls are scene objects
// picked by a ray). The run chooses one at start (`kickshot --flow picked`); the content it reads
// is that flow's (see engine/core/Content.h), and the few pieces of shared level code that differ
// per flow ask here.
//
// The choice is process-wide and lasts for the run: a run never changes flow, and a scene load
// does not reset it. StaticState::ResetAll puts it back to the world flow.
#include <optional>
#include <string_view>

namespace game {

enum class Flow { World, Picked };

/// The flow names of the command line and of content/flows/<name>: "world" and "picked".
std::string_view FlowName(Flow flow);
/// The flow of a name; nothing for a name that is no flow.
std::optional<Flow> FlowNamed(std::string_view name);

/// The flow the run plays; the world flow until the run says otherwise.
Flow PlayingFlow();
/// Set once by whatever starts the run (the runner, a tool, a test), before the first scene.
void SetPlayingFlow(Flow flow);

}  // namespace game
