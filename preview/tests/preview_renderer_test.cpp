// SPDX-License-Identifier: GPL-3.0-or-later
// The preview mode end to end: the real executable renders every picture (twice in all,
// once into a new nested folder and once into the default folder over changed files),
// and the pictures are checked for their sizes, their content and their bytes.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

namespace {

struct KavrinRun {
  int status = -1;
  QString out;
  QString err;
};

KavrinRun runKavrin(const QStringList& args, const QString& workingDir, const QString& home) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // A fresh home: whatever the mode writes there would be the user's settings.
  for (const char* name :
       {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
    env.insert(name, QDir(home).filePath(name));
  }
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(workingDir);
  process.start(QStringLiteral(KAVRIN_EXECUTABLE), args);
  if (!process.waitForFinished(120000)) return {};
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

std::map<QString, QByteArray> readTree(const QString& folder) {
  std::map<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) files[QDir(folder).relativeFilePath(path)] = file.readAll();
  }
  return files;
}

const std::vector<std::pair<QString, QSize>>& expectedFiles() {
  static const std::vector<std::pair<QString, QSize>> files = [] {
    std::vector<std::pair<QString, QSize>> list;
    for (int i = 1; i <= 5; ++i)
      list.push_back({QStringLiteral("onboarding-%1.png").arg(i), {560, 620}});
    for (const char* name :
         {"dashboard.png", "dashboard-rules.png", "dashboard-profile.png", "dashboard-full.png"}) {
      list.push_back({name, {560, 620}});
    }
    list.push_back({"tray-panel.png", {360, 515}});
    list.push_back({"quick-search.png", {420, 190}});
    list.push_back({"app-icon.png", {1024, 1024}});
    list.push_back({"tray-icon.png", {180, 64}});
    for (int i = 1; i <= 5; ++i) {
      list.push_back({QStringLiteral("store-onboarding-%1.png").arg(i), {560, 620}});
    }
    list.push_back({"store-dashboard.png", {560, 620}});
    list.push_back({"store-converter.png", {520, 430}});
    list.push_back({"store-tray-panel.png", {360, 450}});
    for (const char* name :
         {"01-problem.png", "02-fix.png", "03-tray-panel.png", "04-languages.png"}) {
      list.push_back({QStringLiteral("store-story/%1").arg(name), {1440, 900}});
    }
    list.push_back({"store-story/00-story-strip.png", {1440, 180}});
    return list;
  }();
  return files;
}

// Pixels of `image` inside `area` within `tolerance` of `colour` on each channel.
int countColour(const QImage& image, QRect area, QColor colour, int tolerance = 6) {
  int count = 0;
  area &= image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) <= tolerance &&
          std::abs(c.green() - colour.green()) <= tolerance &&
          std::abs(c.blue() - colour.blue()) <= tolerance) {
        ++count;
      }
    }
  }
  return count;
}

const QColor kYellow(255, 209, 20);
const QColor kGreen(110, 209, 92);
const QColor kMarkBlue(46, 102, 245);
const QColor kPaper(249, 246, 236);

struct PreviewRun {
  static void setUp() {
    root_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(root_->isValid());
    home_ = root_->filePath("home");
    // A folder two levels below one that does not exist yet, given with a trailing slash.
    work_ = root_->filePath("work/nested");
    first_ = runKavrin({"--render-preview", work_ + "/design-previews/"}, root_->path(), home_);
    firstFiles_ = readTree(work_ + "/design-previews");
    // Changed and extra files the second run must replace.
    QFile stale(work_ + "/design-previews/dashboard.png");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("not a picture");
    stale.close();
    ASSERT_TRUE(QFile::remove(work_ + "/design-previews/store-story/02-fix.png"));
    // The default folder, relative to the working directory.
    second_ = runKavrin({"--render-preview"}, work_, home_);
    secondFiles_ = readTree(work_ + "/design-previews");
  }
  static QImage picture(const QString& name) {
    return QImage(work_ + "/design-previews/" + name).convertToFormat(QImage::Format_ARGB32);
  }

  static inline std::unique_ptr<QTemporaryDir> root_;
  static inline QString home_, work_;
  static inline KavrinRun first_, second_;
  static inline std::map<QString, QByteArray> firstFiles_, secondFiles_;
};

void checkReportsTheFolderAsGivenAndCreatesItWithItsParents() {
  using P = PreviewRun;
  EXPECT_EQ(P::first_.status, 0) << P::first_.err.toStdString();
  EXPECT_EQ(P::first_.out, "Превью сохранены: " + P::work_ + "/design-previews/\n");
  EXPECT_EQ(P::second_.status, 0) << P::second_.err.toStdString();
  EXPECT_EQ(P::second_.out, QStringLiteral("Превью сохранены: design-previews\n"));
}

void checkWritesEveryFileAtItsExactSizeAndNothingElse() {
  using P = PreviewRun;
  ASSERT_EQ(P::secondFiles_.size(), expectedFiles().size());
  for (const auto& [name, size] : expectedFiles()) {
    SCOPED_TRACE(name.toStdString());
    const QImage image = P::picture(name);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), size);
  }
}

void checkTwoRunsGiveTheSameBytesAndReplaceChangedFiles() {
  using P = PreviewRun;
  ASSERT_EQ(P::firstFiles_.size(), expectedFiles().size());
  for (const auto& [name, bytes] : P::firstFiles_) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_EQ(P::secondFiles_.count(name), 1u);
    EXPECT_TRUE(P::secondFiles_.at(name) == bytes);
  }
}

void checkNeverWritesTheUsersSettings() {
  using P = PreviewRun;
  EXPECT_FALSE(QDir(P::home_ + "/XDG_CONFIG_HOME/kavrin").exists());
  EXPECT_FALSE(QDir(P::home_ + "/HOME/.config/kavrin").exists());
  EXPECT_FALSE(QDir(P::home_ + "/XDG_CONFIG_HOME/autostart").exists());
}

void checkTheStripIsTheSeriesSideBySideAtItsHeight() {
  using P = PreviewRun;
  const QImage strip = P::picture("store-story/00-story-strip.png");
  std::vector<QImage> parts;
  int width = 0;
  for (const char* name :
       {"01-problem.png", "02-fix.png", "03-tray-panel.png", "04-languages.png"}) {
    parts.push_back(P::picture(QStringLiteral("store-story/%1").arg(name))
                        .scaledToHeight(180, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32));
    width += parts.back().width();
  }
  EXPECT_EQ(width, 4 * 288);
  int x = (1440 - width) / 2;
  for (const QImage& part : parts) {
    EXPECT_EQ(strip.copy(x, 0, part.width(), 180), part) << "at x = " << x;
    x += part.width();
  }
  EXPECT_EQ(countColour(strip, QRect(0, 0, 140, 180), kPaper, 0), 140 * 180);
}

// Sampled pixels of the views themselves: what each picture shows comes from the real
// views and the store they were given (switched on, the monitor running).
void checkThePicturesShowTheRealViews() {
  using P = PreviewRun;
  // The dashboard's status card is yellow while correction is on.
  EXPECT_GT(countColour(P::picture("dashboard.png"), QRect(90, 215, 380, 70), kYellow), 15000);
  // The panel's dot is green for a running monitor.
  EXPECT_GT(countColour(P::picture("tray-panel.png"), QRect(200, 10, 150, 40), kGreen), 30);
  // The converter shows its converted output on green.
  EXPECT_GT(countColour(P::picture("store-converter.png"), QRect(30, 280, 460, 80), kGreen), 20000);
  // The two wordings of the onboarding differ where the chapters speak of correction.
  EXPECT_NE(P::secondFiles_.at("onboarding-3.png"), P::secondFiles_.at("store-onboarding-3.png"));
  // The icon: the mark's blue in the middle, paper at the corners.
  const QImage icon = P::picture("app-icon.png");
  EXPECT_EQ(icon.pixelColor(512, 512), kMarkBlue);
  EXPECT_EQ(icon.pixelColor(8, 8), kPaper);
  EXPECT_EQ(icon.pixelColor(1015, 1015), kPaper);
  // The status icon on a dark and a light panel, drawn light and dark.
  const QImage status = P::picture("tray-icon.png");
  EXPECT_EQ(status.pixelColor(4, 4), QColor(33, 33, 36));
  EXPECT_EQ(status.pixelColor(175, 60), QColor(224, 224, 224));
  EXPECT_GT(countColour(status, QRect(36, 18, 18, 28), QColor(245, 245, 245), 40), 10);
  EXPECT_GT(countColour(status, QRect(126, 18, 18, 28), QColor(18, 18, 18), 40), 10);
}

// One test, so the pictures are rendered twice in all rather than twice for each check.
TEST(PreviewRenderer, RendersEveryPictureTwiceFromTheRealViews) {
  PreviewRun::setUp();
  if (::testing::Test::HasFatalFailure()) return;
  {
    SCOPED_TRACE("ReportsTheFolderAsGivenAndCreatesItWithItsParents");
    checkReportsTheFolderAsGivenAndCreatesItWithItsParents();
  }
  {
    SCOPED_TRACE("WritesEveryFileAtItsExactSizeAndNothingElse");
    checkWritesEveryFileAtItsExactSizeAndNothingElse();
  }
  {
    SCOPED_TRACE("TwoRunsGiveTheSameBytesAndReplaceChangedFiles");
    checkTwoRunsGiveTheSameBytesAndReplaceChangedFiles();
  }
  {
    SCOPED_TRACE("NeverWritesTheUsersSettings");
    checkNeverWritesTheUsersSettings();
  }
  {
    SCOPED_TRACE("TheStripIsTheSeriesSideBySideAtItsHeight");
    checkTheStripIsTheSeriesSideBySideAtItsHeight();
  }
  {
    SCOPED_TRACE("ThePicturesShowTheRealViews");
    checkThePicturesShowTheRealViews();
  }
}

TEST(PreviewRendererFailure, AFolderThatCannotBeWrittenFailsWithStatusOne) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  QFile file(root.filePath("a-file"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // A folder below a file, and a folder whose first dashboard picture cannot be replaced.
  ASSERT_TRUE(QDir().mkpath(root.filePath("blocked/dashboard.png/inside")));
  for (const QString& folder : {root.filePath("a-file/previews"), root.filePath("blocked")}) {
    SCOPED_TRACE(folder.toStdString());
    const KavrinRun run =
        runKavrin({"--render-preview", folder}, root.path(), root.filePath("home"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Ошибка рендера: "))) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith('\n'));
  }
  // Files written before the failure stay.
  EXPECT_TRUE(QFile::exists(root.filePath("blocked/onboarding-5.png")));
}

// A full disk is said in the system's words, not as an unknown error. Needs a private
// mount namespace for a small tmpfs (root or user namespaces); skipped without.
TEST(PreviewRendererFailure, AFullDiskSaysSo) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QByteArray folder = QFile::encodeName(root.filePath("small"));
  ASSERT_TRUE(QDir().mkpath(root.filePath("small")));
  // The child runs in the namespace: the mount goes with it.
  const QString script = QStringLiteral(
                             "mount -t tmpfs -o size=96k tmpfs '%1' || exit 77; "
                             "HOME='%2' '%3' --render-preview '%1'; status=$?; umount '%1'; "
                             "exit $status")
                             .arg(QString::fromLocal8Bit(folder), root.filePath("home"),
                                  QStringLiteral(KAVRIN_EXECUTABLE));
  QProcess run;
  run.start(QStringLiteral("unshare"),
            {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"), script});
  ASSERT_TRUE(run.waitForFinished(120000));
  if (run.exitCode() == 77 || run.error() == QProcess::FailedToStart)
    GTEST_SKIP() << "no private tmpfs here";
  const QString err = QString::fromUtf8(run.readAllStandardError());
  EXPECT_EQ(run.exitCode(), 1) << err.toStdString();
  EXPECT_TRUE(err.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << err.toStdString();
  EXPECT_FALSE(err.contains(QStringLiteral("Unknown error"))) << err.toStdString();
}

}  // namespace
