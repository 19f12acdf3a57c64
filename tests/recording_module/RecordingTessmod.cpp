/*
 * Exports the radio module's stdcall entry points, each logging its call into one shared Recording
 * and answering from it, plus extern "C" control functions through which a test scripts those
 * answers and reads the log. All state lives in the single Recording that State() returns, so
 * entry points and controls see the same values for as long as the library stays loaded. AutoScan
 * waits in a nested QEventLoop per call and steps the tuned frequency on each tick of its own
 * timer. The scan ends when its scripted ticks run out, when a station is reached, or when
 * SetMode(0), CloseRadio, AutoScan(-1) or RecordingModule_Reset ends it. Reception and
 * recording-status polls are counted or left unlogged, so the log holds only commands.
 */
#include "CallingConvention.h"
#include "ModuleExport.h"
#include "RecordingControl.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// How far one OneStep or one scan tick moves the tuned frequency; it is also the default
// bandOther.
constexpr std::int32_t Step = 5;
// The highest stored slot. storedSlots has SlotCount + 1 entries so that slots 1 to 9 index it
// directly; entry 0 goes unused because slot 0 is the tuned frequency.
constexpr int SlotCount = 9;

// ticks counts the steps before the scan finishes: 0 means at once, and a negative count never
// runs out. An endFrequency that is not negative is tuned at the finish.
struct ScanScript {
    std::int32_t ticks;
    std::int32_t endFrequency;
};

// Everything a test can script, and the log of calls, with the answers an
// unscripted module gives.
struct Recording {
    std::vector<std::string> log;
    std::int32_t haveRadio = 1;
    std::int32_t bandLow = 8750;
    std::int32_t bandHigh = 10800;
    std::int32_t bandOther = Step;
    std::int32_t tuned = 8750;
    std::int32_t storedSlots[SlotCount + 1] = {};
    // Answers for GetFrequency(0), taken front first.
    std::deque<std::int32_t> frequencies;
    std::deque<ScanScript> scans;
    std::int32_t tickMilliseconds = 25;
    bool markScanReturns = false;
    // Set while a scan runs and cleared by EndScan; each nested wait checks it after waking.
    bool scanning = false;
    std::int32_t scanDirection = 1;
    // The event loops of the AutoScan calls still waiting, with the innermost last; EndScan quits
    // all of them and ScanDepth reports how many there are.
    std::vector<QEventLoop*> waits;
    std::int32_t signal = 0;
    std::int32_t stereo = 0;
    std::string stationText;
    std::string radioText;
    std::int32_t receptionReads = 0;
    // Frequencies where a scan stops and where GetStationText answers with the name; while it is
    // empty, stationText is used instead.
    std::map<std::int32_t, std::string> stations;
    // Becomes 2 after a StartRecording that answers 1, and goes back to 1 on StopRecording;
    // GetRecording returns it as it stands.
    std::int32_t recordingState = 1;
    std::int32_t startAnswer = 1;
    std::string recordingMessage;
};

// A function-local static, built on first use and shared by every entry point and control.
Recording& State()
{
    static Recording recording;
    return recording;
}

// A program that loads the module in its own process is watched through
// a file: with RECORDING_MODULE_LOG set, every entry is also appended
// there at once, so it survives however the program ends.
void Log(std::string entry)
{
    // The file is opened and closed for each entry so every line is written before the next call;
    // a path that cannot be opened is skipped, and the entry is still kept in memory.
    if (const char* path = std::getenv("RECORDING_MODULE_LOG")) {
        if (std::FILE* file = std::fopen(path, "a")) {
            std::fprintf(file, "%s\n", entry.c_str());
            std::fclose(file);
        }
    }
    State().log.push_back(std::move(entry));
}

// For example, ("SetFrequency", {0, 9500}) gives "SetFrequency(0, 9500)", and an empty list gives
// "HaveRadio()".
void Record(const char* name, std::initializer_list<std::int32_t> arguments)
{
    std::string entry = std::string(name) + "(";
    bool first = true;
    for (const std::int32_t argument : arguments) {
        entry += (first ? "" : ", ") + std::to_string(argument);
        first = false;
    }
    Log(entry + ")");
}

// Only 1 moves up and any other value moves down. Passing either band edge wraps to the other:
// with the default band, 10800 + 5 exceeds 10800 and becomes 8750.
void MoveOneStep(std::int32_t direction)
{
    Recording& state = State();
    if (direction == 1) {
        state.tuned = state.tuned + Step > state.bandHigh ? state.bandLow : state.tuned + Step;
    } else {
        state.tuned = state.tuned - Step < state.bandLow ? state.bandHigh : state.tuned - Step;
    }
}

// Quits every waiting loop, not only the innermost, so each nested scan wakes, sees scanning false
// and returns.
void EndScan()
{
    Recording& state = State();
    state.scanning = false;
    for (QEventLoop* wait : state.waits) {
        wait->quit();
    }
}

void FinishScript(const ScanScript& script)
{
    // A negative endFrequency leaves the frequency where the steps left it.
    if (script.endFrequency >= 0) {
        State().tuned = script.endFrequency;
    }
    EndScan();
}

// Waits in a loop of its own, woken by its own ticker; only the innermost
// waiting call moves the frequency, like the real module.
void RunScan(const ScanScript& script)
{
    Recording& state = State();
    QEventLoop wait;
    QTimer ticker;
    ticker.setInterval(state.tickMilliseconds);
    // A tick only quits the loop and hands control back to the while below; the ticker keeps
    // running, so the next exec waits for the next tick.
    QObject::connect(&ticker, &QTimer::timeout, &wait, &QEventLoop::quit);
    // Registered so that EndScan, called from a handler or a nested call, can quit this loop.
    state.waits.push_back(&wait);
    ticker.start();
    std::int32_t ticksLeft = script.ticks;
    while (state.scanning) {
        wait.exec();
        // A stop also quits the loop, so scanning is checked again before any step.
        if (!state.scanning) {
            break;
        }
        MoveOneStep(state.scanDirection);
        // The tick count is checked before stations: with 3 ticks, the third step finishes the
        // scan even on a station.
        if (ticksLeft > 0 && --ticksLeft == 0) {
            FinishScript(script);
        } else if (state.stations.count(state.tuned) != 0) {
            EndScan();
        }
    }
    // Removed before the loop leaves scope, so a later EndScan never touches a destroyed loop.
    state.waits.erase(std::find(state.waits.begin(), state.waits.end(), &wait));
}

}

// Entry points have C names and the stdcall convention for lookup by name; CONTROL functions keep
// the default convention.
#define RECORDED_ENTRY extern "C" SOLVANE_MODULE_EXPORT std::int32_t SOLVANE_STDCALL
#define CONTROL extern "C" SOLVANE_MODULE_EXPORT

RECORDED_ENTRY CPUTemp()
{
    Record("CPUTemp", {});
    return 0;
}

RECORDED_ENTRY SetMode(std::int32_t mode)
{
    Record("SetMode", {mode});
    // Mode 0 also ends any scan in progress.
    if (mode == 0) {
        EndScan();
    }
    return 1;
}

RECORDED_ENTRY GetFrequency(std::int32_t slot)
{
    Record("GetFrequency", {slot});
    Recording& state = State();
    // Slot 0 is the tuned frequency, first replaced by the next queued answer if one waits; slots
    // 1 to 9 are stored values, and any other slot answers 0.
    if (slot == 0) {
        if (!state.frequencies.empty()) {
            state.tuned = state.frequencies.front();
            state.frequencies.pop_front();
        }
        return state.tuned;
    }
    return slot > 0 && slot <= SlotCount ? state.storedSlots[slot] : 0;
}

RECORDED_ENTRY SetFrequency(std::int32_t slot, std::int32_t frequency)
{
    Record("SetFrequency", {slot, frequency});
    // Slots out of range are ignored but still answer 1.
    if (slot == 0) {
        State().tuned = frequency;
    } else if (slot > 0 && slot <= SlotCount) {
        State().storedSlots[slot] = frequency;
    }
    return 1;
}

RECORDED_ENTRY AutoScan(std::int32_t direction)
{
    Record("AutoScan", {direction});
    Recording& state = State();
    // -1 stops a scan and returns at once without starting one.
    if (direction == -1) {
        EndScan();
        return 1;
    }
    if (direction != 0 && direction != 1) {
        return 0;
    }

    // The unscripted default: with no stations, 0 ticks finish at once; with stations, -1 ticks
    // seek until one is reached.
    ScanScript script{state.stations.empty() ? 0 : -1, -1};
    if (!state.scans.empty()) {
        script = state.scans.front();
        state.scans.pop_front();
    }
    // Set before the wait so that an AutoScan(-1) from inside it can clear it.
    state.scanning = true;
    state.scanDirection = direction;
    // Without a Qt application there is nothing to wait on.
    if (script.ticks == 0 || !QCoreApplication::instance()) {
        FinishScript(script);
    } else {
        RunScan(script);
    }
    // Logged after the wait, so calls made during the scan come before it in the log.
    if (state.markScanReturns) {
        Log("AutoScan(" + std::to_string(direction) + ") returned");
    }
    return 1;
}

RECORDED_ENTRY OneStep(std::int32_t direction)
{
    Record("OneStep", {direction});
    // Other directions are logged but move nothing.
    if (direction == 0 || direction == 1) {
        MoveOneStep(direction);
    }
    return 1;
}

// The addresses are not logged: they differ from run to run.
RECORDED_ENTRY GetLocation(std::int32_t which, std::int32_t* low, std::int32_t* high, std::int32_t* other)
{
    Record("GetLocation", {which});
    const Recording& state = State();
    // Null out-pointers are skipped.
    if (low) {
        *low = state.bandLow;
    }
    if (high) {
        *high = state.bandHigh;
    }
    if (other) {
        *other = state.bandOther;
    }
    return 1;
}

RECORDED_ENTRY SetLocation(std::int32_t location)
{
    Record("SetLocation", {location});
    return 1;
}

RECORDED_ENTRY GetVolume()
{
    Record("GetVolume", {});
    return 0;
}

RECORDED_ENTRY HaveRadio()
{
    Record("HaveRadio", {});
    return State().haveRadio;
}

RECORDED_ENTRY ReadPIC()
{
    Record("ReadPIC", {});
    return 0;
}

RECORDED_ENTRY WritePIC()
{
    Record("WritePIC", {});
    return 0;
}

// The reception reads are polled every second while the radio plays: they
// are counted, not logged, so that the log keeps to the user's commands.
RECORDED_ENTRY GetStereo()
{
    ++State().receptionReads;
    return State().stereo;
}

RECORDED_ENTRY CloseRadio()
{
    Record("CloseRadio", {});
    // Closing also ends any scan in progress.
    EndScan();
    return 1;
}

RECORDED_ENTRY GetRadioModule()
{
    Record("GetRadioModule", {});
    return 0;
}

RECORDED_ENTRY GetSignal()
{
    ++State().receptionReads;
    return State().signal;
}

// Copies at most size - 1 characters and adds a NUL: "RADIO ON" into 4 bytes copies and returns 3.
// A null buffer, or a size of 0 or less, copies nothing and returns 0.
static std::int32_t CopyText(const std::string& text, char* buffer, std::int32_t size)
{
    if (!buffer || size <= 0) {
        return 0;
    }
    const std::size_t length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<std::int32_t>(length);
}

RECORDED_ENTRY GetStationText(char* buffer, std::int32_t size)
{
    ++State().receptionReads;
    const Recording& state = State();
    // Between stations the name is empty text, not stationText.
    if (state.stations.empty()) {
        return CopyText(state.stationText, buffer, size);
    }
    const auto station = state.stations.find(state.tuned);
    return CopyText(station != state.stations.end() ? station->second : std::string(), buffer, size);
}

RECORDED_ENTRY GetRadioText(char* buffer, std::int32_t size)
{
    ++State().receptionReads;
    return CopyText(State().radioText, buffer, size);
}

// Logged with the path and title: "StartRecording(/a/b.opus, Name)".
RECORDED_ENTRY StartRecording(const char* path, const char* title)
{
    Log(std::string("StartRecording(") + (path ? path : "") + ", " + (title ? title : "") + ")");
    // Only an answer of 1 starts a recording; any other scripted answer is returned with
    // recordingState unchanged.
    if (State().startAnswer == 1)
        State().recordingState = 2;
    return State().startAnswer;
}

RECORDED_ENTRY StopRecording()
{
    Record("StopRecording", {});
    // Answers 1 only when a recording was running in state 2.
    const bool running = State().recordingState == 2;
    if (running)
        State().recordingState = 1;
    return running ? 1 : 0;
}

// Polled while a recording runs: not logged.
RECORDED_ENTRY GetRecording(std::int32_t* seconds, std::int32_t* bytes, char* message, std::int32_t size)
{
    if (seconds)
        *seconds = 0;
    if (bytes)
        *bytes = 0;
    // The message is handed out once: exchange empties it, so the next poll gets empty text.
    CopyText(std::exchange(State().recordingMessage, {}), message, size);
    return State().recordingState;
}

CONTROL void RecordingModule_Reset()
{
    Recording& state = State();
    EndScan();
    // Kept across the reset because the loops still registered belong to AutoScan calls on the
    // stack, which remove their own entries when they return.
    std::vector<QEventLoop*> waits = std::move(state.waits);
    state = Recording{};
    state.waits = std::move(waits);
}

CONTROL std::int32_t RecordingModule_LogSize()
{
    return static_cast<std::int32_t>(State().log.size());
}

CONTROL const char* RecordingModule_LogEntry(std::int32_t index)
{
    const auto& log = State().log;
    // An index out of range gives nullptr; the returned pointer lasts only until the log changes.
    return index >= 0 && index < static_cast<std::int32_t>(log.size()) ? log[index].c_str() : nullptr;
}

CONTROL void RecordingModule_ClearLog()
{
    State().log.clear();
}

CONTROL void RecordingModule_SetHaveRadio(std::int32_t answer)
{
    State().haveRadio = answer;
}

CONTROL void RecordingModule_SetBand(std::int32_t low, std::int32_t high, std::int32_t other)
{
    Recording& state = State();
    state.bandLow = low;
    state.bandHigh = high;
    state.bandOther = other;
}

CONTROL void RecordingModule_SetTunedFrequency(std::int32_t frequency)
{
    State().tuned = frequency;
}

CONTROL std::int32_t RecordingModule_TunedFrequency()
{
    return State().tuned;
}

CONTROL void RecordingModule_QueueFrequency(std::int32_t frequency)
{
    State().frequencies.push_back(frequency);
}

CONTROL void RecordingModule_QueueScan(std::int32_t ticks, std::int32_t endFrequency)
{
    State().scans.push_back({ticks, endFrequency});
}

CONTROL void RecordingModule_SetTickInterval(std::int32_t milliseconds)
{
    // Clamped to at least 1 ms, so 0 or a negative value still gives a ticking timer.
    State().tickMilliseconds = std::max<std::int32_t>(1, milliseconds);
}

CONTROL void RecordingModule_MarkScanReturns(std::int32_t on)
{
    State().markScanReturns = on != 0;
}

// Counts nested scans too, so a scan started from inside another's wait reads 2.
CONTROL std::int32_t RecordingModule_ScanDepth()
{
    return static_cast<std::int32_t>(State().waits.size());
}

CONTROL void RecordingModule_SetReception(std::int32_t signal, std::int32_t stereo, const char* stationText)
{
    Recording& state = State();
    state.signal = signal;
    state.stereo = stereo;
    state.stationText = stationText ? stationText : "";
}

CONTROL void RecordingModule_SetRadioText(const char* text)
{
    State().radioText = text ? text : "";
}

CONTROL void RecordingModule_SetStation(std::int32_t frequency, const char* name)
{
    // Setting any station also switches GetStationText to station names and makes unscripted scans
    // seek stations.
    State().stations[frequency] = name ? name : "";
}

CONTROL void RecordingModule_SetRecording(std::int32_t state, std::int32_t startAnswer, const char* message)
{
    State().recordingState = state;
    State().startAnswer = startAnswer;
    State().recordingMessage = message ? message : "";
}

CONTROL std::int32_t RecordingModule_ReceptionReads()
{
    return State().receptionReads;
}
