add_executable(bench_media ${CMAKE_CURRENT_LIST_DIR}/media_bench.cpp)
target_link_libraries(bench_media PRIVATE lunobe_media benchmark::benchmark)
target_include_directories(bench_media PRIVATE ${PROJECT_SOURCE_DIR}/tests/media)
