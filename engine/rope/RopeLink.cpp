/*
 * Turns a "Break" sent to a link into a cut on its rope: Attach stores the rope and index, Break
 * hands that index to Rope::BreakBefore.
 */
#include "engine/rope/RopeLink.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/rope/Rope.h"

namespace engine {

void RopeLink::Reflect(TypeBuilder<RopeLink>& t) { t.Operation("Break", &RopeLink::Break); }

void RopeLink::Attach(Rope& rope, int index) {
  rope_ = &rope;
  index_ = index;
}

void RopeLink::Break() {
  if (Rope* r = rope_.Get()) {
    r->BreakBefore(index_);
    return;
  }
  Log::Debug(object().name + ": its rope is gone; nothing to break");
}

}  // namespace engine
