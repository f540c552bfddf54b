#pragma once
// The kickshot command: plays the game in a window, runs headless for tests and tools, and reads
// or edits the saved progress (`kickshot prefs ...`), checks the content (`kickshot check`),
// proves levels winnable (`kickshot solve`) and draws the level sheet (`kickshot sheet`).
namespace app {

/// The whole program; returns the process exit code.
int Main(int argc, char** argv);

}  // namespace app
