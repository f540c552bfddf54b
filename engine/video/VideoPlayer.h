#pragma once
// Plays a video clip (see VideoClip.h) in scaled game time: the frame shown is the one the
// elapsed time reaches at the clip's rate, so a paused game pauses the film with it.
//   {"type": "VideoPlayer", "clip": "intro", "loop": false, "playOnAwake": true,
//    "target": "screen"}
// "screen" draws the frame over the whole picture, as large as it fits with its aspect kept and
// black bars beside or above it; "renderer" shows it on the object's own sprite renderer instead.
// A clip that plays once ends on its last frame, which stays up until Stop: the picture never
// flashes black between the end of the film and whatever follows it.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/NamedEnum.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/video/VideoClip.h"

struct SDL_Renderer;

namespace engine {

class RenderSystem;

enum class VideoTarget { Screen, Renderer };

inline constexpr std::array<EnumName<VideoTarget>, 2> kVideoTargetNames{{
    {"screen", VideoTarget::Screen},
    {"renderer", VideoTarget::Renderer},
}};
template <>
struct FieldTraits<VideoTarget> : NamedEnumTraits<VideoTarget, kVideoTargetNames> {};

class VideoPlayer : public Component {
 public:
  VideoClipPtr clip;
  /// Starts again from the first frame at the end instead of stopping.
  bool loop = false;
  /// Plays each time the component is enabled, unless it is already playing.
  bool playOnAwake = true;
  VideoTarget target = VideoTarget::Screen;
  /// Multiplies the game time the film advances by.
  float playbackSpeed = 1;
  /// Screen target: the order among the screen overlays; below 0, so the UI (a skip button)
  /// draws over the film.
  int overlayOrder = -100;

  static void Reflect(TypeBuilder<VideoPlayer>& t);
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  /// Starts the clip from its first frame, or carries on after Pause; does nothing while
  /// playing. Without a clip (or with an empty one) it logs a warning and stays stopped.
  void Play();
  /// Holds the current frame; Play carries on from it.
  void Pause();
  /// Stops and hides the film (a renderer gets back the sprite it had before); Play starts over.
  void Stop();

  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  /// The index of the frame shown, or -1 when nothing is shown.
  int frame() const { return frame_; }
  /// Seconds of the clip played (scaled game time times playbackSpeed).
  double time() const { return time_; }

 private:
  void AttachOverlay();
  void DetachOverlay();
  void Show(int frame);
  // The frame `time_` reaches; at the end of a clip that plays once it stops on the last frame.
  int FrameNow();
  void DrawOnScreen(SDL_Renderer* renderer, int width, int height) const;
  void RestoreRenderer();

  VideoClipPtr playingClip_;
  bool playing_ = false, paused_ = false;
  double time_ = 0;
  int frame_ = -1;
  RenderSystem* overlaySystem_ = nullptr;
  int overlayId_ = 0;
  Handle<SpriteRenderer> renderer_;
  SpritePtr spriteBefore_;
};

}  // namespace engine
