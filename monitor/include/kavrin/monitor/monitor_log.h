// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every line the typing monitor writes to the log, with its level: the one list the
// monitor's code writes from and its tests check against. None carries an argument, so
// nothing typed can reach the log.

#include <array>

#include "kavrin/platform/log.h"

namespace kavrin::monitor_log {

// Pairs a severity with a fixed text, so a call site hands over one named constant and cannot pick
// its own level or wording. The constants are compile-time values grouped by the path that reports
// them: key handler, ordinary fields, browser, undo key. The array at the end gathers them for
// checks over the whole list. Initialisers are positional, so the level must stay before the
// message.
struct Line {
  platform::LogLevel level;
  platform::FixedMessage message;
};

using platform::LogLevel;

// The key handler.
inline constexpr Line kBoundaryReceived{LogLevel::defaultLevel, "Keyboard boundary received"};
// One text covers both causes, so the log alone does not tell an inactive monitor from a protected
// field.
inline constexpr Line kInactiveOrProtected{LogLevel::debug,
                                           "Boundary left alone: inactive or protected field"};
// The ordinary path.
inline constexpr Line kNoEditableCaret{LogLevel::debug, "Boundary left alone: no editable caret"};
inline constexpr Line kNoFullWord{LogLevel::debug,
                                  "Boundary left alone: no full word provided by the editor"};
inline constexpr Line kEditRejected{LogLevel::defaultLevel,
                                    "The focused field rejected a verified word edit"};
// Both paths.
inline constexpr Line kEditApplied{LogLevel::defaultLevel, "Verified word edit applied"};
// The browser path.
inline constexpr Line kBrowserNoCaret{LogLevel::defaultLevel,
                                      "Browser correction skipped: no editable caret before space"};
// At debug level, unlike the other browser lines, which use the default level.
inline constexpr Line kBrowserContextChanged{
    LogLevel::debug, "Browser correction skipped: editor or input source changed"};
inline constexpr Line kBrowserSpaceNotVisible{
    LogLevel::defaultLevel, "Browser correction skipped: space not visible at the expected caret"};
// Shares one line between two causes: the word or the keyboard access could not be verified.
inline constexpr Line kBrowserNotVerified{
    LogLevel::defaultLevel, "Browser edit skipped: word or keyboard access could not be verified"};
inline constexpr Line kBrowserSelectionNotConfirmed{
    LogLevel::defaultLevel, "Browser edit skipped: the editor did not confirm the word selection"};
inline constexpr Line kBrowserEditNotConfirmed{LogLevel::defaultLevel,
                                               "Browser edit was not confirmed by the editor"};
// The undo key.
inline constexpr Line kUndoInactive{LogLevel::debug,
                                    "Undo key left alone: inactive or protected field"};
inline constexpr Line kUndoApplied{LogLevel::defaultLevel,
                                   "Undo key took the last correction back"};
// Default level, while the undo key's other "left alone" lines are debug: here there was an edit
// to take back.
inline constexpr Line kUndoNotVerified{LogLevel::defaultLevel,
                                       "Undo key left alone: the field no longer shows the edit"};
inline constexpr Line kWordConverted{LogLevel::defaultLevel,
                                     "Undo key converted the word before the caret"};
inline constexpr Line kUndoNothingToConvert{LogLevel::debug,
                                            "Undo key left alone: no word to convert"};

// Element type and size are deduced from the list, so every entry must be a Line and no count
// needs updating. Nothing makes the compiler notice an omission: a new constant has to be added
// here by hand. The entries are copies, so compare them by level and message, not by address.
inline constexpr std::array kAll = {
    kBoundaryReceived,
    kInactiveOrProtected,
    kNoEditableCaret,
    kNoFullWord,
    kEditRejected,
    kEditApplied,
    kBrowserNoCaret,
    kBrowserContextChanged,
    kBrowserSpaceNotVisible,
    kBrowserNotVerified,
    kBrowserSelectionNotConfirmed,
    kBrowserEditNotConfirmed,
    kUndoInactive,
    kUndoApplied,
    kUndoNotVerified,
    kWordConverted,
    kUndoNothingToConvert,
};

}  // namespace kavrin::monitor_log
