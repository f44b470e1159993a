// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "kavrin/linux/atspi_accessibility.h"
#include "kavrin/linux/glib_main_queue.h"
#include "kavrin/linux/x_display.h"
#include "kavrin/linux/x_key_grab.h"
#include "kavrin/linux/x_workspace.h"
#include "kavrin/linux/xkb_layouts.h"
#include "kavrin/platform/log.h"
#include "kavrin/platform/platform.h"

namespace kavrin::linux_desktop {

// The log on Linux: the system log (the journal under systemd), and standard error as
// well when KAVRIN_LOG names a level ("debug", "default", "error"). Debug messages are
// written only when KAVRIN_LOG is "debug".
class SystemLog final : public platform::Log {
 public:
  SystemLog();
  void write(const platform::LogHandle& handle, platform::LogLevel level,
             platform::FixedMessage message) override;

 private:
  bool toStderr_ = false;
  platform::LogLevel stderrLevel_ = platform::LogLevel::error;
  bool debug_ = false;
};

// The whole X11 + AT-SPI desktop, one object per service, all on one X connection and
// GLib's default main context. Open it once on the main thread.
class LinuxDesktop {
 public:
  // None with a reason when there is no reachable X display.
  static std::unique_ptr<LinuxDesktop> open(std::string* error = nullptr);
  ~LinuxDesktop();

  XDisplay& display() { return *display_; }
  XkbLayouts& layouts() { return *layouts_; }
  XKeyGrab& keys() { return *keys_; }
  AtspiAccessibility& accessibility() { return *accessibility_; }
  XWorkspace& workspace() { return *workspace_; }
  GlibMainQueue& queue() { return queue_; }
  SystemLog& log() { return log_; }

  platform::Platform platform(platform::SpellChecker& spell);

  // Reads and handles every X event that has arrived (the main loop does this by itself).
  void dispatchXEvents();

 private:
  LinuxDesktop() = default;
  std::shared_ptr<XDisplay> display_;
  std::unique_ptr<XkbLayouts> layouts_;
  std::unique_ptr<XKeyGrab> keys_;
  std::unique_ptr<AtspiAccessibility> accessibility_;
  std::unique_ptr<XWorkspace> workspace_;
  GlibMainQueue queue_;
  SystemLog log_;
  std::unique_ptr<FdSource> xSource_;
  unsigned long rulesNamesAtom_ = 0;
};

}  // namespace kavrin::linux_desktop
