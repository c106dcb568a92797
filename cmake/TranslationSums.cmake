# Writes the list of the compiled translations with their SHA-256 sums, which start-up compares before it
# gives a translation file to Qt's translator (a damaged .qm file can crash it). One line per file,
# "<sum in lower-case hex>  <file name>", in the order given. Run with cmake -P:
#   -DOUTPUT=<list file>   -DFILES=<path;path...>
cmake_minimum_required(VERSION 3.25)
foreach(v OUTPUT FILES)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "${v} is not set")
  endif()
endforeach()
set(_text "")
foreach(f ${FILES})
  file(SHA256 "${f}" _sum)
  get_filename_component(_name "${f}" NAME)
  string(APPEND _text "${_sum}  ${_name}\n")
endforeach()
# Written under another name first, so the program never meets a half-written list.
file(WRITE "${OUTPUT}.tmp" "${_text}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
