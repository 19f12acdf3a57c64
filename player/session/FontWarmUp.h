#pragma once

#include <thread>

// The system's font configuration, read on a thread of its own while the
// program starts. Drawing the tuned station's name would otherwise read it
// first, on the way to the first frame: the longest step of the start.
// Finish() waits for the thread: call it before the first text is drawn,
// or the text reads the whole configuration a second time beside it.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    void Finish();

private:
    std::thread m_thread;
};
