# The to-do page with generated workspaces against the seed workspace.
add_executable(bench_todo_page ${CMAKE_CURRENT_LIST_DIR}/todo_page_bench.cpp)
target_include_directories(bench_todo_page PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(bench_todo_page PRIVATE LUNOBE_QML_IMPORT_DIR="${LUNOBE_QML_IMPORT_DIR}")
target_link_libraries(bench_todo_page PRIVATE
  lunobe_tasks lunobe_coreplugin lunobe_tasksplugin Qt6::Quick benchmark::benchmark)
