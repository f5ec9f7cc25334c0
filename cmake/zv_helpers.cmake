# All tests of a library build into one executable: a clean build then links
# once per library instead of once per test file.
function(zv_add_tests dir)
  cmake_parse_arguments(ZT "" "NAME" "LIBS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT test_sources)
    return()
  endif()
  add_executable(${ZT_NAME} ${test_sources})
  target_include_directories(${ZT_NAME} PRIVATE "${dir}")
  target_link_libraries(${ZT_NAME} PRIVATE ${ZT_LIBS} zv_test_support GTest::gtest GTest::gtest_main)
  # Test code is mostly tables and assertion macros: optimising it costs far
  # more build time than it saves in run time. The libraries keep their level.
  target_compile_options(${ZT_NAME} PRIVATE -O0)
  set_target_properties(${ZT_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 24)
  add_test(NAME ${ZT_NAME} COMMAND ${ZT_NAME})
endfunction()

# Libraries compile in unity batches: most of a clean build's time went into
# parsing the same headers for every small source file. Each source file keeps
# its private helpers in a namespace named after the file, so that files which
# share a batch never see each other's helpers.
function(zv_unity_library target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
endfunction()
