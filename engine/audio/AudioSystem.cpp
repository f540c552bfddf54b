/*
 * Carries the voices of sources on SDL_mixer channels or its single stream. A source calls Start
 * for each new voice and Halt to let it go; in between, LateUpdate drops finished voices and
 * passes on volume changes. Owner tables shared by the whole process record which voice id holds
 * each channel and the stream, and they are checked before a voice touches the mixer. Clips,
 * decoded chunks and opened streams are cached until the system is destroyed.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Which voice holds each mixer channel. The mixer's channels belong to the process, so two worlds
// with a device each must not stop each other's sounds when a channel is reused.
std::vector<uint64_t>& ChannelOwners() {
  // Indexed by channel number; 0 means no voice holds the channel.
  static std::vector<uint64_t> owners;
  return owners;
}

// Which voice holds the mixer's one stream (0: none); it belongs to the process as channels do.
uint64_t& StreamOwner() {
  static uint64_t owner = 0;
  return owner;
}

// A voice's channel number can be stale. If voice 7 ran out on channel 3 and voice 9 then took it,
// owners[3] is 9, so halting 7 leaves 9 playing.
bool Owns(const AudioVoice& voice) {
  if (voice.streamed) return StreamOwner() == voice.id;
  auto& owners = ChannelOwners();
  return voice.channel >= 0 && voice.channel < static_cast<int>(owners.size()) &&
         owners[voice.channel] == voice.id;
}

// A source at 0.8 with a one-shot scale of 0.5 gives 0.4 * 128 = 51.2, so 51. Products above 1 are
// held at 128.
int MixerVolume(float volume) {
  return static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME));
}

}  // namespace

AudioSystem::AudioSystem(AudioSystemConfig config) {
  if (config.openDevice) open_ = OpenDevice(std::max(1, config.channels));
}

AudioSystem::~AudioSystem() {
  // Sources stop first, while the device is still open and the chunks exist, so their voices can
  // give back their channels.
  for (const auto& handle : sources_)
    if (AudioSource* source = handle.Get()) source->Stop();
  if (!open_) return;
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);  // stops any channel still playing it
  for (auto& [file, music] : streams_)
    if (music) Mix_FreeMusic(music);  // halts it first when it is the one streaming
  StreamOwner() = 0;
  AudioListener::SetStreamVolume(1);
  // The mixer and SDL both count opens, so this pair undoes just the one made in OpenDevice.
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioSystem::OpenDevice(int channels) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No sound device, playing silently: ") + SDL_GetError());
    return false;
  }
  Mix_Init(MIX_INIT_OGG);  // without it Ogg clips still load, only later and slower
  // The silent driver of headless runs has no device to feed: its mixing thread sleeps a
  // buffer's length between mixes, and closing the device waits out that sleep, which at 1024
  // samples is 23 ms of every headless run's exit. Nothing is heard, so a short buffer costs
  // nothing; a real device keeps the buffer that plays without gaps.
  const char* driver = SDL_GetCurrentAudioDriver();
  const bool silent = driver != nullptr && std::string_view(driver) == "dummy";
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, silent ? 256 : 1024) != 0) {
    Log::Warning(std::string("No sound device, playing silently: ") + Mix_GetError());
    // Undone here because a false return leaves open_ false, and the destructor then skips its own
    // shutdown.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Passing -1 only asks for the count. The number is raised but never lowered, since lowering it
  // would cut off sounds on the removed channels, perhaps another world's.
  if (Mix_AllocateChannels(-1) < channels) Mix_AllocateChannels(channels);
  auto& owners = ChannelOwners();
  // The table only grows, so entries for channels already in use survive a second system opening
  // the device.
  owners.resize(std::max<size_t>(owners.size(), static_cast<size_t>(Mix_AllocateChannels(-1))));
  // A volume set before the device opened was only stored, so it is sent now.
  AudioListener::ApplyToDevice();
  return true;
}

// Map nodes do not move, so the returned pointer stays good while the system lives, even as more
// clips are added. A failed load is not kept: each later request tries again and logs again.
const AudioClip* AudioSystem::Clip(const Content& content, std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return &it->second;
  std::string error;
  auto clip = AudioClip::Load(content, name, error);
  if (!clip) {
    Log::Error(error);
    return nullptr;
  }
  return &clips_.emplace(std::string(name), std::move(*clip)).first->second;
}

// Without an audio system in the world the clip is loaded directly and the object still lives for
// the clip's length. The clip is resolved before anything is created, so a missing one leaves no
// stray object behind.
Object* AudioSystem::PlayClipAtPoint(World& world, std::string_view clipName, Vec3 position,
                                     float volume) {
  std::optional<AudioClip> clip;
  if (AudioSystem* system = world.GetSystem<AudioSystem>()) {
    if (const AudioClip* cached = system->Clip(world.content(), clipName)) clip = *cached;
  } else {
    std::string error;
    clip = AudioClip::Load(world.content(), clipName, error);
    if (!clip) Log::Error(error);
  }
  if (!clip) return nullptr;
  Object& player = world.CreateObject("One shot audio");
  player.transform().SetPosition(position);
  auto* source = player.AddComponent<AudioSource>();
  source->clip = std::move(*clip);
  source->volume = volume;
  source->DestroyObjectWhenSilent();
  source->Play();
  return &player;
}

void AudioSystem::Track(AudioSource& source) {
  // Handles of destroyed sources are cleared on each start too, not just in LateUpdate.
  std::erase_if(sources_, [](const Handle<AudioSource>& h) { return !h; });
  if (std::none_of(sources_.begin(), sources_.end(), [&](auto& h) { return h == &source; }))
    sources_.emplace_back(&source);
}

Mix_Chunk* AudioSystem::Chunk(const AudioClip& clip) {
  std::string key = clip.file().string();
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
  if (!chunk) Log::Warning("Audio clip '" + clip.name() + "' plays silently: " + Mix_GetError());
  // A refused file is stored as nullptr, so it is neither loaded nor warned about a second time.
  chunks_.emplace(std::move(key), chunk);
  return chunk;
}

// Returns false when the stream is taken, the file cannot be streamed or playback fails; Start
// then falls back to a channel. Ownership is recorded only once the music is playing, so a failure
// leaves the stream free.
bool AudioSystem::StartStream(const AudioClip& clip, AudioVoice& voice, int volume) {
  if (StreamOwner() != 0) return false;
  std::string key = clip.file().string();
  auto it = streams_.find(key);
  if (it == streams_.end()) {
    Mix_Music* music = Mix_LoadMUS(key.c_str());
    if (!music) Log::Debug("Audio clip '" + clip.name() + "' is decoded whole: " + Mix_GetError());
    it = streams_.emplace(std::move(key), music).first;
  }
  if (!it->second) return false;
  voice.streamed = true;
  voice.appliedVolume = volume;
  AudioListener::SetStreamVolume(float(volume) / MIX_MAX_VOLUME);
  // Music counts plays, so 1 means once; Mix_PlayChannel counts repeats, so there 0 means once.
  if (Mix_PlayMusic(it->second, voice.loop ? -1 : 1) < 0) {
    voice.streamed = false;
    AudioListener::SetStreamVolume(1);
    return false;
  }
  StreamOwner() = voice.id;
  return true;
}

void AudioSystem::Start(AudioSource& source, AudioVoice& voice) {
  Track(source);
  // Recorded before the device check, so the history is the same when the system is silent.
  played_.push_back(voice.clip.name());
  if (!open_) return;
  // The volume goes on before the sound starts, so a muted game never lets a first sample out.
  const int volume = MixerVolume(source.volume * voice.volumeScale);
  // One-shots never take the stream, however long they are.
  const bool ownClip = source.main_ && &*source.main_ == &voice;
  if (ownClip && voice.clip.length() >= kStreamSeconds && StartStream(voice.clip, voice, volume))
    return;
  Mix_Chunk* chunk = Chunk(voice.clip);
  // Asks for any idle channel and gets -1 when all are busy. No playing sound is cut off: the new
  // voice keeps channel -1 and just runs out its time unheard.
  int channel = chunk ? Mix_GroupAvailable(-1) : -1;
  if (channel < 0) return;
  voice.appliedVolume = volume;
  Mix_Volume(channel, voice.appliedVolume);
  if (Mix_PlayChannel(channel, chunk, voice.loop ? -1 : 0) < 0) return;
  voice.channel = channel;
  ChannelOwners()[channel] = voice.id;
}

// The mixer is touched only if the voice still owns its place, but the voice's own fields are
// cleared in every case, so a second call does nothing.
void AudioSystem::Halt(AudioVoice& voice) {
  if (open_ && Owns(voice)) {
    if (voice.streamed) {
      Mix_HaltMusic();
      StreamOwner() = 0;
      AudioListener::SetStreamVolume(1);
    } else {
      Mix_HaltChannel(voice.channel);
      ChannelOwners()[voice.channel] = 0;
    }
  }
  voice.channel = -1;
  voice.streamed = false;
}

void AudioSystem::ApplyVolume(const AudioSource& source, AudioVoice& voice) {
  if (!open_ || !Owns(voice)) return;
  int volume = MixerVolume(source.volume * voice.volumeScale);
  // Compares whole device steps: moving from 0.5 to 0.501 still rounds to 64, so the mixer is not
  // called.
  if (volume == voice.appliedVolume) return;
  if (voice.streamed)
    AudioListener::SetStreamVolume(float(volume) / MIX_MAX_VOLUME);
  else
    Mix_Volume(voice.channel, volume);
  voice.appliedVolume = volume;
}

void AudioSystem::LateUpdate(World&) {
  // Must come before the loop, which dereferences each handle without a check.
  std::erase_if(sources_, [](const Handle<AudioSource>& h) { return !h; });
  for (const auto& handle : sources_) {
    AudioSource& source = *handle;
    // Finished voices go first, so no volume is worked out for them.
    source.DropFinished();
    if (source.main_) ApplyVolume(source, *source.main_);
    for (AudioVoice& voice : source.oneShots_) ApplyVolume(source, voice);
  }
}

std::vector<std::string> AudioSystem::PlayingClips() const {
  std::vector<const AudioVoice*> voices;
  // Handles are checked here because a source may have been destroyed since the list was last
  // cleared.
  for (const auto& handle : sources_)
    if (AudioSource* source = handle.Get()) {
      auto own = source->Voices();
      voices.insert(voices.end(), own.begin(), own.end());
    }
  // Ids rise across all sources, so one sort puts their voices in a common start order.
  std::sort(voices.begin(), voices.end(), [](auto* a, auto* b) { return a->id < b->id; });
  std::vector<std::string> names;
  for (const AudioVoice* voice : voices) names.push_back(voice->clip.name());
  return names;
}

bool AudioSystem::IsPlaying(std::string_view clipName) const {
  auto names = PlayingClips();
  return std::find(names.begin(), names.end(), clipName) != names.end();
}

int AudioSystem::DeviceMasterVolume() const { return open_ ? Mix_MasterVolume(-1) : -1; }

int AudioSystem::DeviceVolume(const AudioSource& source) const {
  if (!open_ || !source.main_ || !Owns(*source.main_)) return -1;
  // The mixer's music volume already has the master multiplied in, so the voice's own last value
  // is returned instead.
  if (source.main_->streamed) return source.main_->appliedVolume;
  return Mix_Volume(source.main_->channel, -1);
}

bool AudioSystem::Streams(const AudioSource& source) const {
  return open_ && source.main_ && source.main_->streamed && Owns(*source.main_);
}

}  // namespace engine
