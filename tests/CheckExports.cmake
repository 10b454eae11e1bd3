# Fails unless the dynamic symbols that LIBRARY defines are exactly the
# tavro::utility functions listed in EXPECTED (wide string parameters written
# as WideString).
execute_process(COMMAND nm -DC --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
set(wide_string
  "std::__cxx11::basic_string<wchar_t, std::char_traits<wchar_t>, vantrel::utility::SmallBlockAllocator::STLAllocator<wchar_t> >")
string(REPLACE "${wide_string}" "WideString" symbols "${symbols}")
string(REGEX REPLACE "(^|\n)[0-9a-f]* *[A-Za-z] " "\\1" symbols "${symbols}")
string(REPLACE "\n" ";" actual "${symbols}")
list(REMOVE_ITEM actual "")
list(SORT actual)

file(STRINGS ${EXPECTED} expected)
list(SORT expected)

set(missing ${expected})
list(REMOVE_ITEM missing ${actual})
set(extra ${actual})
list(REMOVE_ITEM extra ${expected})
if(missing OR extra)
  list(JOIN missing "\n  " missing_text)
  list(JOIN extra "\n  " extra_text)
  message(FATAL_ERROR "exported symbols differ from ${EXPECTED}\nmissing:\n  ${missing_text}\nunexpected:\n  ${extra_text}")
endif()
list(LENGTH actual count)
message(STATUS "${LIBRARY} exports exactly the ${count} listed functions")
