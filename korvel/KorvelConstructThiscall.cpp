#include "Korvel.h"

#include <new>

// A caller built with Microsoft's compiler constructs with __thiscall (the
// object in ecx), while Korvel's own constructor takes it on the stack like
// every other member. This entry answers the Microsoft name on 32-bit
// Windows; with no arguments on the stack there is nothing for either side
// to remove.
extern "C" void* __attribute__((thiscall)) KorvelConstructThiscall(void* object)
{
    return ::new (object) CKorvel;
}
