# Desktop tests: the real program under a private Xvfb, driven with xdotool.
# The program claims one lock per user, wherever it runs, so its copies take
# turns.
solvane_add_test(DesktopTest
  RESOURCE_LOCK solvane-program
  SOURCES
    desktop/DesktopMain.cpp
    desktop/DesktopSession.cpp
    desktop/MainWindowDesktopTest.cpp
    desktop/PresetsDesktopTest.cpp
    desktop/PresetFileDesktopTest.cpp
    desktop/StartupDesktopTest.cpp
  LIBS solvane_windows)
target_include_directories(DesktopTest PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/desktop)
add_dependencies(DesktopTest solvane Tessmod Contora)
