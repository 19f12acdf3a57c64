// Korvel.dll as a caller outside the program reaches it: loaded by name, its
// exports looked up under the names Microsoft's compiler gives them, no tuner
// attached.

#include "KorvelMsvcNames.h"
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
// The assignment takes the object as its first argument.
using AssignFn = void*(__cdecl*)(void*, const void*);

class KorvelDllTest : public ::testing::Test {
protected:
    // Every test needs the library; a failed load stops the fixture and reports the Windows error
    // code.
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

    // Going through void* lets the same template return data addresses, such as the variable's, as
    // well as function pointers.
    template <typename Fn>
    Fn Export(const char* name)
    {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m_library, name)));
    }

    OpenDeviceFn OpenDevice() { return Export<OpenDeviceFn>(KorvelMsvc.openDevice); }
    ReadBufferFn ReadBuffer() { return Export<ReadBufferFn>(KorvelMsvc.readBuffer); }
    WriteBufferFn WriteBuffer() { return Export<WriteBufferFn>(KorvelMsvc.writeBuffer); }

private:
    HMODULE m_library = nullptr;
};

// The decorated names must resolve and the plain ones must not, so callers find the exports only
// under their decorated names.
TEST_F(KorvelDllTest, EveryExportIsFoundUnderItsDecoratedNameOnly)
{
    for (const char* name : {KorvelMsvc.openDevice, KorvelMsvc.readBuffer, KorvelMsvc.writeBuffer,
                             KorvelMsvc.constructor, KorvelMsvc.assign, KorvelMsvc.variable})
        EXPECT_NE(Export<void*>(name), nullptr) << name;
    for (const char* plain : {"ZI65D4_OpenDevice", "ZI65D4_ReadBuffer", "ZI65D4_WriteBuffer"})
        EXPECT_EQ(Export<void*>(plain), nullptr) << plain;
}

TEST_F(KorvelDllTest, WithoutTheVendorDriverNoDeviceOpens)
{
    // Checks that the export exists before calling it, since calling a null pointer would crash.
    ASSERT_NE(OpenDevice(), nullptr);
    EXPECT_EQ(OpenDevice()(), nullptr);
}

TEST_F(KorvelDllTest, LengthsBeyondTheTransferBufferAreRefusedUntouched)
{
    TemporaryFile file;
    // A temporary file's handle is passed as the device, so any byte written through it would show
    // up in file.Contents().
    const HANDLE device = file.Open(GENERIC_READ | GENERIC_WRITE);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    std::vector<std::uint8_t> buffer(300, 0xAA);
    std::uint32_t count = 77;
    // 257 is refused as beyond the transfer buffer. count drops from 77 to 0, and the 300 bytes of
    // 0xAA stay as they were.
    EXPECT_EQ(ReadBuffer()(device, 257, buffer.data(), &count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(300, 0xAA));
    count = 77;
    EXPECT_EQ(WriteBuffer()(device, 257, buffer.data(), &count), 0);
    EXPECT_EQ(count, 0u);
    count = 77;
    // A null buffer is refused the same way, even with a small length.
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
    // The file starts with three bytes, so the final check shows neither call changed it.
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
    const auto* construct = Export<const void*>(KorvelMsvc.constructor);
    ASSERT_NE(construct, nullptr);
    // ConstructAsMsvcCaller calls the constructor as a Microsoft-compiled caller would; the
    // constructor must hand back the object's address.
    EXPECT_EQ(ConstructAsMsvcCaller(construct, object.data()), object.data());
    const auto assign = Export<AssignFn>(KorvelMsvc.assign);
    ASSERT_NE(assign, nullptr);
    // Called directly with the object first, and it also returns the object.
    EXPECT_EQ(assign(object.data(), source.data()), object.data());
    // The variable's export is its address, so it is read through the pointer, and it must start
    // at 0.
    const auto* variable = Export<const std::int32_t*>(KorvelMsvc.variable);
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(*variable, 0);
}

} // namespace
