#pragma once

#include <cstdint>
#include <vector>

// What a call through a raw address did on 32-bit x86: its result register
// and how many bytes of the pushed arguments it left on the stack. The
// caller-cleans convention leaves them all; the callee-cleans one none.
struct RawCall {
    std::uint32_t result;
    std::uint32_t leftOnStack;
};

// Pushes the arguments right to left, as both conventions do, and calls
// function; the stack is put back whatever the function did to it.
RawCall CallRaw(const void* function, const std::vector<std::uint32_t>& arguments);
