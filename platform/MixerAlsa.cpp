#include "Mixer.h"
#include "MixerScale.h"
#include "MixerWrittenVolume.h"

#include <QSocketNotifier>
#include <QTimer>

#include <alsa/asoundlib.h>

#include <cstdio>
#include <string_view>
#include <thread>
#include <utility>

namespace {

constexpr std::string_view MasterName = "Master";
constexpr snd_mixer_selem_channel_id_t FirstChannel = SND_MIXER_SCHN_FRONT_LEFT;

// The program shows no console output; ALSA would otherwise print its
// complaints (no card, no such device) to the terminal.
void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

bool IsPlayback(snd_mixer_elem_t* element)
{
    return snd_mixer_selem_is_active(element)
        && (snd_mixer_selem_has_playback_volume(element) || snd_mixer_selem_has_playback_switch(element));
}

bool IsMaster(snd_mixer_elem_t* element)
{
    return snd_mixer_selem_get_index(element) == 0 && snd_mixer_selem_get_name(element) == MasterName
        && snd_mixer_selem_has_playback_volume(element);
}

snd_mixer_elem_t* FindMaster(snd_mixer_t* mixer)
{
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer); e; e = snd_mixer_elem_next(e)) {
        if (IsMaster(e) && snd_mixer_selem_is_active(e))
            return e;
    }
    return nullptr;
}

// The source lines, in the element order: every playback element but the
// master, known by its element name, ALSA's "Line" by the name the Windows
// mixer gives the line input.
std::vector<std::pair<snd_mixer_elem_t*, std::string>> Sources(snd_mixer_t* mixer)
{
    std::vector<std::pair<snd_mixer_elem_t*, std::string>> sources;
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer); e; e = snd_mixer_elem_next(e)) {
        if (!IsPlayback(e) || IsMaster(e))
            continue;
        std::string name = snd_mixer_selem_get_name(e);
        if (name == "Line")
            name = "Line In";
        sources.emplace_back(e, std::move(name));
    }
    return sources;
}

// What a change is told by: the volume and the switch (first channel; -1
// where there is none) of every playback element, in the element order.
std::vector<long> PlaybackValues(snd_mixer_t* mixer)
{
    std::vector<long> values;
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer); e; e = snd_mixer_elem_next(e)) {
        if (!IsPlayback(e))
            continue;
        long volume = -1;
        int on = -1;
        if (snd_mixer_selem_has_playback_volume(e))
            snd_mixer_selem_get_playback_volume(e, FirstChannel, &volume);
        if (snd_mixer_selem_has_playback_switch(e))
            snd_mixer_selem_get_playback_switch(e, FirstChannel, &on);
        values.push_back(volume);
        values.push_back(on);
    }
    return values;
}

// Whether the element took the value.
bool SetMuted(snd_mixer_elem_t* element, std::uint32_t value)
{
    return snd_mixer_selem_has_playback_switch(element)
        && snd_mixer_selem_set_playback_switch_all(element, value != 0 ? 0 : 1) == 0;
}

// The "default" ALSA mixer. Elements are looked up on every call rather
// than kept, because a card removed at run time frees them.
class MixerAlsa final : public Mixer {
public:
    explicit MixerAlsa(snd_mixer_t* mixer) : m_mixer(mixer), m_announced(PlaybackValues(mixer))
    {
        const int count = snd_mixer_poll_descriptors_count(m_mixer);
        if (count <= 0)
            return;
        std::vector<pollfd> descriptors(static_cast<std::size_t>(count));
        const int filled = snd_mixer_poll_descriptors(m_mixer, descriptors.data(), static_cast<unsigned>(count));
        for (int i = 0; i < filled; ++i) {
            auto notifier = std::make_unique<QSocketNotifier>(descriptors[static_cast<std::size_t>(i)].fd,
                                                              QSocketNotifier::Read);
            QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { HandleEvents(); });
            m_notifiers.push_back(std::move(notifier));
        }
    }

    ~MixerAlsa() override
    {
        m_notifiers.clear();
        snd_mixer_close(m_mixer);
    }

    MixerAlsa(const MixerAlsa&) = delete;
    MixerAlsa& operator=(const MixerAlsa&) = delete;

    void SetChangeHandler(ChangeHandler handler) override { m_handler = std::move(handler); }

    bool HasSpeakers() override { return FindMaster(m_mixer) != nullptr; }

    std::optional<std::uint32_t> ReadVolume() override
    {
        snd_mixer_elem_t* master = FindMaster(m_mixer);
        long min = 0;
        long max = 0;
        long value = 0;
        if (!master || snd_mixer_selem_get_playback_volume_range(master, &min, &max) < 0
            || snd_mixer_selem_get_playback_volume(master, FirstChannel, &value) < 0)
            return std::nullopt;
        return ElementVolumeToRaw(value, min, max);
    }

    void WriteVolume(std::uint32_t value) override
    {
        snd_mixer_elem_t* master = FindMaster(m_mixer);
        long min = 0;
        long max = 0;
        if (master && snd_mixer_selem_get_playback_volume_range(master, &min, &max) == 0
            && snd_mixer_selem_set_playback_volume_all(master, RawToElementVolume(value, min, max)) == 0)
            AnnounceOwnWrite();
    }

    // A master without a switch cannot be muted, so it reads as not muted.
    std::optional<std::uint32_t> ReadMute() override
    {
        snd_mixer_elem_t* master = FindMaster(m_mixer);
        if (!master)
            return std::nullopt;
        if (!snd_mixer_selem_has_playback_switch(master))
            return 0;
        int on = 0;
        if (snd_mixer_selem_get_playback_switch(master, FirstChannel, &on) < 0)
            return std::nullopt;
        return on ? 0 : 1;
    }

    void WriteMute(std::uint32_t value) override
    {
        snd_mixer_elem_t* master = FindMaster(m_mixer);
        if (master && SetMuted(master, value))
            AnnounceOwnWrite();
    }

    std::vector<std::string> SourceNames() override
    {
        std::vector<std::string> names;
        for (auto& [element, name] : Sources(m_mixer))
            names.push_back(std::move(name));
        return names;
    }

    void WriteSourceMute(std::size_t source, std::uint32_t value) override
    {
        const auto sources = Sources(m_mixer);
        if (source < sources.size())
            SetMuted(sources[source].first, value);
    }

private:
    // A card tells every client of every write, this one's included; of
    // the sound servers' plugins PulseAudio's never tells a client of its
    // own, PipeWire's tells it later. So a write of this program is
    // announced from here once the caller's event is done, and a report
    // that brings nothing new (the echo of that write) is not announced
    // again: the face changes its picture once for each change.
    void AnnounceOwnWrite()
    {
        QTimer::singleShot(0, &m_announcer, [this] { AnnounceIfChanged(); });
    }

    void HandleEvents()
    {
        if (snd_mixer_handle_events(m_mixer) < 0) {
            // The card went away: its descriptors would stay readable and
            // wake the event loop for ever.
            for (const auto& notifier : m_notifiers)
                notifier->setEnabled(false);
            return;
        }
        AnnounceIfChanged();
    }

    void AnnounceIfChanged()
    {
        std::vector<long> values = PlaybackValues(m_mixer);
        if (values == m_announced)
            return;
        m_announced = std::move(values);
        if (m_handler)
            m_handler();
    }

    snd_mixer_t* m_mixer;
    std::vector<std::unique_ptr<QSocketNotifier>> m_notifiers;
    ChangeHandler m_handler;
    // Owns the pending announcements, which go with the mixer.
    QObject m_announcer;
    std::vector<long> m_announced;
};

// A machine without sound has no default control, and nothing to say. One
// whose default control has no "Master" (a card with only "PCM", a sound
// server without ALSA's plugin for it) would leave the knob and the mute
// button doing nothing, silently: that is said, once.
void SayNoMaster()
{
    static bool said = false;
    if (std::exchange(said, true))
        return;
    std::fputs("solvane: ALSA's default mixer control has no \"Master\": the volume knob and the mute button do "
               "nothing. With PipeWire install pipewire-alsa, with PulseAudio libasound2-plugins, or make a card "
               "with a \"Master\" control ALSA's default.\n",
               stderr);
}

// The "default" mixer as far as ALSA goes, before anything of the event
// loop's is made for it; null when the system has no mixer device.
snd_mixer_t* OpenDefaultMixer()
{
    snd_lib_error_set_handler(SilentAlsaErrors);
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0)
        return nullptr;
    // Without a card, or without a "Master" to serve as the speakers
    // destination, the system counts as having no mixer device.
    if (snd_mixer_attach(mixer, "default") < 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) < 0
        || snd_mixer_load(mixer) < 0) {
        snd_mixer_close(mixer);
        return nullptr;
    }
    if (!FindMaster(mixer)) {
        snd_mixer_close(mixer);
        SayNoMaster();
        return nullptr;
    }
    return mixer;
}

std::unique_ptr<Mixer> KeepOpened(snd_mixer_t* mixer)
{
    if (!mixer)
        return nullptr;
    return KeepWrittenVolume(std::make_unique<MixerAlsa>(mixer));
}

} // namespace

std::unique_ptr<Mixer> OpenSystemMixer()
{
    return KeepOpened(OpenDefaultMixer());
}

struct MixerOpening::Opening {
    std::thread thread;
    snd_mixer_t* mixer = nullptr;
};

MixerOpening::MixerOpening() : m_opening(std::make_unique<Opening>())
{
    Opening* opening = m_opening.get();
    opening->thread = std::thread([opening] { opening->mixer = OpenDefaultMixer(); });
}

MixerOpening::~MixerOpening()
{
    if (m_opening->thread.joinable())
        m_opening->thread.join();
    if (m_opening->mixer)
        snd_mixer_close(m_opening->mixer);
}

std::unique_ptr<Mixer> MixerOpening::Take()
{
    if (!m_opening->thread.joinable())
        return OpenSystemMixer();
    m_opening->thread.join();
    snd_mixer_t* mixer = std::exchange(m_opening->mixer, nullptr);
    // What changed since the load (another program's volume) is taken in
    // before anything is read from the device.
    if (mixer)
        snd_mixer_handle_events(mixer);
    return KeepOpened(mixer);
}
