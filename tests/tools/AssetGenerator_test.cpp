/*
 * Runs the asset generator into a temporary folder and checks the pictures, JSON metadata and WAV
 * clips it writes. The suite set-up fills a folder and a file list that the cases share and only
 * read; the last case generates a second set elsewhere to compare. ReadFile supplies raw bytes for
 * the JSON, sound and equality checks, while Load decodes a PNG into plain RGBA. The measuring
 * functions walk those pixels and return shares or mean differences, which the cases hold against
 * limits.
 */
#include "tools/assetgen/AssetGenerator.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system temp directory, removed again at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "ks_assetgen_XXXXXX").string();
    // mkdtemp replaces the X's in place and returns the same buffer, which is copied into path_
    // before `pattern` goes out of scope.
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadFile(const fs::path& path) {
  // Binary mode keeps every byte as stored, which the WAV offsets and the byte comparisons rely
  // on.
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Reads four bytes, lowest first: 44 ac 00 00 in hex gives 44100. Each goes through uint8_t
// because a plain char may be signed, and a byte above 7f would then set all the higher bits. The
// top byte is widened to unsigned before its shift, so it can't run into the sign bit of an int.
// The caller makes sure that four bytes exist at `at`.
uint32_t Le32(const std::string& b, size_t at) {
  return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) {
  return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

// Rows lie one after the other without padding, four bytes a pixel in the order red, green, blue,
// alpha. At points to the red byte, so index 3 is the alpha: in a picture 4 wide, (1, 2) starts at
// byte (2 * 4 + 1) * 4 = 36. Coordinates are not checked.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// A picture that can't be loaded comes back with width 0 and no pixels, so a caller checks the
// size before calling At.
Picture Load(const fs::path& path) {
  Picture p;
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (!loaded) return p;
  // One fixed format, whatever the PNG stored, lets the rest count on four bytes a pixel in a
  // known order.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  p.width = s->w;
  p.height = s->h;
  for (int y = 0; y < s->h; ++y) {
    // Copied row by row because the pitch may be longer than the visible width.
    auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    p.rgba.insert(p.rgba.end(), row, row + s->w * 4);
  }
  SDL_FreeSurface(s);
  return p;
}

// The set is generated once per test program; the output is read, never changed, by the tests.
class AssetGenerator : public ::testing::Test {
 protected:
  // Runs once before the first case. The folder is held by pointer so that it is made and removed
  // around the suite, not at program start and exit.
  static void SetUpTestSuite() {
    dir_ = new TempDir();
    files_ = assetgen::GenerateAssets(dir_->Path());
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static fs::path Sprite(const std::string& name, const char* ext) {
    return dir_->Path() / "sprites" / (name + ext);
  }

  static TempDir* dir_;
  // Paths relative to the output folder, as the generator returned them; the second-run case joins
  // them to both folders.
  static std::vector<std::string> files_;
};

TempDir* AssetGenerator::dir_ = nullptr;
std::vector<std::string> AssetGenerator::files_;

// Each name stands for a pair in sprites/, <name>.png and <name>.json. Only the general placement
// case walks this list; the cases on poses, borders and seams name their own sprites, so a new one
// that must meet those rules is added there too.
const std::vector<std::string> kSprites = {"ball",
                                           "ball_shadow",
                                           "player1_idle",
                                           "player1_kick_0",
                                           "player1_kick_1",
                                           "player1_kick_2",
                                           "player1_kick_3",
                                           "player2_idle",
                                           "player2_kick_0",
                                           "player2_kick_1",
                                           "player2_kick_2",
                                           "player2_kick_3",
                                           "player1_snow_idle",
                                           "player1_snow_kick_0",
                                           "player1_snow_kick_1",
                                           "player1_snow_kick_2",
                                           "player1_snow_kick_3",
                                           "player2_snow_idle",
                                           "player2_snow_kick_0",
                                           "player2_snow_kick_1",
                                           "player2_snow_kick_2",
                                           "player2_snow_kick_3",
                                           "player1_desert_idle",
                                           "player1_desert_kick_0",
                                           "player1_desert_kick_1",
                                           "player1_desert_kick_2",
                                           "player1_desert_kick_3",
                                           "player2_desert_idle",
                                           "player2_desert_kick_0",
                                           "player2_desert_kick_1",
                                           "player2_desert_kick_2",
                                           "player2_desert_kick_3",
                                           "goal_net",
                                           "goal_glow",
                                           "bg_park",
                                           "bg_snow",
                                           "bg_desert",
                                           "bg_park_far",
                                           "bg_snow_far",
                                           "bg_desert_far",
                                           "ground_park",
                                           "ground_snow",
                                           "ground_desert",
                                           "wall_park",
                                           "wall_snow",
                                           "wall_desert",
                                           "ice_slab",
                                           "sand_bed",
                                           "cactus",
                                           "air_stream",
                                           "bumper",
                                           "balloon_red",
                                           "balloon_blue",
                                           "balloon_green",
                                           "balloon_yellow",
                                           "ice_brick",
                                           "pipe_straight",
                                           "pipe_corner",
                                           "pipe_end",
                                           "pendulum_arm",
                                           "pendulum_weight",
                                           "runner",
                                           "buzzer_orange",
                                           "buzzer_green",
                                           "belt_dot",
                                           "rope_link",
                                           "snow_doll",
                                           "preview_dot",
                                           "aim_arrow",
                                           "offscreen_indicator",
                                           "score_100",
                                           "score_125",
                                           "score_150",
                                           "score_300",
                                           "button_round",
                                           "button_wide",
                                           "panel",
                                           "icon_pause",
                                           "icon_play",
                                           "icon_retry",
                                           "icon_home",
                                           "icon_next",
                                           "icon_back",
                                           "icon_sound_on",
                                           "icon_sound_off",
                                           "icon_help",
                                           "icon_info",
                                           "icon_exit",
                                           "icon_star",
                                           "star_empty",
                                           "star_full",
                                           "lock",
                                           "page_dot_on",
                                           "page_dot_off",
                                           "level_button",
                                           "timer_ring",
                                           "logo"};

struct Clip {
  std::string name;
  // Chooses the rule for the clip: music runs 8 to 16 s with any channel count, an effect 0.05 to
  // 1.5 s in mono.
  bool music;
};

// ballClip, bggoal, levelcompleteBg and level_unlocked1 are held to the same format here and
// compared with their sources in a later case.
const std::vector<Clip> kClips = {{"bounce", false},
                                  {"kick", false},
                                  {"goal", false},
                                  {"fail", false},
                                  {"level_complete", false},
                                  {"button", false},
                                  {"level_unlocked", false},
                                  {"ballClip", false},
                                  {"bggoal", false},
                                  {"levelcompleteBg", false},
                                  {"level_unlocked1", false},
                                  {"menu_music", true},
                                  {"ingame_music", true}};

TEST_F(AssetGenerator, EverySpriteIsAPictureWithItsPlacement) {
  for (const std::string& name : kSprites) {
    SCOPED_TRACE(name);
    Picture p = Load(Sprite(name, ".png"));
    // Stops here when the picture did not load; the checks below need pixels.
    ASSERT_GT(p.width, 0);
    // Shadows, wind and empty page dots are see-through by design, but none is blank.
    size_t covered = 0;
    // Starts at 3 and steps by 4 to visit only the alpha bytes. Over 60 of 255 counts as covered,
    // so a pixel at about a quarter of full opacity is enough.
    for (size_t i = 3; i < p.rgba.size(); i += 4) covered += p.rgba[i] > 60;
    // Size / 4 is the number of pixels, and a twentieth of them must be exceeded: a 100 x 100
    // picture needs more than 500 covered.
    EXPECT_GT(covered, p.rgba.size() / 4 / 20) << "almost nothing was drawn";
    auto info = nlohmann::json::parse(ReadFile(Sprite(name, ".json")));
    EXPECT_EQ(info["pixelsPerUnit"], 100);
    ASSERT_EQ(info["pivot"].size(), 2u);
    // The pivot is a fraction of the picture's size, not a pixel position, so both values stay
    // within 0 and 1.
    for (float v : info["pivot"]) EXPECT_TRUE(v >= 0 && v <= 1);
  }
}

TEST_F(AssetGenerator, FootballersStandOnTheirPivot) {
  for (std::string name :
       {"player1_idle", "player1_kick_2", "player2_idle", "player2_kick_3", "player1_snow_kick_1",
        "player2_snow_idle", "player1_desert_idle", "player2_desert_kick_2"}) {
    SCOPED_TRACE(name);
    auto info = nlohmann::json::parse(ReadFile(Sprite(name, ".json")));
    // The pivot's y counts up from the bottom edge while picture rows count down from the top, so
    // y = 0 belongs to the last rows.
    EXPECT_EQ(info["pivot"], nlohmann::json::parse("[0.5, 0.0]"));
    // The standing boot touches the bottom row right under the pivot.
    Picture p = Load(Sprite(name, ".png"));
    // Looks at 24 columns centred on the pivot, in the row just above the last one. At least 9 of
    // them must be more than half opaque.
    int solid = 0;
    for (int x = p.width / 2 - 12; x < p.width / 2 + 12; ++x)
      solid += p.At(x, p.height - 2)[3] > 128;
    EXPECT_GT(solid, 8);
  }
}

// The share of pixels covered (alpha over half) in both pictures, of those covered in either.
double Overlap(const Picture& a, const Picture& b) {
  // Coordinates run over `a` and are used unchecked on `b`, so both must have the same size. With
  // 80 pixels covered in both and 100 in either, the result is 0.8; the same silhouette gives 1
  // whatever its colours.
  int both = 0, either = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      bool inA = a.At(x, y)[3] > 128, inB = b.At(x, y)[3] > 128;
      both += inA && inB;
      either += inA || inB;
    }
  // Two blank pictures give 0 instead of dividing by zero.
  return either ? double(both) / either : 0;
}

// The share of pixels covered in either picture whose colour or cover differs plainly.
double Changed(const Picture& a, const Picture& b) {
  int changed = 0, either = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const uint8_t *p = a.At(x, y), *q = b.At(x, y);
      // Pixels see-through in both are left out, so a wide empty margin doesn't dilute the share.
      if (p[3] <= 128 && q[3] <= 128) continue;
      ++either;
      int d = 0;
      for (int c = 0; c < 4; ++c) d += std::abs(int(p[c]) - int(q[c]));
      // `d` adds the differences of all four channels, from 0 to 1020. Three colours each off by
      // 40 make exactly 120 and don't count yet; one more step in any channel does.
      changed += d > 120;
    }
  return either ? double(changed) / either : 0;
}

// The Snow and Desert figures are the park's footballers in other clothes: the same picture size
// and pivot, so the rigs place them alike, and each frame keeps its park frame's pose (its
// silhouette matches that frame better than any other), while the clothes plainly differ.
TEST_F(AssetGenerator, DressedFiguresKeepTheParkPoses) {
  const std::vector<std::string> frames = {"idle", "kick_0", "kick_1", "kick_2", "kick_3"};
  for (std::string player : {"player1", "player2"})
    for (std::string dress : {"snow", "desert"})
      for (size_t f = 0; f < frames.size(); ++f) {
        const std::string name = player + "_" + dress + "_" + frames[f];
        SCOPED_TRACE(name);
        const Picture dressed = Load(Sprite(name, ".png"));
        // The park frame has the same name without the dress: player1_snow_kick_0 is held against
        // player1_kick_0.
        const Picture park = Load(Sprite(player + "_" + frames[f], ".png"));
        // The sizes are asserted first because Overlap and Changed index both pictures with the
        // same coordinates.
        ASSERT_EQ(dressed.width, park.width);
        ASSERT_EQ(dressed.height, park.height);
        // Parsed before comparing, so spacing and key order don't matter, but each field must
        // agree, not just the pivot.
        EXPECT_EQ(nlohmann::json::parse(ReadFile(Sprite(name, ".json"))),
                  nlohmann::json::parse(ReadFile(Sprite(player + "_" + frames[f], ".json"))));
        const double own = Overlap(dressed, park);
        // A floor of its own: being closer to this frame than to the others would mean little if
        // all the overlaps were poor.
        EXPECT_GT(own, 0.75);
        for (size_t other = 0; other < frames.size(); ++other) {
          if (other == f) continue;
          // Strictly greater, so a frame that fits two poses equally well fails.
          EXPECT_GT(own, Overlap(dressed, Load(Sprite(player + "_" + frames[other], ".png"))))
              << "closer to " << frames[other];
        }
        // Overlap sees only the silhouette, so this catches a figure that kept its pose but also
        // its park clothes.
        EXPECT_GT(Changed(dressed, park), 0.15) << "hardly dressed differently";
      }
}

TEST_F(AssetGenerator, StretchablePanelsDeclareAnInnerArea) {
  for (std::string name : {"button_wide", "panel"}) {
    SCOPED_TRACE(name);
    auto info = nlohmann::json::parse(ReadFile(Sprite(name, ".json")));
    ASSERT_EQ(info["border"].size(), 4u);
    Picture p = Load(Sprite(name, ".png"));
    // The border is read as left, bottom, right, top, in pixels.
    int l = info["border"][0], b = info["border"][1], r = info["border"][2], t = info["border"][3];
    // The opposite borders together must leave at least one column, and below one row, to stretch:
    // 20 + 20 passes at width 41 but not at 40.
    EXPECT_LT(l + r, p.width);
    EXPECT_LT(b + t, p.height);
  }
}

// A seam shows when the last row or column differs from the first much more than neighbouring
// rows or columns differ inside the picture.
double EdgeStep(const Picture& p, bool across, int i, int j) {
  // `i` and `j` are two columns when `across` is set, otherwise two rows. The result is the mean
  // difference per pixel pair, summed over four channels: two pairs that differ by 10 and 30 give
  // 20. Dividing by the length makes pictures of different sizes comparable.
  double sum = 0;
  int n = across ? p.height : p.width;
  for (int k = 0; k < n; ++k) {
    const uint8_t* a = across ? p.At(i, k) : p.At(k, i);
    const uint8_t* b = across ? p.At(j, k) : p.At(k, j);
    for (int c = 0; c < 4; ++c) sum += std::abs(int(a[c]) - int(b[c]));
  }
  return sum / n;
}

TEST_F(AssetGenerator, RepeatingPicturesJoinWithoutASeam) {
  struct Case {
    std::string name;
    // acrossX checks the joint between the right and left edges, acrossY the one between bottom
    // and top; walls are checked both ways.
    bool acrossX, acrossY;
  };
  const std::vector<Case> cases = {
      {"bg_park", true, false},     {"bg_snow", true, false},       {"bg_desert", true, false},
      {"bg_park_far", true, false}, {"bg_snow_far", true, false},   {"bg_desert_far", true, false},
      {"ground_park", true, false}, {"ground_snow", true, false},   {"ground_desert", true, false},
      {"wall_park", true, true},    {"wall_snow", true, true},      {"wall_desert", true, true},
      {"air_stream", false, true},  {"pipe_straight", true, false}, {"ice_slab", true, false},
      {"sand_bed", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p = Load(Sprite(c.name, ".png"));
    if (c.acrossX) {
      // The step between two neighbouring columns in the middle sets the scale for this picture.
      // The floor of 4 matters for flat pictures: without it a middle step of 0 would set the
      // limit to 0, which even a perfect joint couldn't go below.
      double inside = std::max(EdgeStep(p, true, p.width / 2, p.width / 2 + 1), 4.0);
      // The last and first columns lie side by side when the picture repeats. With a middle step
      // of 10 the joint must stay under 30; at the floor, under 12.
      EXPECT_LT(EdgeStep(p, true, p.width - 1, 0), inside * 3);
    }
    if (c.acrossY) {
      double inside = std::max(EdgeStep(p, false, p.height / 2, p.height / 2 + 1), 4.0);
      EXPECT_LT(EdgeStep(p, false, p.height - 1, 0), inside * 3);
    }
  }
}

TEST_F(AssetGenerator, EveryClipIs16BitPcmAt44100) {
  for (const Clip& clip : kClips) {
    SCOPED_TRACE(clip.name);
    std::string wav = ReadFile(dir_->Path() / "audio" / (clip.name + ".wav"));
    // The fixed offsets below reach up to byte 43, so a shorter file has to stop the case here.
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 4), "WAVE");
    // The offsets are those of a WAV whose 16-byte format block is followed at once by the data:
    // format at 20, channels at 22, rate at 24, sample bits at 34, data size at 40. An extra block
    // before the data would shift the last one.
    EXPECT_EQ(Le16(wav, 20), 1);  // integer PCM
    EXPECT_EQ(Le32(wav, 24), 44100u);
    EXPECT_EQ(Le16(wav, 34), 16);
    uint16_t channels = Le16(wav, 22);
    // Two bytes a sample for each channel: 88200 data bytes last 1 s in mono and 0.5 s in stereo.
    double seconds = double(Le32(wav, 40)) / (2 * channels * 44100);
    if (clip.music) {
      EXPECT_GE(seconds, 8);
      EXPECT_LE(seconds, 16);
    } else {
      EXPECT_EQ(channels, 1);
      EXPECT_GE(seconds, 0.05);
      EXPECT_LE(seconds, 1.5);
    }
  }
}

TEST_F(AssetGenerator, TheGameNamesAreCopiesOfTheEffects) {
  // Each pair holds the copy first and the effect it must equal second, byte for byte, header
  // included.
  for (auto [game, effect] : {std::pair{"ballClip", "kick"}, std::pair{"bggoal", "goal"},
                              std::pair{"levelcompleteBg", "level_complete"},
                              std::pair{"level_unlocked1", "level_unlocked"}}) {
    SCOPED_TRACE(game);
    EXPECT_EQ(ReadFile(dir_->Path() / "audio" / (std::string(game) + ".wav")),
              ReadFile(dir_->Path() / "audio" / (std::string(effect) + ".wav")));
  }
}

TEST_F(AssetGenerator, ASecondRunWritesTheSameBytes) {
  TempDir again;
  std::vector<std::string> second = assetgen::GenerateAssets(again.Path());
  // The order of the names counts too. The case stops on a difference, since the loop below
  // expects each file in both folders.
  ASSERT_EQ(second, files_);
  for (const std::string& file : files_) {
    SCOPED_TRACE(file);
    // The comparison sits inside EXPECT_TRUE because EXPECT_EQ would print the binary contents of
    // both files on a mismatch; the trace already names the file.
    EXPECT_TRUE(ReadFile(dir_->Path() / file) == ReadFile(again.Path() / file));
  }
}

}  // namespace
