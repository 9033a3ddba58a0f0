# The music views: the library list at 10,000 tracks against 10, and the
# frames the paused music page draws.
add_executable(bench_music_views ${CMAKE_CURRENT_LIST_DIR}/music_views_bench.cpp)
target_link_libraries(bench_music_views PRIVATE lunobe_media lunobe_tasks lunobe_coreplugin lunobe_tasksplugin
                      lunobe_mediaplugin Qt6::Quick benchmark::benchmark)
target_compile_definitions(bench_music_views PRIVATE LUNOBE_QML_IMPORT_DIR="${LUNOBE_QML_IMPORT_DIR}")
target_include_directories(bench_music_views PRIVATE ${PROJECT_SOURCE_DIR}/tests/media)
