# Whiteboards at the size of years of use (100,000 points in strokes, 5,000
# elements) beside the seed board: a full paint, a move drag step, a stroke
# being drawn, and the stored value that is built off the UI thread.
add_executable(bench_board ${CMAKE_CURRENT_LIST_DIR}/board_bench.cpp)
target_include_directories(bench_board PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(bench_board PRIVATE lunobe_knowledge benchmark::benchmark)
