#pragma once
// A picture or a plain coloured rectangle over a UI element's rect. Scene data calls it "Image"
// (the class has another name because engine::Image is the decoded picture of the render module).
//
// Fills show part of the image, for progress bars and countdown rings: fillAmount 0..1 of it.
//   Horizontal: a strip from one side; fillOrigin 0 fills from the left, 1 from the right.
//   Radial360:  a pie around the centre; fillOrigin 0 starts at the top, 1 right, 2 bottom,
//               3 left, sweeping clockwise unless fillClockwise is off.
// A Sliced image keeps its sprite's border (the nine-slice edges) at their size and stretches the
// middle; a sprite of 100 pixels per unit has one sprite pixel per canvas unit. A sprite without
// a border is drawn as a Simple one.
//
// A material gives the image a shared texture to show instead of its sprite, laid by the
// material's texture offset and scale and wrapping round, so code that scrolls the material's
// offset scrolls the picture (a background sliding behind a menu); its colour tints the image.
// A material without a texture only tints the sprite. A radial fill stretches the texture once.
//
// A negative scale on x or y (the object's own or a parent's) mirrors the picture, fills
// included, as it does for a sprite renderer.
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureSpans.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEnums.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class UiImage : public Graphic {
 public:
  /// The picture; null draws a plain rectangle of `color`.
  SpritePtr sprite;
  /// Shared look over the sprite (above); null for none.
  MaterialPtr material;
  /// Written "imageType" in scene data, since "type" names the component there.
  ImageType imageType = ImageType::Simple;
  /// Draw the sprite at its own aspect, as large as fits and centred, instead of filling the rect.
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;

  static void Reflect(TypeBuilder<UiImage>& t);
  void Draw(UiPainter& painter, const UiElement& element) override;

  /// Where the picture goes inside a screen rect, the aspect kept when asked.
  UiRect DrawRect(const UiRect& screen) const;

 private:
  /// What is drawn: the material's texture, else the sprite's picture; null for a plain colour.
  const Image* Picture() const;
  /// The material's texture when it is what is drawn.
  bool DrawsMaterial() const { return material && material->texture; }
  /// The pie of a radial fill over a screen rect as a fan around its centre (first point);
  /// empty for nothing to draw.
  std::vector<Vec2> RadialFan(const UiRect& screen) const;
  /// How the texture is laid over the area, per axis (a plain colour is one texel).
  void Spans(const UiRect& area, Vec2 pixelsPerUnit, std::vector<TextureSpan>& xs,
             std::vector<TextureSpan>& ys) const;
};

}  // namespace engine
