# Runs a fuzz target once over its seeds and checks that the coverage it reports reaches every
# source it is meant to fuzz: a library built without the fuzzer's instrumentation reports
# none of its functions. -DTARGET=<fuzz target> -DSEEDS=<folder> -DCOVERS=<source;...>
execute_process(COMMAND ${TARGET} -runs=0 -print_coverage=1 ${SEEDS}
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TARGET} failed on its seeds:\n${output}")
endif()
set(missing)
foreach(source IN LISTS COVERS)
  string(REPLACE "." "\\." pattern "${source}")
  if(NOT output MATCHES "COVERED_FUNC:[^\n]* [^ \n]*/${pattern}:[0-9]+")
    list(APPEND missing ${source})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${TARGET} reports no covered function in: ${missing}\n${output}")
endif()
message(STATUS "${TARGET} covers ${COVERS}")
