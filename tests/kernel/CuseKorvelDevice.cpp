// Serves a character device through CUSE on a background thread and answers Korvel's read and
// write control requests. Each request is handled in passes: a first ioctl retry fetches the fixed
// request block, a second fetches a write's data or offers room for a read's reply, and only then
// is the request recorded and answered. The answer is either the scripted reply bytes or an error.
// The CUSE callbacks reach the single instance through g_device, which is set before the session
// starts. The scripted reply, the failure and the request log are shared with the test thread
// under m_mutex. FUSE_USE_VERSION has to be defined before the FUSE header is included.
#define FUSE_USE_VERSION 31

#include "CuseKorvelDevice.h"

#include "KorvelRequest.h"

#include <cuse_lowlevel.h>

#include <sys/stat.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Assembles a 32-bit little-endian value: the bytes 08 01 00 00 give 264.
std::uint32_t LittleEndian(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8
        | static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// Set in Instance before Serve starts the session loop, so Ioctl never finds it null.
CuseKorvelDevice* g_device = nullptr;

// Accepts every open without checks.
void Open(fuse_req_t request, fuse_file_info* info)
{
    fuse_reply_open(request, info);
}

void Ioctl(fuse_req_t request, int code, void* argument, fuse_file_info*, unsigned, const void* in,
           std::size_t inSize, std::size_t outSize)
{
    g_device->Control(request, static_cast<unsigned>(code), argument, in, inSize, outSize);
}

// Asks the kernel to call again with inSize bytes of the caller's frame copied
// in and outSize bytes of its data area ready to be copied out.
void Retry(fuse_req_t request, void* argument, std::size_t inSize, std::size_t outSize)
{
    // The input vector starts at the caller's frame. The output vector starts just past the fixed
    // block, so read data lands in the caller's data area.
    iovec in{argument, inSize};
    iovec out{static_cast<std::uint8_t*>(argument) + KorvelRequestSize, outSize};
    fuse_reply_ioctl_retry(request, &in, 1, outSize ? &out : nullptr, outSize ? 1 : 0);
}

} // namespace

// The static initialiser runs once. If Serve fails, the object stays allocated and Instance
// returns null on this and every later call.
CuseKorvelDevice* CuseKorvelDevice::Instance()
{
    static CuseKorvelDevice* device = [] {
        g_device = new CuseKorvelDevice;
        return g_device->Serve() ? g_device : nullptr;
    }();
    return device;
}

bool CuseKorvelDevice::Serve()
{
    // Kept static so the pointers stored in ci and ops stay valid after this function returns.
    // CUSE_UNRESTRICTED_IOCTL lets Control ask for retries with sizes of its own choosing.
    static const char* info[] = {"DEVNAME=korvel/tuner0"};
    static cuse_info ci{};
    ci.dev_info_argc = 1;
    ci.dev_info_argv = info;
    ci.flags = CUSE_UNRESTRICTED_IOCTL;
    static cuse_lowlevel_ops ops{};
    ops.open = Open;
    ops.ioctl = Ioctl;
    static char name[] = "korvel-device";
    static char foreground[] = "-f";
    static char single[] = "-s";
    char* argv[] = {name, foreground, single, nullptr};
    int multithreaded = 0;
    // argc is 3 for the name, -f and -s: the session runs in the foreground and single-threaded.
    fuse_session* session = cuse_lowlevel_setup(3, argv, &ci, &ops, &multithreaded, nullptr);
    if (!session)
        return false;
    // Served until the process ends, which closes the session and removes the node.
    std::thread([session] { fuse_session_loop(session); }).detach();
    struct stat node{};
    // Waits up to 100 times 20 ms, about two seconds, for the node to appear. If it never appears,
    // node stays zeroed and S_ISCHR reports false.
    for (int i = 0; i < 100 && stat(Path().c_str(), &node) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return S_ISCHR(node.st_mode);
}

void CuseKorvelDevice::Reset()
{
    const std::lock_guard lock(m_mutex);
    m_requests.clear();
    m_readReply.clear();
    m_failure.reset();
}

void CuseKorvelDevice::SetReadReply(std::vector<std::uint8_t> bytes)
{
    const std::lock_guard lock(m_mutex);
    m_readReply = std::move(bytes);
}

void CuseKorvelDevice::SetFailure(std::optional<int> error)
{
    const std::lock_guard lock(m_mutex);
    m_failure = error;
}

std::vector<CuseKorvelDevice::Request> CuseKorvelDevice::Requests()
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

void CuseKorvelDevice::Control(void* fuseRequest, unsigned code, void* argument, const void* in,
                               std::size_t inSize, std::size_t outSize)
{
    auto* request = static_cast<fuse_req_t>(fuseRequest);
    // Any other request code gets ENOTTY and is not recorded.
    if (code != KorvelReadCode && code != KorvelWriteCode) {
        fuse_reply_err(request, ENOTTY);
        return;
    }
    // The request numbers say nothing of the argument's size, so the
    // frame is fetched in steps: first its block, then what the block asks.
    if (inSize < KorvelRequestSize) {
        // First pass: fetch only the fixed block.
        Retry(request, argument, KorvelRequestSize, 0);
        return;
    }
    Request received;
    received.code = code;
    std::memcpy(received.block.data(), in, KorvelRequestSize);
    const std::uint8_t opcode = received.block[0];
    // The length field sits at offset 4 of the block.
    const std::uint32_t length = LittleEndian(&received.block[4]);
    const bool write = code == KorvelWriteCode;
    // A request is invalid if its opcode does not belong to its code or its length exceeds the
    // transfer limit. Such requests skip the later retries, are recorded, and get EINVAL.
    const bool valid = opcode == (write ? KorvelWriteOpcode : KorvelReadOpcode) && length <= KorvelTransferLimit;

    const std::lock_guard lock(m_mutex);
    // A read returns the smaller of the length asked for and the scripted bytes: asking for 8 with
    // 3 scripted gives 3. Writes and invalid requests return nothing.
    const std::size_t replySize = write || !valid ? 0 : std::min<std::size_t>(length, m_readReply.size());
    // Second pass for a write: fetch the block followed by length data bytes.
    if (valid && write && inSize < KorvelRequestSize + length) {
        Retry(request, argument, KorvelRequestSize + length, 0);
        return;
    }
    // A read needs the kernel to offer replySize bytes for copying out. A scripted failure returns
    // no data, so it needs no such retry.
    if (valid && !m_failure && outSize < replySize) {
        Retry(request, argument, KorvelRequestSize, replySize);
        return;
    }
    if (write && valid)
        received.data.assign(static_cast<const std::uint8_t*>(in) + KorvelRequestSize,
                             static_cast<const std::uint8_t*>(in) + KorvelRequestSize + length);
    // Recorded only after the last retry, so each completed request appears once in the log.
    m_requests.push_back(received);
    if (!valid)
        fuse_reply_err(request, EINVAL);
    else if (m_failure)
        fuse_reply_err(request, *m_failure);
    else if (write)
        fuse_reply_ioctl(request, 0, nullptr, 0);
    else
        fuse_reply_ioctl(request, static_cast<int>(replySize), m_readReply.data(), replySize);
}
