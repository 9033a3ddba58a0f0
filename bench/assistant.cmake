add_executable(bench_assistant ${CMAKE_CURRENT_LIST_DIR}/assistant_loop.cpp)
target_compile_definitions(bench_assistant PRIVATE
  LUNOBE_BENCH_IMAGE="${PROJECT_SOURCE_DIR}/tests/assistant/fixtures/handSrc.jpg")
target_link_libraries(bench_assistant PRIVATE lunobe_assistant benchmark::benchmark Qt6::Gui)
