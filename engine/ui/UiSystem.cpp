#include "engine/ui/UiSystem.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Picking3D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiPainter.h"

namespace engine {
namespace {

// The nearest enabled T on the object or above it, without leaving its canvas: a press on a
// button's label works the button, a press on a list's entry drags the list.
template <class T>
T* NearestUp(Object* object) {
  for (Object* o = object; o; o = o->transform().parent()) {
    if (auto* found = o->GetComponent<T>(); found && found->isActiveAndEnabled()) return found;
    if (auto* canvas = o->GetComponent<Canvas>(); canvas && UiLayout::RootCanvasOf(*o) == canvas)
      break;
  }
  return nullptr;
}

Button* ButtonUnder(const UiElement* hit) { return hit ? NearestUp<Button>(hit->object) : nullptr; }

// A throwing hook is a bug in one component; the rest of the object still hears the click.
void SendMouseDown(Component& c) {
  try {
    c.OnMouseDown();
  } catch (const std::exception& e) {
    std::string type = c.type() ? c.type()->name : "a component";
    Log::Error("OnMouseDown of " + type + " on \"" + c.object().name + "\" threw: " + e.what());
  }
}

}  // namespace

UiSystem::UiSystem() : fonts_(std::make_unique<FontMetrics>()) {}

UiSystem::~UiSystem() = default;

bool UiSystem::pointerOverUi() const {
  if (!hoverKnown_ && hoverWorld_) {
    std::vector<UiElement> elements;
    pointerOverUi_ = HitUnder(*hoverWorld_, hoverAt_, elements) != nullptr;
  }
  hoverKnown_ = true;
  return pointerOverUi_;
}

bool UiSystem::PointerOverUi(const World& world) {
  const UiSystem* ui = world.GetSystem<UiSystem>();
  return ui && ui->pointerOverUi();
}

bool UiSystem::PressTakenByUi(const World& world) {
  const UiSystem* ui = world.GetSystem<UiSystem>();
  return ui && ui->pressTakenByUi();
}

void UiSystem::EarlyUpdate(World& world) {
  AttachOverlay(world);
  const InputSystem& input = InputSystem::Of(world);
  if (!press_.active) pressTaken_ = false;
  const Vec2 at = input.pointerPosition();
  hoverWorld_ = &world;
  hoverAt_ = at;
  hoverKnown_ = false;
  const bool down = input.pointerWentDown(), held = input.pointerHeld();
  const bool up = input.pointerReleased();
  // Only a press going down, or one the UI already owns, needs to know what is under it now.
  if (!down && !press_.active) return;
  std::vector<UiElement> elements;
  const UiElement* hit = HitUnder(world, at, elements);
  pointerOverUi_ = hit != nullptr;
  hoverKnown_ = true;

  // A release and a new press between two frames: the old press ended unseen, without a click.
  if (down && press_.active) EndPress(nullptr);
  if (down) BeginPress(world, hit, at);
  if (press_.active && held) ContinuePress(hit, at);
  if (press_.active && up && !held) EndPress(hit);
}

const UiElement* UiSystem::HitUnder(const World& world, Vec2 at,
                                    std::vector<UiElement>& elements) const {
  elements = UiLayout::Collect(world, RenderSystem::ScreenSizeOf(world));
  return UiLayout::Raycast(elements, at);
}

void UiSystem::BeginPress(World& world, const UiElement* hit, Vec2 at) {
  press_ = Press{};
  pressTaken_ = hit != nullptr;
  if (!hit) {
    PickSceneObject(world, at);
    return;
  }
  press_.active = true;
  press_.start = at;
  if (Button* button = ButtonUnder(hit); button && button->IsInteractable()) {
    press_.button = button;
    button->SetPressed(true);
  }
  ScrollRect* scroll = NearestUp<ScrollRect>(hit->object);
  RectTransform* viewport = scroll ? scroll->Viewport() : nullptr;
  RectTransform* content = scroll ? scroll->content.Get() : nullptr;
  auto area = viewport ? viewport->ScreenRect() : std::nullopt;
  Object* contentParent = content ? content->transform().parent() : nullptr;
  if (!area || !area->Contains(at) || !contentParent) return;
  auto frame = UiLayout::FrameOf(*contentParent, RenderSystem::ScreenSizeOf(world));
  if (!frame) return;
  press_.scroll = scroll;
  press_.pixelsPerUnit = frame->PixelsPerUnit();
}

void UiSystem::ContinuePress(const UiElement* hit, Vec2 at) {
  ScrollRect* scroll = press_.scroll.Get();
  if (scroll && !press_.dragging && Distance(at, press_.start) >= kDragThreshold) {
    press_.dragging = true;
    scroll->BeginDrag();
    // Dragging a list by one of its buttons must not also press that button.
    if (Button* button = press_.button.Get()) button->SetPressed(false);
    press_.button.Reset();
  }
  if (scroll && press_.dragging) {
    Vec2 moved = at - press_.start, ppu = press_.pixelsPerUnit;
    scroll->DragBy({ppu.x != 0 ? moved.x / ppu.x : 0, ppu.y != 0 ? moved.y / ppu.y : 0});
  }
  // The pressed look follows the pointer off the button and back, as the click would.
  if (Button* button = press_.button.Get()) button->SetPressed(ButtonUnder(hit) == button);
}

void UiSystem::EndPress(const UiElement* hit) {
  Press ended = press_;
  press_ = Press{};
  if (ScrollRect* scroll = ended.scroll.Get()) scroll->EndDrag();
  Button* button = ended.button.Get();
  if (!button) return;
  button->SetPressed(false);
  if (ButtonUnder(hit) == button) button->Click();
}

void UiSystem::PickSceneObject(World& world, Vec2 at) {
  Camera* eye = Camera::Main(world);
  if (!eye) return;
  auto hit = Raycast(world, eye->ScreenPointToRay(at), kPickDistance, kAllLayers);
  if (!hit || !hit->object) return;
  // A hook may add or remove components of the object: hold them by handle.
  std::vector<Handle<Component>> targets;
  for (const auto& c : hit->object->components()) targets.emplace_back(c.get());
  for (const Handle<Component>& target : targets)
    if (Component* c = target.Get(); c && c->isActiveAndEnabled()) SendMouseDown(*c);
}

void UiSystem::AttachOverlay(World& world) {
  if (overlayOn_) return;
  overlayOn_ = world.GetSystem<RenderSystem>();
  if (!overlayOn_) return;
  World* drawn = &world;
  overlayOn_->AddOverlay(
      [this, drawn](SDL_Renderer* renderer, int width, int height) {
        DrawCanvases(*drawn, renderer, width, height);
      },
      kOverlayOrder);
}

void UiSystem::DrawCanvases(World& world, SDL_Renderer* renderer, int width, int height) {
  if (!overlayOn_) return;
  std::vector<UiElement> elements = UiLayout::Collect(world, ScreenSize{width, height});
  // State tints are worked out afresh each frame from the buttons as they are now.
  for (const UiElement& e : elements)
    for (Graphic* g : e.object->GetComponents<Graphic>()) g->SetStateTint(Color{});
  for (const UiElement& e : elements)
    if (Button* button = e.object->GetComponent<Button>()) button->ApplyLook();
  UiPainter painter(renderer, overlayOn_->textures(), overlayOn_->texts(), *fonts_, height);
  for (const UiElement& e : elements)
    for (Graphic* g : e.object->GetComponents<Graphic>())
      if (g->enabled()) g->Draw(painter, e);
}

}  // namespace engine
