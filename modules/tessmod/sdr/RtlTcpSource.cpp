/*
 * Talks to an rtl_tcp server over a nonblocking TCP socket. Open resolves and connects within a
 * timeout, checks the 12-byte header starting with RTL0, and sends the kept settings as five-byte
 * commands; the setters store under the lock and send at once when connected. Stream polls the
 * socket together with an eventfd, so Cancel on another thread wakes it. It hands the sink whole
 * I/Q pairs and carries an odd byte into the next read. Every failure goes through Fail into
 * m_error, which Error returns.
 */
#include "RtlTcpSource.h"

#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t HeaderBytes = 12;
// 4 ms of samples at 2 Msps: a retune shows in the stream that soon.
constexpr std::size_t ReadBytes = 16384;

// Most significant byte first: {0, 0, 1, 2} gives 258.
std::uint32_t BigEndian(const unsigned char* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8)
        | bytes[3];
}

bool WaitFor(int socket, short events, std::chrono::milliseconds timeout)
{
    pollfd entry{socket, events, 0};
    // True only when poll reports one of the asked events. A timeout, a poll error or a hang-up
    // alone give false.
    return poll(&entry, 1, static_cast<int>(timeout.count())) == 1 && (entry.revents & events);
}

}

RtlTcpSource::RtlTcpSource(std::string host, std::string port, std::chrono::milliseconds timeout)
    : m_host(std::move(host)), m_port(std::move(port)), m_timeout(timeout),
      m_wake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

RtlTcpSource::~RtlTcpSource()
{
    Close();
    if (m_wake >= 0)
        close(m_wake);
}

bool RtlTcpSource::Open()
{
    Close();
    // Forgets a Cancel from before this Open.
    m_cancel = false;
    const int socket = Connect();
    if (socket < 0)
        return false;
    if (!ReadHeader(socket)) {
        close(socket);
        return false;
    }
    // The settings are sent under the lock, so a setter called meanwhile waits and then sends its
    // newer value after these.
    std::lock_guard guard(m_lock);
    m_socket = socket;
    m_error.clear();
    Send(SampleRate, m_rate);
    // Automatic gain in the tuner and the RTL2832's own AGC: a strong local
    // station does not clip the ADC and a weak one is not starved.
    Send(GainMode, 0);
    Send(DigitalAgc, 1);
    // A negative correction goes out in two's complement: -5 is sent as 0xFFFFFFFB.
    Send(FrequencyCorrection, static_cast<std::uint32_t>(m_ppm));
    Send(Frequency, m_center);
    return m_socket >= 0;
}

int RtlTcpSource::Connect()
{
    addrinfo hints{};
    // Any address family; each resolved address is tried in turn until one connects.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int error = getaddrinfo(m_host.c_str(), m_port.c_str(), &hints, &found); error != 0) {
        Fail("rtl_tcp: cannot resolve " + m_host + ": " + gai_strerror(error));
        return -1;
    }
    int socket = -1;
    for (addrinfo* address = found; address && socket < 0; address = address->ai_next) {
        // Nonblocking, so connect answers EINPROGRESS and the wait is bounded by m_timeout.
        socket = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                          address->ai_protocol);
        if (socket < 0)
            continue;
        const bool connected = connect(socket, address->ai_addr, address->ai_addrlen) == 0
            || (errno == EINPROGRESS && WaitFor(socket, POLLOUT, m_timeout));
        // Writability also signals a failed connect, so SO_ERROR decides whether the connection
        // really succeeded.
        int error = 0;
        socklen_t length = sizeof error;
        if (!connected || getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            close(socket);
            socket = -1;
        }
    }
    freeaddrinfo(found);
    if (socket < 0)
        Fail("rtl_tcp: no server at " + m_host + ":" + m_port);
    return socket;
}

bool RtlTcpSource::ReadHeader(int socket)
{
    unsigned char header[HeaderBytes];
    std::size_t got = 0;
    // The header may arrive in pieces. Each piece gets its own wait of up to m_timeout.
    while (got < HeaderBytes) {
        if (!WaitFor(socket, POLLIN, m_timeout)) {
            Fail("rtl_tcp: the server at " + m_host + ":" + m_port + " sent no header");
            return false;
        }
        const ssize_t n = recv(socket, header + got, HeaderBytes - got, 0);
        if (n <= 0) {
            Fail("rtl_tcp: the server at " + m_host + ":" + m_port + " closed the connection");
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    if (std::memcmp(header, "RTL0", 4) != 0) {
        Fail("rtl_tcp: " + m_host + ":" + m_port + " is not an rtl_tcp server");
        return false;
    }
    // The tuner type sits in bytes 4 to 7. Bytes 8 to 11 are not used here.
    m_tunerType = BigEndian(header + 4);
    return true;
}

void RtlTcpSource::Close()
{
    std::lock_guard guard(m_lock);
    if (m_socket >= 0)
        close(m_socket);
    m_socket = -1;
}

bool RtlTcpSource::IsOpen() const
{
    std::lock_guard guard(m_lock);
    return m_socket >= 0;
}

void RtlTcpSource::SetCenter(std::uint32_t hertz)
{
    std::lock_guard guard(m_lock);
    m_center = hertz;
    Send(Frequency, hertz);
}

void RtlTcpSource::SetSampleRate(std::uint32_t rate)
{
    std::lock_guard guard(m_lock);
    m_rate = rate;
    Send(SampleRate, rate);
}

void RtlTcpSource::SetPpm(int ppm)
{
    std::lock_guard guard(m_lock);
    m_ppm = ppm;
    Send(FrequencyCorrection, static_cast<std::uint32_t>(ppm));
}

// Five bytes fit any socket buffer; a connection that takes none is lost,
// which the stream finds out on its next read.
void RtlTcpSource::Send(Command command, std::uint32_t value)
{
    if (m_socket < 0)
        return;
    // A command byte, then the value big-endian: 100 MHz, 0x05F5E100, goes out as 05 F5 E1 00.
    const unsigned char bytes[5] = {command, static_cast<unsigned char>(value >> 24),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value)};
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE, and MSG_DONTWAIT keeps a setter from
    // blocking under the lock. Shutdown leaves the descriptor open until Close.
    if (send(m_socket, bytes, sizeof bytes, MSG_NOSIGNAL | MSG_DONTWAIT) != sizeof bytes)
        shutdown(m_socket, SHUT_RDWR);
}

bool RtlTcpSource::Stream(const Sink& sink)
{
    int socket = -1;
    {
        std::lock_guard guard(m_lock);
        socket = m_socket;
    }
    if (socket < 0)
        return false;
    std::vector<std::uint8_t> buffer(ReadBytes);
    // An odd byte left over keeps I and Q paired across reads.
    std::size_t held = 0;
    // The exchange clears the flag as it reads it, so one Cancel ends exactly one Stream.
    while (!m_cancel.exchange(false)) {
        pollfd entries[2] = {{socket, POLLIN, 0}, {m_wake, POLLIN, 0}};
        // Zero means nothing arrived within the timeout; a negative result fails the same way.
        if (poll(entries, 2, static_cast<int>(m_timeout.count())) <= 0) {
            Fail("rtl_tcp: the server at " + m_host + ":" + m_port + " stopped sending");
            return false;
        }
        if (entries[1].revents & POLLIN) {
            std::uint64_t count = 0;
            // Draining the eventfd keeps the next poll from waking at once. The loop then checks
            // the cancel flag.
            [[maybe_unused]] const ssize_t drained = read(m_wake, &count, sizeof count);
            continue;
        }
        // New bytes land after any byte held from the previous read.
        const ssize_t n = recv(socket, buffer.data() + held, buffer.size() - held, 0);
        if (n <= 0) {
            // EAGAIN can follow a spurious wake on the nonblocking socket; EINTR follows a signal.
            // Both are retried.
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            Fail("rtl_tcp: the server at " + m_host + ":" + m_port + " closed the connection");
            return false;
        }
        const std::size_t total = held + static_cast<std::size_t>(n);
        // Example: a held byte plus 4094 new ones make 4095, so 4094 are passed on and the byte at
        // index 4094 moves to the front.
        const std::size_t whole = total & ~std::size_t(1);
        sink(buffer.data(), whole);
        held = total - whole;
        if (held)
            buffer[0] = buffer[whole];
    }
    return true;
}

void RtlTcpSource::Cancel()
{
    // The flag is set before the wake, so Stream sees it once poll returns.
    m_cancel = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(m_wake, &one, sizeof one);
}

std::string RtlTcpSource::Error() const
{
    std::lock_guard guard(m_lock);
    return m_error;
}

void RtlTcpSource::Fail(std::string error)
{
    std::lock_guard guard(m_lock);
    // Stored under the lock because Error may read it from another thread.
    m_error = std::move(error);
}
