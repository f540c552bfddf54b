#pragma once
// Plays clips from an object. A source plays one clip at a time (Play restarts it) and any number
// of one-shots on top. Whether it is playing is answered from the world's real-time clock and the
// clip's length, so the answers are the same with a sound device, a silent device or none.
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class AudioSystem;
template <class T>
class TypeBuilder;

class AudioSource : public Component {
 public:
  AudioClip clip;
  float volume = 1;  // 0..1, under the master volume
  bool loop = false;
  bool playOnAwake = true;  // plays the clip each time the source is enabled

  static void Reflect(TypeBuilder<AudioSource>& t);

  /// Plays the clip from its start, restarting it if it was playing. Does nothing without a clip
  /// or while the source is disabled.
  void Play();
  /// Stops the clip and every one-shot of this source.
  void Stop();
  /// Plays `oneShot` once on top of whatever this source plays, at volume times `volumeScale`.
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
  /// True while the clip (or a one-shot) has not run its length in real time; always while
  /// a looping clip plays.
  bool isPlaying() const;
  /// Real seconds into the clip (wrapped when looping); 0 when it is not playing.
  double time() const;
  /// The clips this source is sounding now, oldest first.
  std::vector<std::string> SoundingClips() const;

  /// Removes the source's object once it falls silent (one-shots played at a point).
  void DestroyObjectWhenSilent() { destroyWhenSilent_ = true; }

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  double Now() const;
  AudioVoice MakeVoice(const AudioClip& voiceClip, float volumeScale, bool loops) const;
  /// Hands a fresh voice to the world's audio system, which gives it a mixer channel.
  void Begin(AudioVoice& voice);
  void Release(AudioVoice& voice);
  /// Lets go of the voices that have run their length (their mixer channels are freed).
  void DropFinished();
  std::vector<const AudioVoice*> Voices() const;

  std::optional<AudioVoice> main_;
  std::vector<AudioVoice> oneShots_;
  Handle<AudioSystem> system_;
  bool destroyWhenSilent_ = false;
};

}  // namespace engine
