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
if(NOT out MATCHES "^Usage: mera-recorder \\[options\\]\n" OR NOT out MATCHES "--version" OR NOT err STREQUAL "")
    message(FATAL_ERROR "--help printed '${out}' and '${err}'")
endif()

run(2 --no-such-option)
if(NOT err MATCHES "Unknown option 'no-such-option'" OR NOT out STREQUAL "")
    message(FATAL_ERROR "a wrong option printed '${out}' and '${err}'")
endif()

# Grid references, one line each: the answers, or the reason and exit code 1.
run(0 gridref SK5804 "TF 06 N")
if(NOT out MATCHES "^SK5804\tSK5804\t1000\tSK50\tSK50X\tSK5804\t458000\t304000\t458500.0\t304500.0\t52\\.635[0-9]+\t-1\\.137[0-9]+\n"
   OR NOT out MATCHES "\nTF 06 N\tTF06N\t2000\tTF06\tTF06N\t\t504000\t366000\t505000.0\t367000.0\t53\\.18[0-9]+\t-0\\.43[0-9]+\n$")
    message(FATAL_ERROR "gridref printed '${out}' and '${err}'")
endif()
run(1 gridref SK5804 SU1234)
if(NOT out MATCHES "\nSU1234\terror: outside the recording area")
    message(FATAL_ERROR "gridref printed '${out}' and '${err}'")
endif()
run(2 gridref)
if(NOT err MATCHES "^Usage: mera-recorder gridref REFERENCE" OR NOT err MATCHES "WGS 84")
    message(FATAL_ERROR "gridref alone printed '${out}' and '${err}'")
endif()
