# libFuzzer targets, built with clang in a build of their own (-DVANTOR_FUZZ=ON, where the
# top-level file instruments everything the build compiles).
set(VANTOR_FUZZ_SECONDS 60 CACHE STRING "How long each fuzz target runs in the fuzz tests")

# vantor_fuzz(<target> SOURCES <file>... LIBS <library>... COVERS <source>...)
# A fuzz target and its two tests (label fuzz): a run of VANTOR_FUZZ_SECONDS from its seed
# corpus, which fails on any crash, and a check that the coverage it reports on the seeds
# reaches each COVERS source (room-relative paths, e.g. vtlink/data_link.cpp). The seeds are
# the files in corpus/<target>/ beside the first source; what a run finds beyond them stays in
# the build folder.
function(vantor_fuzz target)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;COVERS" ${ARGN})
  if(NOT VANTOR_FUZZ)
    return()
  endif()
  list(GET F_SOURCES 0 first)
  get_filename_component(folder ${first} ABSOLUTE)
  get_filename_component(folder ${folder} DIRECTORY)
  set(seeds ${folder}/corpus/${target})
  if(NOT IS_DIRECTORY ${seeds})
    message(FATAL_ERROR "${target}: no seed corpus in ${seeds}")
  endif()
  set(found ${PROJECT_BINARY_DIR}/fuzz/corpus/${target})
  file(MAKE_DIRECTORY ${found} ${PROJECT_BINARY_DIR}/fuzz/artifacts)

  add_executable(${target} ${F_SOURCES})
  file(RELATIVE_PATH room ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/tests$" "" room "${room}")
  vantor_room_target(${target} ${room})
  target_link_libraries(${target} PRIVATE ${F_LIBS})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)

  math(EXPR limit "${VANTOR_FUZZ_SECONDS} + 120")
  vantor_add_test(${target}_run LABEL fuzz NEEDS ${target} TIMEOUT ${limit}
    COMMAND ${target} -max_total_time=${VANTOR_FUZZ_SECONDS} -timeout=10 -print_final_stats=1
            -print_funcs=0
            -artifact_prefix=${PROJECT_BINARY_DIR}/fuzz/artifacts/${target}- ${found} ${seeds})
  vantor_add_test(${target}_coverage LABEL fuzz NEEDS ${target} TIMEOUT 120
    COMMAND ${CMAKE_COMMAND} -DTARGET=$<TARGET_FILE:${target}> -DSEEDS=${seeds}
            "-DCOVERS=${F_COVERS}" -P ${PROJECT_SOURCE_DIR}/cmake/fuzz_coverage.cmake)
endfunction()
