// The library loader on LoadLibraryA: a module found by its name beside the
// program, its entry points by their plain names, called in the module's
// convention.

#include "ModuleLoader.h"
#include "RadioModuleApi.h"

#include <gtest/gtest.h>

namespace {

TEST(ModuleLoaderWin32Test, LoadsAModuleByNameAndCallsItsEntryPoints)
{
    EXPECT_EQ(PlatformLibraryName("Tessmod.dll"), "Tessmod.dll");
    const ModuleHandle module = LoadModule("RadioModuleProbe.dll", "");
    ASSERT_NE(module, nullptr) << LastModuleError();
    RadioEntryPoints entries;
    EXPECT_TRUE(ResolveRadioEntryPoints(module, entries)) << LastModuleError();
    EXPECT_EQ(entries.SetFrequency(0, 9630), 1);
    EXPECT_EQ(entries.GetFrequency(0), 9630);
    EXPECT_EQ(entries.OneStep(1), 9640);
    std::int32_t low = 0, high = 0, other = 0;
    EXPECT_EQ(entries.GetLocation(0, &low, &high, &other), 1);
    EXPECT_EQ(low, 8750);
    EXPECT_EQ(high, 10800);
    UnloadModule(module);
}

TEST(ModuleLoaderWin32Test, MissingModulesAndEntryPointsAreNamedInTheError)
{
    EXPECT_EQ(LoadModule("NoSuchModule.dll", ""), nullptr);
    EXPECT_FALSE(LastModuleError().empty());

    const ModuleHandle module = LoadModule("RadioModuleProbe.dll", "");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(FindEntryPoint(module, "NoSuchEntry"), nullptr);
    EXPECT_FALSE(LastModuleError().empty());
    EXPECT_NE(FindEntryPoint(module, "GetFrequency"), nullptr);
    EXPECT_TRUE(LastModuleError().empty());
    // The decorated stdcall name is not what the program looks up.
    EXPECT_EQ(FindEntryPoint(module, "_GetFrequency@4"), nullptr);
    UnloadModule(module);

    EXPECT_EQ(FindEntryPoint(nullptr, "GetFrequency"), nullptr);
    EXPECT_FALSE(LastModuleError().empty());
}

} // namespace
