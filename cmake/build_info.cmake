# A generated header with what the program knows of its build: the release version (one place:
# project(VERSION) in CMakeLists.txt) and, unless switched off for packaging, the build tree whose
# source assets a program run from that tree may use.
option(HOUSEGUARD_BUILD_TREE_ASSETS
  "Let a program run from its build folder take the source tree's assets" ON)
if(HOUSEGUARD_BUILD_TREE_ASSETS)
  set(HG_BUILD_TREE_DIR "${CMAKE_BINARY_DIR}")
  set(HG_BUILD_TREE_ASSETS "${CMAKE_SOURCE_DIR}/assets")
else()
  set(HG_BUILD_TREE_DIR "")
  set(HG_BUILD_TREE_ASSETS "")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_info.hpp.in
  ${CMAKE_BINARY_DIR}/generated/platform/build_info.hpp @ONLY)
target_include_directories(houseguard_core PUBLIC ${CMAKE_BINARY_DIR}/generated)
