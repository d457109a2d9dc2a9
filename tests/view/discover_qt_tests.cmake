# Writes the CTest cases of one Qt test binary to OUTPUT: one case per function, or one per data
# row for functions that have rows. Run after the binary is built.
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${EXECUTABLE} -datatags
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${EXECUTABLE} -datatags failed (${status}):\n${listing}")
endif()

set(cases "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    # "Class function" or "Class function tag", the tag running to the end of the line.
    if(NOT line MATCHES "^[^ ]+ ([^ ]+)( (.+))?$")
        continue()
    endif()
    set(function ${CMAKE_MATCH_1})
    set(tag "${CMAKE_MATCH_3}")
    if(tag STREQUAL "")
        set(name "${PREFIX}.${function}")
        set(argument "${function}")
    else()
        set(name "${PREFIX}.${function}/${tag}")
        set(argument "${function}:${tag}")
    endif()
    string(APPEND cases
        "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[${argument}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
endforeach()
file(WRITE ${OUTPUT} "${cases}")
