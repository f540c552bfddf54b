/*
 * Holds the process-wide requests to the system behind static functions that share one State
 * object. An address given to OpenURL is checked for characters and scheme, recorded, and handed
 * to SDL only when launching is switched on. Quitting is just a flag for a loop to poll, and the
 * data folder is worked out afresh at each call.
 */
#include "engine/platform/Application.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

namespace engine {
namespace {

struct State {
  std::vector<std::string> schemes{"http", "https", "market"};
  std::string lastUrl;
  bool launch = false;
  bool quit = false;
};

// The reset is registered once, on first use. Its callback calls Current() itself, so it may run
// only after this initialiser has finished. It assigns in place, so references handed out earlier
// still point to the same object.
State& Current() {
  static State state = [] {
    StaticState::OnReset([] { Current() = State{}; });
    return State{};
  }();
  return state;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool HasSpaceOrControl(std::string_view url) {
  return std::any_of(url.begin(), url.end(), [](char c) {
    // Without the cast, bytes above 0x7f could be negative and count as control characters.
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

// "scheme:" as addresses define it: a letter, then letters, digits, "+", "-" or "."; nothing
// when the text does not start with one.
std::string SchemeOf(std::string_view url) {
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == url.size()) return {};
  std::string_view scheme = url.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
  for (char c : scheme)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
  return Lower(scheme);
}

// The log is one entry a line: control characters would let an address forge entries.
std::string Printable(std::string_view url) {
  // Spaces stay as they are; a tab or line break becomes "?".
  std::string out(url);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

}  // namespace

bool Application::IsAllowedUrl(std::string_view url) {
  if (HasSpaceOrControl(url)) return false;
  std::string scheme = SchemeOf(url);
  const auto& allowed = Current().schemes;
  // The check for empty keeps text without a scheme out even if the allowed list holds an empty
  // entry.
  return !scheme.empty() && std::find(allowed.begin(), allowed.end(), scheme) != allowed.end();
}

bool Application::OpenURL(std::string_view url) {
  // IsAllowedUrl tests this too; asking first lets the log give the right reason, and means the
  // later messages can print the address unaltered.
  if (HasSpaceOrControl(url)) {
    Log::Warning("Refused to open " + Printable(url) + ": spaces or control characters");
    return false;
  }
  if (!IsAllowedUrl(url)) {
    Log::Warning("Refused to open " + std::string(url) + ": scheme not allowed");
    return false;
  }
  State& state = Current();
  state.lastUrl = url;
  Log::Info("Opening " + state.lastUrl);
  // A failed launch is only logged: the result says that the address was accepted, not that a
  // browser opened.
  if (state.launch && SDL_OpenURL(state.lastUrl.c_str()) != 0)
    Log::Warning("Could not open " + state.lastUrl + ": " + SDL_GetError());
  return true;
}

const std::string& Application::lastOpenedUrl() { return Current().lastUrl; }

// Replaces the whole list, so an empty one refuses every address. Entries are lowered because
// SchemeOf returns lower case and the comparison is exact.
void Application::SetAllowedSchemes(std::vector<std::string> schemes) {
  for (auto& scheme : schemes) scheme = Lower(scheme);
  Current().schemes = std::move(schemes);
}

const std::vector<std::string>& Application::allowedSchemes() { return Current().schemes; }

void Application::SetLaunchUrls(bool launch) { Current().launch = launch; }

bool Application::launchUrls() { return Current().launch; }

// Repeated calls log once, and only a state reset clears the flag.
void Application::Quit() {
  if (!Current().quit) Log::Info("Quit requested");
  Current().quit = true;
}

bool Application::quitRequested() { return Current().quit; }

// Only builds the path; the folder may not exist yet.
std::filesystem::path Application::DataDirectory() {
  // Relative XDG paths are to be ignored: they would move with the working directory.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "kickshot";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    // With HOME unset or empty, the user database is asked; if that has no answer either, the
    // temporary directory is the last resort.
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "kickshot";
  return std::filesystem::temp_directory_path() / "kickshot";
}

}  // namespace engine
