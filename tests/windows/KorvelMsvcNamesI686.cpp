#include "KorvelMsvcNames.h"

const KorvelMsvcNames KorvelMsvc = {
    "?ZI65D4_OpenDevice@@YAPAXXZ",
    "?ZI65D4_ReadBuffer@@YAHPAXKPAEPAK@Z",
    "?ZI65D4_WriteBuffer@@YAHPAXKPAEPAK@Z",
    "??0CKorvel@@QAE@XZ",
    "??4CKorvel@@QAAAAV0@ABV0@@Z",
    "?nKorvel@@3HA",
};

// 32-bit constructors are __thiscall: the object travels in ecx, not on the
// stack.
void* ConstructAsMsvcCaller(const void* constructor, void* object)
{
    using Constructor = void*(__attribute__((thiscall)) *)(void*);
    return reinterpret_cast<Constructor>(const_cast<void*>(constructor))(object);
}
