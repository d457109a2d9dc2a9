# The archive operations' benchmark tool; bench/cases/extract_all.sh and
# create_placeholders.sh compare it with unzip and bsdtar.
add_executable(archive_tool ${CMAKE_CURRENT_LIST_DIR}/archive_tool.cpp)
target_link_libraries(archive_tool PRIVATE dunmere_archive)
