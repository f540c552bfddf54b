/*
 * Drives a Button with a simulated pointer in a rendered scene, then checks the calls it made and
 * the pixels it shows. ButtonScene sets up one button; the tests change its fields, act through
 * Press, Move, Release or Tap, and read the results from Recorder::Calls() or from the picture.
 * The call log is reached through the Recorder class and not through a scene, so each case builds
 * a fresh ButtonScene and expects to find only its own calls there.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "UiScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using namespace uitest;

// A white 200 x 100 button in the middle of the design screen (540..739 x 350..449), bound to
// Recorder.Pick(7) on an object named "Page".
struct ButtonScene : UiScene {
  ButtonScene() {
    Canvas& canvas = AddCanvas();
    RectTransform& rect = AddElement("Play", canvas, {.size = {200, 100}});
    image = &AddImage(rect, kWhite);
    button = rect.object().AddComponent<Button>();
    Object& page = world.CreateObject("Page");
    page.AddComponent<Recorder>();
    // The target object, its component, the method and the argument; the log shows such a call as
    // "Page.Pick(7)".
    button->onClick.push_back(Binding{&page, "Recorder", "Pick", 7});
  }
  UiImage* image = nullptr;
  Button* button = nullptr;
};

constexpr Vec2 kOnButton{640, 400}, kOffButton{640, 600};

TEST(Button, AClickIsAPressAndAReleaseOverTheSameButton) {
  struct Case {
    std::string name;
    std::vector<Vec2> path;  // press at the first point, move through the rest, release
    int clicks;
  };
  const std::vector<Case> cases = {
      {"press and release on it", {kOnButton}, 1},
      {"moved a little while held", {kOnButton, {700, 420}}, 1},
      {"pressed elsewhere, released on it", {kOffButton, kOnButton}, 0},
      {"pressed on it, released elsewhere", {kOnButton, kOffButton}, 0},
      {"slid off and back before release", {kOnButton, kOffButton, kOnButton}, 1},
  };
  for (const Case& c : cases) {
    ButtonScene scene;
    // The release happens wherever the last move ended, so a path of one point is a plain click on
    // the spot. What counts is where the press began and where the release falls, not the way
    // between.
    scene.Press(c.path.front());
    for (size_t i = 1; i < c.path.size(); ++i) scene.Move(c.path[i]);
    scene.Release();
    // The count constructor: as many copies of the entry as clicks expected, and an empty list for
    // 0.
    std::vector<std::string> want(c.clicks, "Page.Pick(7)");
    EXPECT_EQ(Recorder::Calls(), want) << c.name;
  }
}

TEST(Button, TakesNoClickWhenNotInteractableDisabledOrHidden) {
  struct Case {
    std::string name;
    std::function<void(ButtonScene&)> change;
  };
  const std::vector<Case> cases = {
      {"not interactable", [](ButtonScene& s) { s.button->interactable = false; }},
      {"button component disabled", [](ButtonScene& s) { s.button->SetEnabled(false); }},
      {"object inactive", [](ButtonScene& s) { s.button->object().SetActive(false); }},
  };
  for (const Case& c : cases) {
    ButtonScene scene;
    c.change(scene);
    scene.Tap(kOnButton);
    EXPECT_TRUE(Recorder::Calls().empty()) << c.name;
  }
}

TEST(Button, APressOnItsLabelWorksTheButton) {
  ButtonScene scene;
  // Anchors from {0, 0} to {1, 1} with no size of its own stretch the label over the whole button,
  // so the tap in the middle lands on the label and has to reach the button above it in the tree.
  RectTransform& label =
      scene.AddElement("Label", scene.button->object(), {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
  label.object().AddComponent<Text>()->text = "Play";
  scene.Tap(kOnButton);
  EXPECT_EQ(Recorder::Calls(), std::vector<std::string>{"Page.Pick(7)"});
}

TEST(Button, ShowsItsPressedLookOnlyWhileHeld) {
  struct Case {
    std::string name;
    ButtonTransition transition;
    bool interactable;
    Rgba held;      // the middle while held
    int heldWidth;  // of the white or grey area while held
    Rgba idle;      // after release
  };
  // Half of 255 is 127.5, which comes out as 128 when white is tinted with 0.5.
  const Rgba grey{128, 128, 128};
  const std::vector<Case> cases = {
      {"tint", ButtonTransition::ColorTint, true, grey, 200, kWhite},
      {"shrink", ButtonTransition::Scale, true, kWhite, 190, kWhite},
      {"no look", ButtonTransition::None, true, kWhite, 200, kWhite},
  };
  for (const Case& c : cases) {
    ButtonScene scene;
    scene.button->transition = c.transition;
    scene.button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    scene.Press(kOnButton);
    EXPECT_TRUE(scene.button->pressed()) << c.name;
    EXPECT_EQ(scene.Pixel(640, 400), c.held) << c.name;
    // Measured as everything that is not background, so that the grey of the tint case counts as
    // well as white. The width adds 1 because both edge columns belong to the area.
    UiScene::Coverage area = scene.Where([](Rgba p) { return p != kBackground; });
    EXPECT_EQ(area.maxX - area.minX + 1, c.heldWidth) << c.name;
    scene.Release();
    EXPECT_FALSE(scene.button->pressed()) << c.name;
    EXPECT_EQ(scene.Pixel(640, 400), c.idle) << c.name;
    // All 20000 pixels white again: release must undo both the tint and the shrinking.
    EXPECT_EQ(scene.Where(kWhite).count, 200 * 100) << c.name;
  }
}

TEST(Button, ANonInteractableButtonLooksDisabled) {
  ButtonScene scene;
  scene.button->interactable = false;
  scene.button->disabledColor = {0.5f, 0.5f, 0.5f, 1};
  scene.Frame();
  EXPECT_EQ(scene.Pixel(640, 400), (Rgba{128, 128, 128}));
  // The look follows the flag in both directions, so switching it back on must bring back the
  // plain white by the next frame.
  scene.button->interactable = true;
  scene.Frame();
  EXPECT_EQ(scene.Pixel(640, 400), kWhite);
}

TEST(Button, CallsEveryBindingInOrderAndPlaysItsClickSound) {
  ButtonScene scene;
  // A short silent clip is enough: the audio system answers from the clip's length.
  std::filesystem::create_directories(scene.content / "audio");
  {
    // The enclosing block closes the file, which flushes it to disk before the audio system is
    // created.
    std::ofstream wav(scene.content / "audio" / "click.wav", std::ios::binary);
    // Writes the bytes as they lie in memory, which is the order WAV wants on a little-endian
    // machine.
    auto u32 = [&](uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t samples = 2205;
    wav << "RIFF";
    // The RIFF size leaves out its own 8 bytes: 36 for the rest of the header plus 2 bytes a
    // sample, 36 + 4410 = 4446.
    u32(36 + samples * 2);
    wav << "WAVEfmt ";
    // A 16-byte format block: PCM, one channel, 22050 samples a second, 44100 bytes a second, 2
    // bytes a sample, 16 bits. The 2205 samples last 0.1 s.
    u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
    wav << "data";
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) u16(0);
  }
  AudioSystemConfig quiet;
  // Lets the test run on a machine with no sound output; the clips asked for are still recorded in
  // playedClips.
  quiet.openDevice = false;
  auto& audio = scene.world.AddSystem(std::make_unique<AudioSystem>(quiet));
  scene.button->clickSound = "click";
  Object& page = *scene.world.Find("Page");
  // With nullopt the method is called without an argument, and the log entry has no brackets. It
  // is added second, so its call must come second.
  scene.button->onClick.push_back(Binding{&page, "", "Ping", std::nullopt});

  scene.Tap(kOnButton);
  EXPECT_EQ(Recorder::Calls(), (std::vector<std::string>{"Page.Pick(7)", "Page.Ping"}));
  EXPECT_EQ(audio.playedClips(), std::vector<std::string>{"click"});
}

}  // namespace
}  // namespace engine
