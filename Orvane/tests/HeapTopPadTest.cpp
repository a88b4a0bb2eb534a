// Once the program's heap setting is made, the heap grows by at least the pad, and blocks freed at its top leave
// the pad there, free for the next source, while what lies beyond it goes back to the system. Under a limit of the
// address space the heap stays as the allocator sets it. The setting is the process's, so each case makes it in a
// child of its own.
#include "Core/HeapTopPad.h"
#include "ForkedChild.h"
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

struct CHeapAfterFree
{
    long firstGrowth = 0; // how far the heap's end moved when it first grew
    size_t keptFree = 0;  // the free room left at the top once every block was freed
    long handedBack = 0;  // how far the heap's end moved back then
};

CHeapAfterFree FreeBlocksInChild(bool limitAddressSpace)
{
    const CChildEnd end = RunInChild([limitAddressSpace] {
        if (limitAddressSpace) {
            const rlimit limit{rlim_t(64) << 30, rlim_t(64) << 30};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        PadHeapTop();
        // 16 MB in blocks small enough to come from the heap, not from mappings of their own, and nothing else
        // allocated among them.
        std::vector<char*> blocks;
        blocks.reserve(256);
        const char* const start = static_cast<char*>(::sbrk(0));
        long firstGrowth = 0;
        for (int i = 0; i < 256; ++i) {
            blocks.push_back(static_cast<char*>(std::malloc(64 * 1024)));
            blocks.back()[0] = 1;
            if (firstGrowth == 0)
                firstGrowth = long(static_cast<char*>(::sbrk(0)) - start);
        }
        const char* const grown = static_cast<char*>(::sbrk(0));
        for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
            std::free(*block);
        std::fprintf(stderr, "%ld %zu %ld", firstGrowth, mallinfo2().keepcost,
                     long(grown - static_cast<char*>(::sbrk(0))));
    });
    CHeapAfterFree heap;
    EXPECT_TRUE(end.ExitedWithZero());
    EXPECT_EQ(std::sscanf(end.err.constData(), "%ld %zu %ld", &heap.firstGrowth, &heap.keptFree, &heap.handedBack), 3)
        << end.err.constData();
    return heap;
}

} // namespace

TEST(HeapTopPad, TheHeapKeepsThePadFreeAtItsTopAndHandsBackTheRest)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
#else
    const CHeapAfterFree heap = FreeBlocksInChild(false);
    const long page = ::sysconf(_SC_PAGESIZE);
    EXPECT_GE(heap.firstGrowth, long(kHeapTopPad));
    EXPECT_GE(heap.keptFree, kHeapTopPad);
    EXPECT_LE(heap.keptFree, kHeapTopPad + size_t(page) + 64);
    EXPECT_GE(heap.handedBack, long(16 << 20) - long(kHeapTopPad) - page);
#endif
}

TEST(HeapTopPad, UnderALimitOfTheAddressSpaceTheHeapGrowsAsTheAllocatorSetsIt)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
#else
    EXPECT_LT(FreeBlocksInChild(true).firstGrowth, long(kHeapTopPad) / 4);
#endif
}
