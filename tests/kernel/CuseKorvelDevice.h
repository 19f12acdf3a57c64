#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A character device served from this process through the kernel's CUSE
// driver, at /dev/korvel/tuner0: it answers Korvel's two control requests as
// a vendor driver following korvel/README.md would, copying from and to the
// caller's memory itself, and records every request it completes.
class CuseKorvelDevice {
public:
    struct Request {
        std::uint32_t code = 0;
        std::array<std::uint8_t, 12> block{};
        std::vector<std::uint8_t> data; // the data area of a write, as copied in
    };

    // The device of this process, created on first use (null when the
    // kernel refused it); it lives until the process ends.
    static CuseKorvelDevice* Instance();

    static std::string Path() { return "/dev/korvel/tuner0"; }

    // Forgets the requests and the scripted answers.
    void Reset();
    // Bytes the next reads deliver: as many of them as asked for.
    void SetReadReply(std::vector<std::uint8_t> bytes);
    // Every request then fails with this error.
    void SetFailure(std::optional<int> error);
    std::vector<Request> Requests();

    // Called by the CUSE session.
    void Control(void* fuseRequest, unsigned code, void* argument, const void* in, std::size_t inSize,
                 std::size_t outSize);

private:
    CuseKorvelDevice() = default;
    bool Serve();

    std::mutex m_mutex;
    std::vector<Request> m_requests;
    std::vector<std::uint8_t> m_readReply;
    std::optional<int> m_failure;
};
