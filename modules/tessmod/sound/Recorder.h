#pragma once

#include "sound/PageFile.h"
#include "sound/SoundTap.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct OggOpusEnc;

// What a recording's file is tagged with.
struct RecordingTags {
    // The station's name, else its frequency.
    std::string title;
    // Tuned frequency, 10 kHz units.
    std::int32_t frequency = 0;
    // When the recording began, ISO 8601 local time.
    std::string date;
    // The RadioText heard, where one is.
    std::string comment;
};

// "98.50 MHz" for 9850.
std::string FrequencyText(std::int32_t frequency);

// Records what the tap is fed to an Ogg Opus file (stereo, about 128 kbit/s,
// at the tap's rate, which the encoder converts to Opus's 48 kHz where it
// differs), encoding on a thread of its own. A write that fails ends the
// recording with the file closed on its last whole page; the reason is told
// once (TakeMessage).
class Recorder {
public:
    explicit Recorder(SoundTap& tap);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Ends a running recording first. 0, or the errno value why the file
    // cannot be made (EEXIST for an existing file: none is overwritten).
    int Start(const std::string& path, const RecordingTags& tags);
    // Ends the recording, its last sound written; false when none ran.
    bool Stop();
    bool Running() const { return m_running; }
    // A new link of the file's chain, tagged anew with the text as its
    // comment: where a player shows tags, it shows the text from here on.
    void Annotate(const std::string& text);

    // Of the recording running or last ended.
    double Seconds() const;
    std::uint64_t Bytes() const { return m_bytes; }
    // Why the recording ended by itself ("stopped: disk full"), once; empty
    // otherwise.
    std::string TakeMessage();

private:
    void Run();
    bool Encode(const std::int16_t* frames, std::size_t count);
    static int WritePage(void* recorder, const unsigned char* page, std::int32_t size);
    void ApplyAnnotation();
    void Finish();
    void EndWithError(int error);

    SoundTap& m_tap;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint64_t> m_frames{0};
    std::atomic<std::uint64_t> m_bytes{0};
    unsigned m_rate = 48000;

    // The recorder's thread alone, between Start and the thread's end.
    OggOpusEnc* m_encoder = nullptr;
    PageFile m_file;
    RecordingTags m_tags;

    std::mutex m_lock;
    std::string m_message;
    std::string m_annotation;
    bool m_annotated = false;
};
