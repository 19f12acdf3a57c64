// Stands in for the program's start: claims the name given as its argument
// and ends at once, with exit code 0 and no output, when another copy holds
// it. A refused claim is told on standard error, exit code 3. Otherwise it
// says "claimed" (or "unguarded") and stays until it is killed.
#include "SingleInstance.h"

#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: SingleInstanceProbe NAME\n", stderr);
        return 2;
    }
    const SingleInstanceClaim claim = ClaimSingleInstance(argv[1]);
    switch (claim.result) {
    case SingleInstanceClaim::Result::HeldElsewhere: return 0;
    case SingleInstanceClaim::Result::Refused: std::fprintf(stderr, "%s\n", claim.problem.c_str()); return 3;
    case SingleInstanceClaim::Result::Unguarded: std::puts("unguarded"); break;
    case SingleInstanceClaim::Result::Claimed: std::puts("claimed"); break;
    }
    std::fflush(stdout);
    for (;;) {
        ::pause();
    }
}
