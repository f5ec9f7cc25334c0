# The standard headers nearly every file includes. At -std=gnu++23 parsing
# them (with the most used project headers) took about half of each unity
# batch's compile time; a target parses them once, into its precompiled
# header, which the compiler loads before each of its sources. Sources still
# include every header they use.
set(ZV_PCH_STD_HEADERS <algorithm> <array> <charconv> <cmath> <cstddef> <cstdint> <cstdio> <functional>
    <limits> <map> <memory> <optional> <span> <string> <string_view> <utility> <variant> <vector>)
function(zv_precompile target)
  if(ZV_PCH)
    target_precompile_headers(${target} PRIVATE ${ZV_PCH_STD_HEADERS} ${ARGN})
  endif()
endfunction()

# All tests of a library build into one executable: a clean build then links
# once per library instead of once per test file.
function(zv_add_tests dir)
  cmake_parse_arguments(ZT "" "NAME;SHARDS;COST" "LIBS;ALONE" ${ARGN})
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
  # A program of one batch would only parse its headers twice. The test
  # programs' precompiled header holds the same headers under the same flags
  # in each, so the first program makes it and the others load that one.
  list(LENGTH test_sources test_count)
  get_property(tests_pch GLOBAL PROPERTY ZV_TESTS_PCH)
  if(NOT ZV_PCH)
  elseif(tests_pch)
    target_precompile_headers(${ZT_NAME} REUSE_FROM ${tests_pch})
  elseif(test_count GREATER 24)
    zv_precompile(${ZT_NAME} <gtest/gtest.h>)
    set_property(GLOBAL PROPERTY ZV_TESTS_PCH ${ZT_NAME})
  endif()
  # A long program runs as SHARDS ctest entries, each with its share of the
  # tests (GoogleTest's own sharding), so that ctest -j spreads it over cores.
  # ALONE takes pairs of a test's full name and its seconds under the
  # sanitizers: each such test runs as an entry of its own and the shards run
  # all the others, so that one long test never holds a shard back. COST is
  # the seconds the rest take under the sanitizers; ctest -j starts the
  # longest entries first, so that no long one starts last on few cores.
  set(alone_filter "")
  while(ZT_ALONE)
    list(POP_FRONT ZT_ALONE test_name test_cost)
    string(REPLACE "." ", " test_macro "${test_name}")
    set(declared FALSE)
    foreach(src IN LISTS test_sources)
      file(STRINGS "${src}" found REGEX "TEST(_F|_P)?\\(${test_macro}\\)")
      if(found)
        set(declared TRUE)
      endif()
    endforeach()
    if(NOT declared)
      message(FATAL_ERROR "${ZT_NAME}: no test ${test_name} to run alone")
    endif()
    string(REPLACE "." "_" entry "${test_name}")
    add_test(NAME ${ZT_NAME}_${entry} COMMAND ${ZT_NAME} --gtest_filter=${test_name})
    set_tests_properties(${ZT_NAME}_${entry} PROPERTIES COST ${test_cost})
    list(APPEND alone_filter ${test_name})
  endwhile()
  set(filter_env "")
  if(alone_filter)
    list(JOIN alone_filter ":" alone_filter)
    set(filter_env ";GTEST_FILTER=-${alone_filter}")
  endif()
  if(NOT ZT_COST)
    set(ZT_COST 0)
  endif()
  if(ZT_SHARDS AND ZT_SHARDS GREATER 1)
    math(EXPR last "${ZT_SHARDS} - 1")
    math(EXPR shard_cost "${ZT_COST} / ${ZT_SHARDS}")
    foreach(shard RANGE ${last})
      add_test(NAME ${ZT_NAME}_${shard} COMMAND ${ZT_NAME})
      set_tests_properties(${ZT_NAME}_${shard} PROPERTIES COST ${shard_cost}
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${ZT_SHARDS};GTEST_SHARD_INDEX=${shard}${filter_env}")
    endforeach()
  else()
    add_test(NAME ${ZT_NAME} COMMAND ${ZT_NAME})
    set_tests_properties(${ZT_NAME} PROPERTIES COST ${ZT_COST})
    if(filter_env)
      string(SUBSTRING "${filter_env}" 1 -1 filter_env)
      set_tests_properties(${ZT_NAME} PROPERTIES ENVIRONMENT "${filter_env}")
    endif()
  endif()
endfunction()

# Libraries compile in unity batches: most of a clean build's time went into
# parsing the same headers for every small source file. Each source file keeps
# its private helpers in a namespace named after the file, so that files which
# share a batch never see each other's helpers.
# Extra arguments name headers of the library or the layers below that most of
# its files include; they go into its precompiled header.
function(zv_unity_library target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  zv_precompile(${target} ${ARGN})
endfunction()

# The path of a DejaVu font file, from Debian's fonts-dejavu packages: the
# desktop embeds the faces and the figures measure their texts with them, so
# both take them from the one place.
function(zv_dejavu_font out_var file_name)
  string(MAKE_C_IDENTIFIER "ZV_DEJAVU_${file_name}" cache_var)
  find_file(${cache_var} "${file_name}" PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)
  set(${out_var} "${${cache_var}}" PARENT_SCOPE)
endfunction()
