#pragma once

#include <QString>

// Where "Solvane.cfg" lives, decided once at start:
// - beside the program (appDir) when the user may write the program's
//   folder, or may write a "Solvane.cfg" already there (it is then
//   rewritten in place), as a program run from its own folder always has;
// - otherwise, as for an installed program, in userFolder, which is created
//   as needed (private to the user). The first time, when userFolder has no
//   "Solvane.cfg" yet, the program folder's file is copied there, so presets
//   shipped or left beside the program carry over; from then on the user's
//   copy alone counts. A copy that cannot be made is not an error here: the
//   presets then start from their defaults and the first write reports
//   "Unable to write to <path>".
// Temporary files that a killed write left beside the chosen file are
// removed first, so call it only while no other copy of the program runs.
// Both folders end with a separator; returns the file's full path.
QString PreparePresetFile(const QString& appDir, const QString& userFolder);

// The user's configuration folder for the program, with a trailing
// separator: $XDG_CONFIG_HOME/solvane/ (~/.config/solvane/ when unset) on
// Linux, the local application data folder on Windows.
QString UserPresetFolder();
