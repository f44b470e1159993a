// SPDX-License-Identifier: GPL-3.0-or-later
// The shared input preferences on real preference files: what one process stores, a
// reader of the suite (another process) finds, in the documented file.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "kavrin/linux/json_preferences.h"
#include "kavrin/shared_prefs/shared_input_preferences.h"

namespace kavrin {
namespace {

namespace fs = std::filesystem;

class SharedSuiteTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "kavrin-suite-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    root = templ;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
};

TEST_F(SharedSuiteTest, WordsAndLanguageReachAnotherProcess) {
  const fs::path dir = root / "kavrin";
  {
    linux_desktop::JsonPreferencesFactory factory(dir);
    SharedInputPreferences::setCustomWords(factory, {u"zeta", u"alpha"}, KeyboardLanguage::english);
    SharedInputPreferences::setActiveLanguage(factory, KeyboardLanguage::english);
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    linux_desktop::JsonPreferencesFactory factory(dir);
    const bool ok =
        SharedInputPreferences::activeLanguage(factory) == KeyboardLanguage::english &&
        SharedInputPreferences::customWords(factory, KeyboardLanguage::english) ==
            std::set<std::u16string>{u"alpha", u"zeta"} &&
        SharedInputPreferences::automaticCustomWords(factory).at(KeyboardLanguage::russian).empty();
    std::_Exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // The suite is its own file, separate from the application's standard domain.
  std::ifstream in(dir / "app.kavrin.shared.json");
  std::stringstream text;
  text << in.rdbuf();
  const auto values = linux_desktop::parsePreferencesDocument(text.str());
  ASSERT_TRUE(values);
  EXPECT_EQ(values->at("customWords.en"),
            platform::PreferenceValue(std::vector<std::string>{"alpha", "zeta"}));
  EXPECT_EQ(values->at("activeLanguage"), platform::PreferenceValue(std::string("en")));
  EXPECT_FALSE(fs::exists(dir / "app.kavrin.json"));
}

TEST_F(SharedSuiteTest, NoDirectoryMeansNeutralValues) {
  // A directory that cannot be created: a file stands where it should be.
  std::ofstream(root / "blocked") << "x";
  linux_desktop::JsonPreferencesFactory factory(root / "blocked" / "kavrin",
                                                [](platform::FixedMessage) {});
  SharedInputPreferences::setActiveLanguage(factory, KeyboardLanguage::english);
  EXPECT_EQ(SharedInputPreferences::activeLanguage(factory), KeyboardLanguage::russian);
  EXPECT_TRUE(SharedInputPreferences::customWords(factory, KeyboardLanguage::english).empty());
}

}  // namespace
}  // namespace kavrin
