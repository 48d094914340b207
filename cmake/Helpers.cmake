# qx_add_gtest(NAME name SOURCES ... [LIBS ...] [PROPERTIES ...])
# A GoogleTest executable whose cases are registered one by one with CTest.
function(qx_add_gtest)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    QX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QX_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${T_NAME}."
    PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
endfunction()

# qx_add_fuzzer(NAME name SOURCES ... [LIBS ...])
# A libFuzzer target, built only with -DQX_FUZZ=ON (clang). Every fuzzer lands
# in <build>/fuzzers/ so the CI script can run them all; a seed corpus may sit
# in fuzz/corpus/<name>/.
function(qx_add_fuzzer)
  if(NOT QX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzzers)
endfunction()
