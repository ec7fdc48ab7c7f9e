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
# build optimised: outside a Debug build it compiles at -O1 with line tables
# only (-O0 in the sanitizer build), which takes about half the time of -O3
# -g, and a failure or a sanitizer report still names its file and line. GCC's two warnings that
# follow the optimiser's paths report paths at -O1 that cannot happen (a
# vector just made with a size taken as maybe empty, the other alternative of
# a variant as maybe read): they stay on for the code under test, which
# builds at -O3.
if(VEK_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
endif()

function(vek_test_glue_flags target)
  if(VEK_SANITIZE OR VEK_FUZZ)
    # Under the sanitizers the glue is not optimised at all: clang's
    # instrumented -O1 took twice as long to compile it, and the code under
    # test keeps -O2. Nor does it carry the fuzzer's coverage counters, which
    # only the fuzz targets read.
    target_compile_options(${target} PRIVATE -O0 $<$<BOOL:${VEK_FUZZ}>:-fno-sanitize=fuzzer-no-link>)
    return()
  endif()
  set(optimised "$<NOT:$<CONFIG:Debug>>")
  set(gcc "$<CXX_COMPILER_ID:GNU>")
  target_compile_options(${target} PRIVATE "$<${optimised}:-O1;-g1>"
    "$<$<AND:${optimised},${gcc}>:-Wno-null-dereference;-Wno-maybe-uninitialized>")
endfunction()

function(vek_add_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  vek_warnings(${target})
  vek_test_glue_flags(${target})
  target_link_libraries(${target} PRIVATE vek_testmain ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()
