// The three worlds side by side, as a player sees them: the fixtures in tests/fixtures/worlds lay
// out the same small level with the Park, Snow and Desert rigs (a wall, the world's special
// surface, a bar of spikes and a teammate showing figure 2). The real binary plays each headless
// on the design screen; the checks read its screenshot and a scene dump taken at the same moment.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/BinaryRun.h"
#include "tests/app/SceneDump.h"
#include "tests/app/Screenshot.h"

namespace {

using apptest::Picture;
using apptest::ReadText;
using apptest::ScratchDir;
using nlohmann::json;

const std::filesystem::path kFixtures = std::filesystem::path(KS_FIXTURES_DIR) / "worlds";
const std::vector<std::string> kWorlds = {"Park", "Snow", "Desert"};
constexpr int kWidth = 1280, kHeight = 800;
constexpr float kPixelsPerUnit = kHeight / 14.0f;  // the level camera sees 14 units up

struct Mean {
  double r = 0, g = 0, b = 0;
  double Distance(const Mean& o) const {
    return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b));
  }
};

std::ostream& operator<<(std::ostream& out, const Mean& m) {
  return out << "rgb(" << int(m.r) << ", " << int(m.g) << ", " << int(m.b) << ")";
}

// The mean colour of the pixels in [x0, x1) x [y0, y1), every other pixel.
Mean MeanOf(const Picture& p, int x0, int y0, int x1, int y1) {
  Mean m;
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, p.height()); y += 2)
    for (int x = std::max(x0, 0); x < std::min(x1, p.width()); x += 2, ++n) {
      apptest::Rgb c = p.At(x, y);
      m.r += c.r;
      m.g += c.g;
      m.b += c.b;
    }
  if (n) m = {m.r / n, m.g / n, m.b / n};
  return m;
}

// The share of pixels in a box that are plainly green: cactus skin, not sky, sand or steel.
double GreenShare(const Picture& p, int x0, int y0, int x1, int y1) {
  int green = 0, n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      apptest::Rgb c = p.At(x, y);
      green += c.g > c.r + 25 && c.g > c.b + 25;
    }
  return n ? double(green) / n : 0;
}

class Worlds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new ScratchDir;
    if (!apptest::ArtBuilt("ice_slab.png")) return;
    // The fixtures play with the shipped templates, in a copy of the content folder.
    const std::filesystem::path content = *dir_ / "content";
    std::filesystem::copy(KS_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    std::string list;
    for (const std::string& w : kWorlds) {
      std::filesystem::copy_file(kFixtures / (w + "World.json"),
                                 content / "scenes" / (w + "World.json"));
      list += (list.empty() ? "\"" : ", \"") + w + "World\"";
    }
    std::ofstream(content / "build.json") << R"({"scenes": [)" << list << "]}";
    for (const std::string& w : kWorlds) {
      dir_->Write(w + ".txt", "3.5 dump " + (*dir_ / (w + ".json")).string() + "\n");
      runs_[w] = apptest::RunKickshot(
          {"--headless", "--content", content.string(), "--scene", w + "World", "--input",
           (*dir_ / (w + ".txt")).string(), "--log", (*dir_ / (w + ".log")).string(), "--prefs",
           (*dir_ / "prefs.db").string(), "--screen", "1280x800", "--seconds", "3.6",
           "--screenshot-at", "3.5", (*dir_ / (w + ".png")).string()},
          dir_->path());
    }
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(apptest::ArtBuilt("ice_slab.png"))
        << "no generated art next to " << KS_BINARY << ": build the 'assets' target";
    for (const std::string& w : kWorlds) {
      ASSERT_EQ(runs_[w].exitCode, 0) << w << ": " << runs_[w].err;
      ASSERT_TRUE(Shot(w).ok()) << "no screenshot of " << w;
    }
  }

  static Picture Shot(const std::string& world) { return Picture(*dir_ / (world + ".png")); }
  static json Dump(const std::string& world) {
    const std::filesystem::path file = *dir_ / (world + ".json");
    return std::filesystem::exists(file) ? json::parse(ReadText(file)) : json();
  }

  // The screen box of a dumped sprite (its position and its SpriteRenderer's size, or `size`
  // when the picture keeps its own), shrunk by a few pixels so its outline stays out.
  struct Box {
    int x0, y0, x1, y1;
  };
  static Box OnScreen(const json& dump, const std::string& path, float w = 0, float h = 0) {
    const json* camera = apptest::FindObject(dump, "LevelRig/Main Camera");
    const json* o = apptest::FindObject(dump, path);
    if (!camera || !o) {
      ADD_FAILURE() << "no camera or no " << path << " in the dump";
      return {0, 0, 0, 0};
    }
    for (const json& c : (*o)["components"])
      if (c["type"] == "SpriteRenderer" && c["fields"]["size"].is_array() && w == 0) {
        w = c["fields"]["size"][0].get<float>();
        h = c["fields"]["size"][1].get<float>();
      }
    const float cx =
        kWidth / 2.0f +
        ((*o)["position"][0].get<float>() - (*camera)["position"][0].get<float>()) * kPixelsPerUnit;
    const float cy =
        kHeight / 2.0f -
        ((*o)["position"][1].get<float>() - (*camera)["position"][1].get<float>()) * kPixelsPerUnit;
    const float hw = w * kPixelsPerUnit / 2 - 4, hh = h * kPixelsPerUnit / 2 - 4;
    return {int(cx - hw), int(cy - hh), int(cx + hw), int(cy + hh)};
  }

  static ScratchDir* dir_;
  static std::map<std::string, apptest::BinaryResult> runs_;
};

ScratchDir* Worlds::dir_ = nullptr;
std::map<std::string, apptest::BinaryResult> Worlds::runs_;

TEST_F(Worlds, EachWorldWearsItsOwnFiguresAndSurfaces) {
  struct Case {
    std::string world, path, what, expected;
  };
  const std::vector<Case> cases = {
      {"Park", "LevelRig/PlayerRig/MyPlayer1/Body", "MeshRenderer.material", "player1_idle"},
      {"Park", "Teammate/MyPlayer2/Body", "MeshRenderer.material", "player2_idle"},
      {"Park", "Spikes", "SpriteRenderer.sprite", "spikes"},
      {"Snow", "LevelRig/PlayerRig/MyPlayer1/Body", "MeshRenderer.material", "player1_snow_idle"},
      {"Snow", "LevelRig/PlayerRig/MyPlayer1", "SingleAnimator.theMat",
       R"(["player1_snow_idle","player1_snow_kick_0","player1_snow_kick_1","player1_snow_kick_2","player1_snow_kick_3","player1_snow_idle"])"},
      {"Snow", "Teammate/MyPlayer2/Body", "MeshRenderer.material", "player2_snow_idle"},
      {"Snow", "Teammate/MyPlayer2", "SingleAnimator.theMat",
       R"(["player2_snow_idle","player2_snow_kick_0","player2_snow_kick_1","player2_snow_kick_2","player2_snow_kick_3","player2_snow_idle"])"},
      {"Snow", "Surface", "SpriteRenderer.sprite", "ice_slab"},
      {"Desert", "LevelRig/PlayerRig/MyPlayer1/Body", "MeshRenderer.material",
       "player1_desert_idle"},
      {"Desert", "LevelRig/PlayerRig/MyPlayer1", "SingleAnimator.theMat",
       R"(["player1_desert_idle","player1_desert_kick_0","player1_desert_kick_1","player1_desert_kick_2","player1_desert_kick_3","player1_desert_idle"])"},
      {"Desert", "Teammate/MyPlayer2/Body", "MeshRenderer.material", "player2_desert_idle"},
      {"Desert", "Teammate/MyPlayer2", "SingleAnimator.theMat",
       R"(["player2_desert_idle","player2_desert_kick_0","player2_desert_kick_1","player2_desert_kick_2","player2_desert_kick_3","player2_desert_idle"])"},
      {"Desert", "Surface", "SpriteRenderer.sprite", "sand_bed"},
      {"Desert", "Spikes", "SpriteRenderer.sprite", "cactus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.world + " " + c.path);
    EXPECT_EQ(apptest::Seen(Dump(c.world), c.path, c.what), c.expected);
  }
}

// Sky, land and turf: the three bands a glance takes in. Each is a whole screen-wide strip, so
// the sun, a cloud or a figure in it does not decide the colour.
TEST_F(Worlds, ASnowOrDesertScreenIsToldFromAParkOneAtAGlance) {
  enum class Tone { Blue, Amber, Green, White, Sand };
  struct Band {
    std::string name;
    int y0, y1;
  };
  const std::vector<Band> bands = {{"sky", 130, 330}, {"land", 650, 720}, {"turf", 750, 800}};
  std::map<std::string, std::map<std::string, Mean>> seen;
  for (const std::string& w : kWorlds) {
    const Picture shot = Shot(w);
    for (const Band& b : bands) seen[w][b.name] = MeanOf(shot, 0, b.y0, kWidth, b.y1);
  }
  // Every band of every world differs plainly from the same band of the other worlds.
  for (const Band& b : bands)
    for (size_t i = 0; i < kWorlds.size(); ++i)
      for (size_t j = i + 1; j < kWorlds.size(); ++j) {
        const Mean &a = seen[kWorlds[i]][b.name], &c = seen[kWorlds[j]][b.name];
        EXPECT_GT(a.Distance(c), 45)
            << b.name << ": " << kWorlds[i] << " " << a << " against " << kWorlds[j] << " " << c;
      }
  // And each reads as what it is.
  struct Case {
    std::string world, band;
    Tone tone;
  };
  const std::vector<Case> cases = {
      {"Park", "sky", Tone::Blue},    {"Snow", "sky", Tone::Blue},   {"Desert", "sky", Tone::Amber},
      {"Park", "land", Tone::Green},  {"Snow", "land", Tone::White}, {"Desert", "land", Tone::Sand},
      {"Desert", "turf", Tone::Sand},
  };
  for (const Case& c : cases) {
    const Mean m = seen[c.world][c.band];
    SCOPED_TRACE(c.world + " " + c.band);
    switch (c.tone) {
      case Tone::Blue:
        EXPECT_GT(m.b, m.r + 40) << m;
        break;
      case Tone::Amber:
        EXPECT_GT(m.r, m.b + 40) << m;
        break;
      case Tone::Green:
        EXPECT_GT(m.g, std::max(m.r, m.b) + 20) << m;
        break;
      case Tone::White:
        EXPECT_GT(std::min({m.r, m.g, m.b}), 200) << m;
        break;
      case Tone::Sand:
        EXPECT_TRUE(m.r > m.g + 15 && m.g > m.b + 25) << m;
        break;
    }
  }
  // The winter sky is paler and greyer than the park's summer blue.
  EXPECT_GT(seen["Snow"]["sky"].r, seen["Park"]["sky"].r + 25)
      << seen["Snow"]["sky"] << " against " << seen["Park"]["sky"];
}

TEST_F(Worlds, IceAndSandStandOutFromTheWallsBesideThem) {
  for (const std::string w : {"Snow", "Desert"}) {
    SCOPED_TRACE(w);
    const Picture shot = Shot(w);
    const json dump = Dump(w);
    const Box s = OnScreen(dump, "Surface"), wall = OnScreen(dump, "Wall");
    const Mean surface = MeanOf(shot, s.x0, s.y0, s.x1, s.y1);
    const Mean stone = MeanOf(shot, wall.x0, wall.y0, wall.x1, wall.y1);
    EXPECT_GT(surface.Distance(stone), 60) << surface << " beside the wall's " << stone;
    if (w == "Snow") {
      // Glassy cyan, not the grey of the stone or the white of the snow round it.
      EXPECT_GT(surface.b, surface.r + 30) << surface;
      EXPECT_GT(surface.g, surface.r + 15) << surface;
    } else {
      // Pale loose sand, lighter than the sandstone blocks.
      EXPECT_GT(surface.r + surface.g + surface.b, stone.r + stone.g + stone.b + 90)
          << surface << " against " << stone;
    }
  }
}

TEST_F(Worlds, TheDesertsSpikesAreGreenCacti) {
  for (const std::string w : {"Park", "Desert"}) {
    SCOPED_TRACE(w);
    const Box b = OnScreen(Dump(w), "Spikes", 1.92f, 0.64f);
    const double green = GreenShare(Shot(w), b.x0, b.y0, b.x1, b.y1);
    if (w == "Desert") {
      EXPECT_GT(green, 0.25) << "the row of cacti";
    } else {
      EXPECT_LT(green, 0.02) << "steel spikes";
    }
  }
}

}  // namespace
