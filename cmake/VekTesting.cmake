# One GoogleTest program per deliverable. Each test runs with its own temporary
# configuration, data and state folders and a recording message presenter
# (set up by the shared test main), and with Qt's offscreen platform so that no
# test needs a screen. A test that waits on a window nobody closes fails after
# ten minutes instead of holding the whole run.
if(VEK_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

function(vek_add_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  vek_warnings(${target})
  target_link_libraries(${target} PRIVATE vek_testmain ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()
