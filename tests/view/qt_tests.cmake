# Qt UI tests: each test function, and each data row of a function that has rows, becomes its
# own CTest case, found after the build by asking the test binary for its functions and tags.
# They run on the offscreen platform, so no display is needed.

set(DUNMERE_QT_TEST_DISCOVERY ${CMAKE_CURRENT_LIST_DIR}/discover_qt_tests.cmake)

# dunmere_add_qt_test(<target> PREFIX <prefix> SOURCES <files...> LIBRARIES <targets...>)
function(dunmere_add_qt_test target)
    cmake_parse_arguments(ARG "" "PREFIX" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${target} PRIVATE Qt6::Test ${ARG_LIBRARIES})
    set(cases_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_cases.cmake)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND}
            -D EXECUTABLE=$<TARGET_FILE:${target}>
            -D PREFIX=${ARG_PREFIX}
            -D OUTPUT=${cases_file}
            -P ${DUNMERE_QT_TEST_DISCOVERY}
        VERBATIM)
    # Until the binary is built there are no cases to include; one that says so stands in.
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
    file(WRITE ${include_file}
        "if(EXISTS \"${cases_file}\")\n"
        "    include(\"${cases_file}\")\n"
        "else()\n"
        "    add_test(${ARG_PREFIX}.NOT_BUILT ${ARG_PREFIX}.NOT_BUILT)\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
