# cmake -DPROGRAM=exe -DPAGE=page.6 -DGROFF=groff -P CheckManPage.cmake
# The manual page must format without a warning, and every option the program's --help lists
# must be in it.
execute_process(COMMAND ${GROFF} -man -Tascii -ww ${PAGE} RESULT_VARIABLE status
                OUTPUT_VARIABLE text ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "${PAGE} does not format cleanly (${status}):\n${warnings}")
endif()
# Bold and italics come out as overstrikes; keep only the letters.
string(ASCII 8 backspace)
string(REGEX REPLACE ".${backspace}" "" text "${text}")
string(REGEX MATCH "NAME\n +[^\n]+ - [^\n]+" name "${text}")
if(name STREQUAL "")
  message(FATAL_ERROR "${PAGE} has no NAME line 'program - summary':\n${text}")
endif()
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help)
string(REGEX MATCHALL "\n  -[^ \n,]+" options "${help}")
if(options STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help lists no options")
endif()
foreach(option IN LISTS options)
  string(STRIP "${option}" option)
  if(NOT text MATCHES "\n +${option}[ ,\n]")
    message(FATAL_ERROR "${PAGE} does not describe ${option}:\n${text}")
  endif()
endforeach()
