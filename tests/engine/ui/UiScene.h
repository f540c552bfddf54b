#pragma once
// Small UI scenes for the UI tests: the shared offscreen world with input and the UI system
// running before drawing, and helpers to build canvases and elements and to press and drag as a
// player would (in top-left pixels, as a screenshot reads).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/OffscreenScene.h"
#include "tests/support/WorldTest.h"

namespace engine::uitest {

using namespace kstest::pixels;

/// Where an element sits in its parent, as scene data writes it.
struct Layout {
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
};

/// Records the operations bound to it and the clicks it hears, in one shared list.
class Recorder : public Component {
 public:
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  static void Reflect(TypeBuilder<Recorder>& t) {
    t.Operation("Pick", &Recorder::Pick);
    t.Operation("Ping", &Recorder::Ping);
  }
  void Pick(int n) { Calls().push_back(object().name + ".Pick(" + std::to_string(n) + ")"); }
  void Ping() { Calls().push_back(object().name + ".Ping"); }
  void OnMouseDown() override { Calls().push_back(object().name + ".OnMouseDown"); }
};

class UiScene : public kstest::OffscreenScene {
 public:
  explicit UiScene(int width = 1280, int height = 800) {
    Log::SetConsole(false);
    RegisterTypes();
    Recorder::Calls().clear();
    // Input and layout run before drawing, so a frame shows what the pointer did in it.
    input = &world.AddSystem(std::make_unique<InputSystem>(width, height));
    ui = &world.AddSystem(std::make_unique<UiSystem>());
    OpenScreen(width, height);
  }

  static void RegisterTypes() {
    kstest::RegisterOnce([](TypeRegistry& r) {
      RegisterRenderTypes(r);
      RegisterPhysicsTypes(r);
      RegisterUiTypes(r);
      r.Register<Recorder>("Recorder");
    });
  }

  // --- building --------------------------------------------------------------------------------
  Canvas& AddCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    auto* canvas = world.CreateObject(name).AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return *canvas;
  }
  RectTransform& AddElement(const std::string& name, Object& parent, const Layout& l = {}) {
    auto* rect = world.CreateObject(name, &parent).AddComponent<RectTransform>();
    rect->anchorMin = l.anchorMin;
    rect->anchorMax = l.anchorMax;
    rect->anchoredPosition = l.position;
    rect->sizeDelta = l.size;
    rect->pivot = l.pivot;
    return *rect;
  }
  RectTransform& AddElement(const std::string& name, Component& parent, const Layout& l = {}) {
    return AddElement(name, parent.object(), l);
  }
  UiImage& AddImage(RectTransform& rect, Rgba color) {
    auto* image = rect.object().AddComponent<UiImage>();
    image->color = ToColor(color);
    return *image;
  }

  // --- the pointer, in top-left pixels ---------------------------------------------------------
  void Press(Vec2 at) {
    input->PointerDown(at.x, at.y);
    Frame();
  }
  void Move(Vec2 to) {
    input->PointerMove(to.x, to.y);
    Frame();
  }
  void Release() {
    input->PointerUp();
    Frame();
  }
  /// Press, release a frame later.
  void Tap(Vec2 at) {
    Press(at);
    Release();
  }

  InputSystem* input = nullptr;
  UiSystem* ui = nullptr;
};

}  // namespace engine::uitest
