#include "StackCleanup.h"

RawCall CallRaw(const void* function, const std::vector<std::uint32_t>& arguments)
{
    std::uint32_t count = static_cast<std::uint32_t>(arguments.size());
    const std::uint32_t* values = arguments.data();
    RawCall call{};
    // edi keeps the stack pointer from before the pushes: the difference
    // after the call is what the function left for its caller to remove.
    asm volatile("mov %%esp, %%edi\n\t"
                 "1:\n\t"
                 "test %%ecx, %%ecx\n\t"
                 "jz 2f\n\t"
                 "pushl -4(%%esi,%%ecx,4)\n\t"
                 "dec %%ecx\n\t"
                 "jmp 1b\n\t"
                 "2:\n\t"
                 "call *%%ebx\n\t"
                 "mov %%edi, %%edx\n\t"
                 "sub %%esp, %%edx\n\t"
                 "mov %%edi, %%esp\n\t"
                 : "=a"(call.result), "=d"(call.leftOnStack), "+c"(count)
                 : "S"(values), "b"(function)
                 : "edi", "memory", "cc");
    return call;
}
