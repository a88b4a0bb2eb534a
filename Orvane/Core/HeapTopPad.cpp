#include "Core/HeapTopPad.h"

#include <malloc.h>
#include <sys/resource.h>

namespace {
bool Unlimited(int resource)
{
    rlimit limit{};
    return getrlimit(resource, &limit) == 0 && limit.rlim_cur == RLIM_INFINITY;
}
} // namespace

void PadHeapTop()
{
    // Under a limit of the address space or of data (ulimit -v, -d) each arena's pad would be taken from what the
    // run may hold, and a run that fits the limit could fail for it.
    if (!Unlimited(RLIMIT_AS) || !Unlimited(RLIMIT_DATA))
        return;
    // The heap grows by at least the pad and, once freed, shrinks back to it, never below.
    mallopt(M_TOP_PAD, int(kHeapTopPad));
    mallopt(M_TRIM_THRESHOLD, int(kHeapTopPad));
}
