# The whiteboard and workflow pages as the app runs them: a move drag and a
# stroke on the 100,000-point board through the page model with its area
# writes and on the shown page to the frame on screen, the persisted value's
# replace against set, and the workflow view's pan, wheel zoom and
# wheel-rest frames with 500 nodes, rendered.
add_executable(bench_canvas ${CMAKE_CURRENT_LIST_DIR}/canvas_bench.cpp)
target_include_directories(bench_canvas PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(bench_canvas PRIVATE lunobe_knowledge lunobe_coreplugin lunobe_knowledgeplugin Qt6::Quick
                      benchmark::benchmark)
target_compile_definitions(bench_canvas PRIVATE LUNOBE_QML_IMPORT_DIR="${LUNOBE_QML_IMPORT_DIR}")
