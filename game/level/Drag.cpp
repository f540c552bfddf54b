/*
 * Turns a held press into a grab, polled once per frame. While pressed, Update passes the
 * pointer's world position to DragStep, which moves the dragger and, until a body hangs on the
 * spring, looks for something to take; otherwise Release runs. The spring does the pulling once
 * TryGrab has connected a body, while a tack that TryGrab turns down is positioned directly.
 */
#include "game/level/Drag.h"

#include <limits>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

namespace game {

namespace {
bool IsGrabbable(const engine::Object& o) { return o.tag == "tack" || o.tag == "candy"; }
}  // namespace

void Drag::Reflect(engine::TypeBuilder<Drag>& t) {
  t.Field("forTouchScreen", &Drag::forTouchScreen);
  t.Field("dragger", &Drag::dragger);
  t.Field("layerMask", &Drag::layerMask);
  t.Field("springJoint", &Drag::springJoint);
  t.Field("connectedRB", &Drag::connectedRB);
  t.Field("dragging", &Drag::dragging);
  t.Field("hitObject", &Drag::hitObject);
  t.Field("movingTransform", &Drag::movingTransform);
}

void Drag::Start() {
  if (!dragger) {
    engine::Object& made = world().CreateObject("dragger");
    made.AddComponent<engine::SpringJoint2D>();
    dragger = &made;
  }
  springJoint = dragger->GetComponent<engine::SpringJoint2D>();
}

void Drag::Update() {
  if (Pressed())
    DragStep(PointerWorld());
  else
    Release();
}

bool Drag::Pressed() const {
  // A press that went down on a control (a button, a banner) is the control's, not a grab.
  if (engine::UiSystem::PressTakenByUi(world())) return false;
  const engine::InputSystem& input = engine::InputSystem::Of(world());
  return forTouchScreen ? input.touchCount() > 0 : input.secondaryHeld();
}

engine::Vec2 Drag::PointerWorld() const {
  const engine::InputSystem& input = engine::InputSystem::Of(world());
  const engine::Vec2 p = forTouchScreen ? input.firstTouchPosition() : input.mousePosition();
  const engine::Camera* camera = object().GetComponent<engine::Camera>();
  if (!camera) camera = engine::Camera::Main(world());
  // With no camera at all the raw screen position is used as the world position.
  if (!camera) return p;
  return camera->ScreenToWorldPoint({p.x, p.y, 0}).xy();
}

void Drag::Release() {
  // Runs on every frame without a press, so it detaches only when something is attached.
  if (engine::SpringJoint2D* spring = springJoint.Get(); spring && spring->connectedBody)
    spring->SetConnectedBody(nullptr);
  // A tack stays where it was put; a candy is let go and falls.
  if (engine::Rigidbody2D* body = connectedRB.Get(); body && body->object().tag != "candy")
    body->SetKinematic(true);
  // Clearing the latched object lets the next press choose afresh.
  hitObject.Reset();
  dragging = false;
  movingTransform = false;
}

void Drag::DragStep(engine::Vec2 w) {
  if (dragger) dragger->transform().SetPosition({w.x, w.y, kDragZ});
  // A zero direction makes this a point test under the pointer, limited to layerMask.
  const auto hit = engine::Physics2D::Raycast(world(), w, {0, 0},
                                              std::numeric_limits<float>::infinity(), layerMask);
  engine::Object* hitOwner = hit ? &hit->collider->object() : nullptr;
  if (!hitObject && hitOwner) hitObject = hitOwner;
  if (dragging) return;
  // Tried each frame until it succeeds, so a press begun on empty space can still grab a body the
  // pointer slides onto.
  if (!movingTransform && hitOwner && TryGrab(*hitOwner, hit->point)) return;
  // A body-less tack is carried exactly under the pointer; once picked up it stays the one
  // carried for the rest of the press, wherever the pointer goes.
  engine::Object* held = hitObject.Get();
  if (held && held->tag == "tack") {
    held->transform().SetPosition({w.x, w.y, kDragZ});
    movingTransform = true;
  }
}

bool Drag::TryGrab(engine::Object& hit, engine::Vec2 point) {
  auto* body = hit.GetComponent<engine::Rigidbody2D>();
  engine::SpringJoint2D* spring = springJoint.Get();
  if (!IsGrabbable(hit) || !body || !spring) return false;
  // Both anchors are the same world point, each in its own object's local space, so the body is
  // held where it was touched. With no rotation or scaling, a dragger at (3, 2), a hit at (3, 2)
  // and a body at (2.5, 2) give anchors (0, 0) and (0.5, 0).
  spring->anchor = spring->transform().InverseTransformPoint(engine::Vec3(point)).xy();
  spring->connectedAnchor = hit.transform().InverseTransformPoint(engine::Vec3(point)).xy();
  spring->SetConnectedBody(body);
  connectedRB = body;
  // A tack let go earlier was left kinematic and would not respond to the spring's force.
  body->SetKinematic(false);
  dragging = true;
  return true;
}

}  // namespace game
