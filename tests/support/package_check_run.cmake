# Runs scripts/check_packages.sh on a build with one package taken off a copy of scripts/packages.txt and
# checks that the check fails naming that package, and no other, with a file that needs it. Run with cmake -P:
#   -DSOURCE_DIR=<source>  -DBUILD_DIR=<build>  -DWORK=<scratch folder>
#   -DDROP=<package>       the package taken off the list
#   -DNEEDED_FILE=<name>   the name of a file the failure must show as needing it
cmake_minimum_required(VERSION 3.25)
foreach(v SOURCE_DIR BUILD_DIR WORK DROP NEEDED_FILE)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "${v} is not set")
  endif()
endforeach()

file(STRINGS "${SOURCE_DIR}/scripts/packages.txt" lines)
list(FIND lines "${DROP}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${DROP} is not on scripts/packages.txt")
endif()
list(REMOVE_AT lines ${at})
list(JOIN lines "\n" text)
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/packages.txt" "${text}\n")

execute_process(COMMAND bash "${SOURCE_DIR}/scripts/check_packages.sh" "${BUILD_DIR}" "${WORK}/packages.txt"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "the check ended with ${rc}, expected 1")
endif()
string(REGEX MATCHALL "package [^ \n]+ is not on the list" named "${err}")
if(NOT named STREQUAL "package ${DROP} is not on the list")
  message(FATAL_ERROR "the check should name ${DROP} alone as missing")
endif()
string(FIND "${err}" "/${NEEDED_FILE} (" file_at)
if(file_at EQUAL -1)
  message(FATAL_ERROR "the failure does not show ${NEEDED_FILE} as needing ${DROP}")
endif()
