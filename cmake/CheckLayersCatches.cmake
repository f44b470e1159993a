# SPDX-License-Identifier: GPL-3.0-or-later
# Proves the layer check on planted includes (run as a test: cmake -DCHECK=<CheckLayers.cmake>
# -DWORK=<scratch folder> -P this): for every layer, an include of each layer above it
# must fail the check, and an include of a layer below it must pass.
cmake_minimum_required(VERSION 3.25)
if(NOT CHECK OR NOT WORK)
  message(FATAL_ERROR "CheckLayersCatches: pass -DCHECK=<CheckLayers.cmake> -DWORK=<folder>")
endif()

# From the bottom up: a folder of the layer, and the prefix its headers are included by.
set(_order
  "base@base"
  "core@core"
  "shared_prefs@shared_prefs"
  "monitor@monitor"
  "ibus@ibus"
  "app@app"
  "ui@ui"
  "preview@preview"
  "shell@shell")

function(_run_check folder prefix out)
  file(REMOVE_RECURSE "${WORK}")
  file(WRITE "${WORK}/${folder}/src/planted.cpp" "#include \"kavrin/${prefix}/planted.h\"\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${WORK} -P "${CHECK}"
    RESULT_VARIABLE _result OUTPUT_QUIET ERROR_QUIET)
  set(${out} "${_result}" PARENT_SCOPE)
endfunction()

set(_missed "")
list(LENGTH _order _count)
math(EXPR _last "${_count} - 1")
foreach(_low RANGE 0 ${_last})
  list(GET _order ${_low} _lower)
  string(REPLACE "@" ";" _lower "${_lower}")
  list(GET _lower 1 _folder)
  foreach(_high RANGE 0 ${_last})
    list(GET _order ${_high} _upper)
    string(REPLACE "@" ";" _upper "${_upper}")
    list(GET _upper 1 _prefix)
    _run_check("${_folder}" "${_prefix}" _result)
    if(_high GREATER _low AND _result EQUAL 0)
      list(APPEND _missed "${_folder} including kavrin/${_prefix}/ passed the check")
    elseif(_high LESS_EQUAL _low AND NOT _result EQUAL 0)
      list(APPEND _missed "${_folder} including kavrin/${_prefix}/ failed the check")
    endif()
  endforeach()
endforeach()
# The interfaces, the backends and the monitor stay apart.
foreach(_case "platform/include@core" "platform/include@monitor" "monitor@linux"
    "platform/linux@monitor" "platform/sim@monitor" "core@platform")
  string(REPLACE "@" ";" _case "${_case}")
  list(GET _case 0 _folder)
  list(GET _case 1 _prefix)
  _run_check("${_folder}" "${_prefix}" _result)
  if(_result EQUAL 0)
    list(APPEND _missed "${_folder} including kavrin/${_prefix}/ passed the check")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")

if(_missed)
  list(JOIN _missed "\n  " _report)
  message(FATAL_ERROR "The layer check is wrong about planted includes:\n  ${_report}")
endif()
message(STATUS "Layers: every planted include against the direction is caught")
