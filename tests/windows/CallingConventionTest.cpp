// 32-bit Windows: Korvel's exports leave their arguments for the caller to
// remove, Marlowin's remove their own, and Korvel's class members hand the
// object back in the result register.

#include "KorvelMsvcNames.h"
#include "StackCleanup.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Pointers are 32 bits wide here, so they can be passed to CallRaw as raw stack words.
std::uint32_t Address(const void* p)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

class CallingConventionTest : public ::testing::Test {
protected:
    // Libraries are loaded only on first lookup, so only the ones a test used are freed.
    void TearDown() override
    {
        for (HMODULE library : {m_korvel, m_marlowin})
            if (library)
                FreeLibrary(library);
    }

    // Loads file into library once, then looks up name. A missing library or export fails the
    // test, naming both, and returns null for the caller's ASSERT.
    const void* Export(HMODULE& library, const char* file, const char* name)
    {
        if (!library)
            library = LoadLibraryA(file);
        const void* address = library ? reinterpret_cast<const void*>(GetProcAddress(library, name)) : nullptr;
        EXPECT_NE(address, nullptr) << file << ": " << name;
        return address;
    }
    const void* Korvel(const char* name) { return Export(m_korvel, "Korvel.dll", name); }
    const void* Marlowin(const char* name) { return Export(m_marlowin, "Marlowin.dll", name); }

private:
    HMODULE m_korvel = nullptr;
    HMODULE m_marlowin = nullptr;
};

TEST_F(CallingConventionTest, KorvelLeavesTheArgumentsToTheCaller)
{
    std::uint32_t count = 0;
    std::uint8_t buffer[4] = {};
    // Refused lengths: the calls return at once, having touched nothing.
    for (const char* name : {KorvelMsvc.readBuffer, KorvelMsvc.writeBuffer, "_Z17ZI65D4_ReadBufferPvjPhPj",
                             "_Z18ZI65D4_WriteBufferPvjPKhPj"}) {
        const void* function = Korvel(name);
        ASSERT_NE(function, nullptr);
        // Four 32-bit arguments take 16 bytes; finding all 16 left means the caller must remove
        // them. Length 300 is refused, so the null handle is never used.
        const RawCall call = CallRaw(function, {0, 300, Address(buffer), Address(&count)});
        EXPECT_EQ(call.result, 0u) << name;
        EXPECT_EQ(call.leftOnStack, 16u) << name;
    }
}

TEST_F(CallingConventionTest, KorvelClassMembersReturnTheObjectAndLeaveTheirArguments)
{
    std::uint8_t object[4] = {};
    std::uint8_t source[4] = {};
    for (const char* name : {"_ZN7CKorvelC1Ev", "_ZN7CKorvelC2Ev"}) {
        const void* constructor = Korvel(name);
        ASSERT_NE(constructor, nullptr);
        // The object pointer goes on the stack as the one 4-byte argument and must come back as
        // the result.
        const RawCall call = CallRaw(constructor, {Address(object)});
        EXPECT_EQ(call.result, Address(object)) << name;
        EXPECT_EQ(call.leftOnStack, 4u) << name;
    }
    for (const char* name : {KorvelMsvc.assign, "_ZN7CKorvelaSERKS_"}) {
        const void* assign = Korvel(name);
        ASSERT_NE(assign, nullptr);
        // Object and source take 8 bytes, all left for the caller.
        const RawCall call = CallRaw(assign, {Address(object), Address(source)});
        EXPECT_EQ(call.result, Address(object)) << name;
        EXPECT_EQ(call.leftOnStack, 8u) << name;
    }
}

TEST_F(CallingConventionTest, MarlowinRemovesItsOwnArguments)
{
    std::int32_t count = 0;
    // Passed as the handle, so no transfer or close takes place.
    const std::uint32_t noDevice = 0xFFFFFFFFu;
    struct Case {
        const char* name;
        std::vector<std::uint32_t> arguments;
    };
    // Calls that find nothing to do: no tuner, a refused length, no handle.
    const Case cases[] = {
        {"ZI65D4_OpenDevice", {0}},
        {"ZI65D4_WriteBuffer", {noDevice, 0x7FFFFFFFu, 0, Address(&count)}},
        {"ZI65D4_ReadBuffer", {noDevice, 0x7FFFFFFFu, 0, Address(&count)}},
        {"ZI65D4_CloseDevice", {noDevice}},
    };
    for (const Case& c : cases) {
        const void* function = Marlowin(c.name);
        ASSERT_NE(function, nullptr);
        // 0 left means the function removed all its own argument bytes, whatever their number: 4
        // for OpenDevice, 16 for the transfers.
        EXPECT_EQ(CallRaw(function, c.arguments).leftOnStack, 0u) << c.name;
    }
}

} // namespace
