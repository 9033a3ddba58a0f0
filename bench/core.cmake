add_executable(bench_core ${CMAKE_CURRENT_LIST_DIR}/core_bench.cpp)
target_include_directories(bench_core PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(bench_core PRIVATE lunobe_core benchmark::benchmark SQLite::SQLite3)
