# Start-up comparison against a blank WebKitGTK window. The peer needs
# webkit2gtk-4.1 (scripts/setup --bench); without it only a note is printed.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(STARTUP_PEER QUIET IMPORTED_TARGET webkit2gtk-4.1 gtk+-3.0)
endif()
if(STARTUP_PEER_FOUND)
  set(startup_page ${CMAKE_CURRENT_BINARY_DIR}/startup/page.html)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/startup/page.html ${startup_page} COPYONLY)
  # Not named bench_*: it is a program to be timed, not a benchmark to run.
  add_executable(startup-peer ${CMAKE_CURRENT_LIST_DIR}/startup/peer.cpp)
  target_compile_definitions(startup-peer PRIVATE STARTUP_PAGE="${startup_page}")
  set_target_properties(startup-peer PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(startup-peer PRIVATE PkgConfig::STARTUP_PEER)
else()
  message(STATUS "webkit2gtk-4.1 not found: the start-up peer is not built (scripts/setup --bench)")
endif()

# A data folder with a generated workspace, for timing the real program on it
# (bench/startup/workspaces). Not named bench_*: it writes, it does not time.
add_executable(workspace-home ${CMAKE_CURRENT_LIST_DIR}/startup/workspace_home.cpp)
target_include_directories(workspace-home PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(workspace-home PRIVATE lunobe_core)
