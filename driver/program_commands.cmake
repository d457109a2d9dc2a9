# dunmere_driver_program: the program-level lines (start, answer, command, select, gestures,
# dump), which run the real application, frame and view on Qt's offscreen platform.
add_library(dunmere_driver_program STATIC
    ${CMAKE_CURRENT_LIST_DIR}/program_commands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program_dumps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program_observer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program_state.cpp
)
target_include_directories(dunmere_driver_program PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(dunmere_driver_program PUBLIC
    dunmere_driver_core
    dunmere_driver_dialogs
    dunmere_shell
    dunmere_view
    dunmere_workspace
    dunmere_framework
    dunmere_framework_testing
    Qt6::Widgets
)
