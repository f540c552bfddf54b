#pragma once
// Decides which fixture pairs may touch: Box2D's own filter, minus the collider pairs that game
// code asked to ignore.
#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <unordered_set>

namespace engine {

class CollisionFilter : public b2ContactFilter {
 public:
  /// Ignores (or stops ignoring) contacts between the colliders with these ids.
  void SetIgnored(uint64_t a, uint64_t b, bool ignore);
  /// True while contacts between the two are ignored.
  bool IsIgnored(uint64_t a, uint64_t b) const;
  /// Drops every pair that names the collider (it is going away).
  void Forget(uint64_t id);

  /// Box2D's own filtering, then the ignored pairs.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

 private:
  struct PairHash {
    size_t operator()(const std::pair<uint64_t, uint64_t>& p) const {
      return std::hash<uint64_t>()(p.first * 0x9E3779B97F4A7C15ull ^ p.second);
    }
  };
  static std::pair<uint64_t, uint64_t> Key(uint64_t a, uint64_t b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
  }
  std::unordered_set<std::pair<uint64_t, uint64_t>, PairHash> ignored_;
};

}  // namespace engine
