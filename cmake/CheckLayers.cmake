# SPDX-License-Identifier: GPL-3.0-or-later
# The layers' includes point one way (run as a test: cmake -DROOT=<source dir> -P this).
#
# From the bottom up:
#   base          the standard library only
#   core          + ICU and base; nothing of a platform
#   platform      the interfaces (platform/include): nothing but the standard library
#   shared_prefs  the preferences shared with other processes: core and the interfaces
#   monitor       the typing monitor: core, the interfaces, shared_prefs; no desktop
#   backends      platform/linux (the real desktop), platform/sim (the simulated one) and
#                 platform/testing (the contract suite): the interfaces, never the monitor
#   ibus          the input method: the monitor and the Linux backend; ibus/engine holds its
#                 logic, which knows nothing of IBus or a desktop
#   app           settings, controller, text modes, headless application: no views
#   ui            the views, their view models and the style kit (Qt Quick); its pictures
#                 and the renderer draw the views over a settings store on the simulated
#                 desktop, so ui and preview may use it
#   preview       the preview renderer and its store-only views
#   shell         the tray application, its windows, the session-bus service, the entry
#                 point: the top, which everything above may be built from
#
# Each layer names the folders it is made of and the Kavrin include prefixes it may use;
# every other "kavrin/<prefix>/..." include there fails the check. Tests of a layer may
# also use the simulated desktop and the contract suite. Headers of desktops and toolkits
# are refused in the layers that must build without them.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source dir>")
endif()

# Every prefix a Kavrin header is included by.
set(_prefixes base core platform shared_prefs monitor linux sim testing ibus app textmodes ui
  preview shell)

string(REPLACE ";" "|" _all "${_prefixes}")
# layer@folders@allowed prefixes (folders and prefixes separated by |)
set(_below_monitor "base|core|platform|shared_prefs")
set(_below_app "${_below_monitor}|monitor|linux|ibus")
set(_layers
  "base@base@base"
  "core@core@base|core"
  "platform@platform/include@platform"
  "shared_prefs@shared_prefs@${_below_monitor}"
  "monitor@monitor@${_below_monitor}|monitor"
  "linux@platform/linux@${_below_monitor}|linux"
  "sim@platform/sim@${_below_monitor}|sim|testing"
  "testing@platform/testing@${_below_monitor}|testing"
  "ibus@ibus@${_below_app}"
  "app@app@${_below_app}|app|textmodes"
  "ui@ui@${_below_app}|app|textmodes|ui|sim"
  "preview@preview@${_below_app}|app|textmodes|ui|preview|sim"
  "shell@shell@${_all}"
)

# Headers of desktops and toolkits, refused where a layer must build without them.
set(_desktop "<(Q[A-Za-z]*|qt[a-z0-9_]*/[^>]*|X11/[^>]*|xkbcommon/[^>]*|atspi/[^>]*|at-spi-2.0/[^>]*|glib[^>]*|gio/[^>]*|gtk/[^>]*|gdk/[^>]*|hunspell[^>]*|nlohmann/[^>]*)>")
set(_toolkit_free
  "base@${_desktop}|<unicode/[^>]*>"
  "core@${_desktop}|\"[./]*/platform/[^\"]*\""
  "platform/include@${_desktop}"
  "monitor/src|monitor/include@${_desktop}"
  "ibus/engine@${_desktop}|<ibus[^>]*>|\"kavrin/linux/[^\"]*\""
)
# base's own test compares the decoder with ICU: that one include is allowed there.
set(_allowed "base/tests/utf_test.cpp:<unicode/ustring.h>")

set(_failures "")

# The files of a folder, each with whether it is a test (tests, live tests, test support).
function(_layer_files dir out_files)
  file(GLOB_RECURSE _files "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
  set(${out_files} "${_files}" PARENT_SCOPE)
endfunction()

function(_includes file out)
  file(STRINGS "${file}" _lines REGEX "^[ \t]*#[ \t]*include")
  set(_targets "")
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" _target "${_line}")
    string(REGEX MATCH "^[<\"][^>\"]*[>\"]" _target "${_target}")
    if(_target)
      string(REPLACE ";" "" _target "${_target}")
      list(APPEND _targets "${_target}")
    endif()
  endforeach()
  set(${out} "${_targets}" PARENT_SCOPE)
endfunction()

# Kavrin's own prefixes, layer by layer.
foreach(_layer IN LISTS _layers)
  string(REPLACE "@" ";" _parts "${_layer}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _dirs)
  list(GET _parts 2 _allowed_prefixes)
  string(REPLACE "|" ";" _dirs "${_dirs}")
  string(REPLACE "|" ";" _allowed_prefixes "${_allowed_prefixes}")
  foreach(_dir IN LISTS _dirs)
    _layer_files("${_dir}" _files)
    foreach(_file IN LISTS _files)
      file(RELATIVE_PATH _rel "${ROOT}" "${_file}")
      set(_ok ${_allowed_prefixes})
      # Tests above base and core may drive the simulated desktop and the contract suite.
      if(_rel MATCHES "/(tests|live_tests)/" AND NOT _name MATCHES "^(base|core)$")
        list(APPEND _ok sim testing)
      endif()
      _includes("${_file}" _targets)
      foreach(_target IN LISTS _targets)
        if(_target MATCHES "^\"kavrin/([a-z_]+)/")
          set(_prefix "${CMAKE_MATCH_1}")
          if(_prefix IN_LIST _prefixes AND NOT _prefix IN_LIST _ok)
            list(APPEND _failures "${_rel}: #include ${_target} (${_name} may not use ${_prefix})")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

# Desktop and toolkit headers where a layer must build without them.
foreach(_rule IN LISTS _toolkit_free)
  string(REPLACE "@" ";" _parts "${_rule}")
  list(GET _parts 0 _dirs)
  list(GET _parts 1 _forbidden)
  string(REPLACE "|" ";" _dirs "${_dirs}")
  foreach(_dir IN LISTS _dirs)
    _layer_files("${_dir}" _files)
    foreach(_file IN LISTS _files)
      file(RELATIVE_PATH _rel "${ROOT}" "${_file}")
      _includes("${_file}" _targets)
      foreach(_target IN LISTS _targets)
        if(_target MATCHES "^(${_forbidden})$" AND NOT "${_rel}:${_target}" IN_LIST _allowed)
          list(APPEND _failures "${_rel}: #include ${_target} (no desktop or toolkit here)")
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
