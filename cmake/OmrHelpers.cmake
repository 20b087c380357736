# omr_add_test(NAME SOURCES ... LIBS ... [TIMEOUT SECONDS] [ENVIRONMENT VAR=VALUE]): one GoogleTest
# executable registered with CTest. TIMEOUT limits every test of it, so that a test of a hang fails
# instead of waiting; ENVIRONMENT sets one variable in its tests' environment.
function(omr_add_test name)
  if(NOT OMR_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "TIMEOUT;ENVIRONMENT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} omr_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  set(properties "")
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT ${ARG_ENVIRONMENT})
  endif()
  if(ARG_TIMEOUT)
    list(APPEND properties TIMEOUT ${ARG_TIMEOUT})
  endif()
  if(properties)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# For test programs that load SANE's backends: the backends leak on purpose at exit (and are
# unloaded before the leak check, so nothing names them); the sanitized run checks these programs
# for memory errors and undefined behaviour but not for leaks. Same options as scripts/sanitize.
set(OMR_SANE_TEST_ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:check_initialization_order=1:strict_init_order=1")

# omr_add_fuzzer(NAME SOURCES ... LIBS ...): a libFuzzer target, built only with OMR_FUZZ.
function(omr_add_fuzzer name)
  if(NOT OMR_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

include(GoogleTest)
