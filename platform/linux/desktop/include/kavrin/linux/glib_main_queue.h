// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

#include "kavrin/platform/main_queue.h"

namespace kavrin::linux_desktop {

// The main queue on GLib's default main context: the accessibility library delivers its
// events there, and the X connection is one more source on it (see XEventSource).
class GlibMainQueue final : public platform::MainQueue {
 public:
  GlibMainQueue() = default;
  ~GlibMainQueue() override;

  void async(std::function<void()> block) override;
  void asyncAfter(double delaySeconds, std::function<void()> block) override;
  void asyncAfter(double delaySeconds, platform::WorkItemPtr item) override;
  platform::Timer scheduledRepeatingTimer(double intervalSeconds,
                                          std::function<void()> block) override;
  void invalidate(const platform::Timer& timer) override;
  double now() override;
  void sleep(double seconds) override;

  // Runs the default main context until quit() (GLib's main loop).
  void run();
  void quit();
  // Runs whatever is ready now, for up to `seconds`, without blocking past it.
  void runFor(double seconds);

 private:
  struct Loop;
  std::shared_ptr<Loop> loop_;
};

// Keeps a file descriptor watched on the default main context while alive: `ready` runs
// whenever the descriptor is readable and also before the context sleeps, so data that
// a library already buffered (Xlib does) is never left waiting.
class FdSource {
 public:
  FdSource(int fd, std::function<bool()> pending, std::function<void()> dispatch);
  ~FdSource();
  FdSource(const FdSource&) = delete;
  FdSource& operator=(const FdSource&) = delete;

  struct Impl;

 private:
  Impl* impl_;
};

}  // namespace kavrin::linux_desktop
