// Claims the single-instance name given as its argument, as a second copy of
// the program would. "hold" keeps the claim until the process is ended from
// outside. Exit code: 0 claimed, 1 held elsewhere, 2 unguarded, 3 refused.

#include "SingleInstance.h"

#include <windows.h>

#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 4;
    const SingleInstanceClaim claim = ClaimSingleInstance(argv[1]);
    if (argc > 2 && std::strcmp(argv[2], "hold") == 0 && claim.result == SingleInstanceClaim::Result::Claimed)
        Sleep(INFINITE);
    return static_cast<int>(claim.result);
}
