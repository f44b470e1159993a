// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/buffered_preferences.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/temp_dir.h"

namespace kavrin::linux_desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::PreferenceValue;
using platform::PreferenceValues;

using prefs_testing::readFile;
using prefs_testing::TempDir;

// What the file holds, read as another process would.
PreferenceValues onDisk(const fs::path& file) {
  // Text the parser refuses reads as an empty map, so the polling below can run while the file is
  // damaged. A later at() on such a map throws and fails the test.
  return parsePreferencesDocument(readFile(file)).value_or(PreferenceValues{});
}

// A missing key and a value of another type both give nullopt, which compares unequal to any
// number.
std::optional<std::int64_t> integerOnDisk(const fs::path& file, const std::string& key) {
  PreferenceValues values = onDisk(file);
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  if (auto* i = std::get_if<std::int64_t>(&it->second)) return *i;
  return std::nullopt;
}

template <typename Predicate>
bool eventually(Predicate predicate, std::chrono::milliseconds within = 3000ms) {
  // The steady clock keeps the deadline unaffected by changes to the wall clock.
  const auto until = std::chrono::steady_clock::now() + within;
  while (std::chrono::steady_clock::now() < until) {
    if (predicate()) return true;
    std::this_thread::sleep_for(10ms);
  }
  // One last look after the deadline, so a condition that came true during the final sleep still
  // counts.
  return predicate();
}

// The count is read inside the change function, from the map it is handed, so the step can be
// applied on top of a number another writer left there. The key is captured by copy and does not
// depend on the caller's string.
void increment(platform::PreferencesDomain& domain, const std::string& key) {
  domain.update([key](PreferenceValues& values) {
    std::int64_t n = 0;
    if (auto it = values.find(key); it != values.end()) {
      // A value of another type counts as 0 and is replaced by 1.
      if (auto* i = std::get_if<std::int64_t>(&it->second)) n = *i;
    }
    values.insert_or_assign(key, PreferenceValue(n + 1));
  });
}

// Member order matters: file is built from dir, and dir from temp. The callback made in domain()
// holds this, so every domain has to be destroyed before the fixture, as the tests' local pointers
// are.
class BufferedPreferencesTest : public testing::Test {
 protected:
  TempDir temp;
  fs::path dir = temp.path() / "kavrin";
  fs::path file = dir / "app.kavrin.json";
  std::vector<std::optional<platform::PreferencesDomain::WriteProblem>> problems;
  std::mutex problemsMutex;

  // Reads dir at the time of the call, so a test that moves the folder must do so first. Each call
  // builds its own JSON domain on the same file, which lets two results act as independent
  // writers.
  std::unique_ptr<BufferedPreferencesDomain> domain(BufferedPreferencesOptions options = {}) {
    return std::make_unique<BufferedPreferencesDomain>(
        std::make_shared<JsonPreferencesDomain>("app.kavrin", dir, [](platform::FixedMessage) {}),
        options, [this](const auto& problem) {
          // The lock allows the callback to run on a different thread from the test body that
          // reads the list.
          std::lock_guard lock(problemsMutex);
          problems.push_back(problem);
        });
  }
};

TEST_F(BufferedPreferencesTest, ABurstOfCountedCorrectionsIsOneWriteAndNoneIsLost) {
  BufferedPreferencesOptions options;
  // Long enough that the burst and the 300 ms pause both fall inside one interval.
  options.writeInterval = 1500ms;
  auto prefs = domain(options);
  prefs->setBoolean("enabled", true);
  // The first write has to be finished before the inode is taken, or there is nothing to compare
  // with.
  ASSERT_TRUE(eventually([&] { return fs::exists(file); }));
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);

  // Two hundred corrections answer from memory at once.
  for (int i = 0; i < 200; ++i) increment(*prefs, "totalCorrections");
  EXPECT_EQ(prefs->integer("totalCorrections"), 200);

  // Within the interval the file has not been replaced for each of them.
  std::this_thread::sleep_for(300ms);
  struct stat during {};
  ASSERT_EQ(::stat(file.c_str(), &during), 0);
  // A file put in place of the old one has another inode, so an equal number shows no replacement.
  // A rewrite in place would not be noticed here.
  EXPECT_EQ(during.st_ino, before.st_ino) << "written again inside the interval";

  // After it, one write holds them all (and what was there before).
  ASSERT_TRUE(eventually([&] { return integerOnDisk(file, "totalCorrections") == 200; }));
  EXPECT_EQ(onDisk(file).at("enabled"), PreferenceValue(true));
  EXPECT_EQ(prefs->waitingChanges(), 0u);
}

TEST_F(BufferedPreferencesTest, WhatWaitsIsWrittenWhenTheObjectGoes) {
  BufferedPreferencesOptions options;
  // Far longer than the test runs, so the interval cannot elapse and the later changes must be
  // written by the destructor at the end of the block.
  options.writeInterval = 60s;
  {
    auto prefs = domain(options);
    prefs->setText("soundName", "Pop");  // written at once: the first change
    ASSERT_TRUE(eventually([&] { return fs::exists(file); }));
    for (int i = 0; i < 7; ++i) increment(*prefs, "totalCorrections");
    prefs->setText("customRussianText", "кавр");
    // Holds as well when the key is not in the file yet.
    EXPECT_NE(integerOnDisk(file, "totalCorrections"), 7);
  }
  const PreferenceValues values = onDisk(file);
  EXPECT_EQ(values.at("totalCorrections"), PreferenceValue(std::int64_t{7}));
  EXPECT_EQ(values.at("customRussianText"), PreferenceValue(std::string("кавр")));
}

TEST_F(BufferedPreferencesTest, CountsOfAnotherWriterAreKept) {
  BufferedPreferencesOptions options;
  options.writeInterval = 50ms;
  // With the watch off, the sum cannot depend on one object being told of the other's write. Each
  // has to add its steps to what the file holds: 5 and 3 give 8, where writing its own total would
  // leave 5 or 3.
  options.watch = false;
  auto first = domain(options);
  auto second = domain(options);
  for (int i = 0; i < 5; ++i) increment(*first, "totalCorrections");
  for (int i = 0; i < 3; ++i) increment(*second, "totalCorrections");
  ASSERT_TRUE(first->flush());
  ASSERT_TRUE(second->flush());
  EXPECT_EQ(integerOnDisk(file, "totalCorrections"), 8);
}

// A folder that cannot be made (its parent is a file), then can: every change made
// meanwhile reaches the file, the problem names the path and the reason, and is cleared.
TEST_F(BufferedPreferencesTest, AFailedWriteIsRetriedAndNothingIsLost) {
  fs::create_directories(temp.path());
  // Both paths change before domain() is called, since it takes dir as it is then.
  dir = temp.path() / "blocked" / "kavrin";
  file = dir / "app.kavrin.json";
  { std::ofstream(temp.path() / "blocked") << "not a folder"; }
  BufferedPreferencesOptions options;
  // Short delays, so that several attempts fail within the 200 ms pause below and recovery fits in
  // the polling time.
  options.writeInterval = 20ms;
  options.firstRetry = 20ms;
  options.longestRetry = 100ms;
  auto prefs = domain(options);
  prefs->setBoolean("onboardingComplete", true);
  prefs->setText("customEnglishText", "kavrin, zzyzx");
  increment(*prefs, "totalCorrections");

  ASSERT_TRUE(eventually([&] { return prefs->writeProblem().has_value(); }));
  // Copied once, so the checks below look at the same problem while retries go on.
  const auto problem = *prefs->writeProblem();
  EXPECT_NE(problem.path.find("blocked"), std::string::npos) << problem.path;
  // A regular file stands where the path needs a folder, which the system reports as ENOTDIR.
  EXPECT_EQ(problem.error, ENOTDIR);
  EXPECT_FALSE(problem.reason.empty());
  // Kept in memory while it fails.
  EXPECT_EQ(prefs->text("customEnglishText"), "kavrin, zzyzx");
  std::this_thread::sleep_for(200ms);  // several failed attempts
  increment(*prefs, "totalCorrections");
  // Two set calls and two increments: changes to the same key are counted separately, and failed
  // attempts take none away.
  EXPECT_EQ(prefs->waitingChanges(), 4u);

  // No change follows this, so only a retry can bring the waiting ones to disk.
  fs::remove(temp.path() / "blocked");
  ASSERT_TRUE(eventually([&] { return !prefs->writeProblem().has_value(); }));
  const PreferenceValues values = onDisk(file);
  EXPECT_EQ(values.at("onboardingComplete"), PreferenceValue(true));
  EXPECT_EQ(values.at("customEnglishText"), PreferenceValue(std::string("kavrin, zzyzx")));
  EXPECT_EQ(values.at("totalCorrections"), PreferenceValue(std::int64_t{2}));
  // prefs is still alive here and may report again, hence the lock while reading.
  std::lock_guard lock(problemsMutex);
  ASSERT_GE(problems.size(), 2u);
  EXPECT_TRUE(problems.front().has_value());
  EXPECT_FALSE(problems.back().has_value());  // said once when it works again
}

// A filesystem that is full: the writes fail with ENOSPC until space is back. Needs a
// private mount namespace (root or user namespaces); skipped without.
TEST_F(BufferedPreferencesTest, AFullDiskKeepsChangesUntilThereIsSpace) {
  // The new namespace applies to the calling thread and to threads it starts later, so this must
  // come before the domain is made. Marking the mounts private, recursively, keeps the tmpfs from
  // spreading to the rest of the system.
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
    GTEST_SKIP() << "no private mount namespace here";
  fs::create_directories(dir);
  if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
    GTEST_SKIP() << "tmpfs cannot be mounted here";
  // Declared before prefs and so destroyed after it: the domain finishes while its folder is still
  // mounted, and the mount is gone before the fixture's temporary folder is. MNT_DETACH works even
  // if something there is still open.
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{dir};

  BufferedPreferencesOptions options;
  options.writeInterval = 20ms;
  options.firstRetry = 20ms;
  options.longestRetry = 100ms;
  auto prefs = domain(options);
  prefs->setInteger("totalCorrections", 501);
  // Puts 501 on disk while there is room, as the value to find unchanged later.
  ASSERT_TRUE(prefs->flush());
  {
    // Fill it.
    std::ofstream filler(dir / "filler", std::ios::binary);
    // The loop below ends when a write fails and the stream turns false.
    std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  for (int i = 0; i < 7; ++i) increment(*prefs, "totalCorrections");
  prefs->setText("customRussianText", "кавр");
  ASSERT_TRUE(eventually([&] { return prefs->writeProblem().has_value(); }));
  EXPECT_EQ(prefs->writeProblem()->error, ENOSPC);
  // The failed writes have left the earlier file whole and readable.
  EXPECT_EQ(integerOnDisk(file, "totalCorrections"), 501);

  fs::remove(dir / "filler");
  // 501 from the file plus the seven waiting increments.
  ASSERT_TRUE(eventually([&] { return integerOnDisk(file, "totalCorrections") == 508; }));
  EXPECT_EQ(onDisk(file).at("customRussianText"), PreferenceValue(std::string("кавр")));
  EXPECT_FALSE(prefs->writeProblem().has_value());
}

// Deleted or replaced by garbage while running: written again with the whole state,
// without any further change, and a corrupt file is kept aside.
TEST_F(BufferedPreferencesTest, ALostFileIsWrittenAgainWithTheWholeState) {
  BufferedPreferencesOptions options;
  options.writeInterval = 50ms;
  auto prefs = domain(options);
  prefs->setBoolean("enabled", true);
  prefs->setBoolean("onboardingComplete", true);
  prefs->setTextArray("selectedLanguages", {"en", "ru"});
  ASSERT_TRUE(prefs->flush());

  // Each round ends with a flush, so the second kind of damage also starts from a complete file.
  for (const char* damage : {"delete", "corrupt"}) {
    SCOPED_TRACE(damage);
    if (std::string(damage) == "delete") {
      fs::remove(file);
    } else {
      // Two objects are opened and neither is closed, so the parser refuses the text. The
      // temporary stream closes at the end of the statement, before polling starts.
      std::ofstream(file, std::ios::trunc) << "{\"format\": 1, \"values\": {";
    }
    ASSERT_TRUE(eventually([&] {
      // One read serves all three checks, so they cannot mix two states of the file.
      const PreferenceValues values = onDisk(file);
      return values.contains("enabled") && values.contains("onboardingComplete") &&
             values.contains("selectedLanguages");
    })) << readFile(file);
    // A counted correction afterwards adds to the whole state.
    increment(*prefs, "totalCorrections");
    ASSERT_TRUE(prefs->flush());
    EXPECT_EQ(onDisk(file).at("enabled"), PreferenceValue(true));
  }
  bool corruptKept = false;
  for (const auto& entry : fs::directory_iterator(dir))
    corruptKept |= entry.path().filename().string().starts_with("app.kavrin.json.corrupt-");
  EXPECT_TRUE(corruptKept);
}

TEST_F(BufferedPreferencesTest, AChangeFromOutsideIsSeenAtOnce) {
  auto prefs = domain();
  prefs->setBoolean("enabled", true);
  ASSERT_TRUE(prefs->flush());
  // Atomic, since the observer may be called from another thread.
  std::atomic<int> told{0};
  const int id = prefs->observeOutsideChanges([&] { ++told; });

  // Another process (the dashboard's own instance, an edit by hand) writes the file.
  JsonPreferencesDomain other("app.kavrin", dir, [](platform::FixedMessage) {});
  ASSERT_TRUE(other.setBoolean("enabled", false));
  // Without polling: the watch tells (well inside the two seconds allowed here).
  ASSERT_TRUE(eventually([&] { return prefs->boolean("enabled") == false; }, 2000ms));
  EXPECT_TRUE(eventually([&] { return told.load() >= 1; }));

  // Our own writes are not news.
  const int before = told.load();
  prefs->setText("soundName", "Glass");
  ASSERT_TRUE(prefs->flush());
  // Leaves time for a mistaken notification to arrive before the count is compared.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(told.load(), before);
  // The observer refers to told, which is destroyed before prefs, so it has to be removed before
  // the test ends.
  prefs->stopObserving(id);
  ASSERT_TRUE(other.setBoolean("enabled", true));
  // The new value still arrives without an observer, which shows the outside change was noticed
  // and only the call was dropped.
  ASSERT_TRUE(eventually([&] { return prefs->boolean("enabled") == true; }));
  EXPECT_EQ(told.load(), before);
}

TEST_F(BufferedPreferencesTest, TheFactoryKeepsOneObjectPerNameAndFlushesAtTheEnd) {
  {
    BufferedPreferencesFactory factory(dir);
    auto a = factory.open("app.kavrin");
    auto b = factory.open("app.kavrin");
    EXPECT_EQ(a.get(), b.get());
    // A name that would lead out of the folder gives no object.
    EXPECT_EQ(factory.open("../escape"), nullptr);
    // Nothing flushes these explicitly; leaving the block has to write them before the file is
    // read.
    for (int i = 0; i < 3; ++i) increment(*a, "totalCorrections");
  }
  EXPECT_EQ(integerOnDisk(file, "totalCorrections"), 3);
}

}  // namespace
}  // namespace kavrin::linux_desktop
