cmake_minimum_required(VERSION 3.25)
# The layers' includes point one way (run as a test: cmake -DROOT=<source dir> -P this).
#
#   base          the standard library only
#   core          + ICU and base; nothing of a platform
#   monitor       + core and the platform interfaces; no desktop, no toolkit
#   ibus/engine   the input method's logic: core and monitor, nothing of IBus or a desktop
#   platform/include  the interfaces: no desktop, no toolkit, nothing above them
#
# Each rule names a layer's folders and the includes they must not have; every #include
# of every source and header there (tests of core and base included) is checked.
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source dir>")
endif()

# Headers of desktops and toolkits.
set(_desktop "<(Q[A-Za-z]*|qt[a-z0-9_]*/[^>]*|X11/[^>]*|xkbcommon/[^>]*|atspi/[^>]*|at-spi-2.0/[^>]*|glib[^>]*|gio/[^>]*|gtk/[^>]*|gdk/[^>]*|hunspell[^>]*|nlohmann/[^>]*)>")
# Kavrin's layers above the engine and the platform interfaces.
set(_upper "\"kavrin/(linux|sim|testing|app|textmodes|shared_prefs)/[^\"]*\"")

set(_rules
  "base/src|base/include|base/tests@<unicode/[^>]*>|\"kavrin/(core|platform|monitor)/[^\"]*\"|${_upper}|${_desktop}"
  "core/src|core/include|core/tests@\"kavrin/(platform|monitor)/[^\"]*\"|${_upper}|${_desktop}|\"[./]*/platform/[^\"]*\""
  "monitor/src|monitor/include@${_upper}|${_desktop}"
  "ibus/engine@${_upper}|${_desktop}|<ibus[^>]*>|\"kavrin/linux/[^\"]*\""
  "platform/include@\"kavrin/(monitor|core)/[^\"]*\"|${_upper}|${_desktop}"
  "platform/linux/desktop/src|platform/linux/desktop/include|platform/linux/desktop/tests@\"kavrin/(monitor|app|textmodes)/[^\"]*\""
)
# base's own test compares the decoder with ICU: that one include is allowed there.
set(_allowed "base/tests/utf_test.cpp:<unicode/ustring.h>")

set(_failures "")
foreach(_rule IN LISTS _rules)
  string(REPLACE "@" ";" _parts "${_rule}")
  list(GET _parts 0 _dirs)
  list(GET _parts 1 _forbidden)
  string(REPLACE "|" ";" _dirs "${_dirs}")
  foreach(_dir IN LISTS _dirs)
    file(GLOB_RECURSE _files "${ROOT}/${_dir}/*.h" "${ROOT}/${_dir}/*.cpp")
    foreach(_file IN LISTS _files)
      file(STRINGS "${_file}" _lines REGEX "^[ \t]*#[ \t]*include")
      file(RELATIVE_PATH _rel "${ROOT}" "${_file}")
      foreach(_line IN LISTS _lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" _target "${_line}")
        string(REGEX MATCH "^[<\"][^>\"]*[>\"]" _target "${_target}")
        if(_target MATCHES "^(${_forbidden})$" AND NOT "${_rel}:${_target}" IN_LIST _allowed)
          list(APPEND _failures "${_rel}: #include ${_target}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(_failures)
  list(JOIN _failures "\n  " _report)
  message(FATAL_ERROR "Includes against the direction of the layers:\n  ${_report}")
endif()
message(STATUS "Layers: every include points one way")
