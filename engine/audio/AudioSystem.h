#pragma once
// The sound device and the clips it has loaded. Sources keep their own voices; the system gives
// each voice a mixer channel, keeps channel volumes in step with the sources and frees the
// channels of voices that have run their length.
//
// With no device (a machine without sound, or a test that asks for none) the system stays
// silent but answers every question the same way: what is playing and for how long comes from
// the clock, never from the device.
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"

struct Mix_Chunk;

namespace engine {

class AudioSource;
class Content;
class World;

struct AudioSystemConfig {
  bool openDevice = true;  // false: stay silent without trying the device
  int channels = 32;       // sounds that can be heard at once; more are tracked but silent
};

class AudioSystem : public System, public Trackable {
 public:
  explicit AudioSystem(AudioSystemConfig config = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// True when a sound device is open; false when the system is silent.
  bool deviceOpen() const { return open_; }

  /// The named clip from the content folders, read once and kept; nullptr with a log error
  /// ("no audio clip named 'x'") when there is none.
  const AudioClip* Clip(const Content& content, std::string_view name);

  /// Plays the named clip once at a world position, from a temporary object "One shot audio"
  /// that goes when the clip ends. nullptr (with a log error) when the clip is missing.
  static Object* PlayClipAtPoint(World& world, std::string_view clipName, Vec3 position,
                                 float volume = 1);

  /// Names of every clip sounding now, in the order they started.
  std::vector<std::string> PlayingClips() const;
  bool IsPlaying(std::string_view clipName) const;
  /// Every clip started since the system was made, in order (one entry per play).
  const std::vector<std::string>& playedClips() const { return played_; }

  /// The device's master volume, 0..128; -1 without a device.
  int DeviceMasterVolume() const;
  /// The device volume of the source's clip channel, 0..128; -1 when it has none.
  int DeviceVolume(const AudioSource& source) const;

  void LateUpdate(World& world) override;

 private:
  friend class AudioSource;
  bool OpenDevice(int channels);
  void Start(AudioSource& source, AudioVoice& voice);
  void Halt(AudioVoice& voice);
  void ApplyVolume(const AudioSource& source, AudioVoice& voice);
  Mix_Chunk* Chunk(const AudioClip& clip);
  void Track(AudioSource& source);

  bool open_ = false;
  std::vector<Handle<AudioSource>> sources_;
  std::map<std::string, AudioClip, std::less<>> clips_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by file; nullptr: the mixer refused it
  std::vector<std::string> played_;
};

}  // namespace engine
