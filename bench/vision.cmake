add_executable(bench_vision ${CMAKE_CURRENT_LIST_DIR}/vision_hands.cpp)
target_compile_definitions(bench_vision PRIVATE
  LUNOBE_BENCH_IMAGE="${PROJECT_SOURCE_DIR}/tests/assistant/fixtures/handSrc.jpg")
target_link_libraries(bench_vision PRIVATE lunobe_vision benchmark::benchmark)
