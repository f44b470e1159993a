# SPDX-License-Identifier: GPL-3.0-or-later
# One test executable per test file, so that a suite that does not compile yet does
# not take the others down with it.
#
#   kavrin_add_tests(DIR <folder> TESTS <x_test.cpp...> [SUPPORT <support/y.cpp...>]
#                    LIBS <targets...> [LABELS <labels...>] [SERIAL])
#
# TESTS and SUPPORT are paths relative to DIR; each test file is linked with every
# SUPPORT file. Without TESTS the folder's *_test.cpp and support/*.cpp are taken as
# found (only for suites that do not list their files yet).
#
# Every test runs with the XDG directories and HOME pointed at a private folder of
# the build tree, so no test can ever read or write the real user's settings.
function(kavrin_add_tests)
  if(NOT KAVRIN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(KT "SERIAL" "DIR" "TESTS;SUPPORT;LIBS;LABELS" ${ARGN})
  if(KT_TESTS)
    # A test file that is in the folder but not in the list would silently never run.
    file(GLOB _present RELATIVE "${KT_DIR}" "${KT_DIR}/*_test.cpp")
    foreach(_file IN LISTS _present)
      if(NOT _file IN_LIST KT_TESTS)
        message(FATAL_ERROR "kavrin_add_tests: ${KT_DIR}/${_file} is not in the TESTS list")
      endif()
    endforeach()
    list(TRANSFORM KT_TESTS PREPEND "${KT_DIR}/" OUTPUT_VARIABLE _tests)
    list(TRANSFORM KT_SUPPORT PREPEND "${KT_DIR}/" OUTPUT_VARIABLE _support)
  else()
    file(GLOB _tests CONFIGURE_DEPENDS "${KT_DIR}/*_test.cpp")
    file(GLOB _support CONFIGURE_DEPENDS "${KT_DIR}/support/*.cpp")
  endif()
  set(_sandbox "${CMAKE_BINARY_DIR}/test-home")
  foreach(_src IN LISTS _tests)
    get_filename_component(_name "${_src}" NAME_WE)
    add_executable(${_name} "${_src}" ${_support})
    target_link_libraries(${_name} PRIVATE ${KT_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${_name} PRIVATE "${KT_DIR}")
    target_compile_definitions(${_name} PRIVATE
      KAVRIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KAVRIN_BINARY_DIR="${CMAKE_BINARY_DIR}")
    # gtest_discover_tests drops list-valued ENVIRONMENT properties, so the sandbox is
    # set by running every test (and its discovery) through env(1).
    set(_home "${_sandbox}/${_name}")
    # The messages are the source texts (Russian) whatever the developer's locale.
    set_property(TARGET ${_name} PROPERTY CROSSCOMPILING_EMULATOR /usr/bin/env
      -u LANGUAGE -u LC_ALL -u LC_MESSAGES "LANG=C.UTF-8" "HOME=${_home}" "XDG_CONFIG_HOME=${_home}/config" "XDG_DATA_HOME=${_home}/data"
      "XDG_CACHE_HOME=${_home}/cache" "XDG_STATE_HOME=${_home}/state"
      "XDG_RUNTIME_DIR=${_home}/runtime")
    file(MAKE_DIRECTORY "${_home}/runtime")
    file(CHMOD "${_home}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set(_props LABELS "${KT_LABELS}")
    if(KT_SERIAL)
      list(APPEND _props RUN_SERIAL TRUE)
    endif()
    gtest_discover_tests(${_name} DISCOVERY_TIMEOUT 60 PROPERTIES ${_props})
  endforeach()
endfunction()
