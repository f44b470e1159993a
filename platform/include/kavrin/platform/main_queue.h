// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "kavrin/platform/handle.h"

namespace kavrin::platform {

// Work scheduled on the main queue that can be cancelled before it runs. Cancelling after
// it ran, or twice, does nothing.
class WorkItem {
 public:
  explicit WorkItem(std::function<void()> block) : block_(std::move(block)) {}

  void cancel() { cancelled_ = true; }
  bool isCancelled() const { return cancelled_; }
  // Runs the block unless cancelled; what the queue calls when the delay is over.
  void perform() {
    if (cancelled_ || !block_) return;
    auto block = std::move(block_);
    block_ = nullptr;
    block();
  }

 private:
  std::function<void()> block_;
  bool cancelled_ = false;
};

using WorkItemPtr = std::shared_ptr<WorkItem>;

// A repeating timer of the main queue.
using Timer = Handle<struct TimerTag>;

// The main thread's queue (the GLib main loop on Linux), its timers and clock. Everything
// scheduled here runs later on the main thread, never inside the call that schedules it.
class MainQueue {
 public:
  virtual ~MainQueue() = default;

  // Runs `block` on the main thread soon, after the work already queued.
  virtual void async(std::function<void()> block) = 0;
  // Runs `block` after the delay; cannot be cancelled.
  virtual void asyncAfter(double delaySeconds, std::function<void()> block) = 0;
  // Runs item->perform() after the delay, unless the item was cancelled meanwhile.
  virtual void asyncAfter(double delaySeconds, WorkItemPtr item) = 0;

  // A repeating timer, not fired immediately; the first tick comes after one interval.
  virtual Timer scheduledRepeatingTimer(double intervalSeconds, std::function<void()> block) = 0;
  virtual void invalidate(const Timer& timer) = 0;

  // Monotonic seconds.
  virtual double now() = 0;
  // A short blocking sleep of the main thread (usleep); nothing else runs meanwhile.
  virtual void sleep(double seconds) = 0;
};

}  // namespace kavrin::platform
