# Builds every layering probe listed in PROBE_DIR/probes.txt ("id expect header" a line) in one
# keep-going build, then checks each row by the compiler's own words about its source: a "refused"
# row must stop for want of its header, an "allowed" row must compile.
# Usage: cmake -DBUILD_DIR=... -DGENERATOR=... -DPROBE_DIR=... -P CheckProbes.cmake
file(STRINGS ${PROBE_DIR}/probes.txt rows)
set(targets)
foreach(row ${rows})
  string(REPLACE " " ";" fields "${row}")
  list(GET fields 0 id)
  list(APPEND targets probe_${id})
endforeach()

# Keep going past the refused rows' failures, so every row gets its outcome.
if(GENERATOR MATCHES "Ninja")
  set(keep_going -k 0)
else()
  set(keep_going -k)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${targets} -- ${keep_going}
  OUTPUT_VARIABLE output ERROR_VARIABLE output)

set(failures "")
foreach(row ${rows})
  string(REPLACE " " ";" fields "${row}")
  list(GET fields 0 id)
  list(GET fields 1 expect)
  list(GET fields 2 header)
  # A failed compile leaves an earlier object in place, so an allowed row also needs no error.
  file(GLOB_RECURSE objects ${PROBE_DIR}/CMakeFiles/probe_${id}.dir/*.o)
  if(expect STREQUAL "refused")
    string(REPLACE "." "\\." pattern "${header}")
    # gcc: "X: No such file or directory"; clang: "'X' file not found".
    if(NOT output MATCHES "/${id}\\.cpp:[0-9:]+ fatal error: '?${pattern}'?:? (No such file or directory|file not found)")
      string(APPEND failures "  ${id}: the include of ${header} was not refused for want of the header\n")
    endif()
  elseif(NOT objects OR output MATCHES "/${id}\\.cpp:[0-9:]+ (fatal )?error")
    string(APPEND failures "  ${id}: the include of ${header} did not compile\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "layering rows broken:\n${failures}\nthe build said:\n${output}")
endif()
list(LENGTH rows count)
message(STATUS "${count} layering rows hold")
