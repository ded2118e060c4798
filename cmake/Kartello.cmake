# kartello_test(NAME SOURCES... LIBS libs...)
# One GoogleTest program per subsystem; every test case becomes a CTest test.
function(kartello_test name)
  if(KARTELLO_FUZZ)
    return()  # the fuzzing build runs only the fuzz targets
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# kartello_fuzz(NAME SOURCES... LIBS libs... SEEDS dir)
# A libFuzzer target for a reader of outside bytes. Built only with
# -DKARTELLO_FUZZ=ON (clang); CTest runs it for KARTELLO_FUZZ_SECONDS on a
# working corpus that starts from the seed folder.
function(kartello_fuzz name)
  if(NOT KARTELLO_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
      ${CMAKE_SOURCE_DIR}/scripts/run-fuzzer.sh $<TARGET_FILE:${name}> ${corpus} ${ARG_SEEDS}
      ${KARTELLO_FUZZ_SECONDS})
endfunction()
