#include "KorvelMsvcNames.h"

const KorvelMsvcNames KorvelMsvc = {
    "?ZI65D4_OpenDevice@@YAPEAXXZ",
    "?ZI65D4_ReadBuffer@@YAHPEAXKPEAEPEAK@Z",
    "?ZI65D4_WriteBuffer@@YAHPEAXKPEAEPEAK@Z",
    "??0CKorvel@@QEAA@XZ",
    "??4CKorvel@@QEAAAEAV0@AEBV0@@Z",
    "?nKorvel@@3HA",
};

// 64-bit Windows has one calling convention: the object is the first
// argument.
void* ConstructAsMsvcCaller(const void* constructor, void* object)
{
    using Constructor = void* (*)(void*);
    return reinterpret_cast<Constructor>(const_cast<void*>(constructor))(object);
}
