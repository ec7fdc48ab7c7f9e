# Every deliverable lands in one program folder, build/bin, and finds its
# libraries beside itself.
set(VEK_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${VEK_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${VEK_BIN_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_BUILD_RPATH "$ORIGIN")
set(CMAKE_INSTALL_RPATH "$ORIGIN")

# A deliverable shared library of the suite. Its symbols are hidden but for
# those marked VEK_EXPORT (platform/support/Export.h).
function(vek_add_library target)
  add_library(${target} SHARED ${ARGN})
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  vek_warnings(${target})
  vek_qt_pch(${target})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
endfunction()

# A machine plug-in: a module without the lib prefix, loaded at run time,
# whose only visible symbols are the exports marked VEK_EXPORT.
function(vek_add_plugin target)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # The plug-in's own exports share their names with the base library's
  # stubs: its calls must bind to its own.
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
  vek_warnings(${target})
endfunction()
