# The View-file benchmark tool: bench/cases/view_file.sh times the real dialog on 64 MiB, 512 MiB
# and 1 GiB, its Ctrl+End, its peak memory and the whole conversion against iconv.
add_executable(view_file_tool ${CMAKE_CURRENT_LIST_DIR}/view_file_tool.cpp)
target_link_libraries(view_file_tool PRIVATE
    dunmere_shell dunmere_dialogs dunmere_resources dunmere_framework dunmere_encoding dunmere_platform
    Qt6::Widgets)
