#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The station list as a CSV file other programs and other machines read:
// UTF-8, the header line "channel,frequency_mhz,name", one channel a line,
// the frequency in MHz with a point whatever the locale, and fields that
// hold a comma, a quote, a line break or surrounding blanks quoted as
// RFC 4180 has it.

struct StationRow {
    int channel = 0;
    int frequency = 0; // 10 kHz units
    QString name;

    bool operator==(const StationRow&) const = default;
};

QByteArray StationListCsv(const QList<StationRow>& rows);

// What is wrong with one line of a file, by its line number (1 is the header).
struct StationCsvProblem {
    int line = 0;
    QString what;
};

struct StationCsvReading {
    // In channel order, channels 1 to its size, when the file had no problem.
    QList<StationRow> rows;
    // Every problem of the file; any problem leaves rows empty.
    QList<StationCsvProblem> problems;
};

// Checks the whole file before handing back anything: every channel 1 to 60
// once and without gaps, every frequency within the band (bandLow to
// bandHigh in 10 kHz units) and given to 10 kHz at most.
StationCsvReading ReadStationListCsv(const QByteArray& bytes, int bandLow, int bandHigh);
