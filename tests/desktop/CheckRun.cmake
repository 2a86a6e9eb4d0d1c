# cmake -DPROGRAM=exe "-DARGS=a;b" -DSTATUS=n "-DOUTPUT=regex" -P CheckRun.cmake
# Runs the program and fails unless it exits with STATUS and its output (standard output and
# standard error together, without surrounding blanks) matches OUTPUT.
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
string(STRIP "${out}" out)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}; output:\n${out}")
endif()
if(NOT out MATCHES "${OUTPUT}")
  message(FATAL_ERROR "output does not match '${OUTPUT}':\n${out}")
endif()
