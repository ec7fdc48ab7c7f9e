# Compiler launcher, warnings and sanitizer switches shared by every target.

find_program(VEK_CCACHE ccache)
if(VEK_CCACHE)
  # Precompiled headers need the sloppiness settings, or ccache never hits.
  # Paths are hashed relative to the checkout and the build folder is left
  # out of the hash, so another clone or build folder reuses the same cache.
  set(_vek_launcher ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true ${VEK_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_vek_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_vek_launcher})
endif()

# The plain build (RelWithDebInfo by default) optimises at -O3 as Release
# does, with debug information kept: warnings that only -O3's inlining brings
# out then fail the everyday build too, not just a later Release build. The
# sanitizer build keeps -O2, which is enough for its checks and compiles faster.
# Either keeps line tables and function names only (-g1): backtraces, profiles
# and sanitizer reports name files and lines, and a cold build takes a fifth
# less than with full debug information (most of whose variables -O3 leaves
# without a location anyway). A Debug build keeps full -g.
foreach(_vek_lang C CXX)
  if(NOT VEK_SANITIZE AND NOT VEK_FUZZ)
    string(REPLACE "-O2" "-O3" CMAKE_${_vek_lang}_FLAGS_RELWITHDEBINFO
      "${CMAKE_${_vek_lang}_FLAGS_RELWITHDEBINFO}")
  endif()
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${_vek_lang}_FLAGS_RELWITHDEBINFO
    "${CMAKE_${_vek_lang}_FLAGS_RELWITHDEBINFO}")
endforeach()

# lld links the suite's test programs, with their debug information, several
# times faster than the default linker.
find_program(VEK_LLD ld.lld)
if(VEK_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The fuzz build is a sanitizer build whose code also carries libFuzzer's
# coverage instrumentation, so one build serves the tests under the sanitizers
# and the fuzz targets.
if(VEK_SANITIZE OR VEK_FUZZ)
  # The standard library's own checks make an unchecked index into a
  # container or span trap in the tests as well.
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VEK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VEK_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Our own code builds without a single warning; third-party headers come in as system headers.
function(vek_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Werror
    -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wconversion -Wsign-conversion -Wnull-dereference -Wdouble-promotion -Wformat=2
    -Wimplicit-fallthrough
    # GCC takes every file of a unity batch for a header, and so a test
    # fixture in an anonymous namespace for a type that other files could see.
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>>:-Wno-subobject-linkage>)
endfunction()

# Qt headers are large: every Qt-using target shares one set of precompiled
# headers. vek_qt_pch(target CORE) leaves out the GUI ones, for a target that
# links Qt Core only.
function(vek_qt_pch target)
  cmake_parse_arguments(ARG "CORE" "" "" ${ARGN})
  if(NOT ARG_CORE)
    set(_vek_gui_headers <QtGui/QImage>)
  endif()
  target_precompile_headers(${target} PRIVATE
    <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> ${_vek_gui_headers}
    <vector> <memory> <string> <map> <list> <cstdint>)
endfunction()

# Unity builds: each target compiles its sources in batches of eight, one
# compiler run per batch, so that the headers a batch shares are read and
# instantiated once instead of eight times. A cold build (a new clone, CI)
# takes about half the time. Configure with -DCMAKE_UNITY_BUILD=OFF to compile
# every file on its own, e.g. to check that each includes what it uses.
if(NOT DEFINED CMAKE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
endif()
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)

# vek_no_unity(target sources...): these sources of target compile on their
# own, outside the unity batches, because a name local to the file (in an
# anonymous namespace, a static function, a macro) clashes with a
# neighbour's. Works from the folder that adds the sources to the target,
# and does nothing when this build leaves the target out (tests, benchmarks).
function(vek_no_unity target)
  if(NOT TARGET ${target})
    return()
  endif()
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
