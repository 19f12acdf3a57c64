// An rtl_tcp server that plays a recording of FmTransmitter.py as if a
// dongle received the band live: the client's tuning moves it through the
// recorded span, and beyond the span it hears noise.
//
//   RtlTcpServer RECORDING.cu8 [--port 0] [--log FILE] [--drop-after S]
//                [--ppm-error PPM] [--dc STEPS]
//
// Prints "listening on 127.0.0.1:PORT" as its first line once it accepts
// clients, one at a time, as rtl_tcp does. Each command a client sends is
// logged on a line of its own ("set_freq 99450000"), and so are
// connections, drops and refusals. SIGUSR1 drops the client at once; it may
// connect again.

#include "BandRecording.h"
#include "RecordedDongle.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A client that reads this far behind loses samples, as rtl_tcp drops
// buffers a slow client does not take.
constexpr double MaxLagSeconds = 0.5;
// How often SendAll rechecks for a drop request while the client reads nothing.
constexpr int SendPollMs = 200;

// Set by the SIGUSR1 handler, read by the streaming loop and SendAll, and cleared after each
// accept.
std::atomic<bool> g_dropRequested{false};

struct Options {
    std::string recording;
    unsigned short port = 0;
    std::string log;
    double dropAfter = 0;
    double ppmError = 0;
    double dc = 1.0;
};

// The first argument not starting with "--" is the recording; a second one, an unknown option or
// an option without its value throws, and main reports it.
Options Parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(argument + " needs a value");
            return argv[++i];
        };
        if (argument == "--port")
            options.port = static_cast<unsigned short>(std::stoi(value()));
        else if (argument == "--log")
            options.log = value();
        else if (argument == "--drop-after")
            options.dropAfter = std::stod(value());
        else if (argument == "--ppm-error")
            options.ppmError = std::stod(value());
        else if (argument == "--dc")
            options.dc = std::stod(value());
        else if (options.recording.empty() && argument.rfind("--", 0) != 0)
            options.recording = argument;
        else
            throw std::invalid_argument("unknown argument " + argument);
    }
    if (options.recording.empty())
        throw std::invalid_argument("usage: RtlTcpServer RECORDING.cu8 [--port 0] [--log FILE] [--drop-after S] "
                                    "[--ppm-error PPM] [--dc STEPS]");
    return options;
}

class Log {
public:
    explicit Log(const std::string& path)
    {
        // Without a path, or if the file cannot be opened, lines go to stderr.
        if (!path.empty())
            m_file.open(path, std::ios::app);
    }
    void operator()(const std::string& line)
    {
        // The reader thread and the streaming loop both log, so lines are written one at a time;
        // endl flushes each so a process reading the file sees it at once.
        const std::lock_guard hold(m_lock);
        std::ostream& out = m_file.is_open() ? static_cast<std::ostream&>(m_file) : std::cerr;
        out << line << std::endl;
    }

private:
    std::ofstream m_file;
    std::mutex m_lock;
};

// Reads interleaved unsigned 8-bit I/Q centred by subtracting 127.5; an odd last byte is dropped,
// and an empty or unreadable file throws.
std::vector<std::complex<float>> ReadCu8(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::complex<float>> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = {bytes[2 * i] - 127.5f, bytes[2 * i + 1] - 127.5f};
    if (samples.empty())
        throw std::runtime_error(path + ": no samples");
    return samples;
}

// Sends all of data unless a drop is asked for while the client does not
// read; false then, or when the client is gone.
bool SendAll(int fd, const std::uint8_t* data, std::size_t size)
{
    // poll waits at most SendPollMs, so a client that stops reading can still be dropped;
    // MSG_NOSIGNAL makes a closed socket a failed send instead of a signal.
    while (size > 0) {
        pollfd watched{fd, POLLOUT, 0};
        if (poll(&watched, 1, SendPollMs) <= 0) {
            if (g_dropRequested)
                return false;
            continue;
        }
        const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// Each command is 5 bytes, a code and a big-endian 32-bit value, gathered across partial reads;
// the loop ends when the client closes or Serve shuts the socket, and gone then stops streaming.
void ReadCommands(int fd, RecordedDongle& dongle, Log& log, std::atomic<bool>& gone)
{
    std::uint8_t command[5];
    std::size_t held = 0;
    for (;;) {
        const ssize_t got = recv(fd, command + held, sizeof command - held, 0);
        if (got <= 0)
            break;
        held += static_cast<std::size_t>(got);
        if (held < sizeof command)
            continue;
        held = 0;
        std::uint32_t value = 0;
        std::memcpy(&value, command + 1, 4);
        for (const std::string& line : dongle.Apply(command[0], ntohl(value)))
            log(line);
    }
    gone = true;
}

void Serve(int fd, const Options& options, const BandRecording& band, const std::vector<std::complex<float>>& recording, Log& log)
{
    // A new dongle per connection, so each client starts at the recording's centre and rate.
    RecordedDongle dongle(band, recording, options.ppmError, options.dc);
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // The 12-byte greeting: "RTL0", then the tuner type and gain count as big-endian 32-bit
    // numbers.
    std::uint8_t header[12] = {'R', 'T', 'L', '0'};
    const std::uint32_t tuner = htonl(RecordedDongle::TunerR820T);
    const std::uint32_t gains = htonl(static_cast<std::uint32_t>(RecordedDongle::R820TGains.size()));
    std::memcpy(header + 4, &tuner, 4);
    std::memcpy(header + 8, &gains, 4);
    std::atomic<bool> gone{false};
    bool streaming = SendAll(fd, header, sizeof header);
    // The reader shares dongle, log and gone with this loop; the dongle locks itself.
    std::thread reader([&] { ReadCommands(fd, dongle, log, gone); });
    const auto started = Clock::now();
    auto due = started;
    while (streaming && !gone) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
        // A drop request or the --drop-after time ends the stream with "dropped".
        if (g_dropRequested || (options.dropAfter > 0 && elapsed >= options.dropAfter)) {
            log("dropped");
            break;
        }
        const std::vector<std::uint8_t> block = dongle.Block();
        if (!SendAll(fd, block.data(), block.size())) {
            // A send that fails because of a drop request keeps streaming true, so the next pass
            // logs "dropped"; otherwise the client is gone.
            streaming = g_dropRequested;
            continue;
        }
        const unsigned rate = dongle.Rate();
        // The schedule advances by the block's duration, bytes / 2 samples at the rate; e.g.
        // 15,360 bytes at 2.048 Msps are 3.75 ms.
        due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(block.size() / 2.0 / rate));
        const double lag = std::chrono::duration<double>(Clock::now() - due).count();
        // More than half a second behind, the loop does not catch up: it logs the lag in samples
        // and restarts the schedule from now.
        if (lag > MaxLagSeconds) {
            log("lost " + std::to_string(static_cast<long>(lag * rate)) + " samples: the client reads too slowly");
            due = Clock::now();
        } else if (lag < 0) {
            // Ahead of the schedule it sleeps, so samples never come faster than the rate.
            std::this_thread::sleep_until(due);
        }
    }
    // "disconnected" is logged when the client closed or a send failed; a drop alone logs only
    // "dropped".
    const bool left = gone || !streaming;
    // shutdown wakes the reader's recv so join returns; close comes after join so the reader never
    // uses a closed descriptor.
    shutdown(fd, SHUT_RDWR);
    reader.join();
    close(fd);
    if (left)
        log("disconnected");
}

}

int main(int argc, char** argv)
{
    try {
        const Options options = Parse(argc, argv);
        const BandRecording band = LoadBandRecordingAt(options.recording);
        const std::vector<std::complex<float>> recording = ReadCu8(options.recording);
        Log log(options.log);
        std::signal(SIGUSR1, [](int) { g_dropRequested = true; });
        std::signal(SIGPIPE, SIG_IGN);

        const int listener = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(options.port);
        // Loopback only; with port 0 the system picks one, which getsockname reads back for the
        // printed line.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 1) != 0 ||
            getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error(std::string("cannot listen: ") + std::strerror(errno));
        // The first stdout line, which a parent process waits for; endl flushes it through a pipe.
        std::cout << "listening on 127.0.0.1:" << ntohs(address.sin_port) << std::endl;
        // One client at a time: Serve returns only once its client is done, and the listener's
        // backlog is 1.
        for (;;) {
            sockaddr_in peer{};
            socklen_t peerLength = sizeof peer;
            const int client = accept(listener, reinterpret_cast<sockaddr*>(&peer), &peerLength);
            if (client < 0)
                continue;
            char host[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &peer.sin_addr, host, sizeof host);
            log("connected " + std::string(host) + ":" + std::to_string(ntohs(peer.sin_port)));
            // Cleared after accepting, so a drop asked for between clients does not end the new
            // one.
            g_dropRequested = false;
            Serve(client, options, band, recording, log);
        }
    } catch (const std::exception& error) {
        std::cerr << "RtlTcpServer: " << error.what() << std::endl;
        // Any exception ends the server with status 2.
        return 2;
    }
}
