# Fails the build, naming the file, the line and the header, when an engine source includes a
# header that it may not: the engines know no window. Allowed are the engines' own headers
# (operations/*.h, not operations/windows), the services, the class library's units without a
# window, the file list model, the string ids and the archive libraries' parameters. The
# check passes by touching STAMP.
#
#   cmake -DSOURCE_DIR=<project> -DFILES=<sources, |-separated> -DSTAMP=<file> -P <this file>
set(allowed
    "^operations/[A-Za-z0-9_]+\\.h$"
    "^services/[A-Za-z0-9_]+\\.h$"
    "^framework/(Classes|Exception|Handles|IniFiles|Masks|StringList|SysUtils|Threads|Types)\\.h$"
    "^controls/Files\\.h$"
    "^resources/resource\\.h$"
    "^libraries/[A-Za-z0-9_]+\\.h$")

string(REPLACE "|" ";" files "${FILES}")
set(refused "")
foreach(file IN LISTS files)
  # One list element per line: what CMake would take for a separator or a bracket in the text
  # goes first, so that the line numbers hold.
  file(READ "${file}" text)
  string(REGEX REPLACE "[][;\\]" "_" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    set(ok FALSE)
    foreach(pattern IN LISTS allowed)
      if(header MATCHES "${pattern}")
        set(ok TRUE)
        break()
      endif()
    endforeach()
    if(NOT ok)
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
      string(APPEND refused "  ${shown}:${number}: ${header}\n")
    endif()
  endforeach()
endforeach()

if(refused)
  message(FATAL_ERROR "An engine includes what it may not (the engines know no window; "
                      "their rule is in cmake/check-engine-includes.cmake):\n${refused}")
endif()
file(TOUCH "${STAMP}")
