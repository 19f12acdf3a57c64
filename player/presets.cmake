# The preset file library.
add_library(solvane_presetfile STATIC
  PresetFile.cpp
  PresetText.cpp
  FileReplace.cpp
  PresetLocation.cpp
)
if(WIN32)
  target_sources(solvane_presetfile PRIVATE FileSystemCallsWin32.cpp)
else()
  target_sources(solvane_presetfile PRIVATE FileSystemCallsLinux.cpp)
endif()
target_include_directories(solvane_presetfile PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(solvane_presetfile PUBLIC Qt6::Core solvane_platform)
