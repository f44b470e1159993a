#pragma once

#include <glib.h>

#include <map>
#include <string>

#include "kavrin/platform/identity.h"

namespace kavrin::linux_desktop {

// Applications that stopped answering on the accessibility bus, by bus name, left alone
// for a while: a held key must never wait on one of them for more than one timeout.
class ApplicationQuarantine {
 public:
  static constexpr gint64 kQuarantineUs = 1'500'000;

  // Whether the application may be asked (its quarantine, if any, is over).
  bool available(const std::string& busName);
  void quarantine(const std::string& busName);

  // Marks the start of a call, so that the error it may end with can be judged by how
  // long it took.
  void startCall() { callStartedAt_ = g_get_monotonic_time(); }
  // Whether `error`, from the call started last, means the application did not answer
  // in time: a bus timeout by its code, or a transport failure of the accessibility
  // library (whose errors all carry one code) after a call that took at least
  // `slowUs`. A prompt refusal by a live application is not one.
  bool isTimeout(const GError* error, gint64 slowUs) const;

 private:
  std::map<std::string, gint64> until_;
  gint64 callStartedAt_ = 0;
};

// Whether a process is stopped (SIGSTOP, a debugger, a terminal's Ctrl+Z): it cannot
// answer, and asking it would only wait for the timeout. Read from /proc, without any
// round trip.
bool processIsStopped(platform::ProcessID pid);

}  // namespace kavrin::linux_desktop
