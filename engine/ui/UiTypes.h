#pragma once
// The component types of the UI module, by the names scene data uses.
namespace engine {

class TypeRegistry;

/// Registers Canvas, RectTransform, Image (the UiImage class), Text, Button and ScrollRect.
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine
