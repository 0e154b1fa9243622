# Runs the program's command line without a display: help and version print and end with 0, a wrong
# option ends non-zero with a message.
function(run expected_code)
    execute_process(COMMAND ${PROGRAM} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
                    TIMEOUT 60)
    if(NOT code STREQUAL expected_code)
        message(FATAL_ERROR "'${ARGN}' ended with ${code}, not ${expected_code}\n${out}${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()

run(0 --version)
if(NOT out STREQUAL "MERA Recorder ${VERSION}\n")
    message(FATAL_ERROR "--version printed '${out}'")
endif()

run(0 --help)
if(NOT out MATCHES "^Usage: mera-recorder \\[options\\] \\[FILE\\]\n" OR NOT out MATCHES "--version" OR NOT err STREQUAL "")
    message(FATAL_ERROR "--help printed '${out}' and '${err}'")
endif()

run(2 --no-such-option)
if(NOT err MATCHES "Unknown option 'no-such-option'" OR NOT out STREQUAL "")
    message(FATAL_ERROR "a wrong option printed '${out}' and '${err}'")
endif()
