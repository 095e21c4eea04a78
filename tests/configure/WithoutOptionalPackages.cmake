# Configures the tree in a scratch folder as a machine without Google Benchmark, GoogleTest and
# the fixtures would: it must succeed, say what it leaves out, and leave those parts out.
# Usage: cmake -DSOURCE_DIR=... -DSCRATCH_DIR=... -DGENERATOR=... -DCXX=... -P WithoutOptionalPackages.cmake
file(REMOVE_RECURSE ${SCRATCH_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${SCRATCH_DIR} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
    -DVELMORA_FIXTURES_DIR=${SCRATCH_DIR}/no-fixtures
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXISTS ${SCRATCH_DIR}/build.ninja)
  file(READ ${SCRATCH_DIR}/build.ninja rules)
elseif(EXISTS ${SCRATCH_DIR}/Makefile)
  file(READ ${SCRATCH_DIR}/Makefile rules)
endif()
file(REMOVE_RECURSE ${SCRATCH_DIR})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the configure failed:\n${output}")
endif()
foreach(said
    "Google Benchmark not found (libbenchmark-dev): velmora-bench is left out"
    "GoogleTest not found (libgtest-dev): the GoogleTest suites are left out"
    "No test fixtures at ${SCRATCH_DIR}/no-fixtures: the tests that read them are skipped")
  string(FIND "${output}" "${said}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the configure did not say \"${said}\":\n${output}")
  endif()
endforeach()
foreach(left_out velmora-bench model_tests cli_tests)
  if(rules MATCHES "[^_a-z]${left_out}[^_a-z]")
    message(FATAL_ERROR "${left_out} is still built")
  endif()
endforeach()
foreach(kept velmora velmora-render)
  if(NOT rules MATCHES "[^_a-z-]${kept}[^_a-z-]")
    message(FATAL_ERROR "${kept} is no longer built")
  endif()
endforeach()
message(STATUS "configured without Google Benchmark, GoogleTest and the fixtures")
