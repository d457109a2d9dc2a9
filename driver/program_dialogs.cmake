# dunmere_driver_dialogs: the transcript lines of the program's dialogs and popup menus, the
# "answer extract-to" and "answer password" answers and the "tap-hold" line. The program-level lines
# (dunmere_driver_program) call them from their modal-host observer and their command table.
add_library(dunmere_driver_dialogs STATIC
    ${CMAKE_CURRENT_LIST_DIR}/program_dialog_lines.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program_extract_to_answer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program_password_answer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program_tap_hold.cpp
)
target_include_directories(dunmere_driver_dialogs PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(dunmere_driver_dialogs PUBLIC
    dunmere_driver_core
    dunmere_framework
    dunmere_framework_testing
)
