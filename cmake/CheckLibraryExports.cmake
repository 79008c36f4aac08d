# Fails unless the shared library LIBRARY defines exactly the dynamic symbols
# of the version script MAP (its "global:" names).
file(READ ${MAP} map_text)
string(REGEX MATCH "global:([^}]*)local:" globals "${map_text}")
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" expected "${CMAKE_MATCH_1}")
list(SORT expected)
execute_process(COMMAND ${NM} -D --defined-only --format=just-symbols ${LIBRARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot read the symbols of ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" exported "${symbols}")
list(SORT exported)
if(NOT exported STREQUAL expected)
  list(JOIN exported " " shown)
  list(JOIN expected " " allowed)
  message(FATAL_ERROR "${LIBRARY} exports ${shown}; it may export only ${allowed}")
endif()
