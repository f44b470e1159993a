// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kavrin::textmodes {

// The text command-line modes, for the program's entry:
//
//   kavrin --convert
//       standard input converted between the English and Russian layouts, the direction
//       inferred from the whole text; the result on standard output, exactly.
//   kavrin --fix-layout [--layout CODE] [--languages CODES]
//       standard input with every word decided as the typing monitor decides a word at a
//       boundary; everything else copied byte for byte.
//
// `args` is the whole command line, the program's name first. Answers none when the
// arguments do not select a text mode, otherwise the exit status: 0 done, 1 nothing to
// do or unreadable input (a message on `err`), 2 bad options (a usage line on `err`).
std::optional<int> run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                       std::ostream& err);

}  // namespace kavrin::textmodes
