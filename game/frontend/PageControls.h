#pragma once
// Small moves the world-flow pages make over and over: showing or hiding a control that the
// scene may have left unset, growing a control in, and sliding a slide of buttons sideways.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game::pages {

/// Shows or hides the object; an unset reference is a scene-data slip and is skipped.
void SetShown(const engine::Handle<engine::Object>& object, bool shown);
/// Grows the object from scale (0, 0) to its scene scale in 0.5 s, linear, after `delay` s.
void GrowIn(const engine::Handle<engine::Object>& object, double delay);
/// Slides the object to local x in 0.5 s after 0.1 s, linear, its y and z kept.
void SlideTo(const engine::Handle<engine::Object>& object, float x);
/// Marks a level tile as open but not built yet: the tile turns slate and a clock sits where its
/// lock sat (`lock` is the tile's lock image, already hidden). Marking twice changes nothing.
void ShowLevelComingSoon(engine::Object& lock);
/// Marks a world card as open but with no level built yet: a slate "Coming soon" ribbon across
/// the card where its lock sat (`lock` is the card's lock image, already hidden).
void ShowWorldComingSoon(engine::Object& lock);
/// Whether the control under this lock image carries a coming-soon mark.
bool ShowsComingSoon(const engine::Object& lock);
/// Where slide `slide` (0 for the first) sits while slide `shown` is on screen: the slides stand
/// 2000 units apart, the one shown at 0.
float SlideX(int slide, int shown);

}  // namespace game::pages
