/*
 * Exercises the static functions that open addresses, take a quit request and name the data
 * folder. Results are read from return values, the remembered last address and the captured log,
 * so no browser is needed. That state is shared by the whole process, so the fixture resets it
 * around each test, and some tests reset it midway to see the defaults return. The data folder
 * depends on environment variables instead, which are swapped for a scope and then put back.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

namespace engine {
namespace {

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override { StaticState::ResetAll(); }
  void TearDown() override { StaticState::ResetAll(); }
};

TEST_F(ApplicationTest, OnlyAllowedSchemesGetThrough) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // Upper case passes, so schemes are compared without regard to case. An allowed scheme is not
  // enough: "https:" has nothing after it, and a space or line break anywhere refuses the address.
  // A line break let through would also split the log entry in two.
  const std::vector<Case> cases = {
      {"https://example.com/kickshot", true},
      {"http://example.com", true},
      {"market://details?id=com.example.kickshot", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;end", false},
      {"example.com/no-scheme", false},
      {"https:", false},
      {"://example.com", false},
      {"", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nInfo forged line", false},
  };
  for (const Case& c : cases) {
    // Without this, a refusal logged for an earlier case would still be found when a later address
    // is allowed.
    Log::ClearCapture();
    EXPECT_EQ(Application::OpenURL(c.url), c.allowed) << c.url;
    EXPECT_EQ(Log::Contains(LogLevel::Info, std::string("Opening ") + c.url), c.allowed) << c.url;
    EXPECT_EQ(Log::Contains(LogLevel::Warning, "Refused to open"), !c.allowed) << c.url;
  }
}

TEST_F(ApplicationTest, RefusalNamesTheAddressAndKeepsTheLastOpenedOne) {
  ASSERT_TRUE(Application::OpenURL("https://example.com/rate"));
  EXPECT_FALSE(Application::OpenURL("file:///home"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Refused to open file:///home: scheme not allowed"));
  EXPECT_EQ(Application::lastOpenedUrl(), "https://example.com/rate");
}

TEST_F(ApplicationTest, HeadlessRunsRecordTheAddressWithoutLaunching) {
  // Launching is off unless the app turns it on, so this must not start a browser.
  ASSERT_FALSE(Application::launchUrls());
  EXPECT_TRUE(Application::OpenURL("market://details?id=com.example.kickshot"));
  EXPECT_EQ(Application::lastOpenedUrl(), "market://details?id=com.example.kickshot");
  EXPECT_TRUE(Log::Contains("Opening market://details?id=com.example.kickshot"));
  EXPECT_FALSE(Log::Contains("Could not open"));
}

TEST_F(ApplicationTest, AllowedSchemesCanBeChanged) {
  // The new list replaces the old one instead of adding to it, so https is refused until the
  // reset. "MailTo" matching "mailto:" shows that case is ignored in the list too.
  Application::SetAllowedSchemes({"MailTo"});
  EXPECT_TRUE(Application::IsAllowedUrl("mailto:team@example.com"));
  EXPECT_FALSE(Application::IsAllowedUrl("https://example.com"));
  StaticState::ResetAll();
  EXPECT_TRUE(Application::IsAllowedUrl("https://example.com"));
}

TEST_F(ApplicationTest, QuitRaisesTheFlagTheAppPollsUntilReset) {
  EXPECT_FALSE(Application::quitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_TRUE(Log::Contains("Quit requested"));
  StaticState::ResetAll();
  EXPECT_FALSE(Application::quitRequested());
}

// Sets an environment variable for one scope and puts the old value back after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string before the change below, because setenv and unsetenv may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    // A variable that was unset is removed again, not left behind as an empty one.
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(ApplicationTest, DataDirectoryFollowsTheUsersDataHome) {
  struct Case {
    std::optional<std::string> xdg;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"/data/alex", "/data/alex/kickshot"},
      {std::nullopt, "/home/alex/.local/share/kickshot"},
      {"", "/home/alex/.local/share/kickshot"},
      {"relative/data", "/home/alex/.local/share/kickshot"},  // only absolute homes count
  };
  // Stays in place for all the cases, so the fallback path is the same on any machine.
  ScopedEnv home("HOME", "/home/alex");
  for (const Case& c : cases) {
    // Restored at the end of each pass. The folder has to be worked out anew on each call: a
    // remembered first answer, /data/alex/kickshot, would fail the second case.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(Application::DataDirectory(), c.expected) << c.xdg.value_or("(unset)");
  }
}

}  // namespace
}  // namespace engine
