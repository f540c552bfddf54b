#pragma once
// The screen the game is shown on: its size in pixels (told by the window or the headless run)
// and whether it may dim and sleep. Process-wide.
namespace engine {

class Screen {
 public:
  /// Sets the screen size in pixels; called by the window or headless layer when it knows it.
  static void SetSize(int width, int height);
  /// Screen width and height in pixels (1280 x 800, the design screen, until set).
  static int width();
  static int height();
  /// Keeps the screen from dimming or sleeping while the game runs (true), or lets the system
  /// decide again (false).
  static void KeepScreenAwake(bool awake);
  static bool keepsAwake();
};

}  // namespace engine
