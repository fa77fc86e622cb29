# libdeflate, whose CRC-32 the program's check values use. Debian 12's package (libdeflate-dev) installs no
# CMake file of its own.
#
# Gives the imported target LibDeflate::LibDeflate, LibDeflate_FOUND and LibDeflate_VERSION, and keeps
# LibDeflate_INCLUDE_DIR and LibDeflate_LIBRARY in the cache: its caller gets no other variable but those
# find_package_handle_standard_args sets.
find_path(LibDeflate_INCLUDE_DIR libdeflate.h)
find_library(LibDeflate_LIBRARY deflate)
mark_as_advanced(LibDeflate_INCLUDE_DIR LibDeflate_LIBRARY)
if(LibDeflate_INCLUDE_DIR AND EXISTS "${LibDeflate_INCLUDE_DIR}/libdeflate.h")
    file(STRINGS "${LibDeflate_INCLUDE_DIR}/libdeflate.h" _LibDeflate_versao REGEX "^#define LIBDEFLATE_VERSION_STRING")
    string(REGEX REPLACE ".*\"([0-9.]+)\".*" "\\1" LibDeflate_VERSION "${_LibDeflate_versao}")
    unset(_LibDeflate_versao)
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LibDeflate REQUIRED_VARS LibDeflate_LIBRARY LibDeflate_INCLUDE_DIR
    VERSION_VAR LibDeflate_VERSION)
if(LibDeflate_FOUND AND NOT TARGET LibDeflate::LibDeflate)
    add_library(LibDeflate::LibDeflate UNKNOWN IMPORTED)
    set_target_properties(LibDeflate::LibDeflate PROPERTIES IMPORTED_LOCATION "${LibDeflate_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${LibDeflate_INCLUDE_DIR}")
endif()
