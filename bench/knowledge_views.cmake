# Frames of the relation graph and of reading mode, and the notes page's
# keystrokes, beside the seed workspace. Frames need a display with OpenGL,
# so it is not one of the bench_* programs scripts/bench runs offscreen:
# scripts/bench-knowledge-views runs it on a headless desktop.
add_executable(knowledge_views_frames ${CMAKE_CURRENT_LIST_DIR}/knowledge_views_bench.cpp)
target_include_directories(knowledge_views_frames PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(knowledge_views_frames PRIVATE lunobe_knowledge lunobe_coreplugin lunobe_knowledgeplugin
                      Qt6::Quick benchmark::benchmark)
target_compile_definitions(knowledge_views_frames PRIVATE LUNOBE_QML_IMPORT_DIR="${LUNOBE_QML_IMPORT_DIR}")
