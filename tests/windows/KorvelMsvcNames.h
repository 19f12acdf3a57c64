#pragma once

// Korvel's exports as a caller built with Microsoft's compiler for this
// architecture names them (Windows types: HANDLE, DWORD, BYTE*, DWORD*), and
// how such a caller runs the constructor it finds.
struct KorvelMsvcNames {
    const char* openDevice;
    const char* readBuffer;
    const char* writeBuffer;
    const char* constructor;
    const char* assign;
    const char* variable;
};

extern const KorvelMsvcNames KorvelMsvc;

// Calls constructor on object as Microsoft's compiler would and returns its
// result.
void* ConstructAsMsvcCaller(const void* constructor, void* object);
