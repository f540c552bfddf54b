/*
 * Sends the two operations by name to a list hider and checks that each hides the objects of one
 * list and leaves the other list as it was. The fixture registers the gadget types before the base
 * set-up runs, and each case builds fresh objects in the same world.
 */
#include "game/gadgets/OnMessageDeActivator.h"

#include <gtest/gtest.h>

#include "game/gadgets/GadgetTypes.h"
#include "tests/support/WorldTest.h"

namespace {

using engine::Object;

class OnMessageDeActivatorTest : public kstest::WorldTest {
 protected:
  void SetUp() override {
    kstest::RegisterOnce([](engine::TypeRegistry& types) { game::RegisterGadgetTypes(types); });
    kstest::WorldTest::SetUp();
  }
};

TEST_F(OnMessageDeActivatorTest, BothOperationsHideTheirOwnListOnly) {
  struct Case {
    const char* operation;
    bool deActiveListShown, activeListShown;
  };
  // ActiveObj hides too: the levels were built around that, so it stays.
  for (const Case& c : {Case{"DeActiveObj", false, true}, Case{"ActiveObj", true, false}}) {
    Object& a = world().CreateObject("A");
    Object& b = world().CreateObject("B");
    Object& shownBefore = world().CreateObject("C");
    Object& hiddenBefore = world().CreateObject("D");
    // Would turn visible if "ActiveObj" ever showed its list, so the last check of the loop fails
    // on that change even though C alone could not tell.
    hiddenBefore.SetActive(false);
    Object& holder = world().CreateObject("Switch");
    auto* switcher = holder.AddComponent<game::OnMessageDeActivator>();
    switcher->objToDeActive = {&a, &b};
    switcher->objToActive = {&shownBefore, &hiddenBefore};
    holder.SendMessage(c.operation);
    EXPECT_EQ(a.activeSelf(), c.deActiveListShown) << c.operation;
    EXPECT_EQ(b.activeSelf(), c.deActiveListShown) << c.operation;
    EXPECT_EQ(shownBefore.activeSelf(), c.activeListShown) << c.operation;
    EXPECT_FALSE(hiddenBefore.activeSelf()) << c.operation;
  }
}

}  // namespace
