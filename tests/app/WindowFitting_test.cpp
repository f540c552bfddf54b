// Screen fitting in real windows of each size: Level1 opens in a window of the size under test on
// a virtual X screen big enough for all of them, and the camera it fits is read back from a dump.
// Sizes at or above the 1280 x 800 aspect keep the level's framing; squarer screens raise the
// camera and widen its view by the same amount, so the ground stays at the bottom of the picture.
// Its virtual screens are numbered from 300, apart from the other window test's, so the two can run
// side by side.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/BinaryRun.h"

namespace {

using apptest::ScratchDir;

// The main camera's world y and orthographic size in a dump.
bool FindCamera(const nlohmann::json& objects, float& y, float& size) {
  for (const auto& o : objects) {
    if (o.value("tag", "") == "MainCamera") {
      y = o["position"][1].get<float>();
      for (const auto& c : o["components"])
        if (c["type"] == "Camera") size = c["fields"]["orthographicSize"].get<float>();
      return true;
    }
    if (o.contains("children") && FindCamera(o["children"], y, size)) return true;
  }
  return false;
}

TEST(WindowFitting, EachWindowSizeFitsTheLevelCameraAsItShould) {
  if (!apptest::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  struct Case {
    const char* screen;
    float cameraY, sizeGrowth;  // against the level's own framing (y 0, the rig's size)
  };
  const std::vector<Case> cases = {
      {"1280x800", 0, 0},
      {"1280x720", 0, 0},
      {"854x480", 0, 0},
      {"1920x1080", 0, 0},
      {"1024x768", 0.8333333f, 0.8333333f},
      {"2048x1536", 0.8333333f, 0.8333333f},
      {"1280x1024", 0.78125f, 0.78125f},
  };
  ScratchDir dir;
  float baseSize = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    const std::string name = std::string(c.screen);
    dir.Write(name + ".txt", "0.5 dump " + (dir / (name + ".json")).string() + "\n0.6 quit\n");
    const apptest::BinaryResult run =
        apptest::RunKickshotInWindow({"--content", KS_CONTENT_DIR, "--scene", "Level1", "--screen",
                                      name, "--prefs", (dir / (name + ".db")).string(), "--input",
                                      (dir / (name + ".txt")).string(), "--log-level", "debug"},
                                     dir.path(), "2100x1600", 300, 60);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("screen " + name + ", window"), std::string::npos);
    std::ifstream in(dir / (name + ".json"));
    nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    float y = -1, size = -1;
    ASSERT_TRUE(FindCamera(dump["objects"], y, size));
    if (baseSize == 0) baseSize = size;  // 1280 x 800 comes first: the level's own framing
    EXPECT_NEAR(y, c.cameraY, 1e-4);
    EXPECT_NEAR(size - baseSize, c.sizeGrowth, 1e-4);
  }
}

}  // namespace
