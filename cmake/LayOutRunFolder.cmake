# Lays out the run folder from install/: run with
#   cmake -DSOURCE=<install> -DDESTINATION=<run folder> [-DFRESH=ON] -P LayOutRunFolder.cmake
# Only files the run folder lacks are copied: what the terminal or the user
# wrote there (settings, remembered logins, pages, history) is never
# overwritten. FRESH=ON empties the run folder first and lays it out anew.
if(NOT SOURCE OR NOT DESTINATION)
  message(FATAL_ERROR "LayOutRunFolder.cmake needs SOURCE and DESTINATION")
endif()
if(FRESH)
  file(REMOVE_RECURSE "${DESTINATION}")
endif()
file(MAKE_DIRECTORY "${DESTINATION}")
file(GLOB_RECURSE shipped RELATIVE "${SOURCE}" "${SOURCE}/*")
set(copied 0)
foreach(name IN LISTS shipped)
  if(NOT EXISTS "${DESTINATION}/${name}")
    get_filename_component(folder "${DESTINATION}/${name}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${SOURCE}/${name}" "${DESTINATION}/${name}")
    math(EXPR copied "${copied} + 1")
  endif()
endforeach()
if(FRESH)
  message(STATUS "Run folder laid out afresh: ${DESTINATION}")
elseif(copied GREATER 0)
  message(STATUS "Run folder: ${copied} missing file(s) copied from install/ to ${DESTINATION}")
endif()
