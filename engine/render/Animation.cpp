/*
 * Plays one animation clip at a time on the owning object. Both Play overloads end in Begin, which
 * rewinds and poses at once; Update then advances the clip by the world's delta time until it
 * reports itself finished. An event may start another clip during Advance, so Begin and Update
 * compare plays_ before and after it.
 */
#include "engine/render/Animation.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

void Animation::Reflect(TypeBuilder<Animation>& t) {
  t.Field("clips", &Animation::clips);
  t.Field("clip", &Animation::defaultClip);
  t.Field("playAutomatically", &Animation::playAutomatically);
  t.Operation("Play", static_cast<bool (Animation::*)()>(&Animation::Play));
  t.Operation("Stop", &Animation::Stop);
}

void Animation::OnEnable() {
  if (playAutomatically && defaultClip) Play();
}

bool Animation::Play() {
  if (!defaultClip) return false;
  Begin(defaultClip);
  return true;
}

bool Animation::Play(std::string_view clipName) {
  // The default clip wins over a clip of the same name in the list, and need not be in it.
  if (defaultClip && defaultClip->name == clipName) return Play();
  for (const AnimationClipPtr& clip : clips)
    if (clip && clip->name == clipName) {
      Begin(clip);
      return true;
    }
  Log::Warning("Animation on '" + object().name + "' has no clip named '" + std::string(clipName) +
               "'");
  return false;
}

void Animation::Begin(AnimationClipPtr clip) {
  current_ = std::move(clip);
  time_ = 0;
  playing_ = true;
  const unsigned play = ++plays_;
  // The first pose shows at once, not a frame late.
  AnimationClipPtr keep = current_;
  keep->Advance(object(), -1, 0, keep->loop);
  // If an event called Play inside Advance, plays_ went from, say, 4 to 5; this clip's end must
  // not stop the newer one.
  if (play == plays_ && keep->Finished(0, keep->loop)) playing_ = false;
}

// Keeps the clip and its time, but a later Play still starts from 0.
void Animation::Stop() { playing_ = false; }

bool Animation::IsPlaying(std::string_view clipName) const {
  return playing_ && current_ && current_->name == clipName;
}

void Animation::Update() {
  const double dt = world().time().deltaTime();
  if (!playing_ || dt <= 0) return;
  AnimationClipPtr clip = current_;  // kept alive even if an event plays another clip
  const unsigned play = plays_;
  const double from = time_;
  // Moved on before Advance, so that a Play from an event can reset it to 0 without being
  // overwritten.
  time_ += dt;
  clip->Advance(object(), from, time_, clip->loop);
  if (play == plays_ && clip->Finished(time_, clip->loop)) playing_ = false;
}

}  // namespace engine
