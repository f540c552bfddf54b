/*
 * Plays a clip by turning accumulated game time into a frame index and putting that frame on one
 * of two outputs. Update adds scaled time, FrameNow converts it, and Show records the index and,
 * for the renderer target, swaps the sprite at once. For the screen target the recorded index is
 * read later, when the render system calls the overlay that AttachOverlay registered. playingClip_
 * is set by Play alone, so assigning the public clip field midway leaves the frame indices valid.
 */
#include "engine/video/VideoPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// The largest rectangle of the frame's aspect that fits the target, centred.
SDL_Rect Letterbox(int frameW, int frameH, int width, int height) {
  // The smaller ratio wins, so neither side overflows: a 320x200 frame on 1920x1080 gives min(6,
  // 5.4) = 5.4, hence 1728x1080 at x 96, y 0.
  const double scale = std::min(double(width) / frameW, double(height) / frameH);
  const int w = int(std::lround(frameW * scale)), h = int(std::lround(frameH * scale));
  return {(width - w) / 2, (height - h) / 2, w, h};
}

}  // namespace

void VideoPlayer::Reflect(TypeBuilder<VideoPlayer>& t) {
  t.Field("clip", &VideoPlayer::clip);
  t.Field("loop", &VideoPlayer::loop);
  t.Field("playOnAwake", &VideoPlayer::playOnAwake);
  t.Field("target", &VideoPlayer::target);
  t.Field("playbackSpeed", &VideoPlayer::playbackSpeed);
  t.Field("overlayOrder", &VideoPlayer::overlayOrder);
  t.Operation("Play", &VideoPlayer::Play);
  t.Operation("Pause", &VideoPlayer::Pause);
  t.Operation("Stop", &VideoPlayer::Stop);
}

void VideoPlayer::OnEnable() {
  AttachOverlay();
  if (playOnAwake && !playing_) Play();
}

void VideoPlayer::OnDisable() { DetachOverlay(); }

void VideoPlayer::OnDestroy() {
  DetachOverlay();
  RestoreRenderer();
}

void VideoPlayer::AttachOverlay() {
  // An id of 0 means not attached, so OnEnable and Update may both call this without adding a
  // second overlay.
  if (overlayId_) return;
  overlaySystem_ = world().GetSystem<RenderSystem>();
  if (!overlaySystem_) return;  // nothing draws in this world yet; the next frame tries again
  auto draw = [this](SDL_Renderer* renderer, int width, int height) {
    DrawOnScreen(renderer, width, height);
  };
  overlayId_ = overlaySystem_->AddOverlay(draw, overlayOrder);
}

void VideoPlayer::DetachOverlay() {
  if (overlayId_ && overlaySystem_) overlaySystem_->RemoveOverlay(overlayId_);
  overlayId_ = 0;
  overlaySystem_ = nullptr;
}

void VideoPlayer::Play() {
  if (playing_) return;
  if (!clip || clip->frames.empty()) {
    Log::Warning("VideoPlayer on '" + object().name + "' has no clip to play");
    return;
  }
  // Time survives only a pause of the same clip; a clip changed during the pause, or one that ran
  // to its end, starts from 0.
  if (!paused_ || clip != playingClip_) time_ = 0;
  playingClip_ = clip;
  playing_ = true;
  paused_ = false;
  Show(FrameNow());
}

void VideoPlayer::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::Stop() {
  playing_ = paused_ = false;
  time_ = 0;
  frame_ = -1;
  RestoreRenderer();
}

void VideoPlayer::Update() {
  if (!overlayId_) AttachOverlay();
  const double dt = world().time().deltaTime() * playbackSpeed;
  if (!playing_ || dt <= 0) return;
  time_ += dt;
  Show(FrameNow());
}

int VideoPlayer::FrameNow() {
  const int count = int(playingClip_->frames.size());
  // A hair of slack: 0.5 s at 12 frames a second is frame 6, even after sums of 1/60.
  const int reached = int(std::floor(time_ * playingClip_->fps + 1e-6));
  // With 48 frames and 50 reached, looping shows frame 2; otherwise playback stops on 47 with
  // paused_ still false, so the next Play rewinds.
  if (loop) return reached % count;
  if (reached < count) return reached;
  playing_ = false;
  return count - 1;
}

void VideoPlayer::Show(int frame) {
  frame_ = frame;
  if (target != VideoTarget::Renderer) return;
  if (!renderer_) {
    renderer_ = object().GetComponent<SpriteRenderer>();
    if (!renderer_) {
      Log::Warning("VideoPlayer on '" + object().name +
                   "' draws onto a sprite renderer, but its object has none");
      return;
    }
    // Saved once, when the renderer is first taken; saving on later frames would record a film
    // frame, and Stop could not give the old sprite back.
    spriteBefore_ = renderer_->sprite;
  }
  renderer_->sprite = playingClip_->frames[frame];
}

void VideoPlayer::RestoreRenderer() {
  if (SpriteRenderer* r = renderer_.Get()) r->sprite = spriteBefore_;
  renderer_.Reset();
  spriteBefore_.reset();
}

void VideoPlayer::DrawOnScreen(SDL_Renderer* renderer, int width, int height) const {
  if (target != VideoTarget::Screen || frame_ < 0 || !playingClip_) return;
  const Sprite& sprite = *playingClip_->frames[size_t(frame_)];
  SDL_Texture* texture = overlaySystem_->textures().Get(*sprite.image);
  if (!texture) return;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderFillRect(renderer, nullptr);
  // The texture is shared with sprite renderers, which tint it as they draw.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const SDL_Rect to = Letterbox(sprite.image->width(), sprite.image->height(), width, height);
  SDL_RenderCopy(renderer, texture, nullptr, &to);
}

}  // namespace engine
