# Desktop tests: the real program under a private Xvfb, driven with xdotool;
# some cases run it under a real window manager (openbox). The program claims
# one lock per user, wherever it runs, so its copies take turns. A program of
# desktop tests runs on a screen of 1024x768 unless SCREEN names another size.
function(solvane_add_desktop_test name)
  cmake_parse_arguments(ARG "" "SCREEN" "SOURCES" ${ARGN})
  solvane_add_test(${name}
    RESOURCE_LOCK solvane-program
    SOURCES desktop/DesktopMain.cpp desktop/DesktopSession.cpp ${ARG_SOURCES}
    LIBS solvane_windows)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/desktop)
  add_dependencies(${name} solvane Tessmod Contora RecordingTessmod)
  target_compile_definitions(${name} PRIVATE RECORDING_MODULE_COMPLETE="$<TARGET_FILE:RecordingTessmod>")
  if(ARG_SCREEN)
    target_compile_definitions(${name} PRIVATE DESKTOP_SCREEN_SIZE="${ARG_SCREEN}")
  endif()
endfunction()

solvane_add_desktop_test(DesktopTest SOURCES
  desktop/MainWindowDesktopTest.cpp
  desktop/PresetsDesktopTest.cpp
  desktop/PresetFileDesktopTest.cpp
  desktop/StartupDesktopTest.cpp
  desktop/MinimalSessionManager.cpp
  desktop/SessionEndDesktopTest.cpp
  desktop/WindowManagerDesktopTest.cpp)

# The X session manager protocol, for a session manager of the tests' own.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XSMP REQUIRED IMPORTED_TARGET sm ice)
target_link_libraries(DesktopTest PRIVATE PkgConfig::XSMP)

# The desktop benchmark, run small: it must still measure every figure.
add_test(NAME DesktopBenchTest
  COMMAND ${CMAKE_COMMAND} -DBENCH=$<TARGET_FILE:DesktopBench> -P ${CMAKE_CURRENT_LIST_DIR}/DesktopBenchTest.cmake)
set_tests_properties(DesktopBenchTest PROPERTIES RESOURCE_LOCK solvane-program LABELS Desktop TIMEOUT 120)
