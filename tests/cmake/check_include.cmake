# cmake -DCOMPILER=... -DSTANDARD=20 -DROOTS=a;b -DHEADER=app/events.h -DEXPECT=seen|unseen
#       -DSOURCE=... -P check_include.cmake
# Compiles SOURCE (which includes HEADER) with the include roots of a layer's target, as the
# target's own sources are compiled, and checks that the header is found (seen) or that the
# compiler stops because it is not there (unseen).
set(flags -std=c++${STANDARD} -fsyntax-only "-DQX_PROBE_HEADER=\"${HEADER}\"")
foreach(root ${ROOTS})
  list(APPEND flags "-I${root}")
endforeach()
execute_process(COMMAND ${COMPILER} ${flags} ${SOURCE}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(FIND "${out}" "${HEADER}" named)
if(EXPECT STREQUAL "seen")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${HEADER} should compile with these roots (${ROOTS}):\n${out}")
  endif()
elseif(status EQUAL 0)
  message(FATAL_ERROR
          "${HEADER} is seen through ${ROOTS}: a lower layer could include a higher one's header")
elseif(named EQUAL -1 OR NOT out MATCHES "No such file|file not found")
  message(FATAL_ERROR
          "${HEADER} failed to compile for another reason than being out of sight:\n${out}")
else()
  message(STATUS "${HEADER} is out of sight, as it should be:\n${out}")
endif()
