# Run by ctest before the tests (through the directory's TEST_INCLUDE_FILES): asks one GoogleTest
# program for its cases and registers one ctest entry per test suite, which runs that suite's
# cases in one process (`--gtest_filter=Suite.*`). A failure still names its case in the output.
# The list is kept beside the program and made again only when the program is newer.
#
# Suites named in SPLIT_SUITES (slow ones, such as end-to-end sessions that wait out real time)
# get one entry per case instead, so that ctest can spread them over the cores.
#
# Inputs: SPLIT_SUITES (a ;-list, may be empty), TEST_EXECUTABLE, TEST_NAME_PREFIX, TEST_ENVIRONMENT (a ;-list for the tests, may be
#         empty), CTEST_FILE (the file to write), LIST_FILE (the cached --gtest_list_tests output).
# The listing runs without TEST_ENVIRONMENT: the window tests' main picks the offscreen platform
# by itself, and setting variables here would leak into every test ctest starts.

if(NOT EXISTS "${TEST_EXECUTABLE}")
  # Not built (yet): one entry that fails and says so, rather than silently running nothing.
  file(WRITE "${CTEST_FILE}"
       "add_test([=[${TEST_NAME_PREFIX}.NOT_BUILT]=] \"${TEST_EXECUTABLE}\")\n")
  return()
endif()

if(NOT EXISTS "${LIST_FILE}" OR "${TEST_EXECUTABLE}" IS_NEWER_THAN "${LIST_FILE}")
  execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 120)
  if(NOT result EQUAL 0)
    file(WRITE "${CTEST_FILE}"
         "add_test([=[${TEST_NAME_PREFIX}.LISTING_FAILED]=] \"${TEST_EXECUTABLE}\" --gtest_list_tests)\n")
    return()
  endif()
  file(WRITE "${LIST_FILE}" "${listing}")
else()
  file(READ "${LIST_FILE}" listing)
endif()

# Suite lines start in column 0 and end in '.', perhaps followed by a "# TypeParam" comment;
# case lines are indented, perhaps followed by a "# GetParam()" comment.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(entries "")
set(suite "")
set(split -1)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    # (list(FIND) rather than IN_LIST: this runs inside ctest, under its default policies.)
    list(FIND SPLIT_SUITES "${suite}" split)
    if(split EQUAL -1)
      list(APPEND entries "${suite}")
    endif()
  elseif(NOT split EQUAL -1 AND line MATCHES "^  ([^ ]+)")
    list(APPEND entries "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES entries)

set(script "")
foreach(entry IN LISTS entries)
  set(name "${TEST_NAME_PREFIX}.${entry}")
  if(entry MATCHES "\\.")
    set(filter "${entry}")
  else()
    set(filter "${entry}.*")
  endif()
  string(APPEND script
         "add_test([=[${name}]=] \"${TEST_EXECUTABLE}\" [=[--gtest_filter=${filter}]=])\n")
  if(TEST_ENVIRONMENT)
    string(APPEND script
           "set_tests_properties([=[${name}]=] PROPERTIES ENVIRONMENT [=[${TEST_ENVIRONMENT}]=])\n")
  endif()
endforeach()
if(entries STREQUAL "")
  string(APPEND script "add_test([=[${TEST_NAME_PREFIX}.NO_TESTS]=] \"${TEST_EXECUTABLE}\" --no-such-flag)\n")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
