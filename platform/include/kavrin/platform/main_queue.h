// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "kavrin/platform/handle.h"

namespace kavrin::platform {

// A block scheduled on the main queue that can be cancelled before it runs (the
// cancellable work item). Cancelling after it ran, or twice, does nothing.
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

// A repeating timer on the main run loop, common modes.
using Timer = Handle<struct TimerTag>;

// The main thread's queue, run loop timers and clock. Everything scheduled here runs
// later on the main thread, never inside the call that schedules it.
class MainQueue {
 public:
  virtual ~MainQueue() = default;

  // DispatchQueue.main.async.
  virtual void async(std::function<void()> block) = 0;
  // DispatchQueue.main.asyncAfter with a plain block: cannot be cancelled.
  virtual void asyncAfter(double delaySeconds, std::function<void()> block) = 0;
  // DispatchQueue.main.asyncAfter with a work item: runs item->perform() after the delay.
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
