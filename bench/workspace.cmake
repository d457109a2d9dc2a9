# The workspace benchmark tool: bench/cases/listing.sh times the listing and the open flow.
add_executable(workspace_tool ${CMAKE_CURRENT_LIST_DIR}/workspace_tool.cpp)
target_link_libraries(workspace_tool PRIVATE dunmere_workspace)
