# The asset generators refuse a command they cannot carry out, with a message and a failing exit
# code, before any drawing or synthesis starts.
# Run with -DARTGEN=... -DSOUNDGEN=... -DCATALOGUE=... -DSTORY=... -DOUT=<scratch folder>.
# Each case: name|message|command, the command's words joined by ^.
set(base_art "--catalogue^${CATALOGUE}^--story^${STORY}")
set(cases
  "artgen_nothing_to_write|nothing to write|${ARTGEN}^${base_art}"
  "artgen_district|--district|${ARTGEN}^${base_art}^--preview^${OUT}/p.png^--district^9"
  "artgen_zoom|--zoom|${ARTGEN}^${base_art}^--contact-sheet^${OUT}/c.png^--only^zarvo^--zoom^-1"
  "artgen_threads|--threads|${ARTGEN}^${base_art}^--out^${OUT}/a^--threads^0"
  "artgen_only_nothing|starts with 'nosuch'|${ARTGEN}^${base_art}^--contact-sheet^${OUT}/c.png^--only^nosuch"
  "artgen_catalogue|cannot|${ARTGEN}^--catalogue^${OUT}/none.json^--story^${STORY}^--out^${OUT}/a"
  "soundgen_threads|--threads|${SOUNDGEN}^--catalogue^${CATALOGUE}^--out^${OUT}/s^--threads^0"
  "soundgen_catalogue|cannot read|${SOUNDGEN}^--catalogue^${OUT}/none.json^--out^${OUT}/s")
set(failed "")
foreach(c IN LISTS cases)
  string(REPLACE "^" ";" c "${c}")
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 message)
  list(SUBLIST parts 2 -1 command)
  execute_process(COMMAND ${command} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  string(FIND "${out}${err}" "${message}" at)
  if(code EQUAL 0 OR at EQUAL -1)
    list(APPEND failed "${name}: exit ${code}, wanted '${message}' in: ${out}${err}")
  endif()
endforeach()
if(EXISTS ${OUT}/a OR EXISTS ${OUT}/s OR EXISTS ${OUT}/p.png)
  list(APPEND failed "a refused command wrote its output")
endif()
if(failed)
  string(REPLACE ";" "\n" failed "${failed}")
  message(FATAL_ERROR "${failed}")
endif()
