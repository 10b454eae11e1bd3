# The test suite and the fuzzers link testing builds of the libraries, which
# are never installed: libvantrel-testing.so is the core library compiled
# with its test hooks (Core/testing/TestHooks.h), and libTavro-testing.so is
# libTavro.so's own objects linked against it. What is installed holds no
# hook.
get_target_property(core_sources vantrel SOURCES)
add_library(vantrel_testing SHARED ${core_sources})
target_compile_definitions(vantrel_testing PRIVATE VANTREL_TEST_HOOKS=1)
target_include_directories(vantrel_testing PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_features(vantrel_testing PUBLIC cxx_std_20)
tavro_limit_exports(vantrel_testing ${PROJECT_SOURCE_DIR}/cmake/vantrel.map)
set_target_properties(vantrel_testing PROPERTIES OUTPUT_NAME vantrel-testing)
tavro_set_abi_version(vantrel_testing ${TAVRO_HOST_ABI_VERSION})

# Makes <target>_testing from the objects of the library <target>, linked
# like it, with the testing build in place of each library that has one. A
# library that links Tavro or vantrel and whose tests use the hooks needs
# only this one call.
function(tavro_add_testing_build target)
  add_library(${target}_testing SHARED $<TARGET_OBJECTS:${target}>)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(libraries ${target} ${property})
    if(libraries)
      list(TRANSFORM libraries REPLACE "^(vantrel|Tavro)$" "\\1_testing")
      set_property(TARGET ${target}_testing PROPERTY ${property} ${libraries})
    endif()
  endforeach()
  foreach(property LINK_OPTIONS LINK_DEPENDS INTERFACE_INCLUDE_DIRECTORIES INTERFACE_COMPILE_FEATURES
                   INTERFACE_COMPILE_DEFINITIONS VERSION SOVERSION)
    get_target_property(value ${target} ${property})
    if(value)
      set_property(TARGET ${target}_testing PROPERTY ${property} ${value})
    endif()
  endforeach()
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set_target_properties(${target}_testing PROPERTIES OUTPUT_NAME ${name}-testing)
endfunction()

tavro_add_testing_build(Tavro)
