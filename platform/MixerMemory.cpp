/*
 * Keeps one shared State for a test-held mixer and for every handle opened on it, so handle writes
 * land in the volume, mute and source mutes the test reads back. Each write through a handle logs
 * a MixerWrite and queues a change call on every open handle. The SetExternal calls queue the same
 * change calls without logging anything. Handles add themselves to State and remove themselves
 * when destroyed, which is what IsOpen() reports. Volumes pass through SetVolume, which caps them
 * and, once an element range is set, rounds them through that range.
 */
#include "MixerMemory.h"

#include "MixerScale.h"

#include <QObject>

#include <algorithm>
#include <utility>

namespace {

// Declared ahead so that State can list handles before the class is defined.
class MemoryMixerHandle;

constexpr std::uint32_t MaxRawVolume = 65535;

} // namespace

struct MixerMemory::State {
    Mode mode = Mode::Normal;
    std::uint32_t volume = 0;
    std::uint32_t mute = 0;
    std::vector<std::string> sourceNames;
    std::vector<std::uint32_t> sourceMutes;
    std::vector<MixerWrite> writes;
    // Raw pointers, each added by a handle's constructor and erased by its destructor, so the list
    // holds only live handles.
    std::vector<MemoryMixerHandle*> handles;
    std::optional<std::pair<long, long>> elementRange;

    void NotifyLater();
    void SetVolume(std::uint32_t value);
};

namespace {

class MemoryMixerHandle final : public Mixer {
public:
    // The handle shares ownership of State, so the state stays alive while the handle does, even
    // after the MixerMemory is gone.
    explicit MemoryMixerHandle(std::shared_ptr<MixerMemory::State> state) : m_state(std::move(state))
    {
        m_state->handles.push_back(this);
    }

    ~MemoryMixerHandle() override { std::erase(m_state->handles, this); }

    void SetChangeHandler(ChangeHandler handler) override { m_handler = std::move(handler); }

    // Queued on the handle's own object: a handle closed before the event
    // loop runs gets no call.
    void NotifyLater()
    {
        QMetaObject::invokeMethod(&m_context, [this] {
            if (m_handler)
                m_handler();
        }, Qt::QueuedConnection);
    }

    bool HasSpeakers() override { return m_state->mode != MixerMemory::Mode::NoSpeakers; }

    std::optional<std::uint32_t> ReadVolume() override
    {
        if (m_state->mode == MixerMemory::Mode::ReadFails)
            return std::nullopt;
        return m_state->volume;
    }

    void WriteVolume(std::uint32_t value) override
    {
        m_state->SetVolume(value);
        Logged("Master Volume", value);
    }

    std::optional<std::uint32_t> ReadMute() override
    {
        if (m_state->mode == MixerMemory::Mode::ReadFails)
            return std::nullopt;
        return m_state->mute;
    }

    void WriteMute(std::uint32_t value) override
    {
        // Stored as 0 or 1 while the log keeps the value as written; for example, writing 7 stores
        // 1 and logs 7.
        m_state->mute = value != 0 ? 1 : 0;
        Logged("Master Mute", value);
    }

    std::vector<std::string> SourceNames() override { return m_state->sourceNames; }

    void WriteSourceMute(std::size_t source, std::uint32_t value) override
    {
        // An index past the list is ignored and logs nothing.
        if (source >= m_state->sourceMutes.size())
            return;
        m_state->sourceMutes[source] = value != 0 ? 1 : 0;
        Logged(m_state->sourceNames[source] + " Mute", value);
    }

private:
    void Logged(std::string control, std::uint32_t value)
    {
        m_state->writes.push_back({std::move(control), value});
        m_state->NotifyLater();
    }

    std::shared_ptr<MixerMemory::State> m_state;
    ChangeHandler m_handler;
    QObject m_context;
};

} // namespace

void MixerMemory::State::NotifyLater()
{
    for (MemoryMixerHandle* handle : handles)
        handle->NotifyLater();
}

void MixerMemory::State::SetVolume(std::uint32_t value)
{
    // The value is capped first (70000 becomes 65535), then converted to the element range and
    // back, so reads give only values that range can hold.
    volume = std::min(value, MaxRawVolume);
    if (elementRange) {
        const auto [min, max] = *elementRange;
        volume = ElementVolumeToRaw(RawToElementVolume(volume, min, max), min, max);
    }
}

MixerMemory::MixerMemory(std::vector<std::string> sourceNames) : m_state(std::make_shared<State>())
{
    // The size is taken from sourceNames before it is moved into the state, since the moved-from
    // vector's size cannot be relied on.
    m_state->sourceMutes.assign(sourceNames.size(), 0);
    m_state->sourceNames = std::move(sourceNames);
}

MixerMemory::~MixerMemory() = default;

void MixerMemory::SetMode(Mode mode)
{
    m_state->mode = mode;
}

void MixerMemory::SetElementRange(long min, long max)
{
    m_state->elementRange = std::make_pair(min, max);
    // The volume already held is rounded again to the new range.
    m_state->SetVolume(m_state->volume);
}

std::unique_ptr<Mixer> MixerMemory::Open()
{
    if (m_state->mode == Mode::NoDevice)
        return nullptr;
    return std::make_unique<MemoryMixerHandle>(m_state);
}

bool MixerMemory::IsOpen() const
{
    return !m_state->handles.empty();
}

std::uint32_t MixerMemory::Volume() const
{
    return m_state->volume;
}

std::uint32_t MixerMemory::Mute() const
{
    return m_state->mute;
}

std::uint32_t MixerMemory::SourceMute(std::size_t source) const
{
    // at() throws std::out_of_range for an index past the list.
    return m_state->sourceMutes.at(source);
}

void MixerMemory::SetExternalVolume(std::uint32_t value)
{
    m_state->SetVolume(value);
    m_state->NotifyLater();
}

void MixerMemory::SetExternalMute(bool muted)
{
    m_state->mute = muted ? 1 : 0;
    m_state->NotifyLater();
}

const std::vector<MixerWrite>& MixerMemory::Writes() const
{
    return m_state->writes;
}

void MixerMemory::ClearWrites()
{
    m_state->writes.clear();
}
