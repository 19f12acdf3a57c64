#include "FreedMemory.h"

#include <malloc.h>

// glibc keeps freed memory in each thread's arena, and returns it at the
// top of the main heap only: a trim returns every arena's free pages.
void ReturnFreedMemory()
{
    malloc_trim(0);
}
