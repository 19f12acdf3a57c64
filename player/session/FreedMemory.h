#pragma once

// Hands the system back the memory the program has let go of: the start
// parses whole configurations (fonts, sound) on threads of their own and
// drops most of what it read, which the allocator would otherwise keep for
// the whole run.
void ReturnFreedMemory();
