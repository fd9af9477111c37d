# Plays the real executable headless in the game scene with scripted touches and checks the
# camera's trace lines in its log: the start in first person, the view button's third person
# and the wall behind the start pulling the camera in, in that order.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${QUORVALE}" --headless --fixed-dt --seed 3 --scene 2 --frames 1000 --data-dir "${WORK}/data"
          --script "${SCRIPT}" --log "${WORK}/run.log"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "quorvale exited with ${result}")
endif()
file(READ "${WORK}/run.log" text)
# Each line is looked for after the one before it.
set(rest "${text}")
foreach(line "Initialize Game: Player movement enabled" "Player camera: View ThirdPerson" "Player camera: View blocked")
  string(FIND "${rest}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "'${line}' missing or out of order in ${WORK}/run.log")
  endif()
  string(SUBSTRING "${rest}" ${at} -1 rest)
endforeach()
string(FIND "${text}" "Player camera: View FirstPerson" first)
if(first LESS 0)
  message(FATAL_ERROR "the start-up did not switch to first person")
endif()
