/*
 * Checks a figure that plays a list of materials on its renderer, one per frame, either on the
 * "StartAnimation" message or by itself when it starts. Figure() builds the rig and stores the
 * renderer, Film() records the material name on successive frames, and CompletedLines() counts how
 * many plays have ended. Looping tests clear the captured log before each case and destroy the rig
 * after it, so that neither counts nor figures carry over.
 */
#include "game/gadgets/SingleAnimator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "game/gadgets/GadgetTypes.h"
#include "tests/support/WorldTest.h"

namespace {

using engine::Object;

engine::MaterialPtr Named(const std::string& name) {
  auto m = std::make_shared<engine::Material>();
  m->name = name;
  return m;
}

// Matches the whole text of an entry and counts everything captured since the last ClearCapture().
int CompletedLines() {
  const auto& lines = engine::Log::Captured();
  return int(std::count_if(lines.begin(), lines.end(),
                           [](const engine::LogEntry& e) { return e.text == "Completed"; }));
}

class SingleAnimatorTest : public kstest::WorldTest {
 protected:
  void SetUp() override {
    kstest::RegisterOnce([](engine::TypeRegistry& types) { game::RegisterGadgetTypes(types); });
    kstest::WorldTest::SetUp();
  }

  // A figure as the levels build it: the animator on the figure, the picture on a child. It
  // stands in "standing"; entry 0 of its frames is a different picture, so it shows if ever set.
  game::SingleAnimator& Figure(std::vector<std::string> frames, bool shouldCallByOther = true,
                               bool shown = true) {
    // Parent of the figure and, through it, of the body, so destroying the rig removes the whole
    // case.
    rig = &world().CreateObject("PlayerRig");
    Object& figure = world().CreateObject("MyPlayer1", rig);
    // Done before the animator is added, so a hidden figure's animator has no chance to start
    // while the figure is still active.
    figure.SetActive(shown);  // the launcher shows one of its two figures at a time
    body = world().CreateObject("Body", &figure).AddComponent<engine::MeshRenderer>();
    body->material = Named("standing");
    auto* animator = figure.AddComponent<game::SingleAnimator>();
    for (const std::string& frame : frames) animator->theMat.push_back(Named(frame));
    animator->thisRenderer = body;
    animator->shouldCallByOther = shouldCallByOther;
    return *animator;
  }

  // The picture on each of the next `count` frames.
  std::vector<std::string> Film(int count) {
    std::vector<std::string> shown;
    for (int i = 0; i < count; ++i) {
      Frames(1);
      // A missing material becomes "(none)", so it shows up as a mismatch in the film instead of a
      // null access.
      shown.push_back(body->material ? body->material->name : "(none)");
    }
    return shown;
  }

  Object* rig = nullptr;
  engine::MeshRenderer* body = nullptr;
};

TEST_F(SingleAnimatorTest, KickShowsEachFrameForOneFrameAndEndsOnTheLastOne) {
  struct Case {
    const char* name;
    std::vector<std::string> frames;
    std::vector<std::string> film;
  };
  // Entry 0 is skipped and the last entry is held: four materials give entries 1, 2, 3 and then 3
  // again for the remaining frames.
  const std::vector<Case> cases = {
      {"a kick ending on the standing picture",
       {"frame_0", "kick_1", "kick_2", "stand"},
       {"kick_1", "kick_2", "stand", "stand", "stand"}},
      {"the last frame stays when it is not the standing one",
       {"frame_0", "kick_1", "kick_2"},
       {"kick_1", "kick_2", "kick_2", "kick_2", "kick_2"}},
      {"a single picture is the resting one: nothing to play",
       {"frame_0"},
       {"standing", "standing", "standing", "standing", "standing"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Log::ClearCapture();
    game::SingleAnimator& animator = Figure(c.frames);
    Frames(1);  // started
    EXPECT_EQ(Film(2), (std::vector<std::string>{"standing", "standing"})) << "waits for a call";

    // As the launcher does when the ball is released; the kick begins on the next frame.
    animator.object().SendMessage("StartAnimation");
    EXPECT_EQ(Film(int(c.film.size())), c.film);
    // Holds for the single picture too: a play with nothing to show still ends and logs its line.
    EXPECT_EQ(CompletedLines(), 1);
    world().Destroy(*rig);
    // Lets the destruction finish before the next case builds objects with the same names.
    Frames(1);
  }
}

TEST_F(SingleAnimatorTest, OnlyAShownFigureKicks) {
  struct Case {
    const char* name;
    bool shouldCallByOther, shown, called;
    std::vector<std::string> film;
    int completed;
  };
  const std::vector<Case> cases = {
      {"a hidden figure stays still when told to kick",
       true,
       false,
       true,
       {"standing", "standing", "standing"},
       0},
      {"left to itself, it kicks once as it starts",
       false,
       true,
       false,
       {"kick_1", "stand", "stand"},
       1},
      {"left to itself but hidden, it waits to be shown",
       false,
       false,
       false,
       {"standing", "standing", "standing"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Log::ClearCapture();
    game::SingleAnimator& animator =
        Figure({"frame_0", "kick_1", "stand"}, c.shouldCallByOther, c.shown);
    // Covers the frame in which a shown figure starts, so the film of the one left to itself opens
    // on "kick_1" and not on "standing".
    Frames(1);
    if (c.called) animator.object().SendMessage("StartAnimation");
    EXPECT_EQ(Film(int(c.film.size())), c.film);
    // Leaves time for a late or repeated play, which would raise the count checked next.
    Frames(10);
    EXPECT_EQ(CompletedLines(), c.completed);
    world().Destroy(*rig);
    Frames(1);
  }
}

TEST_F(SingleAnimatorTest, FigureShownLaterKicksOnItsFirstStartIfLeftToItself) {
  game::SingleAnimator& animator = Figure({"frame_0", "kick_1", "stand"}, false, false);
  Frames(3);
  animator.object().SetActive(true);
  // The figure starts in the first frame after it is shown and still stands there; the kick
  // follows from the second frame on.
  EXPECT_EQ(Film(3), (std::vector<std::string>{"standing", "kick_1", "stand"}));
  // The play ends after its last picture has been shown, so one more frame runs before the count.
  Frames(1);
  EXPECT_EQ(CompletedLines(), 1);
}

}  // namespace
