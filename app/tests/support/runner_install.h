// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

// A private installation of the fake model runner for one test: the runner script
// under runtime/, an (empty) model file, a record folder the runner writes into, and a
// private temporary folder so that left-over work directories can be counted.
// KAVRIN_AI_DIRECTORY, TMPDIR, KAVRIN_TEST_RECORD and KAVRIN_TEST_RUNNER_MODE are set
// while it lives and restored afterwards.
class RunnerInstall {
 public:
  RunnerInstall();
  ~RunnerInstall();
  RunnerInstall(const RunnerInstall&) = delete;
  RunnerInstall& operator=(const RunnerInstall&) = delete;

  bool valid() const;
  QString directory() const;
  QString runnerPath() const;
  QString modelPath() const;
  QString tempPath() const;
  QString recordPath() const;

  void setMode(const char* mode);
  // Lines the runner recorded in one of its record files.
  QStringList recorded(const QString& name) const;
  QByteArray recordedBytes(const QString& name) const;
  // Work directories still present in the private temporary folder.
  QStringList leftoverWorkDirectories() const;

 private:
  QTemporaryDir root_;
  QByteArray savedTmp_;
  bool hadTmp_ = false;
};

// Copies the fake runner into `directory`/runtime/llama-completion, executable.
bool installFakeRunner(const QString& directory);
