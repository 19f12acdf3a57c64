#pragma once

#include "presets/StationListCsv.h"

#include <QList>
#include <QString>

struct RadioState;

// The station list in and out of CSV files (see StationListCsv.h), for
// moving it between machines and programs.

// Writes every channel with its stored name. Throws PlatformError "Unable
// to write to <path>" when the file cannot be written; an existing file is
// replaced whole or left as it was.
void ExportStationList(const RadioState& state, const QString& path);

// Reads a list and, when the whole file is good, makes it the channel list:
// the channels and the names it carries are written to the preset file in
// one write, as the editor's Save writes the list, and become the list in
// memory and the editor's snapshot. A list of fewer than nine channels is
// filled up to nine with channels at the band's low end, as the radio
// always keeps nine. Returns the file's problems; with any problem nothing
// changes. Throws PlatformError when the preset file cannot be written.
QList<StationCsvProblem> ImportStationList(RadioState& state, const QString& path);

// The problems as the user reads them, one line each ("Line 3: channel 0
// is outside 1 to 60").
QString ProblemsText(const QList<StationCsvProblem>& problems);
