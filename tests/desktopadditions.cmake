# What the desktop adds to the face: the keyboard, the MPRIS media player
# and what screen readers see. The key map and the player's rules alone,
# then through the main window with the recording module.
solvane_add_test(FaceKeysTest GUI SOURCES FaceKeysTest.cpp LIBS solvane_windows)
solvane_add_test(MediaPlayerRulesTest SOURCES MediaPlayerRulesTest.cpp LIBS solvane_windows)
# The scale factors a high-density screen is drawn at.
solvane_add_test(ScreenScaleTest SOURCES ScreenScaleTest.cpp LIBS solvane_windows)
foreach(unit FaceKeyboard MediaPlayer FaceAccessible)
  solvane_add_test(${unit}Test GUI SOURCES ${unit}Test.cpp LIBS radio_fixture)
endforeach()
# The keys pressed on a real X server, the media player reached by playerctl
# and the face read and pressed by pyatspi, over a session bus of the test's
# own.
target_sources(DesktopTest PRIVATE
  desktop/PrivateSessionBus.cpp
  desktop/KeyboardDesktopTest.cpp
  desktop/MprisDesktopTest.cpp
  desktop/AccessibilityDesktopTest.cpp)
target_compile_definitions(DesktopTest PRIVATE
  FACE_OVER_ATSPI="${CMAKE_CURRENT_SOURCE_DIR}/desktop/FaceOverAtspi.py")
# The real program on a high-density screen: a private X server of that
# size, and the player enlarged by the scale factors a desktop sets.
solvane_add_desktop_test(HighDensityDesktopTest SCREEN 2560x1600 SOURCES
  desktop/FaceReadout.cpp
  desktop/HighDensityDesktopTest.cpp)
