# The start-up benchmark tool: bench/cases/first_paint.sh times the first paint of the real
# program with and without a 100,000-entry archive on its command line.
add_executable(first_paint_tool ${CMAKE_CURRENT_LIST_DIR}/first_paint_tool.cpp)
target_link_libraries(first_paint_tool PRIVATE dunmere_shell dunmere_encoding Qt6::Widgets)
