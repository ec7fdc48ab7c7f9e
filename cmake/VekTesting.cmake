# One GoogleTest program per deliverable, run whole as one test of the suite:
# starting a program for each of its tests (with Qt, and in the sanitizer
# build the sanitizers' start-up) cost more than most tests themselves, and
# on two cores tripled the time of the test phases. The program's tests run
# in their order with temporary configuration, data and state folders of
# their own and a recording message presenter that every test starts empty
# (set up by the shared test main), and with Qt's offscreen platform so that
# no test needs a screen. A program that waits on a window nobody closes
# fails after ten minutes instead of holding the whole run; run one test with
# the program's --gtest_filter.
#
# A test program is glue around the code it drives, which its libraries
# build optimised: outside a Debug build it compiles unoptimised with line
# tables only. That takes less than half the time of -O3 -g (and, under the
# sanitizers, half the time of clang's instrumented -O1) and costs the tests
# a few seconds, while a failure or a sanitizer report still names its file
# and line. Nor does it carry the fuzzer's coverage counters, which only the
# fuzz targets read. Unoptimised, a test batch spends most of its time reading
# GoogleTest's and Qt's headers: test programs batch sixteen files, not eight.
if(VEK_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
endif()

function(vek_test_glue_flags target)
  target_compile_options(${target} PRIVATE "$<$<NOT:$<CONFIG:Debug>>:-O0;-g1>"
    $<$<BOOL:${VEK_FUZZ}>:-fno-sanitize=fuzzer-no-link>)
endfunction()

function(vek_add_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  vek_warnings(${target})
  vek_test_glue_flags(${target})
  target_link_libraries(${target} PRIVATE vek_testmain ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    UNITY_BUILD_BATCH_SIZE 16)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()
