# The tavro command's manual page, written at build time from the command's
# own help by packaging/manpage.py, and its bash completion, which reads the
# help when it completes.
if(EXISTS ${Python_EXECUTABLE})
  set(manpage_default ON)
else()
  set(manpage_default OFF)
endif()
option(TAVRO_MANPAGE "Write and install the manual page tavro(1) (needs Python 3)" ${manpage_default})

if(TAVRO_MANPAGE)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/tavro.1
    COMMAND ${Python_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/manpage.py $<TARGET_FILE:tavro> ${PROJECT_VERSION}
            ${PROJECT_BINARY_DIR}/tavro.1
    DEPENDS tavro ${PROJECT_SOURCE_DIR}/packaging/manpage.py
    COMMENT "Writing the manual page tavro(1)"
    VERBATIM)
  add_custom_target(tavro_manpage ALL DEPENDS ${PROJECT_BINARY_DIR}/tavro.1)
  install(FILES ${PROJECT_BINARY_DIR}/tavro.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

install(FILES packaging/tavro.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME tavro)
