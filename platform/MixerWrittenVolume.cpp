/*
 * Wraps a Mixer so that reading the volume gives back the raw value last written, not the device's
 * rounded one, for as long as the device still holds what that write left. WriteVolume forwards
 * the value, reads the device back and remembers both numbers. ReadVolume swaps in the remembered
 * raw value only on an exact match. Every other call passes straight to the wrapped device.
 */
#include "MixerWrittenVolume.h"

#include <algorithm>
#include <utility>

namespace {

class WrittenVolumeMixer final : public Mixer {
public:
    explicit WrittenVolumeMixer(std::unique_ptr<Mixer> device) : m_device(std::move(device)) {}

    void SetChangeHandler(ChangeHandler handler) override { m_device->SetChangeHandler(std::move(handler)); }
    bool HasSpeakers() override { return m_device->HasSpeakers(); }

    std::optional<std::uint32_t> ReadVolume() override
    {
        const std::optional<std::uint32_t> held = m_device->ReadVolume();
        // For example, writing 1000 to a device that reads back 983 stores {1000, 983}: a later
        // read of 983 answers 1000, and a read of 1200 answers 1200.
        if (held && m_written && *held == m_written->held)
            return m_written->raw;
        return held;
    }

    void WriteVolume(std::uint32_t value) override
    {
        m_device->WriteVolume(value);
        // What the device made of the value is only known by asking it.
        const std::optional<std::uint32_t> held = m_device->ReadVolume();
        // A raw value above 65535 is remembered as 65535. A failed read-back forgets the last
        // write, so an old pair can no longer match.
        if (held)
            m_written = Written{std::min<std::uint32_t>(value, 65535), *held};
        else
            m_written.reset();
    }

    std::optional<std::uint32_t> ReadMute() override { return m_device->ReadMute(); }
    void WriteMute(std::uint32_t value) override { m_device->WriteMute(value); }
    std::vector<std::string> SourceNames() override { return m_device->SourceNames(); }
    void WriteSourceMute(std::size_t source, std::uint32_t value) override
    {
        m_device->WriteSourceMute(source, value);
    }

private:
    struct Written {
        std::uint32_t raw;
        std::uint32_t held;
    };

    std::unique_ptr<Mixer> m_device;
    std::optional<Written> m_written;
};

} // namespace

std::unique_ptr<Mixer> KeepWrittenVolume(std::unique_ptr<Mixer> device)
{
    if (!device)
        return nullptr;
    return std::make_unique<WrittenVolumeMixer>(std::move(device));
}
