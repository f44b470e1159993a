// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/runner_install.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

namespace {

const char* kRunnerSource = KAVRIN_SOURCE_DIR "/app/tests/runners/fake-llama-completion.sh";

}  // namespace

bool installFakeRunner(const QString& directory) {
  QDir dir(directory);
  if (!dir.mkpath(QStringLiteral("runtime"))) return false;
  QString target = dir.filePath(QStringLiteral("runtime/llama-completion"));
  // QFile::copy() refuses to overwrite, so an earlier runner has to go first; having none to
  // remove is no error.
  QFile::remove(target);
  if (!QFile::copy(QString::fromUtf8(kRunnerSource), target)) return false;
  // The execute bits are set here, so they do not depend on the mode of the script in the source
  // tree.
  return QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup);
}

RunnerInstall::RunnerInstall() {
  const char* tmp = std::getenv("TMPDIR");
  // An unset TMPDIR and an empty one are told apart so that the destructor can bring back either.
  // The value is copied because setenv() below may invalidate the pointer.
  hadTmp_ = tmp != nullptr;
  if (tmp) savedTmp_ = tmp;
  // Without a root folder nothing is installed and no variable is set, so a test should check
  // valid() first.
  if (!root_.isValid()) return;
  QDir root(root_.path());
  root.mkpath(QStringLiteral("install"));
  root.mkpath(QStringLiteral("tmp"));
  root.mkpath(QStringLiteral("record"));
  installFakeRunner(directory());
  QFile model(modelPath());
  // Just the four bytes that open a GGUF file, with no model data behind them.
  if (model.open(QIODevice::WriteOnly)) model.write("GGUF");
  model.close();
  ::setenv("KAVRIN_AI_DIRECTORY", QFile::encodeName(directory()).constData(), 1);
  ::setenv("TMPDIR", QFile::encodeName(tempPath()).constData(), 1);
  ::setenv("KAVRIN_TEST_RECORD", QFile::encodeName(recordPath()).constData(), 1);
  ::setenv("KAVRIN_TEST_RUNNER_MODE", "good", 1);
}

RunnerInstall::~RunnerInstall() {
  ::unsetenv("KAVRIN_AI_DIRECTORY");
  ::unsetenv("KAVRIN_TEST_RECORD");
  ::unsetenv("KAVRIN_TEST_RUNNER_MODE");
  if (hadTmp_) {
    ::setenv("TMPDIR", savedTmp_.constData(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}

bool RunnerInstall::valid() const {
  return root_.isValid();
}
QString RunnerInstall::directory() const {
  return root_.filePath(QStringLiteral("install"));
}
QString RunnerInstall::runnerPath() const {
  return directory() + QStringLiteral("/runtime/llama-completion");
}
QString RunnerInstall::modelPath() const {
  return directory() + QStringLiteral("/Qwen3-4B-Instruct-2507-Q4_K_M.gguf");
}
QString RunnerInstall::tempPath() const {
  return root_.filePath(QStringLiteral("tmp"));
}
QString RunnerInstall::recordPath() const {
  return root_.filePath(QStringLiteral("record"));
}

// Processes started afterwards inherit the mode; one already running keeps the environment it was
// given.
void RunnerInstall::setMode(const char* mode) {
  ::setenv("KAVRIN_TEST_RUNNER_MODE", mode, 1);
}

QByteArray RunnerInstall::recordedBytes(const QString& name) const {
  QFile file(QDir(recordPath()).filePath(name));
  // A record that was never written reads the same as an empty one.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QStringList RunnerInstall::recorded(const QString& name) const {
  QString text = QString::fromUtf8(recordedBytes(name));
  // Only the final line end is dropped: "a\nb\n" gives two lines, not three. An empty or absent
  // record still gives one empty string, not an empty list.
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text.split(QLatin1Char('\n'));
}

QStringList RunnerInstall::leftoverWorkDirectories() const {
  return QDir(tempPath())
      .entryList({QStringLiteral("kavrin-proofread-*")},
                 QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
