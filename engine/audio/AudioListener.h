#pragma once
// The master volume that every sound passes through, effects and music alike. It belongs to the
// process, not to a scene: a sound switch sets it once and it holds across scene loads until set
// again.
namespace engine {

class AudioListener {
 public:
  /// Sets the master volume, 0 (silent) to 1 (full); values outside are clamped. Applies at once
  /// to everything playing.
  static void SetVolume(float volume);
  /// The master volume, 0..1 (1 until set).
  static float volume();
  /// Pushes the master volume to the sound device (after it opens).
  static void ApplyToDevice();
  /// The own volume (0..1) of the clip the mixer streams: the stream has one volume of its own,
  /// not a channel's, so the master volume and this are multiplied into it. 1 while nothing
  /// streams.
  static void SetStreamVolume(float volume);
};

}  // namespace engine
