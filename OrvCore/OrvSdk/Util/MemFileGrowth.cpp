#include "Util/MemFileGrowth.h"

#include <cstdlib>
#include <sys/mman.h>

namespace {
// Huge pages where the system gives them on request. A buffer reserved at once, as the MSEQ renderer reserves
// its sound, then takes a page fault for every 2 MiB rather than for every 4 KiB and fills in a quarter to two
// thirds of the time, for at most one huge page more of resident memory (MemFileFillBench); a buffer grown piece
// by piece is moved as it grows, lies mostly on small pages and gains nothing measurable. The advice covers every
// page the buffer touches, so that the huge pages can start where its mapping does.
void AdviseHugePages(uchar* buffer, uint64_t size)
{
#ifdef MADV_HUGEPAGE
    constexpr uint64_t kHugePage = uint64_t(2) << 20;
    constexpr uintptr_t kPage = 4096;
    if (size < kHugePage)
        return;
    const uintptr_t first = reinterpret_cast<uintptr_t>(buffer) & ~(kPage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(buffer) + uintptr_t(size) + kPage - 1) & ~(kPage - 1);
    ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE); // only advice: a refusal costs nothing
#else
    (void)buffer;
    (void)size;
#endif
}
} // namespace

namespace MemFileGrowth {

bool Grow(uchar*& buffer, uint32_t& capacity, uint64_t needed, bool adviseHugePages)
{
    if (needed <= capacity)
        return true;
    if (needed > UINT32_MAX)
        return false;
    uint64_t wanted = needed + needed / 10;
    if (wanted > UINT32_MAX)
        wanted = UINT32_MAX;
    uchar* grown = static_cast<uchar*>(std::realloc(buffer, static_cast<size_t>(wanted)));
    if (!grown)
        return false; // the old buffer stays as it was
    buffer = grown;
    capacity = static_cast<uint32_t>(wanted);
    if (adviseHugePages)
        AdviseHugePages(buffer, capacity);
    return true;
}

} // namespace MemFileGrowth
