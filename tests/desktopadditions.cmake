# What the desktop adds to the face: the keyboard and the MPRIS media
# player. The key map and the player's rules alone, then through the main
# window with the recording module.
solvane_add_test(FaceKeysTest GUI SOURCES FaceKeysTest.cpp LIBS solvane_windows)
solvane_add_test(MediaPlayerRulesTest SOURCES MediaPlayerRulesTest.cpp LIBS solvane_windows)
foreach(unit FaceKeyboard MediaPlayer)
  solvane_add_test(${unit}Test GUI SOURCES ${unit}Test.cpp LIBS radio_fixture)
endforeach()
# The keys pressed on a real X server, and the media player reached by
# playerctl over a session bus of the test's own.
target_sources(DesktopTest PRIVATE
  desktop/PrivateSessionBus.cpp
  desktop/KeyboardDesktopTest.cpp
  desktop/MprisDesktopTest.cpp)
