#pragma once

// One pass over the whole band, up from its top end: the first step of a
// scan from there goes over the edge to the band's bottom, and each scan
// after that stops on the next station up. The pass is over once the scan
// goes over the top a second time, or stops where it stopped before or
// lower: however a tuner wraps (step by step, in one seek through the
// edge, or back to where its own fruitless round began), it cannot come
// back up to a station without having gone round.
class StationSweep {
public:
    StationSweep(int bandLow, int bandHigh);

    // Where the pass begins: tuned there, the scans run up.
    int Start() const { return m_high; }

    // A reading of the tuned frequency while a scan runs.
    void Follow(int frequency);
    // The scan stopped by itself at this frequency: true when it is a
    // station the pass had not found yet. A tuner that comes back to the
    // start with nothing found on the way has found nothing: tuners that
    // end a fruitless round of their own return there.
    bool Landed(int frequency);

    bool Done() const { return m_done; }
    // How far the pass has gone, 0 to 100.
    int Percent() const;

private:
    int m_low;
    int m_high;
    bool m_left = false;
    bool m_done = false;
    int m_last = 0;
    int m_lastFound = 0;
    bool m_found = false;
};
