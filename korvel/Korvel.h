#pragma once

// Korvel: moves blocks of up to 256 bytes to and from the FM tuner's USB
// device through its vendor driver. The functions keep C++ linkage (their
// exported names are the compiler's decorated ones) and the caller cleans the
// stack, the class members' included.

#include "korvel_export.h"

#include <cstdint>

// 32-bit Windows would otherwise have the class members clean the stack
// themselves; everywhere else there is only the one convention.
#if defined(_WIN32) && !defined(_WIN64)
#define KORVEL_MEMBER_CALL __cdecl
#else
#define KORVEL_MEMBER_CALL
#endif

// A handle to the device, or null when none could be opened. It is the
// platform's file handle (a file descriptor on Linux) and is released with the
// platform's close; Korvel has no close of its own.
KORVEL_EXPORT void* ZI65D4_OpenDevice();

// Results are nonzero on success. A length above 256 is refused (result 0).
KORVEL_EXPORT int ZI65D4_ReadBuffer(void* device, std::uint32_t length, std::uint8_t* buffer,
                                    std::uint32_t* bytesReturned);
KORVEL_EXPORT int ZI65D4_WriteBuffer(void* device, std::uint32_t length, const std::uint8_t* buffer,
                                     std::uint32_t* bytesReturned);

// Kept for callers that link against these names; Korvel itself never uses
// them. Both members hand the object back as their result (the constructor
// too, in the result register, as such callers expect).
class KORVEL_EXPORT CKorvel {
public:
    KORVEL_MEMBER_CALL CKorvel();
    CKorvel& KORVEL_MEMBER_CALL operator=(const CKorvel& other);
};

KORVEL_EXPORT extern std::int32_t nKorvel;
