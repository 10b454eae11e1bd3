# Installs the three libraries, the public headers under include/tavro, the
# CMake package (Tavro::Tavro, Tavro::Timecode), tavro.pc and tavro-timecode.pc,
# and describes the Debian package.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TAVRO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tavro)

set_target_properties(vantrel Tavro TavroTimecode PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(vantrel PROPERTIES EXPORT_NAME vantrel)

install(TARGETS Tavro vantrel TavroTimecode EXPORT TavroTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tavro)
install(DIRECTORY Utility Core Timecode DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tavro
  FILES_MATCHING PATTERN "*.h" PATTERN "private" EXCLUDE)
install(EXPORT TavroTargets NAMESPACE Tavro:: DESTINATION ${TAVRO_CMAKE_DIR})

configure_package_config_file(cmake/TavroConfig.cmake.in ${PROJECT_BINARY_DIR}/TavroConfig.cmake
  INSTALL_DESTINATION ${TAVRO_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TavroConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TavroConfig.cmake ${PROJECT_BINARY_DIR}/TavroConfigVersion.cmake
  DESTINATION ${TAVRO_CMAKE_DIR})

# The prefix is only known at install time, so tavro.pc is written then.
install(CODE "
  set(CMAKE_INSTALL_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(CMAKE_INSTALL_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(CMAKE_INSTALL_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(PROJECT_DESCRIPTION \"${PROJECT_DESCRIPTION}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/cmake/tavro.pc.in\"
                 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/tavro.pc\" @ONLY)
  configure_file(\"${PROJECT_SOURCE_DIR}/Timecode/tavro-timecode.pc.in\"
                 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/tavro-timecode.pc\" @ONLY)
")

set(CPACK_PACKAGE_NAME tavro)
set(CPACK_PACKAGE_VENDOR "Tavro")
set(CPACK_PACKAGE_CONTACT "Tavro developers <tavro@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Host code includes the Boost.Signals2 headers through the public headers.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libboost-dev (>= 1.74)")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
