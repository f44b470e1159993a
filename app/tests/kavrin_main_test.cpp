// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line modes, through the built executable.
#include "kavrin/app/kavrin_main.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/runner_install.h"

namespace {

// Tests the program both as a child process and by calling KavrinMain's functions with string
// streams. runKavrin sends bytes to standard input and runThroughShell lets a script redirect or
// close streams; both return an Outcome whose status stays -1 when there is no normal exit to
// report. Tests that involve the model use the KavrinMainTest fixture, where RunnerInstall selects
// the runner's behaviour and keeps what it received. The expected statuses are 0 for success, 1
// for a mode that ran and failed, and 2 for arguments that make no sense.
struct Outcome {
  int status = -1;
  QByteArray out;
  QByteArray err;
};

// The environment is taken from the test process at the moment of the call, so variables set
// earlier in a test reach the child. Output is read only after the process has finished, which
// makes this helper unsuitable for checking when something is printed.
Outcome runKavrin(const QStringList& arguments, const QByteArray& input) {
  QProcess process;
  // Never the user's display: the application mode must not start on it.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(KAVRIN_EXECUTABLE), arguments);
  Outcome run;
  // A program that does not start yields the default Outcome, whose status of -1 matches none of
  // the expected exit codes.
  if (!process.waitForStarted(10000)) return run;
  process.write(input);
  // The child sees the end of its input only once this channel is closed; without it a mode that
  // reads to the end would keep waiting.
  process.closeWriteChannel();
  process.waitForFinished(60000);
  // After a crash the exit code means nothing, so it is replaced by -1 and cannot pass for a real
  // status.
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = process.readAllStandardOutput();
  run.err = process.readAllStandardError();
  return run;
}

// What the application mode says in this build, so that a fall-through is visible.
bool startedApplication(const Outcome& run) {
  return run.err.contains("desktop application is not available");
}

class KavrinMainTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(install.valid()); }
  // Runs after each test of this fixture, so a work directory left behind by any way of ending,
  // failures included, is caught here.
  void TearDown() override { EXPECT_EQ(install.leftoverWorkDirectories(), QStringList{}); }
  RunnerInstall install;
};

TEST_F(KavrinMainTest, ProofreadPrintsTheAnswerAndOneLineFeed) {
  Outcome run = runKavrin({QStringLiteral("--proofread"), QStringLiteral("proofread")}, "првиет");
  EXPECT_EQ(run.status, 0);
  // The model's answer already starts with two spaces and ends with a line feed. Both are kept and
  // the mode adds one line feed of its own, hence two at the end.
  EXPECT_EQ(run.out, QByteArray("  Привет, мир!\n\n"));
  EXPECT_EQ(run.err, QByteArray());
}

TEST_F(KavrinMainTest, EmptyInputIsRejectedOnStandardError) {
  Outcome run =
      runKavrin({QStringLiteral("--proofread"), QStringLiteral("proofread")}, QByteArray());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, QByteArray());
  // The message goes to standard error while standard output stays empty, so a caller that pipes
  // the result cannot mistake the message for corrected text.
  EXPECT_EQ(QString::fromUtf8(run.err), QStringLiteral("Введите от 1 до 1 500 символов.\n"));
}

TEST_F(KavrinMainTest, AssistantFailuresEndWithStatusOne) {
  install.setMode("nojson");
  Outcome run =
      runKavrin({QStringLiteral("--proofread"), QStringLiteral("translateToRussian")}, "hello");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, QByteArray());
  EXPECT_EQ(
      QString::fromUtf8(run.err),
      QStringLiteral("Модель не вернула полный результат. Попробуйте более короткий фрагмент.\n"));
}

TEST_F(KavrinMainTest, InvalidUtf8ReachesTheModelWithReplacementCharacters) {
  // Each row pairs raw input bytes with the text the model must see. In the first, ff and fe can
  // never begin a UTF-8 sequence, so each becomes its own replacement character. In the third, e2
  // 82 is a three-byte sequence missing its last byte and gives one replacement character, after
  // which e2 82 ac decodes normally as the euro sign.
  struct Case {
    QByteArray input;
    QString text;
  } cases[] = {
      {QByteArray("да\xff\xfeнет"), QStringLiteral("да\uFFFD\uFFFDнет")},
      // A sequence cut short is one invalid sequence: one replacement character.
      {QByteArray("да\xf0\x9f\x98нет"), QStringLiteral("да\uFFFDнет")},
      {QByteArray("\xe2\x82\xe2\x82\xac"), QStringLiteral("\uFFFD€")},
      // A byte-order mark is a character of the text like any other.
      {QByteArray("\xef\xbb\xbfда"), QStringLiteral("\uFEFFда")},
  };
  for (const Case& c : cases) {
    Outcome run = runKavrin({QStringLiteral("--proofread"), QStringLiteral("proofread")}, c.input);
    EXPECT_EQ(run.status, 0);
    // The prompt file is read back with the same rules, so compare raw bytes.
    QByteArray prompt = install.recordedBytes(QStringLiteral("prompt"));
    // The user's text sits in the prompt as a JSON object. Searching for the complete object,
    // quotes and braces included, also shows that nothing was added before or after the text.
    QByteArray expected = QByteArray("{\"text\":\"") + c.text.toUtf8() + QByteArray("\"}");
    EXPECT_TRUE(prompt.contains(expected)) << c.input.toHex().toStdString() << "\n"
                                           << prompt.toStdString();
  }
}

TEST_F(KavrinMainTest, StandardInputThatCannotBeReadIsReportedAsSuch) {
  // A directory opens but cannot be read: a read error, not an empty text.
  QProcess process;
  // Never the user's display: the application mode must not start on it.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  process.setProcessEnvironment(environment);
  // The shell makes the argument after the script available as $0, so the path of the executable
  // needs no quoting inside the script. With exec the program replaces the shell, and the exit
  // code below is its own.
  process.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --proofread proofread < /"),
                 QStringLiteral(KAVRIN_EXECUTABLE)});
  ASSERT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_EQ(process.readAllStandardOutput(), QByteArray());
  // A reader that treated the failed read as the end of input would report an empty text instead,
  // with the same status 1. Only the message tells the two apart.
  EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
            QStringLiteral("Не удалось прочитать стандартный ввод.\n"));
}

// Runs kavrin through the shell, so a test can redirect or close its streams.
Outcome runThroughShell(const QString& script) {
  QProcess process;
  process.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), script, QStringLiteral(KAVRIN_EXECUTABLE)});
  Outcome run;
  // Also false when the shell could not be started, so both a failed start and a timeout return
  // the default status of -1.
  if (!process.waitForFinished(60000)) return run;
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = process.readAllStandardOutput();
  run.err = process.readAllStandardError();
  return run;
}

TEST_F(KavrinMainTest, AnAnswerThatCannotBeWrittenIsAFailure) {
  // Two ways for output to fail: /dev/full accepts the open but refuses the data with a "no space"
  // error, and >&- starts the program with descriptor 1 closed. The status of a shell pipeline is
  // that of its last command, so the program's result is seen and not printf's.
  for (const char* redirect : {">/dev/full", ">&-"}) {
    Outcome run = runThroughShell(QStringLiteral("printf 'текст' | \"$0\" --proofread proofread ") +
                                  QString::fromLatin1(redirect));
    EXPECT_EQ(run.status, 1) << redirect;
    EXPECT_EQ(QString::fromUtf8(run.err),
              QStringLiteral("Не удалось записать стандартный вывод.\n"))
        << redirect;
  }
}

TEST_F(KavrinMainTest, AClosedStandardInputIsReportedByEveryMode) {
  // The mode is pasted into the script as text, so the shell splits "--proofread proofread" into
  // two arguments. <&- starts the program with descriptor 0 closed, which must be reported as a
  // read error and not taken for empty input.
  for (const char* mode : {"--proofread proofread", "--convert", "--fix-layout"}) {
    Outcome run = runThroughShell(QStringLiteral("exec \"$0\" ") + QString::fromLatin1(mode) +
                                  QStringLiteral(" <&-"));
    EXPECT_EQ(run.status, 1) << mode;
    EXPECT_EQ(run.out, QByteArray()) << mode;
    EXPECT_EQ(QString::fromUtf8(run.err),
              QStringLiteral("Не удалось прочитать стандартный ввод.\n"))
        << mode;
  }
  // The runner records its arguments when it is started, so an empty record shows that the model
  // was not run.
  EXPECT_EQ(install.recordedBytes(QStringLiteral("args")), QByteArray());
}

TEST_F(KavrinMainTest, InputThatNeverEndsIsRejectedAsTooLong) {
  QProcess process;
  // Never the user's display: the application mode must not start on it.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(KAVRIN_EXECUTABLE),
                {QStringLiteral("--proofread"), QStringLiteral("proofread")});
  ASSERT_TRUE(process.waitForStarted(10000));
  process.write(QByteArray(256 * 1024, 'a'));  // and the pipe is never closed
  // The 262144 bytes are far beyond the limit, but no end of input follows. A program that read
  // everything before judging the length would still be waiting when these 30 seconds are over.
  ASSERT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitCode(), 1);
  // The message gives the limit but no length, since the full length of an input without an end
  // cannot be known.
  EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
            QStringLiteral("Введите от 1 до 1 500 символов.\n"));
  EXPECT_EQ(install.recordedBytes(QStringLiteral("args")), QByteArray());
}

// A --proofread call that is not exactly the option and one known action gets its usage
// line, and the model is never started.
TEST_F(KavrinMainTest, OnlyTheExactProofreadCallSelectsTheMode) {
  // The rows break the call in different ways: an extra argument, an action in the wrong case, a
  // missing action, and the two words in reverse order. The input is a valid text, so the refusal
  // can come only from the arguments.
  const QStringList calls[] = {
      {QStringLiteral("--proofread"), QStringLiteral("translateToEnglish"),
       QStringLiteral("extra")},
      {QStringLiteral("--proofread"), QStringLiteral("Proofread")},
      {QStringLiteral("--proofread")},
      {QStringLiteral("proofread"), QStringLiteral("--proofread")},
  };
  for (const QStringList& call : calls) {
    Outcome run = runKavrin(call, "текст");
    const std::string name = call.join(QLatin1Char(' ')).toStdString();
    // Status 2 marks a wrong call, as opposed to 1 for a correct call that failed.
    EXPECT_EQ(run.status, 2) << name;
    EXPECT_FALSE(startedApplication(run)) << name;
    EXPECT_TRUE(run.err.startsWith("Использование: kavrin --proofread "))
        << name << run.err.toStdString();
    EXPECT_EQ(run.out, QByteArray()) << name;
    EXPECT_FALSE(install.recordedBytes(QStringLiteral("args")).size() > 0);
  }
}

TEST(KavrinMainArgumentsTest, WhatTheArgumentsCannotMeanIsAnsweredFirst) {
  // The arguments leave out the program name, which the loop puts in front. Some options are valid
  // only beside their mode: --enable passes with --headless and is unknown alone, as --layout is
  // with and without --fix-layout. Where two modes clash, the message does not follow the order
  // typed: "--fix-layout --languages en,de --convert" is answered with --convert named first.
  struct Case {
    std::vector<std::string> args;
    std::optional<int> status;  // none: a mode or the application runs
    const char* out;            // the start of standard output
    const char* err;            // the start of standard error
  } cases[] = {
      {{"--help"}, 0, "Использование:\n", ""},
      {{"-h"}, 0, "Использование:\n", ""},
      {{"--convert", "--help"}, 0, "Использование:\n", ""},
      {{"--version"}, 0, "kavrin " KAVRIN_TEST_VERSION "\n", ""},
      {{"--proofread", "proofread"}, std::nullopt, "", ""},
      {{"--proofread", "translateToRussian", "--diagnose"},
       2,
       "",
       "Режимы --proofread и --diagnose"},
      {{"--proofread", "Proofread"}, 2, "", "Использование: kavrin --proofread "},
      {{"--headless"}, std::nullopt, "", ""},
      {{"--headless", "--enable"}, std::nullopt, "", ""},
      {{"--headless", "--enabel"}, 2, "", "Использование: kavrin --headless [--enable]"},
      {{"--headless", "--convert"}, 2, "", "Режимы --headless и --convert"},
      {{"--convert", "--fix-layout"}, 2, "", "Режимы --convert и --fix-layout"},
      {{"--fix-layout", "--languages", "en,de", "--convert"},
       2,
       "",
       "Режимы --convert и --fix-layout"},
      {{"text", "--convert"}, 2, "", "Использование: kavrin --convert"},
      {{"--fix-layout", "--layout", "ru"}, std::nullopt, "", ""},
      // The one pair whose order is fixed: only the diagnostic runs.
      {{"--diagnose", "--render-preview"}, std::nullopt, "", ""},
      {{"--diagnose"}, std::nullopt, "", ""},
      {{}, std::nullopt, "", ""},
      // An option or an argument no mode takes: the usage, whether or not a display
      // is there (the application never starts).
      {{"--something-else"},
       2,
       "",
       "kavrin: неизвестный параметр «--something-else»\nИспользование:\n"},
      {{"file.txt"}, 2, "", "kavrin: лишний аргумент «file.txt»\nИспользование:\n"},
      {{"--enable"}, 2, "", "kavrin: неизвестный параметр «--enable»"},
      {{"--layout", "ru"}, 2, "", "kavrin: неизвестный параметр «--layout»"},
      {{"--diagnose", "--verbose"}, 2, "", "kavrin: неизвестный параметр «--verbose»"},
      {{"--ibus", "--x"}, 2, "", "kavrin: неизвестный параметр «--x»"},
      {{"--render-preview", "out", "--x"}, 2, "", "kavrin: неизвестный параметр «--x»"},
      {{"--render-preview", "out"}, std::nullopt, "", ""},
      {{"--convert", "--x"}, std::nullopt, "", ""},  // the text mode's own usage
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"kavrin"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::ostringstream out, err;
    // Called directly with string streams, so rows that end in std::nullopt can be checked without
    // starting the mode or the application they stand for.
    std::optional<int> status = kavrin::KavrinMain::runArgumentCheck(args, out, err);
    std::string name;
    for (const std::string& arg : c.args) name += arg + " ";
    EXPECT_EQ(status, c.status) << name;
    // rfind with position 0 can match only at the very start, so this is a prefix test. It lets a
    // row give just the first line of a long usage text.
    EXPECT_EQ(out.str().rfind(c.out, 0), 0u) << name << out.str();
    EXPECT_EQ(err.str().rfind(c.err, 0), 0u) << name << err.str();
    // An empty prefix matches any output, so the check above proves nothing for these rows;
    // silence has to be tested separately.
    if (std::string_view(c.out).empty()) {
      EXPECT_EQ(out.str(), "") << name;
    }
    if (std::string_view(c.err).empty()) {
      EXPECT_EQ(err.str(), "") << name;
    }
  }
}

// The table above calls the argument check directly; this test shows that the built program really
// uses it, with its answers and statuses reaching the real streams.
TEST(KavrinMainArgumentsTest, TheExecutableAnswersHelpAndVersion) {
  Outcome help = runKavrin({QStringLiteral("--help")}, QByteArray());
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.contains("--fix-layout")) << help.out.toStdString();
  Outcome version = runKavrin({QStringLiteral("--version")}, QByteArray());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, QByteArray("kavrin " KAVRIN_TEST_VERSION "\n"));
  // Two modes that exclude each other must be refused before either starts, hence status 2 and
  // nothing on standard output.
  Outcome both =
      runKavrin({QStringLiteral("--headless"), QStringLiteral("--diagnose")}, QByteArray());
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.out, QByteArray());
}

// With a display named (even one that is not there) an unknown option still gets the
// usage and never the application.
TEST(KavrinMainArgumentsTest, AnUnknownOptionNeverStartsTheApplication) {
  // The process is set up by hand because runKavrin removes DISPLAY, the very variable this test
  // needs.
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":987"));
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(KAVRIN_EXECUTABLE), {QStringLiteral("--bogus")});
  ASSERT_TRUE(process.waitForFinished(20000));
  EXPECT_EQ(process.exitCode(), 2);
  EXPECT_EQ(process.readAllStandardOutput(), QByteArray());
  EXPECT_TRUE(process.readAllStandardError().contains("Использование:\n  kavrin "));
}

// The command-line modes answer with their own lines only, never Qt's warnings (here the
// one about a missing runtime folder).
TEST(KavrinMainArgumentsTest, CommandLineModesPrintNoQtDiagnostics) {
  // One call for each kind of path: a diagnostic, a plain answer, a mode working on the selection,
  // and one that reads standard input. Their exit codes are not checked, since without a session
  // bus or a model some of them may well fail.
  const QStringList calls[] = {{QStringLiteral("--diagnose")},
                               {QStringLiteral("--version")},
                               {QStringLiteral("--convert-selection")},
                               {QStringLiteral("--proofread"), QStringLiteral("proofread")}};
  for (const QStringList& call : calls) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.remove(QStringLiteral("DISPLAY"));
    // The bus address points nowhere, so the calls cannot reach or disturb the session of the user
    // who runs the tests. The AI directory below does the same for an installed model.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=/nonexistent/bus"));
    environment.insert(QStringLiteral("KAVRIN_AI_DIRECTORY"), QStringLiteral("/nonexistent"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KAVRIN_EXECUTABLE), call);
    // Gives --proofread an immediate end of input, so that it does not wait for text until the
    // timeout.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(20000));
    const QByteArray err = process.readAllStandardError();
    EXPECT_FALSE(err.contains("QStandardPaths"))
        << call.join(' ').toStdString() << err.toStdString();
    EXPECT_FALSE(err.contains("XDG_RUNTIME_DIR"))
        << call.join(' ').toStdString() << err.toStdString();
  }
}

// --help and --version speak the user's language; Russian when the locale names none of
// the translated languages.
TEST(KavrinMainArgumentsTest, HelpFollowsTheUsersLanguage) {
  // LANGUAGE holds a list in order of preference, so "fr:de" must give French. Japanese has no
  // translation and C names no language at all; both fall back to Russian.
  struct Case {
    const char* variable;
    const char* value;
    const char* start;
  } cases[] = {
      {"LANG", "en_US.UTF-8", "Usage:\n"},         {"LANG", "de_DE.UTF-8", "Aufruf:\n"},
      {"LC_MESSAGES", "es_ES.UTF-8", "Uso:\n"},    {"LANGUAGE", "fr:de", "Utilisation :\n"},
      {"LANG", "ja_JP.UTF-8", "Использование:\n"}, {"LANG", "C.UTF-8", "Использование:\n"}};
  for (const Case& c : cases) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // All four are removed first because they override one another: a LANGUAGE or LC_ALL inherited
    // from the developer's session would win over the LANG that a row sets.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
      environment.remove(QString::fromLatin1(name));
    environment.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.value));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KAVRIN_EXECUTABLE), {QStringLiteral("--help")});
    ASSERT_TRUE(process.waitForFinished(20000));
    const QByteArray out = process.readAllStandardOutput();
    EXPECT_TRUE(out.startsWith(c.start)) << c.variable << "=" << c.value << "\n"
                                         << out.toStdString();
  }
}

}  // namespace

namespace {

TEST(KavrinMainTextModesTest, ConvertModeIsReachedFromTheEntry) {
  Outcome run = runKavrin({QStringLiteral("--convert")}, "ghbdtn, vbh");
  EXPECT_EQ(run.status, 0);
  // Unlike the proofreading mode, this one adds no line feed. The comma stays a comma, although
  // its key types a letter on the Russian layout.
  EXPECT_EQ(QString::fromUtf8(run.out), QStringLiteral("привет, мир"));
}

// As a filter in a pipe that stays open, each finished line comes out when it is decided,
// not at the end of the input.
TEST(KavrinMainTextModesTest, FixLayoutWritesEachLineAsSoonAsItEnds) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(KAVRIN_EXECUTABLE), {QStringLiteral("--fix-layout")});
  ASSERT_TRUE(process.waitForStarted(10000));
  QByteArray seen;
  // Output may arrive in pieces, so it is collected in seen and the whole of it is searched after
  // each read. A hundred waits of at most 100 ms bound the attempt to about ten seconds, after
  // which the expectation fails instead of hanging.
  auto readUntil = [&](const QByteArray& wanted) {
    for (int i = 0; i < 100 && !seen.contains(wanted); ++i) {
      process.waitForReadyRead(100);
      seen += process.readAllStandardOutput();
    }
    return seen.contains(wanted);
  };
  process.write("ghbdtn vbh\n");
  EXPECT_TRUE(readUntil(QByteArrayLiteral("привет мир\n"))) << seen.toStdString();
  process.write("rfr ltkf\n");
  EXPECT_TRUE(readUntil(QByteArrayLiteral("как дела\n"))) << seen.toStdString();
  // Shows that both lines came out while the program was still running, and not because it flushed
  // its output on exit.
  EXPECT_EQ(process.state(), QProcess::Running);  // the input is still open
  process.closeWriteChannel();
  ASSERT_TRUE(process.waitForFinished(30000));
  seen += process.readAllStandardOutput();
  EXPECT_EQ(process.exitCode(), 0);
  // Compares everything received from start to end, so a line printed twice or extra text after
  // the input closed would show up here.
  EXPECT_EQ(QString::fromUtf8(seen), QStringLiteral("привет мир\nкак дела\n"));
}

}  // namespace

namespace {

// The folder the renderer was handed, and whether it should fail.
std::vector<std::string> renderedFolders;
bool renderFails = false;
// A free function has no object to keep state in, so it records its calls in the globals above,
// which have to be reset before each case. It follows the renderer's contract: false means
// failure, with the reason placed in error.
bool fakeRenderer(const std::string& folder, std::string& error) {
  renderedFolders.push_back(folder);
  if (renderFails) error = "папка недоступна";
  return !renderFails;
}

TEST(KavrinMainRenderPreviewTest, HandsTheFolderOverVerbatimAndReportsTheResult) {
  struct Case {
    std::vector<std::string> args;
    bool fails;
    std::string folder, out, err;
    int status;
  };
  // Without a folder the name is design-previews. A given folder is passed on untouched, trailing
  // slash and spaces included. When the option appears twice the first one counts, so "a b" is
  // rendered and "c" is ignored.
  const Case cases[] = {
      {{"kavrin", "--render-preview"},
       false,
       "design-previews",
       "Превью сохранены: design-previews\n",
       "",
       0},
      {{"kavrin", "--render-preview", "out/previews/"},
       false,
       "out/previews/",
       "Превью сохранены: out/previews/\n",
       "",
       0},
      {{"kavrin", "--enable", "--render-preview", "a b", "--render-preview", "c"},
       false,
       "a b",
       "Превью сохранены: a b\n",
       "",
       0},
      {{"kavrin", "--render-preview", "/root/x"},
       true,
       "/root/x",
       "",
       "Ошибка рендера: папка недоступна\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    renderedFolders.clear();
    renderFails = c.fails;
    // The renderer is set on the class and not on an object, so it stays in force for later calls
    // until it is replaced.
    kavrin::KavrinMain::setPreviewRenderer(&fakeRenderer);
    std::ostringstream out, err;
    EXPECT_EQ(kavrin::KavrinMain::runRenderPreview(c.args, out, err), c.status);
    // Comparing the whole list also proves that the renderer was called exactly once.
    EXPECT_EQ(renderedFolders, std::vector<std::string>{c.folder});
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
  }
  std::ostringstream out, err;
  // std::nullopt means that this mode was not asked for, which differs from a status of 0. The
  // streams are shared with the next call, so the exact comparison of err below also shows that
  // nothing was reported here.
  EXPECT_EQ(kavrin::KavrinMain::runRenderPreview({"kavrin", "--diagnose"}, out, err), std::nullopt);
  // Without a renderer (a build without the views) the mode says so and fails.
  kavrin::KavrinMain::setPreviewRenderer(nullptr);
  EXPECT_EQ(kavrin::KavrinMain::runRenderPreview({"kavrin", "--render-preview"}, out, err), 1);
  EXPECT_EQ(err.str(), "Ошибка рендера: в этой сборке нет рендера превью\n");
}

}  // namespace
