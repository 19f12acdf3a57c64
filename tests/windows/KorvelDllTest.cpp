// Korvel.dll as a caller outside the program reaches it: loaded by name, its
// exports looked up under their decorated names, no tuner attached.

#include "TemporaryFile.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using OpenDeviceFn = void*(__cdecl*)();
using ReadBufferFn = int(__cdecl*)(void*, std::uint32_t, std::uint8_t*, std::uint32_t*);
using WriteBufferFn = int(__cdecl*)(void*, std::uint32_t, const std::uint8_t*, std::uint32_t*);
// The class members take the object as their first argument.
using ConstructFn = void*(__cdecl*)(void*);
using AssignFn = void*(__cdecl*)(void*, const void*);

class KorvelDllTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_library = LoadLibraryA("Korvel.dll");
        ASSERT_NE(m_library, nullptr) << "Korvel.dll not found beside the test, error " << GetLastError();
    }
    void TearDown() override
    {
        if (m_library)
            FreeLibrary(m_library);
    }

    template <typename Fn>
    Fn Export(const char* name)
    {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m_library, name)));
    }

    OpenDeviceFn OpenDevice() { return Export<OpenDeviceFn>("_Z17ZI65D4_OpenDevicev"); }
    ReadBufferFn ReadBuffer() { return Export<ReadBufferFn>("_Z17ZI65D4_ReadBufferPvjPhPj"); }
    WriteBufferFn WriteBuffer() { return Export<WriteBufferFn>("_Z18ZI65D4_WriteBufferPvjPKhPj"); }

private:
    HMODULE m_library = nullptr;
};

TEST_F(KorvelDllTest, EveryExportIsFoundUnderItsDecoratedNameOnly)
{
    for (const char* name : {"_Z17ZI65D4_OpenDevicev", "_Z17ZI65D4_ReadBufferPvjPhPj", "_Z18ZI65D4_WriteBufferPvjPKhPj",
                             "_ZN7CKorvelC1Ev", "_ZN7CKorvelC2Ev", "_ZN7CKorvelaSERKS_", "nKorvel"})
        EXPECT_NE(Export<void*>(name), nullptr) << name;
    EXPECT_EQ(Export<void*>("ZI65D4_OpenDevice"), nullptr);
}

TEST_F(KorvelDllTest, WithoutTheVendorDriverNoDeviceOpens)
{
    ASSERT_NE(OpenDevice(), nullptr);
    EXPECT_EQ(OpenDevice()(), nullptr);
}

TEST_F(KorvelDllTest, LengthsBeyondTheTransferBufferAreRefusedUntouched)
{
    TemporaryFile file;
    const HANDLE device = file.Open(GENERIC_READ | GENERIC_WRITE);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    std::vector<std::uint8_t> buffer(300, 0xAA);
    std::uint32_t count = 77;
    EXPECT_EQ(ReadBuffer()(device, 257, buffer.data(), &count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(300, 0xAA));
    count = 77;
    EXPECT_EQ(WriteBuffer()(device, 257, buffer.data(), &count), 0);
    EXPECT_EQ(count, 0u);
    count = 77;
    EXPECT_EQ(ReadBuffer()(device, 4, nullptr, &count), 0);
    EXPECT_EQ(count, 0u);
    CloseHandle(device);
    EXPECT_TRUE(file.Contents().empty());
}

// A plain file answers no device control request: the transfers fail as
// they would on a device without the vendor driver, and a failed read
// leaves the caller's buffer as it was.
TEST_F(KorvelDllTest, AFileRefusesTheControlRequestsAndNothingIsCopied)
{
    TemporaryFile file({1, 2, 3});
    const HANDLE device = file.Open(GENERIC_READ | GENERIC_WRITE);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    std::array<std::uint8_t, 8> buffer;
    buffer.fill(0xAA);
    std::uint32_t count = 77;
    EXPECT_EQ(ReadBuffer()(device, 8, buffer.data(), &count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 8>{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}));
    const std::array<std::uint8_t, 4> data{9, 8, 7, 6};
    EXPECT_EQ(WriteBuffer()(device, 4, data.data(), &count), 0);
    CloseHandle(device);
    EXPECT_EQ(file.Contents(), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(KorvelDllTest, ClassMembersHandTheObjectBackAndTheVariableStartsAtZero)
{
    alignas(8) std::array<std::uint8_t, 8> object{};
    alignas(8) std::array<std::uint8_t, 8> source{};
    for (const char* name : {"_ZN7CKorvelC1Ev", "_ZN7CKorvelC2Ev"}) {
        const auto construct = Export<ConstructFn>(name);
        ASSERT_NE(construct, nullptr) << name;
        EXPECT_EQ(construct(object.data()), object.data()) << name;
    }
    const auto assign = Export<AssignFn>("_ZN7CKorvelaSERKS_");
    ASSERT_NE(assign, nullptr);
    EXPECT_EQ(assign(object.data(), source.data()), object.data());
    const auto* variable = Export<const std::int32_t*>("nKorvel");
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(*variable, 0);
}

} // namespace
