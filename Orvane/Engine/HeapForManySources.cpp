#include "HeapForManySources.h"

#include <malloc.h>
#include <sys/resource.h>

namespace {
bool Unlimited(int resource)
{
    rlimit limit{};
    return getrlimit(resource, &limit) == 0 && limit.rlim_cur == RLIM_INFINITY;
}
} // namespace

void HeapForManySources::Set()
{
    // Under a limit of the address space or of data, room the heap keeps would be taken from what the run may hold,
    // and a run that fits the limit could fail for it.
    if (!Unlimited(RLIMIT_AS) || !Unlimited(RLIMIT_DATA))
        return;
    mallopt(M_MMAP_THRESHOLD, int(kMmapThreshold));
    mallopt(M_TRIM_THRESHOLD, int(kTrimThreshold));
    mallopt(M_TOP_PAD, int(kTopPad));
}
