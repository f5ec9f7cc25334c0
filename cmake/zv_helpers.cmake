# One test executable per test file: modules fail in isolation and CTest runs
# them in parallel.
function(zv_add_tests dir)
  set(options)
  set(multi LIBS)
  cmake_parse_arguments(ZT "${options}" "" "${multi}" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  foreach(src IN LISTS test_sources)
    get_filename_component(name "${src}" NAME_WE)
    add_executable(${name} "${src}")
    target_link_libraries(${name} PRIVATE ${ZT_LIBS} GTest::gtest GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name})
  endforeach()
endfunction()
