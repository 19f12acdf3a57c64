// Marlowin.dll as a caller outside the program reaches it: loaded by name, its
// exports looked up under their plain names, with a file standing in for the
// tuner where the report framing is to be seen.

#include "TemporaryFile.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using OpenDeviceFn = void*(__stdcall*)(std::uint32_t);
using WriteBufferFn = std::int32_t(__stdcall*)(void*, std::uint32_t, const std::uint8_t*, std::int32_t*);
using ReadBufferFn = std::int32_t(__stdcall*)(void*, std::uint32_t, std::uint8_t*, std::int32_t*);
using CloseDeviceFn = std::int32_t(__stdcall*)(void*);

// What open returns when it finds no tuner. The tests compare open's result against it, and check
// that close refuses it.
void* const NoDevice = INVALID_HANDLE_VALUE;

// Each test loads the library in SetUp and resolves the four exports again, so every test body
// starts from a fresh lookup.
class MarlowinDllTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A bare name leaves the search to Windows, which looks in the test program's own folder
        // first.
        m_library = LoadLibraryA("Marlowin.dll");
        ASSERT_NE(m_library, nullptr) << "Marlowin.dll not found beside the test, error " << GetLastError();
        // The exports are looked up by their undecorated names. If any one is missing, the ASSERT
        // after them ends SetUp with a fatal failure, and the test body does not run.
        open = Export<OpenDeviceFn>("ZI65D4_OpenDevice");
        write = Export<WriteBufferFn>("ZI65D4_WriteBuffer");
        read = Export<ReadBufferFn>("ZI65D4_ReadBuffer");
        close = Export<CloseDeviceFn>("ZI65D4_CloseDevice");
        ASSERT_TRUE(open && write && read && close);
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp failed, and m_library is null if the load itself failed.
        if (m_library)
            FreeLibrary(m_library);
    }

    template <typename Fn>
    Fn Export(const char* name)
    {
        // GetProcAddress returns a FARPROC. Passing it through void* converts it to the wanted
        // signature without a direct cast between function-pointer types.
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m_library, name)));
    }

    // These stay null until SetUp resolves them.
    OpenDeviceFn open = nullptr;
    WriteBufferFn write = nullptr;
    ReadBufferFn read = nullptr;
    CloseDeviceFn close = nullptr;

private:
    HMODULE m_library = nullptr;
};

// This test runs without the tuner attached. The argument 0 is passed as it stands.
TEST_F(MarlowinDllTest, WithoutTheTunerNoDeviceOpens)
{
    EXPECT_EQ(open(0), NoDevice);
}

TEST_F(MarlowinDllTest, AWritePutsReportIdZeroInFrontAndCountsTheData)
{
    // The file takes the device's place, so the bytes the library writes can be read back
    // afterwards.
    TemporaryFile file;
    const HANDLE device = file.Open(GENERIC_READ | GENERIC_WRITE);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    const std::array<std::uint8_t, 8> data{1, 2, 3, 4, 5, 6, 7, 8};
    std::int32_t count = 0;
    // Eight data bytes go in. The file receives nine bytes, with report id 0 in front, while count
    // reports only the eight data bytes.
    EXPECT_NE(write(device, 8, data.data(), &count), 0);
    EXPECT_EQ(count, 8);
    // Closing through the library checks close's own result before the file is read back.
    EXPECT_NE(close(device), 0);
    EXPECT_EQ(file.Contents(), (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(MarlowinDllTest, AReadHandsOverTheDataAfterTheReportId)
{
    // The file holds two reports: nine bytes (id 0 and 11 to 18), then three bytes (id 0, 21 and
    // 22). The first read takes nine bytes and drops the id. The second read finds only the last
    // three bytes.
    TemporaryFile file({0, 11, 12, 13, 14, 15, 16, 17, 18, 0, 21, 22});
    const HANDLE device = file.Open(GENERIC_READ);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    std::array<std::uint8_t, 8> buffer;
    // The 0xAA fill marks the bytes that a read leaves untouched.
    buffer.fill(0xAA);
    std::int32_t count = 0;
    EXPECT_NE(read(device, 8, buffer.data(), &count), 0);
    EXPECT_EQ(count, 8);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 8>{11, 12, 13, 14, 15, 16, 17, 18}));

    // A shorter report fills only its own bytes.
    buffer.fill(0xAA);
    EXPECT_NE(read(device, 8, buffer.data(), &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 8>{21, 22, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}));

    // Nothing left: the read succeeds with nothing, which counts -1.
    EXPECT_NE(read(device, 8, buffer.data(), &count), 0);
    // A read at the end of the file still returns success but reports -1, and the buffer keeps the
    // 21 from the previous read.
    EXPECT_EQ(count, -1);
    EXPECT_EQ(buffer[0], 21);
    EXPECT_NE(close(device), 0);
}

// Three refused calls each return 0 and set count to -1: a write through a read-only handle, a
// write of an oversized length, and a read into a null buffer. The empty file at the end shows
// that nothing was written.
TEST_F(MarlowinDllTest, RefusedTransfersCountMinusOne)
{
    TemporaryFile file;
    const HANDLE readOnly = file.Open(GENERIC_READ);
    ASSERT_NE(readOnly, INVALID_HANDLE_VALUE);
    const std::array<std::uint8_t, 2> data{1, 2};
    std::int32_t count = 0;
    EXPECT_EQ(write(readOnly, 2, data.data(), &count), 0);
    EXPECT_EQ(count, -1);
    count = 0;
    // The length is the largest value a signed 32-bit count can hold.
    const auto tooLong = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(write(readOnly, tooLong, data.data(), &count), 0);
    EXPECT_EQ(count, -1);
    count = 0;
    EXPECT_EQ(read(readOnly, 4, nullptr, &count), 0);
    EXPECT_EQ(count, -1);
    // Close's result is not checked here. The point of the test is only that the file stays empty.
    close(readOnly);
    EXPECT_TRUE(file.Contents().empty());
}

TEST_F(MarlowinDllTest, CloseReleasesRealHandlesOnly)
{
    // Both INVALID_HANDLE_VALUE and null are refused with 0.
    EXPECT_EQ(close(NoDevice), 0);
    EXPECT_EQ(close(nullptr), 0);
    TemporaryFile file;
    const HANDLE device = file.Open(GENERIC_READ);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    EXPECT_NE(close(device), 0);
    DWORD flags = 0;
    // GetHandleInformation fails on a handle that has been closed, which proves close really
    // released it.
    EXPECT_FALSE(GetHandleInformation(device, &flags));
}

} // namespace
