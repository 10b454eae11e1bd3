# What `cmake --install` puts in place, under GNUInstallDirs' folders, as two
# packages that a consumer can have one without the other:
#  - the host library: libTavro and its core layer libvantrel, their headers
#    (Utility/, Core/), the CMake package Tavro (Tavro::Tavro,
#    Tavro::vantrel), tavro.pc and vantrel.pc;
#  - the general interface: libTavroTimecode, its headers (Timecode/), the
#    CMake package TavroTimecode (Tavro::Timecode) and tavro-timecode.pc,
#    which need nothing of the host's, Boost included;
# then the tavro command, its manual page and its bash completion. Headers go
# under include/tavro/<folder>/, nothing of private/ or testing/.
include(CMakePackageConfigHelpers)

# Each library finds the others beside it.
set_target_properties(vantrel Tavro TavroTimecode PROPERTIES INSTALL_RPATH "$ORIGIN")

# The pkg-config files find the prefix from their own place, so that they are
# right wherever the tree is installed (`cmake --install --prefix`, a package
# unpacked into another root).
file(RELATIVE_PATH TAVRO_PKGCONFIG_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" TAVRO_PKGCONFIG_TO_PREFIX "${TAVRO_PKGCONFIG_TO_PREFIX}")

# tavro_install_package(NAME LIBRARIES... HEADER_DIRS... PKGCONFIG...) installs
# the libraries with their headers and pkg-config files (cmake/<name>.pc.in),
# and the CMake package NAME from cmake/<NAME>Config.cmake.in.
function(tavro_install_package package)
  cmake_parse_arguments(ARG "" "" "LIBRARIES;HEADER_DIRS;PKGCONFIG" ${ARGN})
  set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/${package})
  install(TARGETS ${ARG_LIBRARIES} EXPORT ${package}Targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tavro)
  install(DIRECTORY ${ARG_HEADER_DIRS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tavro
    FILES_MATCHING PATTERN "*.h" PATTERN "private" EXCLUDE PATTERN "testing" EXCLUDE)
  install(EXPORT ${package}Targets NAMESPACE Tavro:: DESTINATION ${cmake_dir})
  configure_package_config_file(cmake/${package}Config.cmake.in ${PROJECT_BINARY_DIR}/${package}Config.cmake
    INSTALL_DESTINATION ${cmake_dir})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/${package}ConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/${package}Config.cmake ${PROJECT_BINARY_DIR}/${package}ConfigVersion.cmake
    DESTINATION ${cmake_dir})
  foreach(name IN LISTS ARG_PKGCONFIG)
    configure_file(cmake/${name}.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  endforeach()
endfunction()

# The lifecycle signals of the host's headers are Boost.Signals2 types, so a
# host compiles with the Boost that the library was built with.
set(TAVRO_BOOST_VERSION ${Boost_MAJOR_VERSION}.${Boost_MINOR_VERSION})
tavro_install_package(Tavro LIBRARIES vantrel Tavro HEADER_DIRS Core Utility PKGCONFIG vantrel tavro)
tavro_install_package(TavroTimecode LIBRARIES TavroTimecode HEADER_DIRS Timecode PKGCONFIG tavro-timecode)

include(cmake/Command.cmake)
