# The workspace benchmark tool: bench/cases/listing.sh times the listing and the open flow.
add_executable(workspace_tool ${CMAKE_CURRENT_LIST_DIR}/workspace_tool.cpp)
target_link_libraries(workspace_tool PRIVATE dunmere_workspace)

# The file system's floor that bench/cases/open_flow.sh holds the open flow to: a bare loop of
# mknodat making the same names in an empty folder.
add_executable(mknod_loop_tool ${CMAKE_CURRENT_LIST_DIR}/mknod_loop_tool.cpp)
