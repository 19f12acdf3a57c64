#include "sound/Recorder.h"

#include <opusenc.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// FM carries sound up to 15 kHz in stereo: 128 kbit/s keeps all of it.
constexpr opus_int32 BitRate = 128'000;
// Taken from the tap at most this much at a time; the tap is looked at
// again after this long when it held nothing.
constexpr std::size_t BlockFrames = 4800;
constexpr auto IdleWait = std::chrono::milliseconds(20);
// The encoder yields to the sound loop: where both want the processor (one
// core, a busy machine) the loop's short periods come first and the tap,
// which holds seconds, takes up the encoder's delay instead of the speakers.
constexpr int EncoderNice = 10;

OggOpusComments* Comments(const RecordingTags& tags)
{
    OggOpusComments* comments = ope_comments_create();
    if (!comments)
        return nullptr;
    ope_comments_add(comments, "TITLE", tags.title.c_str());
    ope_comments_add(comments, "FREQUENCY", FrequencyText(tags.frequency).c_str());
    ope_comments_add(comments, "DATE", tags.date.c_str());
    if (!tags.comment.empty())
        ope_comments_add(comments, "COMMENT", tags.comment.c_str());
    return comments;
}

std::string EndMessage(int error)
{
    if (error == ENOSPC || error == EFBIG || error == EDQUOT)
        return "stopped: disk full";
    return std::string("stopped: ") + std::strerror(error);
}

}

std::string FrequencyText(std::int32_t frequency)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d MHz", frequency / 100, frequency % 100);
    return text;
}

Recorder::Recorder(SoundTap& tap) : m_tap(tap) {}

Recorder::~Recorder()
{
    Stop();
}

int Recorder::Start(const std::string& path, const RecordingTags& tags)
{
    Stop();
    if (const int error = m_file.Create(path))
        return error;
    m_tags = tags;
    m_rate = m_tap.Rate();
    m_frames = 0;
    m_bytes = 0;
    OggOpusComments* comments = Comments(tags);
    int error = OPE_ALLOC_FAIL;
    // One page a call: a page the disk cannot take is taken back whole.
    // (Chaining a new link goes wrong in libopusenc's pull mode, so the
    // pages come through the callback.)
    static const OpusEncCallbacks callbacks{&Recorder::WritePage, [](void*) { return 0; }};
    m_encoder = comments ? ope_encoder_create_callbacks(&callbacks, this, comments, static_cast<opus_int32>(m_rate),
                                                        SoundTap::Channels, 0, &error)
                         : nullptr;
    if (comments)
        ope_comments_destroy(comments);
    if (!m_encoder) {
        m_file.Remove();
        return error == OPE_ALLOC_FAIL ? ENOMEM : EINVAL;
    }
    ope_encoder_ctl(m_encoder, OPUS_SET_BITRATE(BitRate));
    // The headers go out now, so that a file that cannot even hold them is
    // refused here rather than found empty later.
    if (ope_encoder_flush_header(m_encoder) != OPE_OK || m_file.Error()) {
        const int writeError = m_file.Error() ? m_file.Error() : EIO;
        ope_encoder_destroy(m_encoder);
        m_encoder = nullptr;
        m_file.Remove();
        return writeError;
    }
    {
        std::lock_guard guard(m_lock);
        m_message.clear();
        m_annotated = false;
    }
    m_stop = false;
    m_running = true;
    m_tap.Open();
    m_thread = std::thread([this] { Run(); });
    return 0;
}

bool Recorder::Stop()
{
    if (!m_thread.joinable())
        return false;
    const bool wasRunning = m_running;
    m_tap.Close();
    m_stop = true;
    m_thread.join();
    return wasRunning;
}

void Recorder::Annotate(const std::string& text)
{
    std::lock_guard guard(m_lock);
    m_annotation = text;
    m_annotated = true;
}

double Recorder::Seconds() const
{
    return static_cast<double>(m_frames) / m_rate;
}

std::string Recorder::TakeMessage()
{
    std::lock_guard guard(m_lock);
    return std::exchange(m_message, {});
}

void Recorder::Run()
{
    // Linux gives each thread its own nice value; a refusal only leaves the
    // encoder at the loop's priority.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), EncoderNice);
    std::vector<std::int16_t> block(BlockFrames * SoundTap::Channels);
    for (;;) {
        // What was fed before the stop was asked for still goes in.
        const bool stopping = m_stop;
        ApplyAnnotation();
        const std::size_t count = m_tap.Take(block.data(), BlockFrames);
        if (count > 0) {
            if (!Encode(block.data(), count))
                return;
            continue;
        }
        if (stopping)
            break;
        std::this_thread::sleep_for(IdleWait);
    }
    Finish();
}

bool Recorder::Encode(const std::int16_t* frames, std::size_t count)
{
    if (ope_encoder_write(m_encoder, frames, static_cast<int>(count)) != OPE_OK || m_file.Error()) {
        EndWithError(m_file.Error() ? m_file.Error() : EIO);
        return false;
    }
    m_frames += count;
    return true;
}

int Recorder::WritePage(void* recorder, const unsigned char* page, std::int32_t size)
{
    auto& self = *static_cast<Recorder*>(recorder);
    if (!self.m_file.Write(page, static_cast<std::size_t>(size)))
        return 1;
    self.m_bytes = self.m_file.Bytes();
    return 0;
}

void Recorder::ApplyAnnotation()
{
    RecordingTags tags = m_tags;
    {
        std::lock_guard guard(m_lock);
        if (!m_annotated)
            return;
        m_annotated = false;
        tags.comment = m_annotation;
    }
    if (OggOpusComments* comments = Comments(tags)) {
        ope_encoder_chain_current(m_encoder, comments);
        ope_comments_destroy(comments);
    }
}

void Recorder::Finish()
{
    // libopusenc's drain of a stream that got no sound at all trips over
    // its own state now and then; a frame of silence gives it one.
    if (m_frames == 0) {
        const std::vector<std::int16_t> silence(std::size_t{m_rate} / 50 * SoundTap::Channels, 0);
        ope_encoder_write(m_encoder, silence.data(), static_cast<int>(m_rate / 50));
    }
    const bool drained = ope_encoder_drain(m_encoder) == OPE_OK && !m_file.Error();
    ope_encoder_destroy(m_encoder);
    m_encoder = nullptr;
    const int error = m_file.Close();
    if (!drained || error != 0) {
        std::lock_guard guard(m_lock);
        m_message = EndMessage(error ? error : EIO);
    }
    m_running = false;
}

void Recorder::EndWithError(int error)
{
    m_tap.Close();
    ope_encoder_destroy(m_encoder);
    m_encoder = nullptr;
    m_file.Close();
    {
        std::lock_guard guard(m_lock);
        m_message = EndMessage(error);
    }
    m_running = false;
}
