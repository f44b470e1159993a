// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/glib_main_queue.h"

#include <glib.h>

#include <cmath>

namespace kavrin::linux_desktop {
namespace {

using Block = std::function<void()>;

// Runs blocks, timers and file-descriptor events on GLib's default main context. Each block is
// moved to the heap and owned by its source, which frees it through deleteBlock when it goes away.
// Nothing scheduled runs until the context is iterated, by run(), runFor() or another loop on it.
// FdSource adds a source of its own, at a higher priority than the queue's blocks and timers.
guint delayMilliseconds(double seconds) {
  // Written as a negation so that NaN also gives 0, which a plain `seconds <= 0` would let
  // through.
  if (!(seconds > 0)) return 0;
  // Rounded up, so a block is not run early and a tiny delay such as 0.0004 s becomes 1 ms rather
  // than none.
  return static_cast<guint>(std::ceil(seconds * 1000.0));
}

// Returning G_SOURCE_REMOVE makes GLib drop the source, which in turn calls deleteBlock.
gboolean runOnce(gpointer data) {
  (*static_cast<Block*>(data))();
  return G_SOURCE_REMOVE;
}

gboolean runRepeating(gpointer data) {
  (*static_cast<Block*>(data))();
  return G_SOURCE_CONTINUE;
}

void deleteBlock(gpointer data) {
  delete static_cast<Block*>(data);
}

void schedule(double delaySeconds, Block block) {
  auto* owned = new Block(std::move(block));
  guint ms = delayMilliseconds(delaySeconds);
  if (ms == 0) {
    // Idle sources normally get a lower priority; the default one puts these blocks level with
    // timers, so a busy loop doesn't starve them.
    g_idle_add_full(G_PRIORITY_DEFAULT, runOnce, owned, deleteBlock);
  } else {
    g_timeout_add_full(G_PRIORITY_DEFAULT, ms, runOnce, owned, deleteBlock);
  }
}

// `id` becomes 0 once the timer is invalidated; GLib gives no source that id.
class TimerObject final : public platform::HandleObject {
 public:
  explicit TimerObject(guint id) : id(id) {}
  mutable guint id;
};

}  // namespace

struct GlibMainQueue::Loop {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  ~Loop() { g_main_loop_unref(loop); }
};

GlibMainQueue::~GlibMainQueue() = default;

void GlibMainQueue::async(std::function<void()> block) {
  schedule(0, std::move(block));
}

void GlibMainQueue::asyncAfter(double delaySeconds, std::function<void()> block) {
  schedule(delaySeconds, std::move(block));
}

void GlibMainQueue::asyncAfter(double delaySeconds, platform::WorkItemPtr item) {
  schedule(delaySeconds, [item = std::move(item)] { item->perform(); });
}

platform::Timer GlibMainQueue::scheduledRepeatingTimer(double intervalSeconds,
                                                       std::function<void()> block) {
  auto* owned = new Block(std::move(block));
  guint ms = delayMilliseconds(intervalSeconds);
  // An interval of 0 would leave the source ready at each pass of the loop, so it is raised to 1
  // ms.
  guint id = g_timeout_add_full(G_PRIORITY_DEFAULT, ms ? ms : 1, runRepeating, owned, deleteBlock);
  return platform::Timer(std::make_shared<TimerObject>(id));
}

void GlibMainQueue::invalidate(const platform::Timer& timer) {
  auto* object = timer.as<TimerObject>();
  // Stopping a timer twice does nothing. Without the zero, the second call would ask GLib to
  // remove an id that is gone or belongs to another source.
  if (!object || object->id == 0) return;
  g_source_remove(object->id);
  object->id = 0;
}

// Seconds on the monotonic clock: good for differences, unaffected by changes of the wall clock,
// and not a date.
double GlibMainQueue::now() {
  return static_cast<double>(g_get_monotonic_time()) / 1e6;
}

// Blocks the calling thread, so on the main thread no timer or event is served meanwhile.
void GlibMainQueue::sleep(double seconds) {
  if (seconds > 0) g_usleep(static_cast<gulong>(seconds * 1e6));
}

void GlibMainQueue::run() {
  if (!loop_) loop_ = std::make_shared<Loop>();
  // A second reference keeps the loop alive until g_main_loop_run() returns, even if a block run
  // by it releases the queue.
  auto keep = loop_;
  g_main_loop_run(keep->loop);
}

void GlibMainQueue::quit() {
  // Before the first run() there is no loop, and the call has no effect.
  if (loop_) g_main_loop_quit(loop_->loop);
}

void GlibMainQueue::runFor(double seconds) {
  gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(seconds * 1e6);
  bool expired = false;
  // The iteration below blocks until something is ready; this timer wakes it when nothing else
  // does, so the wait ends near the deadline.
  guint id = g_timeout_add_full(
      G_PRIORITY_HIGH, delayMilliseconds(seconds),
      [](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &expired, nullptr);
  while (!expired && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, TRUE);
  // The clock can reach the deadline before the timer has fired. It must then be removed, as it
  // points at `expired` on this stack frame.
  if (!expired) g_source_remove(id);
}

// GLib allocates this as raw zeroed memory and runs no C++ constructors, which is why the
// functions are held by pointer and created by FdSource.
struct FdSource::Impl {
  GSource source;  // must be first: GLib allocates the whole struct
  gpointer tag;
  std::function<bool()>* pending;
  std::function<void()>* dispatch;
};

namespace {

gboolean fdPrepare(GSource* source, gint* timeout) {
  auto* impl = reinterpret_cast<FdSource::Impl*>(source);
  *timeout = -1;
  // Events may already have been read off the descriptor into a buffer. Polling would then sleep
  // on them, so `pending` is asked first; -1 sets no time limit of its own.
  return (*impl->pending)();
}

gboolean fdCheck(GSource* source) {
  auto* impl = reinterpret_cast<FdSource::Impl*>(source);
  // Asked again after the poll, since other work may have filled the buffer while the descriptor
  // itself has nothing to read.
  return (g_source_query_unix_fd(source, impl->tag) & G_IO_IN) || (*impl->pending)();
}

gboolean fdDispatch(GSource* source, GSourceFunc, gpointer) {
  auto* impl = reinterpret_cast<FdSource::Impl*>(source);
  (*impl->dispatch)();
  // Keeps the source attached; it goes only with its FdSource.
  return G_SOURCE_CONTINUE;
}

GSourceFuncs gFdFuncs = {fdPrepare, fdCheck, fdDispatch, nullptr, nullptr, nullptr};

}  // namespace

FdSource::FdSource(int fd, std::function<bool()> pending, std::function<void()> dispatch) {
  GSource* source = g_source_new(&gFdFuncs, sizeof(Impl));
  impl_ = reinterpret_cast<Impl*>(source);
  impl_->pending = new std::function<bool()>(std::move(pending));
  impl_->dispatch = new std::function<void()>(std::move(dispatch));
  impl_->tag = g_source_add_unix_fd(source, fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP));
  // Keyboard events before timers and idle work: a held key is waiting on us.
  g_source_set_priority(source, G_PRIORITY_HIGH);
  // Attached last, once both functions and the descriptor are in place, because the loop may call
  // into the source from then on.
  g_source_attach(source, nullptr);
}

FdSource::~FdSource() {
  GSource* source = &impl_->source;
  delete impl_->pending;
  delete impl_->dispatch;
  g_source_destroy(source);
  g_source_unref(source);
}

}  // namespace kavrin::linux_desktop
