# The converter benchmark tool: bench/cases/bytes_to_wide.sh times it against iconv.
add_executable(convert_tool ${CMAKE_CURRENT_LIST_DIR}/convert_tool.cpp)
target_link_libraries(convert_tool PRIVATE dunmere_encoding)
