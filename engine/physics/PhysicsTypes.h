#pragma once
// Registers the physics components under the names scene data uses.
namespace engine {

class TypeRegistry;

/// Rigidbody2D, CircleCollider2D, BoxCollider2D, PolygonCollider2D, EdgeCollider2D,
/// SpringJoint2D and the 3D BoxCollider.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
