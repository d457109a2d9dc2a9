# The archive operations' benchmark tool; bench/cases/extract_all.sh and
# create_placeholders.sh compare it with unzip and bsdtar.
add_executable(archive_tool ${CMAKE_CURRENT_LIST_DIR}/archive_tool.cpp)
target_link_libraries(archive_tool PRIVATE dunmere_archive)
# bench/cases/central_directory.sh: the open's walk against minizip asked entry by entry.
add_executable(central_directory_tool ${CMAKE_CURRENT_LIST_DIR}/central_directory_tool.cpp)
target_link_libraries(central_directory_tool PRIVATE dunmere_archive)
