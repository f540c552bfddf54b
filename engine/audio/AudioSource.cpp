/*
 * Turns play requests into voices stamped with the world's unscaled time, then hands them to the
 * world's AudioSystem to be heard. One main voice and a list of one-shots hold all state; queries
 * compare their start times with the clock. Finished voices stay in place until DropFinished,
 * which the system calls in its LateUpdate, so each query filters by SoundingAt itself.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <atomic>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Starts at 1 because the audio system uses 0 to mark a channel or the stream as free.
std::atomic<uint64_t> nextVoiceId{1};
}  // namespace

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop);
}

double AudioSource::Now() const { return world().time().unscaledTime(); }

AudioVoice AudioSource::MakeVoice(const AudioClip& voiceClip, float volumeScale, bool loops) const {
  AudioVoice voice;
  voice.id = nextVoiceId++;
  voice.clip = voiceClip;
  voice.volumeScale = volumeScale;
  voice.loop = loops;
  voice.startedAt = Now();
  return voice;
}

void AudioSource::Begin(AudioVoice& voice) {
  // Looked up at the first voice and kept. In a world without an audio system the voice still runs
  // its length by the clock, only unheard.
  if (!system_) system_ = world().GetSystem<AudioSystem>();
  if (AudioSystem* system = system_.Get()) system->Start(*this, voice);
}

void AudioSource::Release(AudioVoice& voice) {
  if (AudioSystem* system = system_.Get()) system->Halt(voice);
  voice.channel = -1;
}

void AudioSource::Play() {
  if (clip.empty()) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + object().name + "' is disabled: cannot play '" + clip.name() +
                 "'");
    return;
  }
  // Released before it is overwritten; otherwise its channel would sound on with no voice left to
  // halt it.
  if (main_) Release(*main_);
  main_ = MakeVoice(clip, 1, loop);
  // The voice must already sit in main_ here: Start compares addresses to tell the source's own
  // clip, which may stream, from a one-shot.
  Begin(*main_);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  if (oneShot.empty() || !isActiveAndEnabled()) return;
  oneShots_.push_back(MakeVoice(oneShot, volumeScale, false));
  // Passes the stored element, so the channel that Start writes stays with the voice in the list.
  Begin(oneShots_.back());
}

void AudioSource::Stop() {
  if (main_) Release(*main_);
  main_.reset();
  for (AudioVoice& voice : oneShots_) Release(voice);
  oneShots_.clear();
}

void AudioSource::DropFinished() {
  double now = Now();
  if (main_ && !main_->SoundingAt(now)) {
    // Halting frees the channel even if the mixer has not quite finished, as the clock decides
    // when a voice ends.
    Release(*main_);
    main_.reset();
  }
  std::erase_if(oneShots_, [&](AudioVoice& voice) {
    if (voice.SoundingAt(now)) return false;
    Release(voice);
    return true;
  });
}

bool AudioSource::isPlaying() const {
  double now = Now();
  if (main_ && main_->SoundingAt(now)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [now](const AudioVoice& v) { return v.SoundingAt(now); });
}

double AudioSource::time() const {
  double now = Now();
  return main_ && main_->SoundingAt(now) ? main_->PlaybackTime(now) : 0;
}

std::vector<const AudioVoice*> AudioSource::Voices() const {
  std::vector<const AudioVoice*> out;
  double now = Now();
  if (main_ && main_->SoundingAt(now)) out.push_back(&*main_);
  for (const AudioVoice& voice : oneShots_)
    if (voice.SoundingAt(now)) out.push_back(&voice);
  return out;
}

std::vector<std::string> AudioSource::SoundingClips() const {
  auto voices = Voices();
  // Voices lists the main voice first, so sorting by id restores start order: a one-shot with id 4
  // comes before a main clip restarted as id 5.
  std::sort(voices.begin(), voices.end(), [](auto* a, auto* b) { return a->id < b->id; });
  std::vector<std::string> names;
  for (const AudioVoice* voice : voices) names.push_back(voice->clip.name());
  return names;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::Update() {
  if (destroyWhenSilent_ && !isPlaying() && !object().destroyed()) world().Destroy(object());
}

// Voices are dropped, not paused: enabling again starts the clip from the beginning if playOnAwake
// is set, and otherwise nothing resumes.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
