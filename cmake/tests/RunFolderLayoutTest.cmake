# The run folder's layout keeps what the user wrote and adds what is missing;
# the fresh layout puts back what install/ ships. Run by CTest with
# -DSCRATCH=<empty folder> -DLAYOUT=<LayOutRunFolder.cmake>.
set(source "${SCRATCH}/install")
set(run "${SCRATCH}/run")
file(REMOVE_RECURSE "${SCRATCH}")
file(WRITE "${source}/setup.ini" "[work]\nStartCode=AU\n")
file(WRITE "${source}/TPT/DEFAULT/MAIN.TPT" "shipped page")
file(WRITE "${run}/setup.ini" "[work]\nStartCode=CU\n")
file(WRITE "${run}/DAY/SHFE/AU.DAY" "user history")

function(lay_out)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE=${source} -DDESTINATION=${run} ${ARGN} -P "${LAYOUT}"
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the layout failed: ${result}")
  endif()
endfunction()

function(expect_file path expected)
  file(READ "${path}" content)
  if(NOT content STREQUAL expected)
    message(FATAL_ERROR "${path} holds '${content}', expected '${expected}'")
  endif()
endfunction()

lay_out()
expect_file("${run}/setup.ini" "[work]\nStartCode=CU\n")
expect_file("${run}/TPT/DEFAULT/MAIN.TPT" "shipped page")
expect_file("${run}/DAY/SHFE/AU.DAY" "user history")

lay_out(-DFRESH=ON)
expect_file("${run}/setup.ini" "[work]\nStartCode=AU\n")
if(EXISTS "${run}/DAY/SHFE/AU.DAY")
  message(FATAL_ERROR "the fresh layout kept a file install/ does not ship")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
