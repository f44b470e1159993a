// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/json_preferences.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "support/temp_dir.h"

namespace kavrin::linux_desktop {
namespace {

namespace fs = std::filesystem;
using platform::PreferenceDate;
using platform::PreferenceValue;

using prefs_testing::readFile;
using prefs_testing::TempDir;

// Tests the JSON-file preference store against real files in a temporary directory. A typical test
// writes through one domain object, then opens a second on the same directory, so what it reads
// back must have come from disk. Other tests put damaged content or odd file types at the domain's
// path and check what is set aside, reported and still usable. Forked children stand in for other
// processes, hand their result back as an exit code and leave through _Exit. The last tests call
// the serializer and parser directly on strings.
void writeFile(const fs::path& p, std::string_view text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Directory iteration order is unspecified, so the names are sorted before tests compare them with
// a literal list.
std::vector<fs::path> entries(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
  std::sort(out.begin(), out.end());
  return out;
}

// Each test gets its own directory and report list. Calling domain() again opens another object on
// the same path, which is how tests imitate a restart or a second user of the file.
class JsonPreferencesTest : public testing::Test {
 protected:
  // Must stay declared before dir, whose initializer calls temp.path(); members are initialized in
  // declaration order.
  TempDir temp;
  fs::path dir = temp.path() / "kavrin";
  std::vector<std::string> reports;

  // Reads dir at the time of the call, so a test may reassign dir first. The reporter captures
  // this, so a domain must not report after the fixture is gone.
  std::shared_ptr<JsonPreferencesDomain> domain(std::string name = "app.kavrin") {
    return std::make_shared<JsonPreferencesDomain>(
        std::move(name), dir, [this](platform::FixedMessage m) { reports.emplace_back(m.text()); });
  }
  fs::path file(std::string name = "app.kavrin") { return dir / (name + ".json"); }
};

TEST_F(JsonPreferencesTest, EveryTypeSurvivesARoundTrip) {
  // The trailing 789 ns guards precision: near 1.77e18 neighbouring doubles lie 256 apart, so a
  // date that passed through a double would come back changed.
  const auto when = PreferenceDate(std::chrono::nanoseconds(1766102400123456789LL));
  // The values sit at the edges of each type: integer limits, the smallest subnormal 5e-324,
  // infinities, and text that looks like another type. The text with an embedded NUL gives its
  // length 3, since building it from a plain literal would stop after "a".
  const std::vector<std::pair<std::string, PreferenceValue>> cases = {
      {"bool", PreferenceValue(true)},
      {"boolFalse", PreferenceValue(false)},
      {"int", PreferenceValue(std::int64_t{42})},
      {"intMin", PreferenceValue(std::numeric_limits<std::int64_t>::min())},
      {"intMax", PreferenceValue(std::numeric_limits<std::int64_t>::max())},
      {"doubleOne", PreferenceValue(1.0)},
      {"doubleNegativeZero", PreferenceValue(-0.0)},
      {"doubleThird", PreferenceValue(1.0 / 3.0)},
      {"doubleHuge", PreferenceValue(1e308)},
      {"doubleTiny", PreferenceValue(5e-324)},
      {"doubleInf", PreferenceValue(std::numeric_limits<double>::infinity())},
      {"doubleNegInf", PreferenceValue(-std::numeric_limits<double>::infinity())},
      {"textTrue", PreferenceValue(std::string("true"))},
      {"textNumber", PreferenceValue(std::string("1"))},
      {"textEmpty", PreferenceValue(std::string())},
      {"textUnicode",
       PreferenceValue(std::string("\xD0\xBF\xD1\x80\xD0\xB8 \xF0\x9F\x98\x80 \"q\" \\ \n"))},
      {"textNul", PreferenceValue(std::string("a\0b", 3))},
      {"array", PreferenceValue(std::vector<std::string>{"b", "a", "\xD0\xB6"})},
      {"arrayEmpty", PreferenceValue(std::vector<std::string>{})},
      {"date", PreferenceValue(when)},
      {"dateEpoch", PreferenceValue(PreferenceDate{})},
      {"\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87 with spaces.and.dots", PreferenceValue(std::int64_t{7})},
  };
  {
    auto d = domain();
    for (const auto& [k, v] : cases) ASSERT_TRUE(d->set(k, v)) << k;
  }
  auto fresh = domain();  // nothing cached: everything comes from the file
  for (const auto& [k, v] : cases) {
    auto got = fresh->value(k);
    ASSERT_TRUE(got) << k;
    // The index is the variant's alternative, so this catches a type change such as 1.0 coming
    // back as the integer 1.
    EXPECT_EQ(got->index(), v.index()) << k;
    EXPECT_EQ(*got, v) << k;
  }
  // -0.0 == 0.0 holds, so the equality check in the loop cannot notice a lost sign.
  EXPECT_TRUE(std::signbit(*fresh->floatingPoint("doubleNegativeZero")));
  // NaN is unequal to itself and would fail the loop's comparison, so it is stored and checked
  // apart from the table.
  auto nan = domain();
  ASSERT_TRUE(nan->setFloatingPoint("nan", std::nan("")));
  EXPECT_TRUE(std::isnan(*domain()->floatingPoint("nan")));
  // The extra key is "nan", written through another object after fresh had already read the file,
  // so fresh has to notice the change.
  EXPECT_EQ(fresh->keys().size(), cases.size() + 1);
}

// The typed getters never convert here: text "true" is no boolean, 1.0 no integer, 1 no double and
// a date no double. A mismatch gives nullopt, just as an absent key does, so callers cannot tell
// the two apart through a getter.
TEST_F(JsonPreferencesTest, AValueOfAnotherTypeReadsAsNone) {
  auto d = domain();
  d->setText("t", "true");
  d->setFloatingPoint("d", 1.0);
  d->setInteger("i", 1);
  d->setDate("when", std::chrono::system_clock::now());
  EXPECT_EQ(d->boolean("t"), std::nullopt);
  EXPECT_EQ(d->text("t"), "true");
  EXPECT_EQ(d->integer("d"), std::nullopt);
  EXPECT_EQ(d->floatingPoint("i"), std::nullopt);
  EXPECT_EQ(d->floatingPoint("when"), std::nullopt);
  EXPECT_TRUE(d->date("when"));
  EXPECT_EQ(d->textArray("t"), std::nullopt);
  EXPECT_EQ(d->text("absent"), std::nullopt);
}

TEST_F(JsonPreferencesTest, ReplaceAndRemove) {
  auto d = domain();
  d->setInteger("k", 1);
  // A key holds one value of one type, so storing text under it discards the integer instead of
  // keeping both.
  d->setText("k", "now text");
  EXPECT_EQ(d->integer("k"), std::nullopt);
  EXPECT_EQ(d->text("k"), "now text");
  EXPECT_TRUE(d->remove("k"));
  EXPECT_FALSE(d->contains("k"));
  // Removing an absent key counts as success, because the wanted state already holds.
  EXPECT_TRUE(d->remove("never there"));
  EXPECT_TRUE(d->keys().empty());
}

TEST_F(JsonPreferencesTest, StoringWhatIsStoredAlreadyWritesNothing) {
  auto d = domain();
  // A removal that changes nothing must not even create the file.
  EXPECT_TRUE(d->remove("absent"));
  EXPECT_FALSE(fs::exists(file()));
  ASSERT_TRUE(d->setBoolean("enabled", true));
  struct stat before {};
  ASSERT_EQ(::stat(file().c_str(), &before), 0);
  // A new domain object does the second write, so the comparison has to be made with what the file
  // holds, not with a value this object remembers storing.
  ASSERT_TRUE(domain()->setBoolean("enabled", true));
  struct stat after {};
  ASSERT_EQ(::stat(file().c_str(), &after), 0);
  // A real write puts a new file, and so a new inode, in place; the same inode number therefore
  // shows that the write was skipped.
  EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(JsonPreferencesTest, IllFormedUtf8IsStoredReplaced) {
  auto d = domain();
  // Each ill-formed byte becomes its own U+FFFD. FF, C0 and 80 give three, and ED A0 80, an
  // encoded surrogate, gives three more rather than one for the whole sequence.
  ASSERT_TRUE(d->setText("bad", "a\xFF\xC0\x80z\xED\xA0\x80"));
  // A three-byte sequence cut after two bytes also gives one replacement per byte, so two in all.
  ASSERT_TRUE(d->setTextArray("badArray", {"\xE2\x82"}));
  ASSERT_TRUE(d->setInteger("key\xFE", 3));
  auto fresh = domain();
  EXPECT_EQ(fresh->text("bad"),
            "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(fresh->textArray("badArray"), (std::vector<std::string>{"\xEF\xBF\xBD\xEF\xBF\xBD"}));
  // Keys are repaired like values, so after a reload the entry is found under the replaced
  // spelling.
  EXPECT_EQ(fresh->integer("key\xEF\xBF\xBD"), 3);
  // Repair happens on the way in, so the file itself is well formed and loading it reports
  // nothing.
  EXPECT_TRUE(reports.empty());
}

TEST_F(JsonPreferencesTest, WritesSeeEachOthersChangesAcrossObjects) {
  auto a = domain();
  auto b = domain();
  a->setText("x", "1");
  EXPECT_EQ(b->text("x"), "1");
  b->setText("y", "2");
  // a has its own view from its earlier write and must still pick up the key b added.
  EXPECT_EQ(a->text("y"), "2");
  // b's write carried x over from the file; writing just the keys b itself had set would have lost
  // it.
  EXPECT_EQ(a->text("x"), "1");
  // Cached snapshot invalidated by a replace from elsewhere.
  a->setText("x", "3");
  EXPECT_EQ(b->text("x"), "3");
}

TEST_F(JsonPreferencesTest, MissingDirectoriesAreCreatedPrivate) {
  // Set before domain() is called, as the directory is handed over there. Three levels are
  // missing, so parents have to be created too.
  dir = temp.path() / "a" / "b" / "kavrin";
  auto d = domain();
  EXPECT_EQ(d->text("x"), std::nullopt);
  EXPECT_FALSE(fs::exists(dir));  // a read creates nothing
  ASSERT_TRUE(d->setText("x", "y"));
  for (const auto& p : {temp.path() / "a", temp.path() / "a" / "b", dir}) {
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type. Newly made parents must be
    // owner-only as well, not just the last directory.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
  }
  struct stat st {};
  ASSERT_EQ(::stat(file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(JsonPreferencesTest, AWriteReplacesTheFileAtomically) {
  auto d = domain();
  ASSERT_TRUE(d->setText("k", "old"));
  const std::string before = readFile(file());
  // A reader that opened the old file keeps seeing it whole: the new file is a new inode.
  const int oldFd = ::open(file().c_str(), O_RDONLY);
  ASSERT_GE(oldFd, 0);
  struct stat oldSt {};
  ::fstat(oldFd, &oldSt);
  // Far longer than the old content, so writing in place would change what the open descriptor
  // sees.
  ASSERT_TRUE(d->setText("k", std::string(100000, 'n')));
  struct stat newSt {};
  ASSERT_EQ(::stat(file().c_str(), &newSt), 0);
  // The open descriptor keeps the old inode allocated, so its number cannot be reused and the
  // comparison is reliable.
  EXPECT_NE(oldSt.st_ino, newSt.st_ino);
  std::string old(static_cast<std::size_t>(oldSt.st_size), '\0');
  EXPECT_EQ(::pread(oldFd, old.data(), old.size(), 0), static_cast<ssize_t>(old.size()));
  EXPECT_EQ(old, before);
  ::close(oldFd);
  // No temporary file is left behind.
  EXPECT_EQ(entries(dir), (std::vector<fs::path>{"app.kavrin.json", "app.kavrin.json.lock"}));
}

TEST_F(JsonPreferencesTest, AStaleTemporaryFileFromACrashIsIgnored) {
  auto d = domain();
  ASSERT_TRUE(d->setText("k", "kept"));
  // Imitates a writer that died partway: the JSON breaks off inside an entry for the same key, so
  // picking this file up by mistake would show as a lost value.
  writeFile(dir / ".app.kavrin.json.tmp-1-1", "{\"format\":1,\"values\":{\"k\":{\"te");
  EXPECT_EQ(domain()->text("k"), "kept");
  // A write must also succeed with the leftover present, and must build on the real file, not on
  // the fragment.
  ASSERT_TRUE(domain()->setText("j", "also"));
  EXPECT_EQ(domain()->text("k"), "kept");
  EXPECT_TRUE(reports.empty());
}

TEST_F(JsonPreferencesTest, AWriterKilledMidWriteNeverLeavesAHalfFile) {
  ASSERT_TRUE(domain()->setText("base", "kept"));
  for (int round = 0; round < 5; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child's memory is a copy, so anything it added to reports would never reach the
      // parent; its reporter does nothing.
      auto d =
          std::make_shared<JsonPreferencesDomain>("app.kavrin", dir, [](platform::FixedMessage) {});
      // Length and letter change on each pass, so no write is skipped as already stored. The loop
      // has no end; the parent's SIGKILL stops it.
      for (int i = 0;; ++i) d->setText("big", std::string(200000 + i, 'a' + i % 26));
    }
    // The delays run 30, 47, 64, 81 and 98 ms, so the kills land at different points of the write
    // cycle.
    std::this_thread::sleep_for(std::chrono::milliseconds(30 + 17 * round));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The raw file is parsed before a domain opens it, because a domain would move a broken file
    // aside and so hide the evidence.
    const auto parsed = parsePreferencesDocument(readFile(file()));
    ASSERT_TRUE(parsed) << "round " << round;
    EXPECT_EQ(domain()->text("base"), "kept");
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(JsonPreferencesTest, TwoProcessesWritingDifferentKeysLoseNothing) {
  constexpr int kWrites = 150;
  // Returns in the parent only. The child ends in _Exit, which skips destructors and exit
  // handlers, so its copy of the fixture cleans nothing up and it never runs on into the rest of
  // the test.
  auto writer = [this](char prefix) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    auto d = std::make_shared<JsonPreferencesDomain>("app.kavrin.shared", dir,
                                                     [](platform::FixedMessage) {});
    bool ok = true;
    for (int i = 0; i < kWrites; ++i)
      ok &= d->setInteger(std::string(1, prefix) + std::to_string(i), i);
    std::_Exit(ok ? 0 : 1);
  };
  const pid_t a = writer('a');
  const pid_t b = writer('b');
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  for (pid_t p : {a, b}) {
    int status = 0;
    ASSERT_EQ(::waitpid(p, &status, 0), p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto d = domain("app.kavrin.shared");
  // Two writers with 150 keys each make 300. Each write replaces the whole file, so without a lock
  // around read, change and replace, one process would overwrite keys the other had just added.
  EXPECT_EQ(d->keys().size(), 2u * kWrites);
  for (int i = 0; i < kWrites; ++i) {
    EXPECT_EQ(d->integer("a" + std::to_string(i)), i);
    EXPECT_EQ(d->integer("b" + std::to_string(i)), i);
  }
}

// A counter increased by two processes at once: each increment applies to the value in
// the file, so none is lost.
TEST_F(JsonPreferencesTest, TwoProcessesIncrementingOneCounterLoseNothing) {
  constexpr int kIncrements = 150;
  auto writer = [this] {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    auto d =
        std::make_shared<JsonPreferencesDomain>("app.kavrin", dir, [](platform::FixedMessage) {});
    bool ok = true;
    for (int i = 0; i < kIncrements; ++i) {
      // The count is read inside the callback, from the map update() passes in. Reading it
      // beforehand with integer() would let both processes see 5 and both store 6.
      ok &= d->update([](platform::PreferenceValues& values) {
        auto it = values.find("count");
        // An absent key counts as 0, so whichever process comes first starts the counter. std::get
        // would throw if the key held another type.
        std::int64_t count = it == values.end() ? 0 : std::get<std::int64_t>(it->second);
        values.insert_or_assign("count", PreferenceValue(count + 1));
      });
    }
    std::_Exit(ok ? 0 : 1);
  };
  const pid_t a = writer();
  const pid_t b = writer();
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  for (pid_t p : {a, b}) {
    int status = 0;
    ASSERT_EQ(::waitpid(p, &status, 0), p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Two processes with 150 increments each must give 300; a lower number means that two increments
  // started from the same value.
  EXPECT_EQ(domain()->integer("count"), 2 * kIncrements);
}

TEST_F(JsonPreferencesTest, AnUpdateSeesEveryKeyAndCanRemoveOne) {
  auto d = domain();
  ASSERT_TRUE(d->setText("keep", "v"));
  ASSERT_TRUE(d->setInteger("drop", 1));
  // The callback edits the complete map, and the result replaces the stored one: an erased key is
  // gone from the file, and untouched keys such as "keep" stay.
  ASSERT_TRUE(d->update([](platform::PreferenceValues& values) {
    EXPECT_EQ(values.size(), 2u);
    values.erase("drop");
    values.insert_or_assign("added", PreferenceValue(std::string("\xFFx")));
  }));
  EXPECT_EQ(domain()->keys(), (std::vector<std::string>{"added", "keep"}));
  // d is the object that wrote the value, and it must already return the repaired text, so its
  // view agrees with what a fresh domain would load.
  EXPECT_EQ(d->text("added"), "\xEF\xBF\xBDx");  // stored as the file holds it
}

TEST_F(JsonPreferencesTest, ThreadsWritingDifferentKeysLoseNothing) {
  auto d = domain();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, this] {
      // Every thread opens its own domain, so no object-level mutex can serialize them. Exclusion
      // has to work between objects within one process as well as between processes; 4 threads
      // with 40 keys each make 160.
      auto own = domain();
      for (int i = 0; i < 40; ++i) own->setInteger(std::to_string(t) + "." + std::to_string(i), i);
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(d->keys().size(), 160u);
}

// One damaged file: name becomes the test's suffix and content is written to the preference file
// byte for byte.
struct CorruptCase {
  const char* name;
  std::string content;
};

// Joins the directory fixture with GetParam(), so each case runs the whole set-aside sequence in a
// directory of its own.
class CorruptFileTest : public JsonPreferencesTest,
                        public testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFileTest, IsSetAsideReportedOnceAndTheDomainStartsEmpty) {
  fs::create_directories(dir);
  writeFile(file(), GetParam().content);
  auto d = domain();
  // The first read finds the damage and moves the file away. The reads after it find no file at
  // all, which is an ordinary empty domain, so the report count stays at one.
  EXPECT_EQ(d->text("k"), std::nullopt);
  EXPECT_TRUE(d->keys().empty());
  EXPECT_EQ(d->text("k"), std::nullopt);
  ASSERT_EQ(reports.size(), 1u);
  // The message is fixed: nothing of the content shows.
  EXPECT_EQ(reports[0].find("secret"), std::string::npos);

  // The suffix after "corrupt-" is not fixed, so the file is found by prefix; rfind(..., 0) == 0
  // means "starts with".
  std::vector<fs::path> aside;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("app.kavrin.json.corrupt-", 0) == 0)
      aside.push_back(e.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), GetParam().content);  // moved, never altered
  EXPECT_FALSE(fs::exists(file()));

  ASSERT_TRUE(d->setText("k", "fresh"));
  EXPECT_EQ(domain()->text("k"), "fresh");
  EXPECT_EQ(reports.size(), 1u);
}

// These cases condemn the whole file, not one entry: a zero-byte file, valid JSON that is not an
// object, and a missing, unknown or out-of-range format. The 100000 open brackets would exhaust
// the stack of a parser that recursed without a limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptFileTest,
    testing::Values(CorruptCase{"notJson", "secret garbage {"},
                    CorruptCase{"truncated", "{\"format\":1,\"values\":{\"secret\":{\"text\":\"ab"},
                    CorruptCase{"empty", ""}, CorruptCase{"array", "[1,2]"},
                    CorruptCase{"noFormat", "{\"values\":{}}"},
                    CorruptCase{"futureFormat", "{\"format\":2,\"values\":{}}"},
                    CorruptCase{"formatTooLarge", "{\"format\":1e400,\"values\":{}}"},
                    CorruptCase{"invalidUtf8",
                                "{\"format\":1,\"values\":{\"k\":{\"text\":\"\xFF\xFE\"}}}"},
                    CorruptCase{"deepNesting", std::string(100000, '[')}),
    [](const auto& info) { return std::string(info.param.name); });

// Something that is not a regular file where the file should be: never opened for
// reading (a FIFO would block there for ever), set aside by renaming (what it is and
// holds stays as it was), and the domain works again.
TEST_F(JsonPreferencesTest, ANonRegularFileIsSetAsideWithoutBeingRead) {
  enum class Kind { fifo, directory, deviceLink };
  for (Kind kind : {Kind::fifo, Kind::directory, Kind::deviceLink}) {
    // Each kind starts from an empty directory, so the set-aside entry found later belongs to this
    // round.
    fs::remove_all(dir);
    fs::create_directories(dir);
    reports.clear();
    switch (kind) {
      case Kind::fifo:
        ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
        break;
      case Kind::directory:
        // The subdirectory shows that a directory is moved along with what it contains.
        fs::create_directories(file() / "inside");
        break;
      case Kind::deviceLink:
        // The path itself is a link. Following it would reach the device, so the check below wants
        // the link, still pointing at /dev/null, under the new name.
        fs::create_symlink("/dev/null", file());
        break;
    }
    // In a child, so that a read that blocks ends the child rather than the suite.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(60);
      auto d =
          std::make_shared<JsonPreferencesDomain>("app.kavrin", dir, [](platform::FixedMessage) {});
      const bool empty = d->keys().empty() && !d->text("k");
      const bool stored = d->setText("k", "v") && d->text("k") == "v";
      std::_Exit(empty && stored ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the alarm ended a blocked child, WIFEXITED is false, so a hang shows up here as a
    // failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << static_cast<int>(kind) << " " << status;

    std::optional<fs::path> aside;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind("app.kavrin.json.corrupt-", 0) == 0) aside = e.path();
    ASSERT_TRUE(aside) << static_cast<int>(kind);
    switch (kind) {
      case Kind::fifo:
        // symlink_status examines the entry itself without following links or opening it.
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(*aside)));
        break;
      case Kind::directory:
        EXPECT_TRUE(fs::exists(*aside / "inside"));
        break;
      case Kind::deviceLink:
        EXPECT_EQ(fs::read_symlink(*aside), "/dev/null");
        break;
    }
    EXPECT_EQ(domain()->text("k"), "v") << static_cast<int>(kind);
    EXPECT_TRUE(reports.empty());  // the set-aside was reported by the child's domain
  }
}

// One entry that cannot be read costs that entry only: the others keep their values, a
// copy of the file as it was is kept, and the file is rewritten without the entry.
TEST_F(JsonPreferencesTest, AnUnreadableEntryIsLeftOutAndTheRestKept) {
  // The text "1e400 stays" looks like an out-of-range number but is a string, so the handling of
  // such numbers must leave it alone.
  const std::string good = R"("enabled":{"boolean":true},"soundName":{"text":"1e400 stays"})";
  const std::string bad[] = {
      R"("secret":true)",              // no type
      R"("secret":{"integer":1.5})",   // not of its type
      R"("secret":{"double":1e400})",  // too large for any number
      R"("secret":{"double":-12.5e999})",
      R"("secret":{"integer":99999999999999999999999})",
      R"("secret":{"date":"yesterday"})",
      R"("secret":{"boolean":true,"text":"x"})",
  };
  for (const std::string& entry : bad) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    reports.clear();
    // The bad entry comes first, so the parser has to carry on past it to reach the good ones.
    const std::string original = R"({"format":1,"values":{)" + entry + "," + good + "}}";
    writeFile(file(), original);

    auto d = domain();
    EXPECT_EQ(d->boolean("enabled"), true) << entry;
    EXPECT_EQ(d->text("soundName"), "1e400 stays") << entry;
    EXPECT_EQ(d->keys(), (std::vector<std::string>{"enabled", "soundName"})) << entry;
    // Three reads went through d, yet the dropped entry is reported once.
    EXPECT_EQ(reports.size(), 1u) << entry;

    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind("app.kavrin.json.corrupt-", 0) == 0)
        kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u) << entry;
    EXPECT_EQ(readFile(kept[0]), original) << entry;
    // The file itself no longer holds the entry, so the next start keeps no new copy.
    EXPECT_EQ(readFile(file()).find("secret"), std::string::npos) << entry;
    EXPECT_EQ(domain()->keys().size(), 2u);
    EXPECT_EQ(reports.size(), 1u) << entry;
  }
}

TEST_F(JsonPreferencesTest, TheFirstWriteKeepsACopyOfAFileWithAnUnreadableEntry) {
  fs::create_directories(dir);
  const std::string original = R"({"format":1,"values":{"a":{"integer":1},"b":{"double":1e400}}})";
  writeFile(file(), original);
  auto d = domain();
  // Nothing was read beforehand, so the write itself must notice the bad entry and keep a copy
  // before replacing the file; otherwise the original text of "b" would be lost.
  ASSERT_TRUE(d->setInteger("c", 3));
  EXPECT_EQ(d->keys(), (std::vector<std::string>{"a", "c"}));
  int copies = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) {
      ++copies;
      EXPECT_EQ(readFile(e.path()), original);
    }
  EXPECT_EQ(copies, 1);
}

// A file where the settings folder should be: every write fails, said once.
TEST_F(JsonPreferencesTest, AFolderThatCannotBeMadeIsReportedOnce) {
  writeFile(temp.path() / "kavrin", "not a folder");
  auto d = domain();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(d->setInteger("k", i));
  // The refused values must not linger in memory: the domain shows what is stored, which is
  // nothing.
  EXPECT_TRUE(d->keys().empty());
  EXPECT_EQ(reports.size(), 1u);
  // Once it works again, a later failure is said again.
  fs::remove(temp.path() / "kavrin");
  // A successful write ends the run of failures, so the next failure counts as new and brings the
  // reports to two.
  EXPECT_TRUE(d->setInteger("k", 1));
  fs::remove_all(temp.path() / "kavrin");
  writeFile(temp.path() / "kavrin", "not a folder");
  EXPECT_FALSE(d->setInteger("k", 2));
  EXPECT_EQ(reports.size(), 2u);
}

TEST_F(JsonPreferencesTest, ACorruptFileIsSetAsideByTheFirstWriteToo) {
  fs::create_directories(dir);
  writeFile(file(), "not json");
  auto d = domain();
  ASSERT_TRUE(d->setText("k", "v"));
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(d->keys(), std::vector<std::string>{"k"});
  EXPECT_EQ(entries(dir).size(), 3u);  // file, lock, the set-aside copy
}

TEST_F(JsonPreferencesTest, TwoCorruptFilesInOneSecondGetDistinctNames) {
  fs::create_directories(dir);
  writeFile(file(), "one");
  // Called for its side effect: reading makes the domain find the damage and move the file away.
  domain()->keys();
  writeFile(file(), "two");
  domain()->keys();
  // Two set-asides this close together must not share a name, as a rename onto the first would
  // replace it and lose its content.
  EXPECT_EQ(reports.size(), 2u);
  int aside = 0;
  for (const auto& e : fs::directory_iterator(dir))
    aside += e.path().filename().string().find(".corrupt-") != std::string::npos;
  EXPECT_EQ(aside, 2);
}

TEST_F(JsonPreferencesTest, AnOversizedFileIsSetAsideWithoutBeingRead) {
  fs::create_directories(dir);
  { std::ofstream out(file()); }
  // One byte over the limit is the smallest size that must be turned away.
  fs::resize_file(file(), kMaximumPreferencesFileSize + 1);  // sparse: costs no disk
  EXPECT_TRUE(domain()->keys().empty());
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(JsonPreferencesTest, AnOversizedWriteIsRefusedAndChangesNothing) {
  auto d = domain();
  ASSERT_TRUE(d->setText("k", "v"));
  // The value alone is as long as the limit, so with its key and the JSON around it the document
  // is certain to exceed it.
  EXPECT_FALSE(d->setText("huge", std::string(kMaximumPreferencesFileSize, 'x')));
  EXPECT_EQ(domain()->keys(), std::vector<std::string>{"k"});
}

TEST_F(JsonPreferencesTest, FactoryOpensDomainsByName) {
  JsonPreferencesFactory factory(
      dir, [this](platform::FixedMessage m) { reports.emplace_back(m.text()); });
  auto standard = factory.open(platform::kStandardPreferencesDomain);
  auto shared = factory.open(platform::kSharedPreferencesDomain);
  ASSERT_TRUE(standard);
  ASSERT_TRUE(shared);
  EXPECT_EQ(standard->name(), "app.kavrin");
  standard->setBoolean("enabled", true);
  shared->setText("activeLanguage", "en");
  EXPECT_TRUE(fs::exists(dir / "app.kavrin.json"));
  EXPECT_TRUE(fs::exists(dir / "app.kavrin.shared.json"));
  EXPECT_EQ(standard->text("activeLanguage"), std::nullopt);
  EXPECT_EQ(factory.open("app.kavrin")->boolean("enabled"), true);
  // The name becomes a file name, so open() gives nullptr for an empty name, a slash, a leading
  // dot, a space or non-ASCII letters. Dots inside are fine, as in "app.kavrin.shared".
  for (const char* bad : {"", "../app", "a/b", ".hidden", "sp ace", "\xD0\xB6"})
    EXPECT_EQ(factory.open(bad), nullptr) << bad;
}

TEST(PreferencesDirectoryTest, FollowsXdgConfigHomeThenHome) {
  TempDir temp;
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const char* oldHome = std::getenv("HOME");
  // The values are copied because setenv may invalidate what getenv returned. After that the old
  // pointers serve only to tell whether each variable was set.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const std::string savedHome = oldHome ? oldHome : "";

  ::setenv("XDG_CONFIG_HOME", (temp.path() / "cfg").c_str(), 1);
  EXPECT_EQ(defaultPreferencesDirectory(), temp.path() / "cfg" / "kavrin");
  ::setenv("XDG_CONFIG_HOME", "relative/path", 1);
  ::setenv("HOME", temp.path().c_str(), 1);
  // A relative XDG_CONFIG_HOME is ignored as if unset, which leads to .config under HOME.
  EXPECT_EQ(defaultPreferencesDirectory(), temp.path() / ".config" / "kavrin");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(defaultPreferencesDirectory(), temp.path() / ".config" / "kavrin");

  // Without a directory argument the factory uses the default one, so it is created while HOME
  // still points into the temporary directory; otherwise the test would write into the user's real
  // settings.
  JsonPreferencesFactory factory;
  ASSERT_TRUE(factory.open("app.kavrin")->setText("k", "v"));
  EXPECT_TRUE(fs::exists(temp.path() / ".config" / "kavrin" / "app.kavrin.json"));

  // A variable that was unset is unset again rather than set to an empty string, since later code
  // can tell the two apart.
  if (oldXdg)
    ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
  if (oldHome)
    ::setenv("HOME", savedHome.c_str(), 1);
  else
    ::unsetenv("HOME");
}

TEST(PreferencesDocumentTest, SerializedDocumentParsesBack) {
  PreferenceMap values{{"a", PreferenceValue(true)},
                       {"b", PreferenceValue(std::vector<std::string>{"x"})}};
  const std::string text = serializePreferencesDocument(values);
  EXPECT_NE(text.find("\"format\": 1"), std::string::npos);
  EXPECT_EQ(parsePreferencesDocument(text), values);
  // An empty map must parse back to a present but empty result, as nullopt stands for a document
  // that could not be read.
  EXPECT_EQ(parsePreferencesDocument(serializePreferencesDocument({})), PreferenceMap{});
}

TEST(PreferencesDocumentTest, AcceptsHandWrittenDocuments) {
  const auto parsed = parsePreferencesDocument(
      R"({"format":1,"values":{"n":{"double":3},"d":{"date":0},"u":{"integer":9223372036854775807}}})");
  ASSERT_TRUE(parsed);
  // The tag decides the type, not the spelling of the number: 3 under "double" becomes 3.0.
  EXPECT_EQ(parsed->at("n"), PreferenceValue(3.0));
  EXPECT_EQ(parsed->at("d"), PreferenceValue(PreferenceDate{}));
  EXPECT_EQ(parsed->at("u"), PreferenceValue(std::numeric_limits<std::int64_t>::max()));
  // An entry that does not fit its type is left out, and that is said.
  for (const char* document : {R"({"format":1,"values":{"u":{"integer":9223372036854775808}}})",
                               R"({"format":1,"values":{"t":{"text":"a","integer":1}}})",
                               R"({"format":1,"values":{"a":{"textArray":["a",1]}}})"}) {
    // Starts false, so the parser has to set it. The documents hold one more than the int64
    // maximum, an entry with two types, and an array with a number among its strings; each still
    // parses, but to an empty map.
    bool dropped = false;
    const auto partial = parsePreferencesDocument(document, &dropped);
    ASSERT_TRUE(partial) << document;
    EXPECT_TRUE(partial->empty()) << document;
    EXPECT_TRUE(dropped) << document;
  }
  // Starts true, so the check below also proves that the parser clears the flag when nothing was
  // dropped.
  bool dropped = true;
  EXPECT_TRUE(
      parsePreferencesDocument(R"({"format":1,"values":{"x":{"double":1e-400}}})", &dropped));
  EXPECT_FALSE(dropped);  // too small is zero, as JSON readers take it
  // Parsing is strict JSON: a comment after the closing brace rejects the whole document.
  EXPECT_FALSE(parsePreferencesDocument(R"({"format":1,"values":{}} // comment)"));
}

}  // namespace
}  // namespace kavrin::linux_desktop
