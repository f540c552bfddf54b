// An outlined text is one picture with its outline composed in. Over any background it must look
// as the text drawn the old way does: the outline's picture eight times around the text, then the
// text, each blended over the last; a player must not see which of the two drew a label.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/TextCache.h"

namespace engine {
namespace {

// Every Screen has this one size, so Compare can read the same x and y from each. The longest case
// text starts at x 40 and needs room for its rim on both sides.
constexpr int kW = 360, kH = 140;

// An offscreen RGBA screen with a background of stripes and a ramp, so that the outline is seen
// over dark, bright and coloured pixels at once.
struct Screen {
  // Members are initialised in the order they are declared, and the renderer draws into this
  // surface, so the surface has to come first.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);

  Screen() {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // The pitch is in bytes and a pixel takes four, so a quarter of it is the row's step in
        // Uint32 units, padding included.
        auto* row = static_cast<Uint32*>(surface->pixels) + y * (surface->pitch / 4);
        // Stripes are 12 pixels wide: columns 0 to 11 are bright, 12 to 23 belong to the ramp,
        // whose red grows with x, from 8 at column 12 to 254 at column 359.
        const bool stripe = (x / 12) % 2 == 0;
        row[x] = SDL_MapRGBA(surface->format, Uint8(stripe ? 250 : x * 255 / kW),
                             Uint8(y * 255 / kH), Uint8(stripe ? 240 : 40), 255);
      }
  }
  // The renderer goes first because it still refers to the surface.
  ~Screen() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  // The value is packed in the surface's format; Compare unpacks it with SDL_GetRGBA.
  Uint32 Pixel(int x, int y) const {
    return static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
  }
};

struct Difference {
  int beyondTwo = 0, largest = 0, covered = 0;
};

// Channel differences of the two screens; `covered` counts pixels the drawing changed at all.
Difference Compare(const Screen& a, const Screen& b, const Screen& blank) {
  Difference d;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Uint8 p[4], q[4], o[4];
      SDL_GetRGBA(a.Pixel(x, y), a.surface->format, &p[0], &p[1], &p[2], &p[3]);
      SDL_GetRGBA(b.Pixel(x, y), b.surface->format, &q[0], &q[1], &q[2], &q[3]);
      SDL_GetRGBA(blank.Pixel(x, y), blank.surface->format, &o[0], &o[1], &o[2], &o[3]);
      int most = 0, changed = 0;
      // Only red, green and blue are compared; alpha is unpacked but left out.
      for (int i = 0; i < 3; ++i) {
        most = std::max(most, std::abs(p[i] - q[i]));
        changed = std::max(changed, std::abs(p[i] - o[i]));
      }
      d.beyondTwo += most > 2;
      d.largest = std::max(d.largest, most);
      // Coverage is measured on screen `a` alone, and a pixel counts only when a channel moved by
      // more than 8 from the blank background.
      d.covered += changed > 8;
    }
  return d;
}

TEST(TextOutline, OnePictureLooksAsTheNineCopiesBlendedInTurn) {
  struct Case {
    const char* what;
    std::string text;
    int pixels;
    bool bold;
    SDL_Color face, ring;
    int reach;
  };
  // The alphas matter here. A rim of 204 covers 80%, two overlapping copies 96%, so the single
  // picture must reproduce that build-up. The face of 160 lets the rim beneath show through.
  const std::vector<Case> cases = {
      {"white on a black rim", "Score :0", 40, true, {255, 255, 255, 255}, {0, 0, 0, 204}, 2},
      {"orange on a translucent blue rim",
       "Level :21",
       36,
       true,
       {242, 140, 25, 255},
       {25, 51, 128, 204},
       3},
      {"a faded face over a wide rim",
       "More games",
       30,
       false,
       {255, 250, 200, 160},
       {60, 20, 0, 255},
       5},
      {"two lines, thin rim", "Help\nAbout", 24, true, {255, 255, 255, 255}, {0, 0, 0, 255}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All three start with the same background; `blank` is never drawn on and serves as the
    // reference for coverage.
    Screen blank, nine, one;
    const SDL_FRect at{40, 30, 0, 0};
    {
      TextCache texts(nine.renderer);
      const TextTexture* face = texts.Get(c.text, c.pixels, c.bold, TextAlignment::Center, c.face);
      const TextTexture* rim = texts.Get(c.text, c.pixels, c.bold, TextAlignment::Center, c.ring);
      ASSERT_TRUE(face && rim);
      // Skipping the centre leaves eight offsets. With a reach of 3 the copies start at x 37, 40
      // or 43 and y 27, 30 or 33.
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
          if (dx == 0 && dy == 0) continue;
          SDL_FRect dst{at.x + float(dx * c.reach), at.y + float(dy * c.reach), float(rim->width),
                        float(rim->height)};
          SDL_RenderCopyF(nine.renderer, rim->texture, nullptr, &dst);
        }
      // The face comes last and unshifted, so it lies over all eight copies.
      SDL_FRect dst{at.x, at.y, float(face->width), float(face->height)};
      SDL_RenderCopyF(nine.renderer, face->texture, nullptr, &dst);
    }
    {
      TextCache texts(one.renderer);
      const TextTexture* whole = texts.GetOutlined(c.text, c.pixels, c.bold, TextAlignment::Center,
                                                   c.face, c.ring, c.reach);
      ASSERT_TRUE(whole);
      // The outlined picture has a margin of `reach` on each side, so it starts that much further
      // up and left: with a reach of 3 at (37, 27), which puts the text itself at (40, 30) as on
      // the other screen.
      SDL_FRect dst{at.x - float(c.reach), at.y - float(c.reach), float(whole->width),
                    float(whole->height)};
      SDL_RenderCopyF(one.renderer, whole->texture, nullptr, &dst);
    }
    const Difference d = Compare(nine, one, blank);
    // Without this, two screens on which nothing was drawn would compare as equal and pass.
    EXPECT_GT(d.covered, 300) << "the text and its rim are drawn";
    EXPECT_LE(d.largest, 3);
    // The limit works out at 50400 / 200 = 252 pixels.
    EXPECT_LE(d.beyondTwo, kW * kH / 200) << "at most 0.5% of the pixels beyond 2/255";
  }
}

TEST(TextOutline, ThePictureIsKeptWhileTheTextStaysAndMadeAgainForANewOne) {
  Screen screen;
  TextCache texts(screen.renderer);
  const SDL_Color white{255, 255, 255, 255}, black{0, 0, 0, 204};
  const TextTexture* first =
      texts.GetOutlined("Score :0", 40, true, TextAlignment::Left, white, black, 2);
  ASSERT_TRUE(first);
  SDL_Texture* picture = first->texture;
  // Ending the frame here makes the next request test reuse across frames, not just within one.
  texts.EndFrame();
  const TextTexture* again =
      texts.GetOutlined("Score :0", 40, true, TextAlignment::Left, white, black, 2);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->texture, picture) << "the same text next frame is not composed again";
  struct Change {
    const char* what;
    std::string text;
    SDL_Color ring;
    int reach;
  };
  // Each entry departs from the first request in one respect only, so a failure names the input
  // that did not lead to a new picture.
  for (const Change& c : std::vector<Change>{{"a new score", "Score :100", black, 2},
                                             {"a new rim colour", "Score :0", white, 2},
                                             {"a wider rim", "Score :0", black, 4}}) {
    SCOPED_TRACE(c.what);
    const TextTexture* other =
        texts.GetOutlined(c.text, 40, true, TextAlignment::Left, white, c.ring, c.reach);
    ASSERT_TRUE(other);
    EXPECT_NE(other->texture, picture);
  }
  // A rim that grows the picture by twice its reach each way.
  const TextTexture* plain = texts.Get("Score :0", 40, true, TextAlignment::Left, white);
  const TextTexture* wide =
      texts.GetOutlined("Score :0", 40, true, TextAlignment::Left, white, black, 4);
  ASSERT_TRUE(plain && wide);
  // A reach of 4 adds 4 pixels on each of two opposite sides, hence 8.
  EXPECT_EQ(wide->width, plain->width + 8);
  EXPECT_EQ(wide->height, plain->height + 8);
}

}  // namespace
}  // namespace engine
