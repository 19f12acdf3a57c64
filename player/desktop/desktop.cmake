# What the desktop adds to the face: the keyboard map, the MPRIS media
# player, what screen readers see, and the whole-factor scaling of
# high-density screens. Part of the windows' library: the face (the
# scaling: the program entry) wires them up.
target_sources(solvane_windows PRIVATE
  desktop/FaceKeys.h
  desktop/FaceKeys.cpp
  desktop/FaceKeyboard.h
  desktop/FaceKeyboard.cpp
  desktop/FaceAccessible.h
  desktop/FaceAccessible.cpp
  desktop/MediaPlayerRules.h
  desktop/MediaPlayerRules.cpp
  desktop/MediaPlayer.h
  desktop/MediaPlayer.cpp
  desktop/MprisAdaptors.h
  desktop/MprisAdaptors.cpp
  desktop/MprisService.h
  desktop/MprisService.cpp
  desktop/ScreenScale.h
  desktop/ScreenScale.cpp
)
target_include_directories(solvane_windows PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/desktop)
