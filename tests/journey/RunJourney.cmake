# Plays the real executable headless from the splash into the world twice in one data folder:
# the first run creates the character and its world through the menu and lists the start-up in order and gives the starting items, the second gives none.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(play log script)
  execute_process(
    COMMAND "${QUORVALE}" --headless --fixed-dt --seed 1 --frames 1800 --data-dir "${WORK}/data"
            --script "${script}" --log "${log}"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "quorvale exited with ${result}")
  endif()
  file(READ "${log}" text)
  set(position 0)
  foreach(line "Starting initialization" "Character spawned" "Character initialized" "Save Data successfully loaded"
          "Settings loaded | Camera ambient set" "Scheduled developer's dialog | New player items given"
          "Daytime initialized | Player movement initialized" "Player movement enabled" "Done loading saved data")
    string(FIND "${text}" "Initialize Game: ${line}" at)
    if(at LESS position)
      message(FATAL_ERROR "'${line}' missing or out of order in ${log}")
    endif()
    set(position ${at})
  endforeach()
  set(log_text "${text}" PARENT_SCOPE)
endfunction()

play("${WORK}/first.log" "${SCRIPT}")
string(FIND "${log_text}" "Giving [Farmer] occupation items" given)
if(given LESS 0)
  message(FATAL_ERROR "the first run gave no starting items")
endif()
if(NOT EXISTS "${WORK}/data/SaveData/wrld/Survivor/wrldnf.json")
  message(FATAL_ERROR "the world record was not saved")
endif()
if(NOT EXISTS "${WORK}/data/SaveData/plyr/Survivor/plyrnf.json")
  message(FATAL_ERROR "the new character's record was not saved")
endif()

play("${WORK}/second.log" "${SCRIPT2}")
string(FIND "${log_text}" "occupation items" given)
if(NOT given LESS 0)
  message(FATAL_ERROR "the second run gave the starting items again")
endif()
