# Limits what a shared library exports to the symbols of its linker version
# script, all under the script's version node, so that its dynamic symbol
# table holds the interface and no template instantiation of the standard
# library or Boost (whose weak and GNU-unique copies would also keep it from
# unloading).
function(tavro_limit_exports target version_script)
  target_compile_options(${target} PRIVATE -fno-semantic-interposition)
  target_link_options(${target} PRIVATE -Wl,--version-script=${version_script})
  # Sanitizer runtimes come with the executable, so instrumented libraries
  # are linked with undefined references to them.
  if(NOT CMAKE_CXX_FLAGS MATCHES "sanitize")
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${version_script})
endfunction()

# Gives a shared library its ABI version MAJOR.MINOR.PATCH: the file is
# lib<name>.so.MAJOR.MINOR.PATCH and its SONAME lib<name>.so.MAJOR, which
# must agree with the node of its version script (checked by the tests).
function(tavro_set_abi_version target abi_version)
  string(REGEX MATCH "^[0-9]+" major "${abi_version}")
  set_target_properties(${target} PROPERTIES VERSION ${abi_version} SOVERSION ${major})
endfunction()
