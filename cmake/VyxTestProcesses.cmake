# Run by ctest before the tests (see vyx_test_program in VyxSubsystem.cmake):
# asks a test program which tests it has and writes the ctest registration of
# the processes that run them into CTEST_FILE.
#
# Starting a test program under the sanitizers costs far more than most of its
# tests, so the tests share processes: the tests that may share one are split
# into shards by GoogleTest's own sharding (each shard one process, about
# PER_PROCESS tests, run side by side by ctest); each test that needs a
# process of its own (support/own_process.h) gets one.
#
# Input variables: PROGRAM, TARGET, LABEL, CTEST_FILE, RUNNER (the script that
# runs one process), LOG_DIR, PER_PROCESS, BOUND (seconds a process may take
# before it counts as hung); for a second run of the same program, VARIANT
# (added to the names) and EXTRA_ENV (environment entries of every process).

function(vyx_quote out value)
  set(${out} "[==[${value}]==]" PARENT_SCOPE)
endfunction()

set(TARGET "${TARGET}${VARIANT}")

execute_process(COMMAND "${PROGRAM}" --vyx_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc
                TIMEOUT 600)
set(text "")
if(NOT rc EQUAL 0)
  # The tests cannot be counted: one failing test shows why.
  set(listing_log "${LOG_DIR}/${TARGET}.listing.log")
  file(WRITE "${listing_log}" "${listing}${errors}\nexit status: ${rc}\n")
  vyx_quote(name "${TARGET}.ListsItsTests")
  vyx_quote(log "${listing_log}")
  string(APPEND text "add_test(${name} sh -c [==[cat \"$0\"; exit 1]==] ${log})\n"
                     "set_tests_properties(${name} PROPERTIES LABELS ${LABEL})\n")
  file(WRITE "${CTEST_FILE}" "${text}")
  return()
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(shared 0)
set(own "")
foreach(line IN LISTS lines)
  if(line MATCHES "^shared (.+)$")
    math(EXPR shared "${shared} + 1")
  elseif(line MATCHES "^own ([^\t]+)")
    list(APPEND own "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(extra_env "")
set(own_env "")
if(EXTRA_ENV)
  set(extra_env ";${EXTRA_ENV}")
  set(own_env " ENVIRONMENT [==[${EXTRA_ENV}]==]")
endif()
vyx_quote(runner "${RUNNER}")
vyx_quote(program "${PROGRAM}")
set(exclude "")
if(own)
  list(JOIN own ":" names)
  vyx_quote(exclude "--gtest_filter=-${names}")
endif()
set(timeout 0)
math(EXPR timeout "${BOUND} + 60")

if(shared GREATER 0)
  math(EXPR shards "(${shared} + ${PER_PROCESS} - 1) / ${PER_PROCESS}")
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    math(EXPR n "${i} + 1")
    set(plain "${TARGET}.shard-${n}-of-${shards}")
    vyx_quote(name "${plain}")
    vyx_quote(log "${LOG_DIR}/${plain}.log")
    # ctest starts the most costly first: the programs with the most tests
    # in each process.
    math(EXPR cost "${shared} / ${shards}")
    string(APPEND text
           "add_test(${name} sh ${runner} ${log} ${BOUND} ${program} ${exclude})\n"
           "set_tests_properties(${name} PROPERTIES LABELS ${LABEL} TIMEOUT ${timeout} COST ${cost}"
           " ENVIRONMENT [==[GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}${extra_env}]==])\n")
  endforeach()
endif()
foreach(test IN LISTS own)
  set(plain "${TARGET}.${test}")
  string(REPLACE "/" "_" file "${plain}")
  vyx_quote(name "${plain}")
  vyx_quote(log "${LOG_DIR}/${file}.log")
  vyx_quote(filter "--gtest_filter=${test}")
  string(APPEND text
         "add_test(${name} sh ${runner} ${log} ${BOUND} ${program} ${filter})\n"
         "set_tests_properties(${name} PROPERTIES LABELS ${LABEL} TIMEOUT ${timeout}${own_env})\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${text}")
