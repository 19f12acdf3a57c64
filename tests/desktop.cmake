# Desktop tests: the real program under a private Xvfb, driven with xdotool;
# some cases run it under a real window manager (openbox). The program claims
# one lock per user, wherever it runs, so its copies take turns.
solvane_add_test(DesktopTest
  RESOURCE_LOCK solvane-program
  SOURCES
    desktop/DesktopMain.cpp
    desktop/DesktopSession.cpp
    desktop/MainWindowDesktopTest.cpp
    desktop/PresetsDesktopTest.cpp
    desktop/PresetFileDesktopTest.cpp
    desktop/StartupDesktopTest.cpp
    desktop/MinimalSessionManager.cpp
    desktop/SessionEndDesktopTest.cpp
    desktop/WindowManagerDesktopTest.cpp
  LIBS solvane_windows)
target_include_directories(DesktopTest PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/desktop)
add_dependencies(DesktopTest solvane Tessmod Contora RecordingTessmod)
target_compile_definitions(DesktopTest PRIVATE RECORDING_MODULE_COMPLETE="$<TARGET_FILE:RecordingTessmod>")

# The X session manager protocol, for a session manager of the tests' own.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XSMP REQUIRED IMPORTED_TARGET sm ice)
target_link_libraries(DesktopTest PRIVATE PkgConfig::XSMP)

# The desktop benchmark, run small: it must still measure every figure.
add_test(NAME DesktopBenchTest
  COMMAND ${CMAKE_COMMAND} -DBENCH=$<TARGET_FILE:DesktopBench> -P ${CMAKE_CURRENT_LIST_DIR}/DesktopBenchTest.cmake)
set_tests_properties(DesktopBenchTest PROPERTIES RESOURCE_LOCK solvane-program LABELS Desktop TIMEOUT 120)
