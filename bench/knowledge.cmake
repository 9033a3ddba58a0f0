# Notes, search, the Markdown reader and the relation graph, at a hundred times
# the seed data; the graph layout against d3-force (bench/graph, Node.js).
add_executable(bench_knowledge ${CMAKE_CURRENT_LIST_DIR}/knowledge_bench.cpp)
target_include_directories(bench_knowledge PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(bench_knowledge PRIVATE lunobe_knowledge benchmark::benchmark)

add_executable(bench_knowledge_graph ${CMAKE_CURRENT_LIST_DIR}/knowledge_graph_bench.cpp)
target_include_directories(bench_knowledge_graph PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(bench_knowledge_graph PRIVATE LUNOBE_GRAPH_BENCH_DIR="${CMAKE_CURRENT_LIST_DIR}/graph")
target_link_libraries(bench_knowledge_graph PRIVATE lunobe_knowledge benchmark::benchmark)
