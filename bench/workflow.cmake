# Workflows of 500 nodes beside the seed: a pan step, a zoom step with the
# edge layer painted again, a node drag step and the presentation path.
add_executable(bench_workflow ${CMAKE_CURRENT_LIST_DIR}/workflow_bench.cpp)
target_include_directories(bench_workflow PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(bench_workflow PRIVATE lunobe_knowledge benchmark::benchmark)
