// When pictures are decoded: a scene reads only their sizes, a picture's pixels are decoded the
// first time it is drawn, and a broken picture is a clear error (at load when the file shows it,
// else once when it is first drawn), never a crash.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "RenderScene.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

using namespace test;

using Bytes = std::vector<unsigned char>;

Bytes ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

uint32_t Crc(const unsigned char* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

// Where the first IDAT chunk's data starts in a PNG, and how long it is.
std::pair<size_t, size_t> ImageData(const Bytes& png) {
  for (size_t at = 8; at + 12 <= png.size();) {
    const size_t length = (size_t(png[at]) << 24) | (size_t(png[at + 1]) << 16) |
                          (size_t(png[at + 2]) << 8) | size_t(png[at + 3]);
    if (std::string(png.begin() + long(at) + 4, png.begin() + long(at) + 8) == "IDAT")
      return {at + 8, length};
    at += 12 + length;
  }
  ADD_FAILURE() << "no image data";
  return {0, 0};
}

// Compressed data that does not inflate, with the chunk's checksum made to match it: only a
// decoder finds this one out.
Bytes UndecodableButWhole(Bytes png) {
  auto [at, length] = ImageData(png);
  for (size_t i = 0; i < length; ++i) png[at + i] = 0xFF;
  const uint32_t crc = Crc(&png[at - 4], length + 4);
  for (int k = 0; k < 4; ++k) png[at + length + size_t(k)] = uint8_t(crc >> (24 - 8 * k));
  return png;
}

struct DecodeOnLoad {
  explicit DecodeOnLoad(bool on) { Image::SetDecodeOnLoad(on); }
  ~DecodeOnLoad() { Image::SetDecodeOnLoad(false); }
};

TEST(ImageDecode, ABrokenPictureFileIsALoadErrorNamingTheFile) {
  struct Case {
    std::string name;
    std::function<Bytes(Bytes)> damage;
    std::string why;  // in the logged error, after the file's path
  };
  const std::vector<Case> cases = {
      {"not a picture at all",
       [](Bytes) {
         return Bytes{'h', 'e', 'l', 'l', 'o'};
       },
       ""},
      {"an empty file", [](Bytes) { return Bytes{}; }, ""},
      {"cut off halfway",
       [](Bytes png) {
         png.resize(png.size() / 2);
         return png;
       },
       "the file is cut short"},
      {"one byte of its image data changed",
       [](Bytes png) {
         png[ImageData(png).first + 5] ^= 0x40;
         return png;
       },
       "a damaged chunk (IDAT)"},
      {"no end chunk",
       [](Bytes png) {
         // The last 12 bytes are the end chunk (erase, not resize: the compiler cannot see the
         // file is longer than that and would warn of a huge resize).
         png.erase(png.end() - std::min<ptrdiff_t>(12, static_cast<ptrdiff_t>(png.size())), png.end());
         return png;
       },
       "the file is cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderScene scene;
    Log::ClearCapture();
    scene.SolidPicture("crate", 40, 30, kRed);
    const auto file = scene.content / "sprites/crate.png";
    WriteBytes(file, c.damage(ReadBytes(file)));

    std::string problem;
    EXPECT_EQ(Sprite::Load(scene.world.content(), "crate", &problem), nullptr);
    EXPECT_NE(problem.find("sprite 'crate'"), std::string::npos) << problem;
    EXPECT_TRUE(
        Log::Contains(LogLevel::Error, "cannot read picture " + file.string() + ": " + c.why));
  }
}

TEST(ImageDecode, DataOnlyADecoderFindsBrokenIsLoggedOnceAtFirstDrawAndLeftUndrawn) {
  RenderScene scene;
  Log::ClearCapture();
  scene.SolidPicture("crate", 80, 80, kRed);
  scene.SolidPicture("wall", 80, 80, kBlue);
  const auto file = scene.content / "sprites/crate.png";
  WriteBytes(file, UndecodableButWhole(ReadBytes(file)));

  // Its size is in its header, so the scene lays it out as usual.
  SpriteRenderer& crate = scene.AddSprite("crate", {-2, 0, 0});
  EXPECT_EQ(crate.sprite->pixelSize(), Vec2(80, 80));
  scene.AddSprite("wall", {2, 0, 0});
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "cannot read picture"));

  for (int frame = 0; frame < 3; ++frame) scene.Frame();
  int errors = 0;
  for (const LogEntry& e : Log::Captured())
    if (e.level == LogLevel::Error && e.text.find("cannot read picture " + file.string()) == 0)
      ++errors;
  EXPECT_EQ(errors, 1);
  scene.ExpectPixels({{480, 400, kBackground}, {800, 400, kBlue}}, "after three frames");
}

TEST(ImageDecode, ContentCheckingDecodesAtLoadAndReportsWhatOnlyADecoderFinds) {
  RenderScene scene;
  Log::ClearCapture();
  scene.SolidPicture("crate", 80, 80, kRed);
  const auto file = scene.content / "sprites/crate.png";
  WriteBytes(file, UndecodableButWhole(ReadBytes(file)));

  DecodeOnLoad eager(true);
  std::string problem;
  EXPECT_EQ(Sprite::Load(scene.world.content(), "crate", &problem), nullptr);
  EXPECT_NE(problem.find("sprite 'crate'"), std::string::npos) << problem;
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot read picture " + file.string()));
}

TEST(ImageDecode, APictureIsDecodedWhenFirstDrawnNotWhenItsSceneLoads) {
  RenderScene scene;
  scene.SolidPicture("shown", 160, 80, kRed);
  scene.SolidPicture("later", 80, 160, kGreen);
  const int before = Image::DecodeCount();
  scene.AddSprite("shown", {-2, 0, 0});
  SpriteRenderer& later = scene.AddSprite("later", {2, 0, 0});
  later.object().SetActive(false);
  // Sizes are known without the pixels: layout and physics read them at load.
  EXPECT_EQ(later.sprite->worldSize(), Vec2(0.8f, 1.6f));
  EXPECT_EQ(Image::DecodeCount(), before);

  scene.Frame();
  EXPECT_EQ(Image::DecodeCount(), before + 1);
  scene.ExpectPixels({{480, 400, kRed}, {800, 400, kBackground}}, "only the first shown");

  later.object().SetActive(true);
  scene.Frame();
  EXPECT_EQ(Image::DecodeCount(), before + 2);
  scene.ExpectPixels({{480, 400, kRed}, {800, 400, kGreen}}, "both shown");
  scene.Frame();
  EXPECT_EQ(Image::DecodeCount(), before + 2) << "a drawn picture is not decoded again";
}

TEST(ImageDecode, PixelsLetGoOnceTheTextureHasThemAreDecodedAgainWhenAsked) {
  RenderScene scene;
  auto halves = [](int x, int) { return x < 50 ? kRed : Rgba{0, 0, 255, 128}; };
  scene.Picture("halves", 100, 40, halves);
  SpriteRenderer& r = scene.AddSprite("halves");
  scene.Frame();
  const Image& image = *r.sprite->image;
  EXPECT_EQ(image.decodedSurface(), nullptr) << "the texture holds the pixels, not the picture";
  EXPECT_FALSE(image.opaque());

  // A reader of the pixels (cutting a film's frames, say) gets them back from the file.
  SDL_Surface* pixels = image.surface();
  ASSERT_NE(pixels, nullptr);
  const auto* row = static_cast<const Uint8*>(pixels->pixels) + 20 * pixels->pitch;
  EXPECT_EQ((std::vector<int>{row[10 * 4], row[10 * 4 + 2], row[10 * 4 + 3]}),
            (std::vector<int>{255, 0, 255}));
  EXPECT_EQ((std::vector<int>{row[90 * 4], row[90 * 4 + 2], row[90 * 4 + 3]}),
            (std::vector<int>{0, 255, 128}));

  // A renderer that lost its textures makes them again from the same pixels.
  scene.render->textures().Clear();
  scene.Frame();
  const Rgba left = scene.Pixel(620, 400), right = scene.Pixel(660, 400);
  EXPECT_EQ(left, kRed);
  EXPECT_NEAR(right.b, (255 + 51) / 2, 2);
  EXPECT_NEAR(right.r, 51 / 2, 2);
}

}  // namespace
}  // namespace engine
