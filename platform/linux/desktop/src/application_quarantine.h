// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <glib.h>

#include <map>
#include <string>

#include "kavrin/platform/identity.h"

namespace kavrin::linux_desktop {

// Applications that stopped answering on the accessibility bus, by bus name, left alone
// for a while: a held key must never wait on one of them for more than one timeout.
// A single miss may be a loaded machine rather than a hung application, so the first
// pause is short and each miss that follows soon after doubles it, up to the longest.
class ApplicationQuarantine {
 public:
  static constexpr gint64 kFirstQuarantineUs = 200'000;
  static constexpr gint64 kQuarantineUs = 1'500'000;
  // A miss this long after the last pause ended starts again from the first one.
  static constexpr gint64 kForgetUs = 5'000'000;

  // Whether the application may be asked (its quarantine, if any, is over). Times are
  // the monotonic clock's, in microseconds.
  bool available(const std::string& busName, gint64 now = g_get_monotonic_time());
  void quarantine(const std::string& busName, gint64 now = g_get_monotonic_time());

  // Marks the start of a call, so that the error it may end with can be judged by how
  // long it took.
  void startCall() { callStartedAt_ = g_get_monotonic_time(); }
  // Whether `error`, from the call started last, means the application did not answer
  // in time: a bus timeout by its code, or a transport failure of the accessibility
  // library (whose errors all carry one code) after a call that took at least
  // `slowUs`. A prompt refusal by a live application is not one.
  bool isTimeout(const GError* error, gint64 slowUs) const;

 private:
  struct Entry {
    gint64 until = 0;
    gint64 lengthUs = 0;
  };
  std::map<std::string, Entry> entries_;
  gint64 callStartedAt_ = 0;
};

// Whether a process is stopped (SIGSTOP, a debugger, a terminal's Ctrl+Z): it cannot
// answer, and asking it would only wait for the timeout. Read from /proc, without any
// round trip.
bool processIsStopped(platform::ProcessID pid);

}  // namespace kavrin::linux_desktop
