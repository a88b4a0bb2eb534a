// Once the heap of a run of many sources is set, blocks below the mapping threshold come from the heap, the heap
// grows by at least the pad, and freed room at its top stays there up to the trim threshold; past it the heap is cut
// back to the pad. Under a limit of the address space the heap stays as the allocator sets it. The setting is the
// process's, so each case makes it in a child of its own.
#include "Engine/HeapForManySources.h"
#include "ForkedChild.h"
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <initializer_list>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr long kMb = 1 << 20;

struct CHeapAfterFree
{
    long firstGrowth = 0; // how far the heap's end moved when it first grew for a small block
    long mapped = 0;      // how many of the blocks were mapped apart from the heap
    size_t keptFree = 0;  // the free room left at the top once every block was freed
    long handedBack = 0;  // how far the heap's end moved back then
};

// Allocates small blocks until the heap grows, then blocks of the sizes in MB, touching each, and frees them last first.
CHeapAfterFree FreeBlocksInChild(std::initializer_list<long> sizesMb, bool limitAddressSpace)
{
    const std::vector<long> sizes(sizesMb);
    const CChildEnd end = RunInChild([&sizes, limitAddressSpace] {
        if (limitAddressSpace) {
            const rlimit limit{rlim_t(64) << 30, rlim_t(64) << 30};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        HeapForManySources::Set();
        // Small blocks until the heap grows (the room left at its top may take the first few).
        const char* const start = static_cast<char*>(::sbrk(0));
        // Nothing else is allocated among the blocks, so each freed block joins the room at the top.
        std::vector<char*> small;
        small.reserve(1024);
        std::vector<char*> blocks;
        blocks.reserve(sizes.size());
        long firstGrowth = 0;
        while (firstGrowth == 0 && small.size() < 1024) {
            small.push_back(static_cast<char*>(std::malloc(64 * 1024)));
            small.back()[0] = 1;
            firstGrowth = long(static_cast<char*>(::sbrk(0)) - start);
        }
        const size_t mappedBefore = mallinfo2().hblks;
        for (const long size : sizes) {
            blocks.push_back(static_cast<char*>(std::malloc(size_t(size * kMb))));
            blocks.back()[0] = 1;
        }
        const long mapped = long(mallinfo2().hblks - mappedBefore);
        const char* const grown = static_cast<char*>(::sbrk(0));
        for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
            std::free(*block);
        std::fprintf(stderr, "%ld %ld %zu %ld", firstGrowth, mapped, mallinfo2().keepcost,
                     long(grown - static_cast<char*>(::sbrk(0))));
    });
    CHeapAfterFree heap;
    EXPECT_TRUE(end.ExitedWithZero());
    EXPECT_EQ(std::sscanf(end.err.constData(), "%ld %ld %zu %ld", &heap.firstGrowth, &heap.mapped, &heap.keptFree,
                          &heap.handedBack),
              4)
        << end.err.constData();
    return heap;
}

} // namespace

TEST(HeapForManySources, BlocksBelowTheMappingThresholdComeFromTheHeapWhichKeepsWhatIsFreedUpToTheTrimThreshold)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
#else
    static_assert(HeapForManySources::kMmapThreshold == 32 * kMb && HeapForManySources::kTrimThreshold == 64 * kMb
                      && HeapForManySources::kTopPad == 2 * kMb,
                  "the figures of the development page were measured with these");
    const long page = ::sysconf(_SC_PAGESIZE);
    const long pad = long(HeapForManySources::kTopPad);
    struct
    {
        const char* what;
        std::initializer_list<long> sizesMb;
        long mapped;
        long minKept;       // the free room at the top once all is freed, at least...
        long maxKept;       // ...and at most
        long minHandedBack; // how far the heap shrank, at least...
        long maxHandedBack; // ...and at most
    } const cases[] = {
        {"blocks of 1 to 16 MB, 48 MB in all: all from the heap, all kept",
         {1, 4, 16, 16, 11},
         0,
         48 * kMb,
         64 * kMb,
         0,
         0},
        {"a block just below the threshold comes from the heap, one above it is mapped",
         {31, 33},
         1,
         31 * kMb,
         64 * kMb,
         0,
         0},
        {"70 MB freed: the heap is cut back to the pad",
         {30, 30, 10},
         0,
         pad,
         pad + page + 64 * 1024,
         70 * kMb - pad - page,
         72 * kMb},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CHeapAfterFree heap = FreeBlocksInChild(c.sizesMb, false);
        EXPECT_GE(heap.firstGrowth, pad);
        EXPECT_EQ(heap.mapped, c.mapped);
        EXPECT_GE(long(heap.keptFree), c.minKept);
        EXPECT_LE(long(heap.keptFree), c.maxKept);
        EXPECT_GE(heap.handedBack, c.minHandedBack);
        EXPECT_LE(heap.handedBack, c.maxHandedBack);
    }
#endif
}

TEST(HeapForManySources, UnderALimitOfTheAddressSpaceTheHeapStaysAsTheAllocatorSetsIt)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
#else
    const CHeapAfterFree heap = FreeBlocksInChild({4}, true);
    EXPECT_LT(heap.firstGrowth, long(HeapForManySources::kTopPad) / 4);
    EXPECT_EQ(heap.mapped, 1);
#endif
}
