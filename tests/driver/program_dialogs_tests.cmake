# Qt-linked cases of the driver's dialog, menu and tap-hold pieces, on real widgets of the
# offscreen platform, with the main of the shell's dialog tests.
add_executable(tests_driver_program_dialogs
    program_dialog_lines_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/shell/dialogs_main.cpp
    program_tap_hold_test.cpp
)
target_link_libraries(tests_driver_program_dialogs PRIVATE
    dunmere_driver_dialogs
    dunmere_dialogs
    dunmere_resources
    dunmere_test_support
    GTest::gtest
    Qt6::Widgets)
gtest_discover_tests(tests_driver_program_dialogs
    TEST_PREFIX "driver.program."
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
