# The archive operations' benchmark tool; bench/cases/extract_all.sh and
# create_placeholders.sh compare it with unzip and bsdtar.
add_executable(archive_tool ${CMAKE_CURRENT_LIST_DIR}/archive_tool.cpp)
target_link_libraries(archive_tool PRIVATE dunmere_archive)
# bench/cases/central_directory.sh: the open's walk against minizip asked entry by entry.
add_executable(central_directory_tool ${CMAKE_CURRENT_LIST_DIR}/central_directory_tool.cpp)
target_link_libraries(central_directory_tool PRIVATE dunmere_archive)
# bench/cases/extract_all.sh: the floor of one processor's Extract all, a bare loop of ISA-L's
# inflate and the file system's work per file.
add_executable(inflate_loop_tool ${CMAKE_CURRENT_LIST_DIR}/inflate_loop_tool.cpp)
target_link_libraries(inflate_loop_tool PRIVATE PkgConfig::MINIZIP PkgConfig::ISAL)
