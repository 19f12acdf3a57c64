#pragma once

#include "RadioModuleApi.h"

class Tuner;

// The radio module's entry points over a tuner the test made, answering as
// the module's exports answer over its own tuner: the program's code runs
// against the simulated, V4L2 or SDR tuner without loading the module. One
// tuner at a time: the last one given here answers every call.
RadioEntryPoints EntryPointsOf(Tuner& tuner);
