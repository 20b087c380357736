# omr_add_test(NAME SOURCES ... LIBS ... [TIMEOUT SECONDS]): one GoogleTest executable registered
# with CTest. TIMEOUT limits every test of it, so that a test of a hang fails instead of waiting.
function(omr_add_test name)
  if(NOT OMR_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} omr_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  set(properties ENVIRONMENT "OMR_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}")
  if(ARG_TIMEOUT)
    list(APPEND properties TIMEOUT ${ARG_TIMEOUT})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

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
