// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavrin::platform {

enum class LogLevel { debug, info, defaultLevel, error, fault };

// A log message that can only be a string literal: nothing typed, no word and no field
// content can reach the log, by construction.
class FixedMessage {
 public:
  template <std::size_t N>
  consteval FixedMessage(const char (&text)[N]) : text_(text, N - 1) {}  // NOLINT
  std::string_view text() const { return text_; }

 private:
  std::string_view text_;
};

// A log handle: subsystem and category (os_log_create).
struct LogHandle {
  std::string subsystem;
  std::string category;
};

// Unified logging.
class Log {
 public:
  virtual ~Log() = default;
  virtual void write(const LogHandle& handle, LogLevel level, FixedMessage message) = 0;
};

}  // namespace kavrin::platform
