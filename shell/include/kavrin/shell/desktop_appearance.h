#pragma once

namespace kavrin {

// Whether the desktop's panel is dark: the desktop's colour-scheme preference when it
// says so, else the palette's window colour.
bool desktopPrefersDark();

}  // namespace kavrin
