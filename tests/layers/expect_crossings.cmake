# Runs the include check on a small tree with planted crossings: it must fail and name each one,
# and nothing else (the allowed includes beside them stay quiet).
#   cmake -DCHECK=<include_check> -DFIXTURE=<this folder> -P expect_crossings.cmake
execute_process(
  COMMAND ${CHECK} ${FIXTURE}/fixture ${FIXTURE}/fixture/layers.txt
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
file(READ ${FIXTURE}/fixture/expected.txt expected)
if(NOT code EQUAL 1)
  message(FATAL_ERROR "include_check should fail (exit 1) on the planted crossings, gave ${code}:\n${out}${err}")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "include_check named the wrong crossings.\nExpected:\n${expected}\nGot:\n${out}${err}")
endif()
