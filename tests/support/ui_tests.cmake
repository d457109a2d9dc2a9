# Qt UI tests: GoogleTest cases with a QApplication from the shared test main, each case its own
# CTest test. The test presets choose the offscreen platform, so no display is needed.

# dunmere_add_ui_test(<target> PREFIX <prefix> SOURCES <files...> [LIBRARIES <targets...>]
#                     [PRETTY_VALUES] [DISCOVERY <gtest_discover_tests options...>])
#
# Rows are named, so the values GoogleTest prints after them stay out of the CTest names unless
# PRETTY_VALUES asks for them.
function(dunmere_add_ui_test target)
    cmake_parse_arguments(ARG "PRETTY_VALUES" "PREFIX" "SOURCES;LIBRARIES;DISCOVERY" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE dunmere_qt_test_main ${ARG_LIBRARIES})
    if(NOT ARG_PRETTY_VALUES)
        list(APPEND ARG_DISCOVERY NO_PRETTY_VALUES)
    endif()
    gtest_discover_tests(${target} TEST_PREFIX "${ARG_PREFIX}" ${ARG_DISCOVERY})
endfunction()
