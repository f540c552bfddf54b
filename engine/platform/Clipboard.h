#pragma once
// The system clipboard, for text a player copies out of the game or pastes into it. In a window
// it is the desktop's (SDL); headless there is none, so the text is kept in memory and a copy is
// logged ("clipboard: <text>"), which lets a test read what the game put there.
#include <string>
#include <string_view>

namespace engine::Clipboard {

/// Window runs use the desktop's clipboard; otherwise (the default) it is kept in memory.
void UseSystem(bool system);
/// Puts the text on the clipboard.
void SetText(std::string_view text);
/// The clipboard's text ("" when it holds none).
std::string Text();

}  // namespace engine::Clipboard
