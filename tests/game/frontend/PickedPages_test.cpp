// The picked-object flow's pages, driven by real presses on their scene objects: the menu's glow
// and delayed scene change, the mode page's locks and drag test, the level page's locks by mode
// and the level it starts, and what the result pages store and where they lead.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/Keys.h"
#include "game/frontend/AboutPage.h"
#include "game/frontend/ExitPage.h"
#include "game/frontend/LevelFailed.h"
#include "game/frontend/LevelSelection1.h"
#include "game/frontend/LevelUp.h"
#include "game/frontend/MenuPage.h"
#include "game/frontend/ModeCamSelector.h"
#include "game/frontend/PickedTypes.h"
#include "game/gadgets/MaterialGlowHandler.h"
#include "game/gadgets/SpriteGlowHandler.h"
#include "tests/support/ContentWorldTest.h"

namespace {

namespace keys = game::keys;
using engine::Object;

// A picture of one pixel under a name, enough for the pages to tell their faces apart.
engine::SpritePtr Face(const std::string& name) {
  // The pixel's colour plays no part: the tests compare the sprite's name, as Lit() does, or the
  // pointer itself, as LocksDrawn() does.
  SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
  return engine::Sprite::Create(name, engine::Image::FromSurface("test:" + name, pixel));
}

// Common ground for the page tests. The constructor fills the content folder, SetUp() adds input
// and sound and reads the build list, and the Make helpers place cameras and objects a ray can
// hit. A test then drives the page with Press(), Release() or the back key and reads the outcome
// from the active scene, the stored keys, the log, the played clips and the look of the objects.
// Cases that run in a loop call Fresh() first and then build their page again.
class PickedPagesTest : public kstest::ContentWorldTest {
 protected:
  PickedPagesTest() {
    const std::vector<std::string> scenes = {
        "MenuScene", "ModeSelection", "LevelSelection", "HelpPage", "AboutPage", "ExitPage",
        "Level1",    "Level3",        "Level7",         "Level8",   "Level12",   "Level20",
        "Level25",   "Level40",       "Level41",        "Level42",  "Level60"};
    // The list must be written before SetUp() asks the scene manager to load it. A scene that a
    // page leads to has to be in it, or the change is refused, which one test below relies on.
    content_.BuildList(scenes);
    for (const std::string& s : scenes) content_.Scene(s);
    content_.SilentClip("button");
    content_.SilentClip("level_unlocked1");
  }

  void SetUp() override {
    ContentWorldTest::SetUp();
    kstest::RegisterOnce([](engine::TypeRegistry& types) { game::RegisterPickedTypes(types); });
    input_ = &AddInput();
    audio_ = &AddSilentAudio();
    ASSERT_TRUE(world().scenes().LoadBuildList());
  }

  // The page's camera, ten units in front of the page and seeing ten units top to bottom.
  engine::Camera& MakeCamera(const std::string& name = "PageCamera") {
    // The newest camera becomes the one PressAtWorld() aims through, so a test has to make its
    // camera before its first press.
    Object& o = world().CreateObject(name);
    o.transform().localPosition = {0, 0, -10};
    camera_ = o.AddComponent<engine::Camera>();
    return *camera_;
  }

  // A scene object a ray can hit: a one-unit box at (x, y) on `layer`.
  Object& MakePickable(const std::string& name, float x, float y, int layer = 0,
                       Object* parent = nullptr) {
    Object& o = world().CreateObject(name, parent);
    // Everything that can be picked stands at z = 0, the same plane PressAtWorld() projects from,
    // so a press at an object's x and y meets its box.
    o.transform().localPosition = {x, y, 0};
    o.layer = layer;
    o.AddComponent<engine::BoxCollider>();
    return o;
  }

  // A picked object with its two looks drawn by a sprite.
  Object& MakeSpriteButton(const std::string& name, float x, float y, int layer = 0,
                           Object* parent = nullptr) {
    Object& o = MakePickable(name, x, y, layer, parent);
    GiveSpriteLooks(o);
    return o;
  }
  void GiveSpriteLooks(Object& o) {
    auto* renderer = o.AddComponent<engine::SpriteRenderer>();
    auto* glow = o.AddComponent<game::SpriteGlowHandler>();
    // The handler gets both looks and the renderer starts on the normal one, so a lit object in a
    // test can only be the page's doing.
    glow->normalSprite = normal_;
    glow->glowSprite = lit_;
    renderer->sprite = normal_;
  }

  // A picked object with its two looks drawn by a material.
  Object& MakeMaterialButton(const std::string& name, float x, float y, int layer = 0,
                             Object* parent = nullptr) {
    Object& o = MakePickable(name, x, y, layer, parent);
    GiveMaterialLooks(o);
    return o;
  }
  void GiveMaterialLooks(Object& o) {
    auto* renderer = o.AddComponent<engine::MeshRenderer>();
    auto* glow = o.AddComponent<game::MaterialGlowHandler>();
    // The material handler is told which renderer to change, while the sprite handler above is
    // given only its two sprites.
    glow->normalMat = normalMat_;
    glow->glowMat = litMat_;
    glow->thisRender = renderer;
    renderer->material = normalMat_;
  }

  // An animator whose controller has the "Index" parameter the pages set.
  static engine::Animator* AddIndexAnimator(Object& o) {
    // Each call makes a controller of its own, so two animators never share an "Index". It starts
    // at 0, and a later reading of 1 therefore shows that the page set it.
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters["Index"] = 0;
    controller->states.emplace_back();
    controller->states.back().name = "Shown";
    auto* animator = o.AddComponent<engine::Animator>();
    animator->controller = controller;
    return animator;
  }

  // Tells the look by name: a sprite renderer decides alone if there is one, then a mesh renderer,
  // and an object with neither counts as unlit. This lets one check serve sprite buttons and
  // material buttons alike.
  static bool Lit(const Object& o) {
    if (auto* r = o.GetComponent<engine::SpriteRenderer>())
      return r->sprite && r->sprite->name == "lit";
    if (auto* r = o.GetComponent<engine::MeshRenderer>())
      return r->material && r->material->name == "lit";
    return false;
  }

  // The pointer goes down over the middle of `o` as the page's camera shows it, for one frame.
  void Press(const Object& o) {
    // Uses the world position, so children of a page object are hit where they really stand. The
    // pointer stays down afterwards until Release().
    PressAtWorld(o.transform().position().x, o.transform().position().y);
  }
  void PressAtWorld(float x, float y) {
    const engine::Vec3 at = camera_->WorldToScreenPoint({x, y, 0});
    // The projected y counts up from the bottom and the pointer's y counts down from the top of a
    // screen 800 high, hence the flip. With ten units over 800 pixels, y = 3 projects to 640 and
    // goes in as 160.
    input_->PointerDown(at.x, 800 - at.y);
    Frames(1);
  }
  void Release() {
    input_->PointerUp();
    Frames(1);
  }
  // Takes two frames, one for the press and one for the release. The frame counts in the timing
  // tests include them.
  void Tap(const Object& o) {
    Press(o);
    Release();
  }

  // A key that was never written reads as the empty string, which the result tests use to tell
  // "not opened" from "false".
  std::string Key(std::string_view key) const { return prefs_.GetString(key); }
  // Stays empty until a scene is loaded, because most tests build their page straight into the
  // world. An empty result therefore means that the page has not led anywhere yet.
  std::string Scene() { return world().scenes().activeScene(); }

  engine::InputSystem* input_ = nullptr;
  engine::AudioSystem* audio_ = nullptr;
  engine::Camera* camera_ = nullptr;
  const engine::SpritePtr normal_ = Face("normal");
  const engine::SpritePtr lit_ = Face("lit");
  // Built by a lambda called on the spot because the member is const and the name has to be set
  // first. The buttons of a test share this one material, which is enough since the looks differ
  // only by name.
  const engine::MaterialPtr normalMat_ = [] {
    auto m = std::make_shared<engine::Material>();
    m->name = "normal";
    return m;
  }();
  const engine::MaterialPtr litMat_ = [] {
    auto m = std::make_shared<engine::Material>();
    m->name = "lit";
    return m;
  }();
};

// --- the menu ------------------------------------------------------------------------------------

class PickedMenuTest : public PickedPagesTest {
 protected:
  // Builds the menu with its two animators and four objects in a row, two units apart so that
  // their one-unit boxes do not overlap. The closing frame lets the page start before a test
  // presses anything.
  game::MenuPage& MakeMenu() {
    MakeCamera();
    Object& page = world().CreateObject("MenuPage");
    menu_ = page.AddComponent<game::MenuPage>();
    menu_->thisCamera = camera_;
    buttons_ = AddIndexAnimator(world().CreateObject("Buttons"));
    title_ = AddIndexAnimator(world().CreateObject("Title"));
    menu_->buttonAnim = buttons_;
    menu_->titleAnim = title_;
    play_ = &MakeSpriteButton("play", -3, 0);
    quit_ = &MakeSpriteButton("quit", -1, 0);
    help_ = &MakeSpriteButton("help", 1, 0);
    about_ = &MakeSpriteButton("about", 3, 0);
    Frames(1);
    return *menu_;
  }

  // Filled by MakeMenu(), which has to be called again after Fresh() before these are used.
  game::MenuPage* menu_ = nullptr;
  engine::Animator *buttons_ = nullptr, *title_ = nullptr;
  Object *play_ = nullptr, *quit_ = nullptr, *help_ = nullptr, *about_ = nullptr;
};

// Follows one press through its whole course: glow and log at once, glow off at release, then the
// animators and the click sound, and last the scene. "quit" is left out because it skips the
// delays and has its own test.
TEST_F(PickedMenuTest, APressedObjectGlowsUntilReleaseAndItsSceneFollows) {
  struct Case {
    std::string object;
    std::string scene;
  };
  for (const Case& c :
       std::vector<Case>{{"play", "ModeSelection"}, {"help", "HelpPage"}, {"about", "AboutPage"}}) {
    SCOPED_TRACE(c.object);
    Fresh();
    MakeMenu();
    Object& button = *world().Find(c.object);
    Press(button);  // frame 1 of the press
    EXPECT_TRUE(Lit(button));
    EXPECT_EQ(menu_->currentHitObj(), &button);
    EXPECT_EQ(LogCount(c.object), 1) << "the name of what was hit is logged";
    Release();
    EXPECT_FALSE(Lit(button)) << "the glow ends with the press";
    EXPECT_EQ(menu_->currentHitObj(), nullptr);
    // 0.35 s after the press the animators hear "Index" and the click sounds.
    Frames(19);
    // The press, the release and 19 more frames make 21, and nothing has happened yet. Two more
    // frames must bring the change, so the delay is pinned down to a window of two frames.
    EXPECT_EQ(buttons_->GetInteger("Index"), 0);
    Frames(2);
    EXPECT_EQ(buttons_->GetInteger("Index"), 1);
    EXPECT_EQ(title_->GetInteger("Index"), 1);
    EXPECT_EQ(audio_->playedClips(), std::vector<std::string>{"button"});
    // The scene changes 1.35 s after the press: frame 81, not before.
    Frames(58);
    // By now 1 + 1 + 19 + 2 + 58 = 81 frames have run and no scene is loaded. The two frames that
    // follow have to load it.
    EXPECT_EQ(Scene(), "");
    Frames(2);
    EXPECT_EQ(Scene(), c.scene);
  }
}

TEST_F(PickedMenuTest, QuitAndTheBackKeyLeaveForTheExitPageAtOnce) {
  MakeMenu();
  // Stops the game clock first: leaving must work even from a paused game, and the page has to put
  // the scale back to 1 so that the next scene does not start frozen.
  world().time().SetTimeScale(0);
  Press(*quit_);
  EXPECT_EQ(Scene(), "ExitPage") << "in the frame of the press";
  EXPECT_EQ(world().time().timeScale(), 1);

  Fresh();
  MakeMenu();
  input_->BackKey();
  EXPECT_EQ(SceneAfterFrame(), "ExitPage");
}

TEST_F(PickedMenuTest, KeepsTheScreenAwakeAndIgnoresPressesOnNothing) {
  // Switched off first, so that the true reading below can only come from the menu page.
  engine::Screen::KeepScreenAwake(false);
  MakeMenu();
  EXPECT_TRUE(engine::Screen::keepsAwake());
  // This object can be hit and has a lit look, but its name is none of the four the menu acts on.
  // The hit is still logged, while the glow and the scene change stay away.
  Object& other = MakeSpriteButton("title", 0, 3);
  Press(other);
  PressAtWorld(0, -4);  // empty sky
  // Longer than the 83 frames within which a real menu choice changes the scene, so a delayed
  // change would show up here.
  Frames(120);
  EXPECT_EQ(Scene(), "");
  EXPECT_EQ(LogCount("title"), 1);
  EXPECT_FALSE(Lit(other));
}

// --- the exit, about and help pages ---------------------------------------------------------

TEST_F(PickedPagesTest, TheExitPageQuitsOnlyOnYes) {
  struct Case {
    std::string press;  // an object, or "back" for the key
    bool quits;
    std::string scene;
  };
  // The case that quits comes first, so the later ones also show that Fresh() clears the request
  // to quit.
  for (const Case& c : std::vector<Case>{{"yes", true, ""},
                                         {"no", false, "MenuScene"},
                                         {"key", false, "MenuScene"},
                                         {"elsewhere", false, ""}}) {
    SCOPED_TRACE(c.press);
    Fresh();
    MakeCamera();
    world().CreateObject("ExitPage").AddComponent<game::ExitPage>()->thisCamera = camera_;
    Object& yes = MakeSpriteButton("yes", -2, 0);
    Object& no = MakeSpriteButton("no", 2, 0);
    Object& sign = MakeSpriteButton("sign", 0, 2);
    Frames(1);
    // The case named "key" sends the back key instead of a press. A name other than "yes" and "no"
    // falls through to the sign, an object the page has no use for.
    if (c.press == "key") {
      input_->BackKey();
      Frames(1);
    } else {
      Object& target = c.press == "yes" ? yes : c.press == "no" ? no : sign;
      Press(target);
      // A press that stays on the page shows whether it lit what it hit.
      if (c.scene.empty()) {
        // Only "yes" lights up. The look is not read for "no", since that press leads to another
        // scene and the button may no longer exist.
        EXPECT_EQ(Lit(target), c.press == "yes");
      }
    }
    EXPECT_EQ(engine::Application::quitRequested(), c.quits);
    // Gives a scene change asked for in the last frame time to happen before the scene is read.
    Frames(1);
    EXPECT_EQ(Scene(), c.scene);
  }
}

// Both ways out are tried on a page built anew each time: the back key and a press on the object
// named "back". Either must have led to the menu by the time SceneAfterFrame() answers.
TEST_F(PickedPagesTest, TheReadingPagesGoBackToTheMenu) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "the back key" : "the back object");
    Fresh();
    MakeCamera();
    world().CreateObject("AboutPage").AddComponent<game::AboutPage>()->thisCamera = camera_;
    Object& back = MakeSpriteButton("back", 0, -3);
    Frames(1);
    if (byKey)
      input_->BackKey();
    else
      Press(back);
    EXPECT_EQ(SceneAfterFrame(), "MenuScene");
  }
}

// --- the mode page -------------------------------------------------------------------------------

class PickedModeTest : public PickedPagesTest {
 protected:
  // The mode page as its scene holds it: the camera on the page's own object, three modes in a
  // list, and a lock drawn over modes 2 and 3 (a look only: the ray goes through it to the mode).
  game::ModeCamSelector& MakeModePage() {
    // The selector is added to the camera's own object and is handed no camera pointer, unlike the
    // other pages here, so the two have to stay on one object.
    engine::Camera& camera = MakeCamera("ModeCamera");
    list_ = world().CreateObject("ModeList").AddComponent<engine::RectTransform>();
    for (int mode = 1; mode <= 3; ++mode)
      MakeSpriteButton("level_" + std::to_string(mode), -4.0f + 4 * mode, 0);
    // The locks get a look but no collider. With one, they could catch the ray meant for the mode
    // beneath, and the page would never see the mode being pressed.
    lock2_ = &world().CreateObject("lock2");
    lock3_ = &world().CreateObject("lock3");
    GiveMaterialLooks(*lock2_);
    GiveMaterialLooks(*lock3_);
    selector_ = camera.object().AddComponent<game::ModeCamSelector>();
    selector_->lock2 = lock2_;
    selector_->lock3 = lock3_;
    selector_->rectT = list_;
    // The page draws its locks in this frame from the stored keys, so a test must write those keys
    // before it calls MakeModePage().
    Frames(1);
    return *selector_;
  }
  // The result of Find() is dereferenced unchecked: n has to be 1, 2 or 3, and MakeModePage() must
  // have run.
  Object& Mode(int n) { return *world().Find("level_" + std::to_string(n)); }

  engine::RectTransform* list_ = nullptr;
  game::ModeCamSelector* selector_ = nullptr;
  Object *lock2_ = nullptr, *lock3_ = nullptr;
};

// A null key means the key is not stored at all, which leaves a mode locked. The last case opens
// mode 3 while mode 2 is still locked, so each mode depends on its own key and not on the one
// before it.
TEST_F(PickedModeTest, AnOpenModeIsChosenAndTheLevelPageFollows) {
  struct Case {
    int mode;
    const char* mode2Key;
    const char* mode3Key;
  };
  for (const Case& c : std::vector<Case>{{1, nullptr, nullptr},
                                         {2, "false", nullptr},
                                         {3, "false", "false"},
                                         {3, nullptr, "false"}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    Fresh();
    if (c.mode2Key) prefs_.SetString(keys::kIsMode2Lock, c.mode2Key);
    if (c.mode3Key) prefs_.SetString(keys::kIsMode3Lock, c.mode3Key);
    MakeModePage();
    EXPECT_EQ(lock2_->activeSelf(), c.mode2Key == nullptr);
    EXPECT_EQ(lock3_->activeSelf(), c.mode3Key == nullptr);
    Tap(Mode(c.mode));
    // Two frames after the press the choice is still open, because the page waits to see whether
    // the list is being dragged.
    EXPECT_FALSE(prefs_.HasKey(keys::kModeNo)) << "nothing before the click check";
    Frames(11);  // 0.2 s after the press
    EXPECT_EQ(LogCount("Should Click"), 1);
    // The line "This" belongs to mode 1 alone; the other modes pass the same click check without
    // it.
    EXPECT_EQ(LogCount("This"), c.mode == 1 ? 1 : 0);
    EXPECT_EQ(prefs_.GetInt(keys::kModeNo), c.mode);
    EXPECT_EQ(audio_->playedClips(), std::vector<std::string>{"button"});
    // The tap and the 11 frames make 13, and 29 more make 42 with the scene unchanged. The change
    // has to fall in the next two frames, half a second after the click check.
    Frames(29);
    EXPECT_EQ(Scene(), "");
    Frames(2);
    EXPECT_EQ(Scene(), "LevelSelection") << "0.5 s after the click";
  }
}

// A press on a locked mode goes over to its lock: the lock glows and becomes the page's current
// object. The cases cover an absent key and two stored words that do not open, "False" among them
// because the comparison minds upper and lower case.
TEST_F(PickedModeTest, ALockedModeLightsItsLockUntilReleaseAndChoosesNothing) {
  struct Case {
    int mode;
    const char* storedLock;  // what the mode's key holds; only "false" opens it
  };
  for (const Case& c : std::vector<Case>{{2, nullptr}, {3, nullptr}, {2, "true"}, {3, "False"}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    Fresh();
    if (c.storedLock)
      prefs_.SetString(c.mode == 2 ? keys::kIsMode2Lock : keys::kIsMode3Lock, c.storedLock);
    MakeModePage();
    Object& lock = c.mode == 2 ? *lock2_ : *lock3_;
    Object& other = c.mode == 2 ? *lock3_ : *lock2_;
    Press(Mode(c.mode));
    EXPECT_TRUE(Lit(lock));
    EXPECT_FALSE(Lit(other));
    EXPECT_EQ(selector_->currentObj.Get(), &lock);
    Release();
    EXPECT_FALSE(Lit(lock));
    // One second covers both the click check and the half-second wait after it, so a choice made
    // in error would have loaded the level page by now.
    Seconds(1);
    // The click check runs and passes for a locked mode as well. What stops the choice is the
    // lock, not the check.
    EXPECT_EQ(LogCount("Should Click"), 1);
    EXPECT_FALSE(prefs_.HasKey(keys::kModeNo));
    EXPECT_EQ(Scene(), "");
  }
}

// Shows how a drag is told from a click: the page compares where the list stands at the check with
// where it stood at the press. A shift of half a unit is already enough to drop the press.
TEST_F(PickedModeTest, AListDraggedWithinTheClickCheckChoosesNothing) {
  MakeModePage();
  Press(Mode(1));
  // With the press this makes 6 frames, well within the 12 or so before the click check, so the
  // list moves while the decision is still open.
  Frames(5);
  list_->anchoredPosition.x -= 0.5f;  // the finger has moved the list
  Release();
  Seconds(1);
  EXPECT_EQ(LogCount("Should Not Click"), 1);
  EXPECT_EQ(LogCount("Should Click"), 0);
  EXPECT_FALSE(prefs_.HasKey(keys::kModeNo));
  EXPECT_EQ(Scene(), "");

  // Moved and back again by the check: the list stands where it stood, so the press counts.
  Press(Mode(1));
  // Only the position at the moment of the check counts, not the way there. This press is also
  // never released, so a choice does not need the pointer to come up.
  list_->anchoredPosition.x += 7;
  Frames(3);
  list_->anchoredPosition.x -= 7;
  Seconds(1);
  EXPECT_EQ(LogCount("Should Click"), 1);
  EXPECT_EQ(Scene(), "LevelSelection");
}

TEST_F(PickedModeTest, TheBackKeyLeadsToTheMenu) {
  MakeModePage();
  input_->BackKey();
  EXPECT_EQ(SceneAfterFrame(), "MenuScene");
}

// --- the level page ------------------------------------------------------------------------------

class PickedLevelPageTest : public PickedPagesTest {
 protected:
  // The level page with `count` buttons "1" to count tagged "LevelBtn", each with its lock child
  // hidden as the scene draws it, and the lists indexed by level number (element 0 for none).
  game::LevelSelection1& MakeLevelPage(int count = 5, bool diagnostics = false) {
    MakeCamera();
    list_ = world().CreateObject("LevelList").AddComponent<engine::RectTransform>();
    Object& pageObject = world().CreateObject("LevelPage");
    page_ = pageObject.AddComponent<game::LevelSelection1>();
    page_->thisCamera = camera_;
    page_->LockSprite = lockFace_;
    page_->rectT = list_;
    // A null element 0 makes the index equal to the number on the button. Without it button 1
    // would be drawn from the entry of button 2.
    page_->levels.emplace_back(nullptr);
    page_->locks.emplace_back(nullptr);
    for (int n = 1; n <= count; ++n) {
      Object& button = MakePickable(std::to_string(n), -6.0f + 2 * n, 0);
      button.tag = "LevelBtn";
      auto* face = button.AddComponent<engine::SpriteRenderer>();
      face->sprite = normal_;
      Object& lock = world().CreateObject("Lock" + std::to_string(n), &button);
      // Starts hidden, so a lock that LocksDrawn() finds shown was put there by the page.
      lock.SetActive(false);
      page_->levels.emplace_back(face);
      page_->locks.emplace_back(lock.AddComponent<engine::SpriteRenderer>());
    }
    if (diagnostics) {
      // The page is handed no pointer to this text and has to find it in the world by itself. In
      // tests without diagnostics it does not exist, and the page must work without it.
      text_ = world().CreateObject("TextT").AddComponent<engine::Text>();
    }
    Frames(1);
    return *page_;
  }
  Object& Button(int n) { return *world().Find(std::to_string(n)); }

  // Each button from "1" on: '1' when it shows its lock and the lock face, '0' when open.
  std::string LocksDrawn() const {
    std::string out;
    for (size_t i = 1; i < page_->levels.size(); ++i) {
      const bool lock = page_->locks[i]->object().activeSelf();
      const bool face = page_->levels[i]->sprite == lockFace_;
      EXPECT_EQ(lock, face) << "button " << i;
      out += lock ? '1' : '0';
    }
    return out;
  }

  const engine::SpritePtr lockFace_ = Face("LockSprite");
  engine::RectTransform* list_ = nullptr;
  game::LevelSelection1* page_ = nullptr;
  engine::Text* text_ = nullptr;
};

// A button's key is built from the mode and the level's number in the whole game, with 20 levels
// to a mode. In mode 2, button 2 is level 22, so "IsLevelLockM2L22" opens it; in mode 3, button 4
// is level 44. Button 1 needs no key in any of the cases.
TEST_F(PickedLevelPageTest, LocksAreDrawnFromTheKeysOfTheChosenMode) {
  struct Case {
    std::optional<int> modeNo;
    std::vector<std::string> openKeys;
    std::string drawn;  // buttons 1 to 5
  };
  const std::vector<Case> cases = {
      {std::nullopt, {}, "01111"},  // fresh install
      {1, {}, "01111"},
      {1, {"IsLevelLockM1L2", "IsLevelLockM1L3"}, "00011"},
      {1, {"IsLevelLockM1L5"}, "01110"},
      // Mode 2 reads its own keys: level 23 opened under mode 1 stays locked here.
      {2, {"IsLevelLockM2L22", "IsLevelLockM1L23"}, "00111"},
      {3, {"IsLevelLockM3L44", "IsLevelLockM2L45"}, "01101"},
      // No mode chosen, or one that does not exist: every level from the second on is locked,
      // whatever keys the numbers would name.
      {std::nullopt, {"IsLevelLockM1L2", "IsLevelLockM0L2"}, "01111"},
      {0, {"IsLevelLockM0L3"}, "01111"},
      {4, {"IsLevelLockM4L2", "IsLevelLockM4L62"}, "01111"},
      {-1, {"IsLevelLockM-1L2"}, "01111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + (c.modeNo ? std::to_string(*c.modeNo) : std::string("absent")) +
                 ", drawn " + c.drawn);
    Fresh();
    // An absent mode is left unwritten instead of stored as 0, so the fresh install and a stored 0
    // are two separate cases.
    if (c.modeNo) prefs_.SetInt(keys::kModeNo, *c.modeNo);
    for (const std::string& key : c.openKeys) prefs_.SetString(key, keys::kUnlocked);
    MakeLevelPage();
    EXPECT_EQ(LocksDrawn(), c.drawn);
  }
}

// Four near misses and one match: "true", "False" with a capital and a stored number 0 all leave
// their level locked, and only "false" in button 5's key opens it. Button 1 is open without a key,
// which gives "01110".
TEST_F(PickedLevelPageTest, OnlyTheExactWordOpensALevel) {
  prefs_.SetInt(keys::kModeNo, 1);
  prefs_.SetString("IsLevelLockM1L2", "true");
  prefs_.SetString("IsLevelLockM1L3", "False");
  prefs_.SetInt("IsLevelLockM1L4", 0);
  prefs_.SetString("IsLevelLockM1L5", "false");
  MakeLevelPage();
  EXPECT_EQ(LocksDrawn(), "01110");
}

TEST_F(PickedLevelPageTest, AListShorterInLocksThanInLevelsIsDrawnWithoutThem) {
  prefs_.SetInt(keys::kModeNo, 1);
  MakeCamera();
  Object& pageObject = world().CreateObject("LevelPage");
  auto* page = pageObject.AddComponent<game::LevelSelection1>();
  // The page gets neither a list nor a camera here. Drawing the locks must not depend on them, as
  // nothing is pressed.
  page->LockSprite = lockFace_;
  for (int i = 0; i < 4; ++i)
    page->levels.emplace_back(world().CreateObject("b").AddComponent<engine::SpriteRenderer>());
  page->locks.emplace_back(nullptr);
  Frames(1);
  // Level 1 is open, so its face is left as it was, with no sprite. Level 3 gets the lock face
  // although the list of locks ends long before index 3: each list has to be checked against its
  // own length.
  EXPECT_EQ(page->levels[1]->sprite, nullptr);
  EXPECT_EQ(page->levels[3]->sprite, lockFace_);
}

// The number on a button and the level it starts differ by the mode's offset: 0 in mode 1, 20 in
// mode 2 and 40 in mode 3, so button 5 in mode 2 starts level 25. Without a valid mode only button
// 1 is tried, because the later buttons are locked there.
TEST_F(PickedLevelPageTest, AnOpenLevelStartsAtItsNumberInTheGame) {
  struct Case {
    std::optional<int> modeNo;
    int button;
    int level;
  };
  const std::vector<Case> cases = {
      {1, 1, 1},
      {1, 3, 3},
      {2, 5, 25},
      {3, 1, 41},
      {3, 2, 42},
      // No mode chosen: numbers without an offset.
      {std::nullopt, 1, 1},
      {7, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("button " + std::to_string(c.button) + " to level " + std::to_string(c.level));
    Fresh();
    // Taken from the case, for example 25 - 5 = 20, so that the key written below names the level
    // in the whole game and not the button.
    const int offset = c.level - c.button;
    if (c.modeNo) prefs_.SetInt(keys::kModeNo, *c.modeNo);
    prefs_.SetString(keys::IsLevelLockKey(c.modeNo.value_or(0), c.button + offset),
                     keys::kUnlocked);
    MakeLevelPage();
    Tap(Button(c.button));
    EXPECT_EQ(LogCount(std::to_string(c.button)), 1);
    Frames(11);
    EXPECT_EQ(LogCount("Should Click"), 1);
    // The level is stored when the click check passes, half a second before the scene changes, so
    // the key is already set when the new scene starts.
    EXPECT_EQ(prefs_.GetInt(keys::kLevel), c.level);
    EXPECT_EQ(audio_->playedClips(), std::vector<std::string>{"button"});
    Frames(29);
    EXPECT_EQ(Scene(), "");
    Frames(2);
    EXPECT_EQ(Scene(), "Level" + std::to_string(c.level)) << "0.5 s after the click";
  }
}

TEST_F(PickedLevelPageTest, ALockedLevelOrADragStartsNothing) {
  prefs_.SetInt(keys::kModeNo, 2);
  // A level stored in advance shows up any stray write: both presses below have to leave it at 9.
  prefs_.SetInt(keys::kLevel, 9);
  MakeLevelPage();
  Tap(Button(4));  // level 24 was never opened in mode 2
  Seconds(1);
  EXPECT_EQ(LogCount("Its Lock"), 1);
  // A locked level is turned away at the press itself, unlike a locked mode on the mode page,
  // where the click check still runs.
  EXPECT_EQ(LogCount("Should Click") + LogCount("Should Not Click"), 0) << "no click check";

  // Button 1 is open in every mode, so here only the moved list can stop the start.
  Press(Button(1));
  Frames(4);
  list_->anchoredPosition.x += 30;
  Release();
  Seconds(1);
  EXPECT_EQ(LogCount("Should Not Click"), 1);
  EXPECT_EQ(prefs_.GetInt(keys::kLevel), 9);
  EXPECT_EQ(Scene(), "");
}

// Starting a level takes two things, the tag "LevelBtn" and a name that is a number. Each object
// has just one of them. Both stand at y = 3, clear of the row of buttons, so no button catches the
// ray.
TEST_F(PickedLevelPageTest, OtherObjectsAreCheckedButStartNothing) {
  prefs_.SetInt(keys::kModeNo, 1);
  MakeLevelPage();
  // Tagged as a level but not named by a number, and a number that is not tagged as a level.
  Object& bonus = MakePickable("bonus", 0, 3);
  bonus.tag = "LevelBtn";
  Object& sign = MakePickable("7", 3, 3);
  for (Object* o : {&bonus, &sign}) {
    Tap(*o);
    Seconds(1);
  }
  // Both presses pass the click check, since that looks only at the list and not at what was hit.
  EXPECT_EQ(LogCount("Should Click"), 2);
  EXPECT_EQ(LogCount("Execution"), 1) << "only the level-tagged object gets that far";
  EXPECT_FALSE(prefs_.HasKey(keys::kLevel));
  EXPECT_EQ(Scene(), "");
  EXPECT_TRUE(audio_->playedClips().empty());
}

TEST_F(PickedLevelPageTest, TheDiagnosticLineFollowsThePress) {
  prefs_.SetInt(keys::kModeNo, 2);
  MakeLevelPage(5, true);
  // Old text shows that a press replaces the line, even a press on a locked level.
  text_->text = "old";
  Tap(Button(3));  // locked
  EXPECT_EQ(text_->text, "Its Click 3");
  Tap(Button(1));
  EXPECT_EQ(text_->text, "Its Click 1");
  Frames(11);
  // The click check adds to the line that the press wrote. The 20 is the offset of mode 2, not the
  // number of the mode. Level 21 is not in the build list, but the test ends before its scene
  // would be due.
  EXPECT_EQ(text_->text,
            "Its Click 1 \n  Should Click  And Tag isLevelBtn \n  Mode No is 20Its Click Final 1");
}

// The way back goes up one page, to the modes, and not straight to the menu.
TEST_F(PickedLevelPageTest, TheBackKeyLeadsToTheModePage) {
  MakeLevelPage();
  input_->BackKey();
  EXPECT_EQ(SceneAfterFrame(), "ModeSelection");
}

// --- the result pages ----------------------------------------------------------------------------

class PickedResultsTest : public PickedPagesTest {
 protected:
  // The level being played, with the complete page's controls on layer 8 and the failed page's
  // on layer 9, both inactive until the level opens one, each with its own camera.
  void LoadLevel(int level) {
    ASSERT_TRUE(world().scenes().LoadNow("Level" + std::to_string(level)));
    MakeCamera();
    complete_ = &world().CreateObject("LevelCompletePage");
    // Made inactive before the component is added, so that the page does not begin its work until
    // OpenComplete() shows it.
    complete_->SetActive(false);
    levelUp_ = complete_->AddComponent<game::LevelUp>();
    levelUp_->thisCamera = camera_;
    Object& mesh = world().CreateObject("Score", complete_);
    levelUp_->scoreMesh = mesh.AddComponent<engine::TextMesh>();
    board_ = AddIndexAnimator(world().CreateObject("AnimationA", complete_));
    // The first letter of the name picks the place: "l" at -3, "r" at 0 and "c" at 3. The failed
    // page uses the same columns two units lower, so controls of the two pages never share a spot.
    for (const char* name : {"levelUp", "retryUp", "continueUp"})
      MakeMaterialButton(name,
                         name[0] == 'l'   ? -3.0f
                         : name[0] == 'r' ? 0.0f
                                          : 3.0f,
                         0, kCompleteLayer, complete_);

    failed_ = &world().CreateObject("LevelFailPage");
    failed_->SetActive(false);
    levelFailed_ = failed_->AddComponent<game::LevelFailed>();
    levelFailed_->thisCamera = camera_;
    // The failed page carries its animator on its own object, while the complete page has it on
    // the child "AnimationA".
    failedAnimator_ = AddIndexAnimator(*failed_);
    for (const char* name : {"levelF", "retryF", "continueF"})
      MakeSpriteButton(name,
                       name[0] == 'l'   ? -3.0f
                       : name[0] == 'r' ? 0.0f
                                        : 3.0f,
                       -2, kFailedLayer, failed_);
  }
  // The frame after showing the page is the one in which it updates the progress and writes the
  // score text, so results can be read as soon as this returns.
  void OpenComplete() {
    complete_->SetActive(true);
    Frames(1);
  }
  void OpenFailed() {
    failed_->SetActive(true);
    Frames(1);
  }
  // Searches the complete page first and then the failed one. The endings "Up" and "F" keep the
  // names apart, and a name found on neither page would dereference null.
  Object& Control(const char* name) {
    Object* control = complete_->FindChild(name);
    return control ? *control : *failed_->FindChild(name);
  }

  static constexpr int kCompleteLayer = 8;
  static constexpr int kFailedLayer = 9;
  Object *complete_ = nullptr, *failed_ = nullptr;
  game::LevelUp* levelUp_ = nullptr;
  game::LevelFailed* levelFailed_ = nullptr;
  engine::Animator* board_ = nullptr;
  engine::Animator* failedAnimator_ = nullptr;
};

// Opening the page is what moves the progress on; no press is needed. Completing level 7 with
// score 250 and total 1000 stores level 8 and total 1250, leaves the score alone, opens
// "IsLevelLockM1L8" and shows both numbers.
TEST_F(PickedResultsTest, CompletingALevelMovesTheProgressOn) {
  struct Case {
    int level;
    std::optional<int> modeNo;
    int score, total;
    std::string openedKey;
    // Level 20 opens mode 2, and levels 40 and 60 open both modes. The key of the next level still
    // carries the old mode, as in "IsLevelLockM1L21"; the first button of mode 2 is open without a
    // key of its own.
    bool mode2, mode3;  // opened by this completion
  };
  const std::vector<Case> cases = {
      {7, 1, 250, 1000, "IsLevelLockM1L8", false, false},
      {20, 1, 300, 0, "IsLevelLockM1L21", true, false},
      {40, 2, 0, 5000, "IsLevelLockM2L41", true, true},
      {60, 3, 120, 80, "IsLevelLockM3L61", true, true},
      // A level started without a mode on record opens the level under mode 0.
      {7, std::nullopt, 10, 10, "IsLevelLockM0L8", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Fresh();
    prefs_.SetInt(keys::kLevel, c.level);
    if (c.modeNo) prefs_.SetInt(keys::kModeNo, *c.modeNo);
    prefs_.SetInt(keys::kScore, c.score);
    prefs_.SetInt(keys::kTotalScore, c.total);
    LoadLevel(c.level);
    OpenComplete();
    const int next = c.level + 1;
    EXPECT_EQ(prefs_.GetInt(keys::kLevel), next);
    EXPECT_EQ(prefs_.GetInt(keys::kTotalScore), c.total + c.score);
    EXPECT_EQ(prefs_.GetInt(keys::kScore), c.score);
    EXPECT_EQ(Key(c.openedKey), "false");
    EXPECT_EQ(levelUp_->scoreMesh->text,
              ": " + std::to_string(c.score) + "\n: " + std::to_string(c.total + c.score));
    // A mode that was not opened must have no key at all, not a key with some other word.
    EXPECT_EQ(Key(keys::kIsMode2Lock), c.mode2 ? "false" : "");
    EXPECT_EQ(Key(keys::kIsMode3Lock), c.mode3 ? "false" : "");
    EXPECT_EQ(LogCount(std::to_string(next) + "LEvel To unlock"), 1);
    EXPECT_EQ(LogCount("falseUnlock Mode Is"), 1);
  }
}

// The progress is counted once in the page's life, not each time it is shown. Counted twice, the
// level would be 9 and the total 200.
TEST_F(PickedResultsTest, ReopeningThePageDoesNotCountTheLevelTwice) {
  prefs_.SetInt(keys::kLevel, 7);
  prefs_.SetInt(keys::kModeNo, 1);
  prefs_.SetInt(keys::kScore, 100);
  LoadLevel(7);
  OpenComplete();
  complete_->SetActive(false);
  OpenComplete();
  EXPECT_EQ(prefs_.GetInt(keys::kLevel), 8);
  EXPECT_EQ(prefs_.GetInt(keys::kTotalScore), 100);
}

// After an ordinary level the page waits about 90 frames and loads the next one. After the last
// level of a mode it plays a second sound and leaves for the mode page after about 9.
TEST_F(PickedResultsTest, ContinueLeadsToTheNextLevelOrAfterAModeToTheModePage) {
  struct Case {
    int level;
    std::string scene;
    int frames;  // from the press to the frame the scene changes in
    bool fanfare;
  };
  const std::vector<Case> cases = {
      {7, "Level8", 90, false},
      {20, "ModeSelection", 9, true},
      {40, "ModeSelection", 9, true},
      {60, "ModeSelection", 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Fresh();
    prefs_.SetInt(keys::kLevel, c.level);
    // Integer division gives the mode a level belongs to: 7 and 20 give 1, 40 gives 2 and 60 gives
    // 3. Subtracting 1 first keeps level 20 in mode 1.
    prefs_.SetInt(keys::kModeNo, (c.level - 1) / 20 + 1);
    LoadLevel(c.level);
    OpenComplete();
    // The game is paused when the button is pressed, and the press itself has to set the clock
    // going again.
    world().time().SetTimeScale(0);
    Object& next = Control("continueUp");
    Press(next);
    EXPECT_TRUE(Lit(next));
    EXPECT_EQ(world().time().timeScale(), 1);
    EXPECT_EQ(board_->GetInteger("Index"), 1);
    std::vector<std::string> heard = {"button"};
    if (c.fanfare) heard.push_back("level_unlocked1");
    EXPECT_EQ(audio_->playedClips(), heard);
    Release();
    EXPECT_FALSE(Lit(next));
    // The press and the release already used two frames, so this brings the total to c.frames with
    // the old scene still up. The change must come within two more.
    Frames(c.frames - 2);
    EXPECT_EQ(Scene(), "Level" + std::to_string(c.level));
    Frames(2);
    EXPECT_EQ(Scene(), c.scene);
  }
}

TEST_F(PickedResultsTest, LevelsAndRetryOnTheCompletePage) {
  prefs_.SetInt(keys::kLevel, 7);
  prefs_.SetInt(keys::kModeNo, 1);
  LoadLevel(7);
  OpenComplete();
  Tap(Control("levelUp"));
  // With the two frames of the tap this makes 119, one short of two seconds at sixty frames a
  // second. The next two frames step over the mark.
  Frames(117);
  EXPECT_EQ(Scene(), "Level7");
  Frames(2);
  EXPECT_EQ(Scene(), "LevelSelection") << "2 s after the press";

  Fresh();
  prefs_.SetInt(keys::kLevel, 7);
  prefs_.SetInt(keys::kModeNo, 1);
  LoadLevel(7);
  OpenComplete();
  world().time().SetTimeScale(0);
  Press(Control("retryUp"));
  // The scene has the same name before and after a retry, so the name alone proves nothing. That
  // the page object is gone shows the reload.
  EXPECT_EQ(Scene(), "Level7");
  EXPECT_EQ(world().Find("LevelCompletePage"), nullptr) << "the level was loaded afresh";
  EXPECT_EQ(world().time().timeScale(), 1);
  // Opening the complete page already raised the stored level from 7 to 8. The retry therefore has
  // to replay the scene on the screen and not the level on record.
  EXPECT_EQ(prefs_.GetInt(keys::kLevel), 8) << "a retry does not lower the next level";
}

// The two pages see different layers: the complete page passes over 0, 1 and 2 but reaches 3,
// while the failed page reaches 0 and 2 but passes over 3. Both reach 8 and the highest layer, 31.
TEST_F(PickedResultsTest, EachPageReachesOnlyTheLayersItsMaskAdmits) {
  struct Case {
    bool completePage;
    int layer;
    bool reached;
  };
  const std::vector<Case> cases = {
      {true, 0, false},  {true, 1, false}, {true, 2, false},  {true, 3, true},
      {true, 8, true},   {true, 31, true}, {false, 0, true},  {false, 2, true},
      {false, 3, false}, {false, 8, true}, {false, 31, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.completePage ? "complete" : "failed") + " page, layer " +
                 std::to_string(c.layer));
    Fresh();
    prefs_.SetInt(keys::kLevel, 12);
    LoadLevel(12);
    Object& control = Control(c.completePage ? "levelUp" : "levelF");
    // Copied before the press, because on the failed page the press can load another scene and
    // take the control with it. For the same reason only the complete page's control is looked at
    // afterwards.
    const std::string name = control.name;
    control.layer = c.layer;
    if (c.completePage)
      OpenComplete();
    else
      OpenFailed();
    Press(control);
    EXPECT_EQ(LogCount(name), c.reached ? 1 : 0);
    // The complete page lights its control and waits; the failed page leaves at once.
    if (c.completePage)
      EXPECT_EQ(Lit(control), c.reached);
    else
      EXPECT_EQ(Scene(), c.reached ? "LevelSelection" : "Level12");
  }
}

// "Level" is stored as 8 while level 12 is on the screen, which tells the two replays apart:
// "continueF" goes to 8 and "retryF" to 12.
TEST_F(PickedResultsTest, TheFailedPageReplaysTheLevelOrLeadsToTheLevelPageAtOnce) {
  struct Case {
    const char* control;
    int storedLevel;  // "Level" while level 12 is shown
    std::string scene;
    bool timeRestored;
  };
  // "continueF" plays the level "Level" names, "retryF" the one on the screen: they differ only
  // after a complete page moved "Level" on and its retry replayed the level before.
  const std::vector<Case> cases = {{"continueF", 12, "Level12", true},
                                   {"continueF", 8, "Level8", true},
                                   {"retryF", 8, "Level12", true},
                                   {"levelF", 12, "LevelSelection", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " with Level " + std::to_string(c.storedLevel));
    Fresh();
    prefs_.SetInt(keys::kLevel, c.storedLevel);
    prefs_.SetInt(keys::kModeNo, 1);
    LoadLevel(12);
    OpenFailed();
    world().time().SetTimeScale(0);
    Press(Control(c.control));
    EXPECT_EQ(Scene(), c.scene) << "at once";
    // In the cases that end in "Level12" the scene's name does not change, so the missing page
    // object is the proof that a load took place.
    EXPECT_EQ(world().Find("LevelFailPage"), nullptr) << "the scene was loaded afresh";
    EXPECT_EQ(audio_->playedClips(), std::vector<std::string>{"button"});
    EXPECT_EQ(prefs_.GetInt(keys::kLevel), c.storedLevel) << "the failed page writes nothing";
    // Both replays set the clock going again. "levelF" leaves the scale at 0, so the level page is
    // entered with the time still stopped.
    EXPECT_EQ(world().time().timeScale(), c.timeRestored ? 1 : 0);
  }
}

TEST_F(PickedResultsTest, TheFailedPageLightGoesAtTheNextPressNotAtRelease) {
  // A build without the level page: "levelF" is refused and the page stays up to be looked at.
  content_.BuildList({"Level12"});
  // SetUp() has already loaded the full list, so the shorter one takes effect only when it is read
  // again.
  ASSERT_TRUE(world().scenes().LoadBuildList());
  LoadLevel(12);
  OpenFailed();
  Object& levels = Control("levelF");
  Press(levels);
  Release();
  // Half a second with no pointer down: neither the release nor the passing of time ends the
  // light, whereas on the complete page the release does.
  Frames(30);
  EXPECT_TRUE(Lit(levels)) << "still lit after the release";
  EXPECT_EQ(levelFailed_->currentObj(), &levels);
  // Well above the controls at y = -2, so the ray meets nothing. The press still clears the old
  // light and the current object.
  PressAtWorld(0, 4);  // the next press, on nothing
  EXPECT_FALSE(Lit(levels));
  EXPECT_EQ(levelFailed_->currentObj(), nullptr);
  EXPECT_EQ(Scene(), "Level12");
}

// With no stored level to go by, "continueF" falls back to the scene on the screen. The name stays
// "Level12" either way, so the vanished page shows that it was really loaded again.
TEST_F(PickedResultsTest, ContinueAfterAFailWithNoLevelOnRecordPlaysTheLevelShown) {
  LoadLevel(12);  // started directly: "Level" was never written
  OpenFailed();
  Press(Control("continueF"));
  EXPECT_EQ(Scene(), "Level12");
  EXPECT_EQ(world().Find("LevelFailPage"), nullptr);
}

TEST_F(PickedResultsTest, TheBackKeyOnEitherPageLeadsToTheLevelPage) {
  for (bool complete : {true, false}) {
    Fresh();
    prefs_.SetInt(keys::kLevel, 12);
    LoadLevel(12);
    // Opening the complete page moves the stored level on to 13, the failed page leaves it at 12,
    // and the back key leads to the level page from both.
    complete ? OpenComplete() : OpenFailed();
    input_->BackKey();
    EXPECT_EQ(SceneAfterFrame(), "LevelSelection");
  }
}

}  // namespace
