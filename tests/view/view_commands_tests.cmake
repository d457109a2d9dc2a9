# UI tests of the view's commands and its tap-and-hold menus, and of the low-memory request or a
# close arriving while one of their modals is open. The menus' tests tap where the driver's
# tap-hold line taps.
foreach(name view_commands view_menus low_memory)
    dunmere_add_ui_test(tests_view_${name}
        PREFIX view.
        SOURCES ${name}_test.cpp
        LIBRARIES dunmere_program_session dunmere_driver_program)
endforeach()

# The real progress window over an archive of a few hundred MiB written at test time.
dunmere_add_ui_test(tests_view_progress_window
    PREFIX view.
    SOURCES progress_window_test.cpp
    LIBRARIES dunmere_program_session)

# Viewing a big entry through the real dialogs and progress window: the window stays until the
# text shows.
dunmere_add_ui_test(tests_view_view_progress
    PREFIX view.
    SOURCES view_progress_test.cpp
    LIBRARIES dunmere_program_session)
