/*
 * Tests RtlTcpSource against servers on the loopback. TinyServer accepts one client, sends the
 * given header, then keeps sending 4096-byte blocks of 127 while recording every byte the client
 * sends. This lets tests search for the 5-byte commands: one command byte followed by a 32-bit
 * big-endian value. One test runs its own server thread to check that no byte is lost across a
 * retune. Others check a dropped connection, a wrong header and an absent server, and the last
 * checks which settings ChosenSdrSource turns into a source.
 */
#include "sdr/RtlTcpSource.h"
#include "TunerChoice.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A socket listening for one client on a free port of the loopback.
int LoopbackListener(unsigned short& port)
{
    // Binding port 0 of the zeroed address lets the kernel pick a free port, which getsockname
    // reads back; none of the calls' results are checked.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    listen(listener, 1);
    return listener;
}

// One client at a time on a port of the loopback: sends the header it is
// given and a block of samples, keeps what the client sends, and hangs up
// when told to.
class TinyServer {
public:
    // The listener and port exist before the thread starts, so Port is valid as soon as the
    // constructor returns.
    explicit TinyServer(std::string header) : m_header(std::move(header))
    {
        m_listener = LoopbackListener(m_port);
        m_thread = std::thread([this] { Serve(); });
    }
    // The flag ends Serve's send loop; shutting the listener ends an accept still waiting when no
    // client ever came, after which Serve returns at once.
    ~TinyServer()
    {
        m_hangUp = true;
        shutdown(m_listener, SHUT_RDWR);
        close(m_listener);
        m_thread.join();
    }

    std::string Port() const { return std::to_string(m_port); }
    // Serve sees the flag on its next pass and closes the client, which the source then reads as a
    // closed connection.
    void HangUp() { m_hangUp = true; }
    // Returns a copy taken under the lock, since Serve appends from its own thread.
    std::vector<unsigned char> Received()
    {
        std::lock_guard guard(m_lock);
        return m_received;
    }

private:
    void Serve()
    {
        // Only one accept, so each TinyServer serves a single client.
        const int client = accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        send(client, m_header.data(), m_header.size(), MSG_NOSIGNAL);
        std::vector<unsigned char> samples(4096, 127);
        // A 10 ms receive timeout keeps recv from blocking, so the loop goes on sending and checks
        // m_hangUp on every pass.
        timeval wait{0, 10'000};
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        while (!m_hangUp) {
            send(client, samples.data(), samples.size(), MSG_NOSIGNAL);
            unsigned char buffer[64];
            // Commands may arrive split across 64-byte reads; they are appended in order, so
            // Contains still finds them whole.
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n > 0) {
                std::lock_guard guard(m_lock);
                m_received.insert(m_received.end(), buffer, buffer + n);
            }
        }
        close(client);
    }

    std::string m_header;
    int m_listener = -1;
    unsigned short m_port = 0;
    std::thread m_thread;
    // Written by the test's thread and read by the server's.
    std::atomic<bool> m_hangUp{false};
    // Guards m_received between Serve and Received.
    std::mutex m_lock;
    std::vector<unsigned char> m_received;
};

// Twelve bytes: the "RTL0" magic, then two 32-bit big-endian values, the first being the 5 that
// TunerType must report. The length is given because of the embedded zero bytes.
const std::string RtlHeader("RTL0\0\0\0\x05\0\0\0\x1d", 12);

// The command byte followed by the value big-endian; a negative value such as -3 goes through its
// unsigned form, 0xfffffffd.
std::vector<unsigned char> Command(unsigned char command, std::uint32_t value)
{
    return {command, static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
            static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
}

bool Contains(const std::vector<unsigned char>& bytes, const std::vector<unsigned char>& command)
{
    return std::search(bytes.begin(), bytes.end(), command.begin(), command.end()) != bytes.end();
}

TEST(RtlTcpSource, SetsTheDongleUpAndTunesIt)
{
    TinyServer server(RtlHeader);
    RtlTcpSource source("127.0.0.1", server.Port());
    // Set before Open, so these must be sent as part of Open; the SetCenter after Open must send a
    // second frequency command.
    source.SetSampleRate(2'048'000);
    source.SetPpm(-3);
    source.SetCenter(99'450'000);
    ASSERT_TRUE(source.Open()) << source.Error();
    EXPECT_EQ(source.TunerType(), 5u);
    source.SetCenter(101'000'000);

    std::size_t got = 0;
    // Stream blocks until it is cancelled, so another thread cancels after 100 ms; Stream then
    // returns true.
    std::thread stopper([&] {
        std::this_thread::sleep_for(100ms);
        source.Cancel();
    });
    EXPECT_TRUE(source.Stream([&](const std::uint8_t*, std::size_t bytes) {
        EXPECT_EQ(bytes % 2, 0u);
        got += bytes;
    }));
    stopper.join();
    EXPECT_GT(got, 0u);

    const std::vector<unsigned char> received = server.Received();
    // Gain mode 0 and digital AGC 1 are never set by the test; Open must send them by itself.
    for (const auto& expected : {Command(RtlTcpSource::SampleRate, 2'048'000), Command(RtlTcpSource::GainMode, 0),
                                 Command(RtlTcpSource::DigitalAgc, 1),
                                 Command(RtlTcpSource::FrequencyCorrection, static_cast<std::uint32_t>(-3)),
                                 Command(RtlTcpSource::Frequency, 99'450'000),
                                 Command(RtlTcpSource::Frequency, 101'000'000)})
        EXPECT_TRUE(Contains(received, expected)) << int(expected[0]);
}

// A server that sent what the dongle had before the client tuned away,
// 64 KiB, then as much again once told the new frequency: the receiver
// skips the first by the stream's clock, which counts every byte, so none
// may go missing in the source across the retune.
TEST(RtlTcpSource, EverySampleSentIsHandedOverAcrossARetune)
{
    constexpr std::size_t Half = 65536;
    unsigned short port = 0;
    const int listener = LoopbackListener(port);
    std::thread server([listener] {
        const int client = accept(listener, nullptr, nullptr);
        send(client, RtlHeader.data(), RtlHeader.size(), MSG_NOSIGNAL);
        const std::vector<unsigned char> before(Half, 0);
        send(client, before.data(), before.size(), MSG_NOSIGNAL);
        unsigned char command[5];
        std::size_t got = 0;
        // Waits for a read that is exactly one frequency command with top byte 0x06. 101'000'000
        // is 0x06052c40, while the 88'000'000 set before Open has top byte 0x05, so only the
        // retune counts; any other read resets got to 0.
        while (got < sizeof command) {
            const ssize_t n = recv(client, command, sizeof command, 0);
            if (n <= 0)
                break;
            // Only a frequency after the set-up commands counts.
            got = command[0] == RtlTcpSource::Frequency && n == 5 && command[1] == 0x06 ? 5 : 0;
        }
        const std::vector<unsigned char> after(Half, 255);
        send(client, after.data(), after.size(), MSG_NOSIGNAL);
        close(client);
    });

    RtlTcpSource source("127.0.0.1", std::to_string(port));
    source.SetCenter(88'000'000);
    ASSERT_TRUE(source.Open());
    // Gives the first half time to arrive before the retune, so the source already holds those
    // bytes when it tunes away.
    std::this_thread::sleep_for(100ms);
    source.SetCenter(101'000'000);
    std::vector<std::uint8_t> handed;
    // Cancels from inside the callback once both halves are in; the server then closes its side.
    source.Stream([&](const std::uint8_t* samples, std::size_t bytes) {
        handed.insert(handed.end(), samples, samples + bytes);
        if (handed.size() >= 2 * Half)
            source.Cancel();
    });
    server.join();
    close(listener);
    ASSERT_EQ(handed.size(), 2 * Half);
    // The first half must be all zeros and the second all 255, which means no byte was dropped or
    // reordered.
    EXPECT_EQ(std::count(handed.begin(), handed.begin() + Half, 0), static_cast<long>(Half)) << "out of order";
    EXPECT_EQ(std::count(handed.begin() + Half, handed.end(), 255), static_cast<long>(Half));
}

TEST(RtlTcpSource, ADroppedConnectionEndsTheStreamAsLost)
{
    TinyServer server(RtlHeader);
    RtlTcpSource source("127.0.0.1", server.Port());
    ASSERT_TRUE(source.Open());
    // The server closes the client on its next pass, so Stream must fail and the error must
    // mention the closed connection.
    server.HangUp();
    EXPECT_FALSE(source.Stream([](const std::uint8_t*, std::size_t) {}));
    EXPECT_NE(source.Error().find("closed"), std::string::npos) << source.Error();
}

TEST(RtlTcpSource, RefusesWhatIsNotAnRtlTcpServer)
{
    TinyServer server("HTTP/1.1 400");
    // The third argument bounds the wait; a reply that is not an RTL0 header is refused, and
    // nothing listens on port 1.
    RtlTcpSource source("127.0.0.1", server.Port(), 300ms);
    EXPECT_FALSE(source.Open());
    EXPECT_NE(source.Error().find("not an rtl_tcp server"), std::string::npos) << source.Error();

    RtlTcpSource nobody("127.0.0.1", "1", 300ms);
    EXPECT_FALSE(nobody.Open());
    EXPECT_NE(nobody.Error().find("no server"), std::string::npos) << nobody.Error();
}

TEST(ChosenSdrSource, NamesTheSourceOfTheSetting)
{
    struct Row {
        const char* setting;
        bool source;
    };
    // An rtlsdr device index or serial and rtl_tcp with any host form name a source; other names,
    // a device path and an empty setting do not.
    for (const Row row : {Row{"rtlsdr", true}, Row{"rtlsdr:1", true}, Row{"rtlsdr:00000001", true},
                          Row{"rtl_tcp:localhost:1234", true}, Row{"rtl_tcp:[::1]:1234", true},
                          Row{"rtl_tcp:host", true}, Row{"simulated", false}, Row{"/dev/radio0", false},
                          Row{"rtlsdrx", false}, Row{"", false}})
        EXPECT_EQ(ChosenSdrSource(row.setting) != nullptr, row.source) << row.setting;
}

}
