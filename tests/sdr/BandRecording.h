#pragma once

#include <string>
#include <vector>

// A recording of FmTransmitter.py and what its sidecar says is in it.

struct BandTone {
    double hz = 0;
    // Fractions of the full deviation before pre-emphasis.
    double left = 0;
    double right = 0;
};

struct BandStation {
    long frequencyHz = 0;
    bool stereo = false;
    // Carrier power over the noise in 200 kHz.
    double snrDb = 0;
    std::vector<BandTone> tones;
    bool rds = false;
    int pi = 0;
    int pty = 0;
    std::string ps;
    std::string rt;
};

struct BandRecording {
    std::string path;
    long centreHz = 0;
    unsigned rate = 0;
    double seconds = 0;
    int preemphasisUs = 0;
    // Of the noise on each of I and Q, in the converter's steps.
    double noiseRms = 0;
    std::vector<BandStation> stations;
};

// The recording the test fixture SdrRecordings writes at that rate in
// kilosamples a second (2048 or 1024), with its sidecar; throws
// std::runtime_error when either is missing or unreadable.
BandRecording LoadBandRecording(unsigned rateKilo);
// The same for a recording at any path.
BandRecording LoadBandRecordingAt(const std::string& path);

// How many correct RDS groups a second gr-rds's own decoder finds in the
// station at frequencyHz of the 2.048 Msps recording, as the test fixture
// SdrRdsReference counted them; throws std::runtime_error when it has not.
double GrRdsGroupsPerSecond(long frequencyHz);
