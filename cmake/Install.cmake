# What `cmake --install` puts in place, under GNUInstallDirs' folders:
#  - each library of TAVRO_INSTALLED_LIBRARIES, exported as Tavro::<export
#    name> by the CMake package Tavro, and described by the pkg-config file
#    cmake/<name>.pc.in of TAVRO_PKGCONFIG_FILES;
#  - the public headers of the folders in TAVRO_INSTALLED_HEADER_DIRS, under
#    include/tavro/<folder>/ (nothing under private/ or testing/);
#  - the tavro command, its manual page and its bash completion.
# A further library is one entry in each list (its export name set with
# set_target_properties(<target> PROPERTIES EXPORT_NAME <name>) for
# Tavro::<name>); the Debian packages take every library and header folder
# that is installed.
include(CMakePackageConfigHelpers)

set(TAVRO_INSTALLED_LIBRARIES vantrel Tavro TavroTimecode)
set(TAVRO_INSTALLED_HEADER_DIRS Core Utility Timecode)
set(TAVRO_PKGCONFIG_FILES vantrel tavro tavro-timecode)

set(TAVRO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tavro)

# Each library finds the others beside it.
set_target_properties(${TAVRO_INSTALLED_LIBRARIES} PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS ${TAVRO_INSTALLED_LIBRARIES} EXPORT TavroTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tavro)
install(DIRECTORY ${TAVRO_INSTALLED_HEADER_DIRS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tavro
  FILES_MATCHING PATTERN "*.h" PATTERN "private" EXCLUDE PATTERN "testing" EXCLUDE)
install(EXPORT TavroTargets NAMESPACE Tavro:: DESTINATION ${TAVRO_CMAKE_DIR})

configure_package_config_file(cmake/TavroConfig.cmake.in ${PROJECT_BINARY_DIR}/TavroConfig.cmake
  INSTALL_DESTINATION ${TAVRO_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TavroConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TavroConfig.cmake ${PROJECT_BINARY_DIR}/TavroConfigVersion.cmake
  DESTINATION ${TAVRO_CMAKE_DIR})

# The pkg-config files find the prefix from their own place, so that they are
# right wherever the tree is installed (`cmake --install --prefix`, a package
# unpacked into another root).
file(RELATIVE_PATH TAVRO_PKGCONFIG_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" TAVRO_PKGCONFIG_TO_PREFIX "${TAVRO_PKGCONFIG_TO_PREFIX}")
foreach(name IN LISTS TAVRO_PKGCONFIG_FILES)
  configure_file(cmake/${name}.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

include(cmake/Command.cmake)
