# Settings that shorten the rebuild after an edit. Each one is optional: the tree builds the same without
# them, and each can be turned off on the command line.
#
# ZINDO_LINKER: auto (the default) links with mold, else lld, when the compiler can use it and the build
# names no linker of its own (-fuse-ld= in CMAKE_EXE_LINKER_FLAGS); default keeps the toolchain's own;
# mold, lld or gold ask for that one and fail the configure when it is missing.
#
# ZINDO_SPLIT_DWARF: in RelWithDebInfo, the objects keep their debug information in .dwo files beside
# them, so the linker does not copy it into every program (the debugger finds the .dwo files through the
# program). The sanitizer build keeps its debug information whole, for its reports.
#
# ZINDO_THIN_ARCHIVES: the static libraries of the tree only name their objects instead of holding a copy,
# so an edit does not rewrite a whole library. They are never installed, so they need not be portable.
include(CheckLinkerFlag)
include(CheckCXXCompilerFlag)

set(ZINDO_LINKER "auto" CACHE STRING "Linker: auto (mold or lld when installed), default, mold, lld or gold")
set_property(CACHE ZINDO_LINKER PROPERTY STRINGS auto default mold lld gold)
option(ZINDO_SPLIT_DWARF "Keep debug information in .dwo files beside the objects" ON)
option(ZINDO_THIN_ARCHIVES "Make the tree's static libraries thin archives" ON)

set(zindo_linker "")
if(ZINDO_LINKER STREQUAL "auto")
  if(NOT CMAKE_EXE_LINKER_FLAGS MATCHES "-fuse-ld=")
    foreach(candidate mold lld)
      check_linker_flag(CXX -fuse-ld=${candidate} ZINDO_CAN_LINK_WITH_${candidate})
      if(ZINDO_CAN_LINK_WITH_${candidate})
        set(zindo_linker ${candidate})
        break()
      endif()
    endforeach()
  endif()
elseif(NOT ZINDO_LINKER STREQUAL "default")
  check_linker_flag(CXX -fuse-ld=${ZINDO_LINKER} ZINDO_CAN_LINK_WITH_${ZINDO_LINKER})
  if(NOT ZINDO_CAN_LINK_WITH_${ZINDO_LINKER})
    message(FATAL_ERROR "ZINDO_LINKER=${ZINDO_LINKER}: the compiler cannot link with it (is it installed?)")
  endif()
  set(zindo_linker ${ZINDO_LINKER})
endif()
if(zindo_linker)
  add_link_options(-fuse-ld=${zindo_linker})
  message(STATUS "Linking with ${zindo_linker}")
endif()

if(ZINDO_SPLIT_DWARF AND CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo" AND NOT ZINDO_SANITIZE)
  check_cxx_compiler_flag(-gsplit-dwarf ZINDO_CAN_SPLIT_DWARF)
  if(ZINDO_CAN_SPLIT_DWARF)
    add_compile_options(-gsplit-dwarf)
  endif()
endif()

if(ZINDO_THIN_ARCHIVES AND CMAKE_AR MATCHES "(^|/)(gcc-)?ar$")
  foreach(lang C CXX)
    set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
  endforeach()
endif()
