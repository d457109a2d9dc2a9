# GoogleTest cases of the dialogs the view's commands run and of their layout as desktop windows,
# each on real widgets of the offscreen platform, each in its own temporary documents, cards and
# registry folders.
dunmere_add_ui_test(tests_shell_dialogs
    PREFIX shell.dialogs.
    SOURCES
        dialogs_comment_test.cpp
        dialogs_environment.cpp
        dialogs_extract_to_test.cpp
        dialogs_layout_test.cpp
        dialogs_password_test.cpp
        dialogs_property_test.cpp
        dialogs_view_file_test.cpp
    LIBRARIES
        dunmere_dialogs
        dunmere_shell
        dunmere_resources
        dunmere_framework_testing
        dunmere_test_support
        dunmere_archive
        dunmere_encoding
        dunmere_workspace)
