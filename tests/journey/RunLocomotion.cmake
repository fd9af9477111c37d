# Plays the real executable headless in the game scene with W held: from the respawn point the
# player walks down into the pool, swims across, walks out, climbs the ladder and drops off the
# platform's back; the log lists each movement change in order.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# The flat test ground: the map index past the playable maps, which the menus do not offer.
file(WRITE "${WORK}/data/prefs.json" "{\"WorldMapToLoad\": {\"type\": \"int\", \"value\": 3}}\n")
set(log "${WORK}/walk.log")
execute_process(
  COMMAND "${QUORVALE}" --headless --scene 2 --fixed-dt --seed ${SEED} --frames 1500 --data-dir "${WORK}/data"
          --script "${SCRIPT}" --log "${log}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "quorvale exited with ${result}")
endif()
file(STRINGS "${log}" lines REGEX "Player movement: ")
set(expected "Landed at" "Surface" "Out of water" "On ladder" "Off ladder \\(end\\)" "Landed at" "Landed at")
list(LENGTH lines got)
list(LENGTH expected want)
if(NOT got EQUAL want)
  string(REPLACE ";" "\n" shown "${lines}")
  message(FATAL_ERROR "expected ${want} movement lines, the log has ${got}:\n${shown}")
endif()
foreach(i RANGE 1 ${want})
  math(EXPR at "${i} - 1")
  list(GET lines ${at} line)
  list(GET expected ${at} text)
  if(NOT line MATCHES "Player movement: ${text}")
    string(REPLACE ";" "\n" shown "${lines}")
    message(FATAL_ERROR "movement line ${i} is not '${text}':\n${shown}")
  endif()
endforeach()
