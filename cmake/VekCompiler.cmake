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
if(NOT VEK_SANITIZE AND NOT VEK_FUZZ)
  foreach(_vek_lang C CXX)
    string(REPLACE "-O2" "-O3" CMAKE_${_vek_lang}_FLAGS_RELWITHDEBINFO
      "${CMAKE_${_vek_lang}_FLAGS_RELWITHDEBINFO}")
  endforeach()
endif()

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
  # A sanitizer report needs files and lines only: line tables compile and
  # link much faster than full debug information.
  foreach(_vek_lang C CXX)
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${_vek_lang}_FLAGS_RELWITHDEBINFO
      "${CMAKE_${_vek_lang}_FLAGS_RELWITHDEBINFO}")
  endforeach()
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
    -Wimplicit-fallthrough)
endfunction()

# Qt headers are large: every Qt-using target shares one set of precompiled headers.
function(vek_qt_pch target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtGui/QImage>
    <vector> <memory> <string> <map> <list> <cstdint>)
endfunction()

# Widget headers are not precompiled: a precompiled header per target of
# that size (about 230 MB each) outweighed the parsing it saved, in disk and
# in compiler-cache room.
function(vek_widgets_pch target)
endfunction()
