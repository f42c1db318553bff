# Runs playerfile-dump (TOOL) on each player file in GOLDEN and compares what
# it prints with "<file>.txt" there: standard output for a readable file,
# the error line for a damaged one; and checks the exit codes, bad usage
# included. Run by ctest.
set(cases "Kim.save=0" "player.prf=0" "options.cfg=0" "minigame.save=0" "damaged.save=1")
set(failed FALSE)
foreach(case ${cases})
  string(REPLACE "=" ";" parts ${case})
  list(GET parts 0 file)
  list(GET parts 1 expected_code)
  execute_process(COMMAND ${TOOL} ${file} WORKING_DIRECTORY ${GOLDEN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(READ ${GOLDEN}/${file}.txt expected)
  if(expected_code EQUAL 0)
    set(printed "${out}")
  else()
    set(printed "${err}")
  endif()
  if(NOT code STREQUAL expected_code)
    message(SEND_ERROR "${file}: exit ${code}, expected ${expected_code}\n${err}")
    set(failed TRUE)
  elseif(NOT printed STREQUAL expected)
    message(SEND_ERROR "${file}: printed\n${printed}\nexpected\n${expected}")
    set(failed TRUE)
  endif()
endforeach()

foreach(arguments "" "--help")
  execute_process(COMMAND ${TOOL} ${arguments} RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
  if(NOT code EQUAL 2)
    message(SEND_ERROR "bad usage '${arguments}': exit ${code}, expected 2")
    set(failed TRUE)
  endif()
endforeach()

if(failed)
  message(FATAL_ERROR "playerfile-dump output differs")
endif()
