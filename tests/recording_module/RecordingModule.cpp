/*
 * Drives the recording radio module from a test. The constructor copies the chosen variant's
 * library into a test AppDir under the platform name for "Tessmod.dll" and loads it, and the
 * handle is held until destruction. Every control method looks its exported C function up by name
 * on each call through Control, then forwards its arguments. Strings pass as c_str pointers that
 * live only for the call.
 */
#include "RecordingModule.h"

#include <filesystem>
#include <stdexcept>

std::string RecordingModule::LibraryPath(Variant variant)
{
    // Complete breaks out of the switch, so every value, even one outside the enum, ends at the
    // complete library and the function always returns.
    switch (variant) {
    case Variant::WithoutOptional:
        return RECORDING_MODULE_WITHOUT_OPTIONAL;
    case Variant::WithoutGetStereo:
        return RECORDING_MODULE_WITHOUT_GETSTEREO;
    case Variant::Complete:
        break;
    }
    return RECORDING_MODULE_COMPLETE;
}

RecordingModule::RecordingModule(const std::string& appDir, Variant variant)
{
    namespace fs = std::filesystem;
    std::error_code ignored;
    // The error_code overload makes a missing folder count as not equivalent instead of throwing.
    // Only an existing folder that is the built AppDir is refused.
    if (fs::equivalent(appDir, SOLVANE_APPDIR_BUILT, ignored)) {
        throw std::runtime_error("The recording module goes into a test's own AppDir, not the built program's");
    }

    // Written beside the target and renamed over it: a module already
    // loaded from that path keeps its pages intact (and stays the instance
    // in use until its last handle is gone).
    const fs::path target = fs::path(appDir) / PlatformLibraryName("Tessmod.dll");
    const fs::path part = target.string() + ".part";
    // Overwriting lets a .part file left behind earlier not stop the copy. The rename then
    // replaces any earlier target in one step.
    fs::copy_file(LibraryPath(variant), part, fs::copy_options::overwrite_existing);
    fs::rename(part, target);
    // It loads by the bare name with appDir, the way the program does, and not by the target path.
    m_module = LoadModule("Tessmod.dll", appDir);
    // On failure the copied library stays in appDir, and the error text comes from
    // LastModuleError.
    if (!m_module) {
        throw std::runtime_error("Cannot load the recording module from " + target.string() + ": " +
                                 LastModuleError());
    }
}

RecordingModule::~RecordingModule()
{
    // The constructor throws unless m_module is set, and copying is deleted, so each object
    // unloads exactly the one handle it loaded.
    UnloadModule(m_module);
}

ModuleHandle RecordingModule::Handle() const
{
    return m_module;
}

template <typename Fn>
Fn RecordingModule::Control(const char* name) const
{
    // The name is looked up anew on every call. The cast trusts Fn, so a Fn that differs from the
    // export's real signature still compiles but calls wrongly.
    auto control = reinterpret_cast<Fn>(FindEntryPoint(m_module, name));
    if (!control) {
        throw std::runtime_error(std::string("The recording module lacks ") + name);
    }
    return control;
}

std::vector<std::string> RecordingModule::Log() const
{
    // Both functions are resolved before any entry is read. The size is read once, and each
    // entry's text is copied into a std::string at once.
    const auto entry = Control<RecordingLogEntryFn>("RecordingModule_LogEntry");
    const std::int32_t size = Control<RecordingLogSizeFn>("RecordingModule_LogSize")();
    std::vector<std::string> log;
    for (std::int32_t i = 0; i < size; ++i) {
        log.emplace_back(entry(i));
    }
    return log;
}

void RecordingModule::ClearLog()
{
    Control<RecordingClearLogFn>("RecordingModule_ClearLog")();
}

void RecordingModule::Reset()
{
    Control<RecordingResetFn>("RecordingModule_Reset")();
}

void RecordingModule::SetHaveRadio(std::int32_t answer)
{
    Control<RecordingSetHaveRadioFn>("RecordingModule_SetHaveRadio")(answer);
}

void RecordingModule::SetBand(std::int32_t low, std::int32_t high, std::int32_t other)
{
    Control<RecordingSetBandFn>("RecordingModule_SetBand")(low, high, other);
}

void RecordingModule::SetTunedFrequency(std::int32_t frequency)
{
    Control<RecordingSetTunedFrequencyFn>("RecordingModule_SetTunedFrequency")(frequency);
}

std::int32_t RecordingModule::TunedFrequency() const
{
    return Control<RecordingTunedFrequencyFn>("RecordingModule_TunedFrequency")();
}

void RecordingModule::QueueFrequencies(const std::vector<std::int32_t>& frequencies)
{
    // The function is resolved once outside the loop. The frequencies go in vector order, the
    // order GetFrequency(0) will answer them.
    const auto queue = Control<RecordingQueueFrequencyFn>("RecordingModule_QueueFrequency");
    for (const std::int32_t frequency : frequencies) {
        queue(frequency);
    }
}

void RecordingModule::QueueScan(std::int32_t ticks, std::int32_t endFrequency)
{
    Control<RecordingQueueScanFn>("RecordingModule_QueueScan")(ticks, endFrequency);
}

void RecordingModule::SetTickInterval(std::int32_t milliseconds)
{
    Control<RecordingSetTickIntervalFn>("RecordingModule_SetTickInterval")(milliseconds);
}

void RecordingModule::MarkScanReturns(bool on)
{
    // The C interface takes an int32, so the bool is passed as 1 or 0.
    Control<RecordingMarkScanReturnsFn>("RecordingModule_MarkScanReturns")(on ? 1 : 0);
}

std::int32_t RecordingModule::ScanDepth() const
{
    return Control<RecordingScanDepthFn>("RecordingModule_ScanDepth")();
}

void RecordingModule::SetReception(std::int32_t signal, std::int32_t stereo, const std::string& stationText)
{
    // The pointer refers to the caller's stationText and is valid only until this call returns.
    Control<RecordingSetReceptionFn>("RecordingModule_SetReception")(signal, stereo, stationText.c_str());
}

void RecordingModule::SetRadioText(const std::string& text)
{
    Control<RecordingSetRadioTextFn>("RecordingModule_SetRadioText")(text.c_str());
}

void RecordingModule::SetStation(std::int32_t frequency, const std::string& name)
{
    Control<RecordingSetStationFn>("RecordingModule_SetStation")(frequency, name.c_str());
}

std::int32_t RecordingModule::ReceptionReads() const
{
    return Control<RecordingReceptionReadsFn>("RecordingModule_ReceptionReads")();
}

void RecordingModule::SetRecording(std::int32_t state, std::int32_t startAnswer, const std::string& message)
{
    Control<RecordingSetRecordingFn>("RecordingModule_SetRecording")(state, startAnswer, message.c_str());
}
