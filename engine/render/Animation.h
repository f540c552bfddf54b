#pragma once
// The built-in clip-list animation: an object's short list of clips, one of them the default,
// played one at a time on the object and its children. Simple one-off motions (a page entrance,
// a figure's idle loop) use it where a whole state machine would be too much.
//   {"type": "Animation", "clips": ["title_in", "title_out"], "clip": "title_in",
//    "playAutomatically": true}
// A clip plays in scaled game time, so a time scale of 0 holds it where it is.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/AnimationClip.h"

namespace engine {

class Animation : public Component {
 public:
  /// The clips Play(name) can choose from.
  std::vector<AnimationClipPtr> clips;
  /// The clip Play() plays (field "clip").
  AnimationClipPtr defaultClip;
  /// Plays the default clip each time the component is enabled.
  bool playAutomatically = true;

  static void Reflect(TypeBuilder<Animation>& t);
  void OnEnable() override;
  void Update() override;

  /// Plays the default clip from its start; false when there is none.
  bool Play();
  /// Plays the clip of that name (the default or one of `clips`) from its start; false, with a
  /// log warning, when the animation has no such clip.
  bool Play(std::string_view clipName);
  /// Stops where it is: the pose stays as it is now.
  void Stop();

  /// A clip is playing (a clip that plays once stops at its end; a looping one never does).
  bool isPlaying() const { return playing_; }
  /// True while the named clip is the one playing.
  bool IsPlaying(std::string_view clipName) const;
  /// The clip played last (playing or not); nullptr before the first Play.
  const AnimationClip* currentClip() const { return current_.get(); }
  /// Seconds of scaled time the current clip has played.
  double time() const { return time_; }

 private:
  void Begin(AnimationClipPtr clip);

  AnimationClipPtr current_;
  double time_ = 0;
  bool playing_ = false;
  // Counts Play calls, so that an update whose clip event restarted the animation keeps out.
  unsigned plays_ = 0;
};

}  // namespace engine
