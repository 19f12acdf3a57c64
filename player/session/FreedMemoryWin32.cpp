#include "FreedMemory.h"

// The Windows heap decommits what is freed on its own.
void ReturnFreedMemory()
{
}
