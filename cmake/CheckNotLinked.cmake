# Fails when the program PROGRAM needs, as it starts, a shared library whose
# name matches the expression NAMES (such as "WebEngine|Quick"): what it is to
# load only when first needed.
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot read the dynamic section of ${PROGRAM}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]]*\\]" needed "${dynamic}")
foreach(line ${needed})
  if(line MATCHES "${NAMES}")
    message(FATAL_ERROR "${PROGRAM} links ${line}; it is to be loaded only when first needed")
  endif()
endforeach()
