#pragma once
// What the game asks of the system it runs on: open an address in the browser or the store app,
// quit, and where the player's data lives. Process-wide, like the application itself.
//
// Opening addresses is guarded twice: only the allowed schemes get through (a scene's address
// can never run a program or open a local file), and unless the app has allowed launching (a
// window run), an address is only logged and recorded, so tests and headless runs never start a
// browser.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application {
 public:
  /// Opens the address with the system's browser or store app (SDL_OpenURL, no shell). Refuses
  /// addresses whose scheme is not allowed; logs "Opening <url>" or "Refused to open <url>: ...".
  /// Returns whether the address was accepted.
  static bool OpenURL(std::string_view url);
  /// The last address accepted by OpenURL ("" when none since start or reset).
  static const std::string& lastOpenedUrl();
  /// True when `url` has one of the allowed schemes (compared without regard to case).
  static bool IsAllowedUrl(std::string_view url);
  /// The schemes OpenURL lets through, lower case (default: http, https, market).
  static void SetAllowedSchemes(std::vector<std::string> schemes);
  static const std::vector<std::string>& allowedSchemes();
  /// Whether accepted addresses really launch the browser (default false: only log and record).
  /// The app turns it on for window runs.
  static void SetLaunchUrls(bool launch);
  static bool launchUrls();

  /// Asks the app to end its frame loop after the current frame.
  static void Quit();
  /// True once Quit was called; the app's loop polls it.
  static bool quitRequested();

  /// The player's data folder: $XDG_DATA_HOME/kickshot, or ~/.local/share/kickshot.
  static std::filesystem::path DataDirectory();
};

}  // namespace engine
