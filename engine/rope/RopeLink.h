#pragma once
// One link of a Rope, on each "Link<i>" object the rope builds. Its operation "Break" is what the
// game's ball sends to the link it hits.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Rope;

class RopeLink : public Component {
 public:
  static void Reflect(TypeBuilder<RopeLink>& t);

  /// Cuts the hinge between this link and the one before it (or anchorA). Harmless when that
  /// hinge is already gone or the rope is.
  void Break();

  /// The rope this link belongs to; nullptr once it is gone.
  Rope* rope() const { return rope_.Get(); }
  /// Place in the rope, 0 at anchorA.
  int index() const { return index_; }

  // --- used by Rope ---------------------------------------------------------------------------
  void Attach(Rope& rope, int index);

 private:
  Handle<Rope> rope_;
  int index_ = 0;
};

}  // namespace engine
