#pragma once
// The sound device and the clips it has loaded. Sources keep their own voices; the system gives
// each voice a mixer channel, keeps channel volumes in step with the sources and frees the
// channels of voices that have run their length.
//
// With no device (a machine without sound, or a test that asks for none) the system stays
// silent but answers every question the same way: what is playing and for how long comes from
// the clock, never from the device.
//
// Short clips are decoded whole once and played on channels. The mixer also has one stream,
// which decodes as it plays: a source's own clip of kStreamSeconds or more (music) goes there
// while it is free, since decoded whole the menu music alone would hold 2.8 MB for as long as it
// plays. A second long clip while the stream is taken is decoded whole, as any other.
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
typedef struct _Mix_Music Mix_Music;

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
  /// A source's own clip at least this long is streamed rather than decoded whole.
  static constexpr double kStreamSeconds = 5;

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
  /// The device volume of the source's clip channel (or of the stream carrying its clip, before
  /// the master volume), 0..128; -1 when it has none.
  int DeviceVolume(const AudioSource& source) const;
  /// True when the source's clip is carried by the mixer's stream.
  bool Streams(const AudioSource& source) const;

  void LateUpdate(World& world) override;

 private:
  friend class AudioSource;
  bool OpenDevice(int channels);
  void Start(AudioSource& source, AudioVoice& voice);
  void Halt(AudioVoice& voice);
  void ApplyVolume(const AudioSource& source, AudioVoice& voice);
  Mix_Chunk* Chunk(const AudioClip& clip);
  bool StartStream(const AudioClip& clip, AudioVoice& voice, int volume);
  void Track(AudioSource& source);

  bool open_ = false;
  std::vector<Handle<AudioSource>> sources_;
  std::map<std::string, AudioClip, std::less<>> clips_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;   // by file; nullptr: the mixer refused it
  std::unordered_map<std::string, Mix_Music*> streams_;  // by file; nullptr: cannot be streamed
  std::vector<std::string> played_;
};

}  // namespace engine
