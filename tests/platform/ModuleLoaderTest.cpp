#include "ModuleLoader.h"
#include "RadioModuleApi.h"
#include "RecordingModule.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>

namespace {

struct NameCase {
    const char* windowsName;
    const char* fileName;
};

void PrintTo(const NameCase& name, std::ostream* os)
{
    *os << name.windowsName;
}

class LibraryNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(LibraryNameTest, MapsWindowsNameToSharedObject)
{
    // The extension is dropped whatever its case, and "lib" and ".so" are added; a name without an
    // extension simply gains both.
    EXPECT_EQ(PlatformLibraryName(GetParam().windowsName), GetParam().fileName);
}

INSTANTIATE_TEST_SUITE_P(Names, LibraryNameTest,
                         testing::Values(NameCase{"Tessmod.dll", "libTessmod.so"},
                                         NameCase{"Contora.DLL", "libContora.so"},
                                         NameCase{"Plain", "libPlain.so"}));

class ModuleLoaderTest : public testing::Test {
protected:
    // Each test gets a fresh, empty program folder, removed with the fixture.
    void SetUp() override { ASSERT_TRUE(m_appDir.isValid()); }

    std::string AppDir() const { return m_appDir.path().toStdString(); }

    void Install(const std::string& source, const std::string& fileName) const
    {
        // copy_file throws rather than overwrite, so each file is installed once per test.
        std::filesystem::copy_file(source, std::filesystem::path(AppDir()) / fileName);
    }

    QTemporaryDir m_appDir;
};

// Every entry point, with whether the program cannot do without it.
struct EntrySlot {
    const char* name;
    bool required;
    // Tells whether the table's member for this entry was resolved, so the table can be checked in
    // a loop.
    bool (*present)(const RadioEntryPoints&);
};

// #name gives the member's name as text for failure messages; the captureless lambda converts to
// the plain function pointer the field holds.
#define ENTRY_SLOT(name, required) EntrySlot{#name, required, [](const RadioEntryPoints& e) { return bool(e.name); }}

// Eight entries are optional: CPUTemp, GetVolume, GetSignal, the two text queries and the three
// recording ones.
const EntrySlot EntrySlots[] = {
    ENTRY_SLOT(CPUTemp, false),    ENTRY_SLOT(SetMode, true),    ENTRY_SLOT(GetFrequency, true),
    ENTRY_SLOT(SetFrequency, true), ENTRY_SLOT(AutoScan, true),  ENTRY_SLOT(OneStep, true),
    ENTRY_SLOT(GetLocation, true), ENTRY_SLOT(SetLocation, true), ENTRY_SLOT(GetVolume, false),
    ENTRY_SLOT(HaveRadio, true),   ENTRY_SLOT(ReadPIC, true),    ENTRY_SLOT(WritePIC, true),
    ENTRY_SLOT(GetStereo, true),   ENTRY_SLOT(CloseRadio, true), ENTRY_SLOT(GetRadioModule, true),
    ENTRY_SLOT(GetSignal, false),  ENTRY_SLOT(GetStationText, false), ENTRY_SLOT(GetRadioText, false),
    ENTRY_SLOT(StartRecording, false), ENTRY_SLOT(StopRecording, false), ENTRY_SLOT(GetRecording, false),
};

TEST_F(ModuleLoaderTest, LoadsStandInByWindowsNameFromProgramFolderAndResolvesAllEntryPoints)
{
    Install(SOLVANE_APPDIR_BUILT "/libTessmod.so", "libTessmod.so");

    // Given here with a trailing slash and without one in the other tests, so both forms must
    // work.
    ModuleHandle module = LoadModule("Tessmod.dll", AppDir() + "/");
    ASSERT_NE(module, nullptr) << LastModuleError();

    Dl_info origin{};
    // dladdr names the file a symbol came from, proving the copy in the program folder was the one
    // loaded.
    ASSERT_NE(dladdr(FindEntryPoint(module, "HaveRadio"), &origin), 0);
    EXPECT_EQ(std::filesystem::path(origin.dli_fname), std::filesystem::path(AppDir()) / "libTessmod.so");

    RadioEntryPoints entries;
    EXPECT_TRUE(ResolveRadioEntryPoints(module, entries));
    for (const EntrySlot& slot : EntrySlots) {
        EXPECT_TRUE(slot.present(entries)) << slot.name;
    }
    EXPECT_EQ(entries.HaveRadio(), 1);
    UnloadModule(module);
}

TEST_F(ModuleLoaderTest, FallsBackToTheSystemSearch)
{
    // No libQt6Core.so is in the program folder, so this can only succeed through the system
    // search, which finds the Qt this test runs with.
    ModuleHandle module = LoadModule("Qt6Core.dll", AppDir());
    EXPECT_NE(module, nullptr) << LastModuleError();
    UnloadModule(module);
}

TEST_F(ModuleLoaderTest, ReportsMissingLibrary)
{
    EXPECT_EQ(LoadModule("Nothere.dll", AppDir()), nullptr);
    // The error names the shared-object file sought, not the Windows name asked for.
    EXPECT_NE(LastModuleError().find("libNothere.so"), std::string::npos) << LastModuleError();
}

TEST_F(ModuleLoaderTest, ReportsBrokenLibraryInProgramFolderWithoutLoadingAnotherCopy)
{
    // A file that is not a shared object, under the name of a library the system does have. The
    // load must fail on it rather than fall back to the system copy.
    std::ofstream(std::filesystem::path(AppDir()) / "libQt6Core.so") << "not a shared object";
    EXPECT_EQ(LoadModule("Qt6Core.dll", AppDir()), nullptr);
    EXPECT_FALSE(LastModuleError().empty());
}

TEST_F(ModuleLoaderTest, ReportsMissingRequiredEntryPoint)
{
    RecordingModule recording(AppDir(), RecordingModule::Variant::WithoutGetStereo);
    ModuleHandle module = LoadModule("Tessmod.dll", AppDir());
    ASSERT_NE(module, nullptr) << LastModuleError();

    // A failed lookup also sets LastModuleError.
    EXPECT_EQ(FindEntryPoint(module, "GetStereo"), nullptr);
    EXPECT_FALSE(LastModuleError().empty());

    RadioEntryPoints entries;
    EXPECT_FALSE(ResolveRadioEntryPoints(module, entries));
    for (const EntrySlot& slot : EntrySlots) {
        // Resolution goes on past the missing entry: every other member is filled, and only
        // GetStereo stays empty.
        EXPECT_EQ(slot.present(entries), std::string(slot.name) != "GetStereo") << slot.name;
    }
    UnloadModule(module);
}

TEST_F(ModuleLoaderTest, OptionalEntryPointsMayBeMissing)
{
    RecordingModule recording(AppDir(), RecordingModule::Variant::WithoutOptional);
    ModuleHandle module = LoadModule("Tessmod.dll", AppDir());
    ASSERT_NE(module, nullptr) << LastModuleError();

    RadioEntryPoints entries;
    EXPECT_TRUE(ResolveRadioEntryPoints(module, entries));
    for (const EntrySlot& slot : EntrySlots) {
        // With the optional entries absent, exactly the required ones are filled and resolution
        // still succeeds.
        EXPECT_EQ(slot.present(entries), slot.required) << slot.name;
    }
    UnloadModule(module);
}

TEST_F(ModuleLoaderTest, NoModuleResolvesNothing)
{
    EXPECT_EQ(FindEntryPoint(nullptr, "HaveRadio"), nullptr);
    RadioEntryPoints entries;
    EXPECT_FALSE(ResolveRadioEntryPoints(nullptr, entries));
    EXPECT_FALSE(entries.SetMode);
    // An unresolved table still has a callable HaveRadio that returns 0, while SetMode stays
    // empty. Unloading a null module is allowed.
    EXPECT_EQ(entries.HaveRadio(), 0);
    UnloadModule(nullptr);
}

}
