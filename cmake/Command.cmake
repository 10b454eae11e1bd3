# The tavro command's manual page, written at build time from the command's
# own help by packaging/manpage.sh (help2man), and its bash completion.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(manpage_default ON)
else()
  set(manpage_default OFF)
endif()
option(TAVRO_MANPAGE "Write and install the manual page tavro(1) (needs help2man)" ${manpage_default})

if(TAVRO_MANPAGE)
  if(NOT HELP2MAN)
    message(FATAL_ERROR "TAVRO_MANPAGE needs help2man (Debian package help2man)")
  endif()
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/tavro.1
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/manpage.sh $<TARGET_FILE:tavro> ${PROJECT_VERSION}
            ${PROJECT_BINARY_DIR}/tavro.1
    DEPENDS tavro ${PROJECT_SOURCE_DIR}/packaging/manpage.sh
    COMMENT "Writing the manual page tavro(1)"
    VERBATIM)
  add_custom_target(tavro_manpage ALL DEPENDS ${PROJECT_BINARY_DIR}/tavro.1)
  install(FILES ${PROJECT_BINARY_DIR}/tavro.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

install(FILES packaging/tavro.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME tavro)
