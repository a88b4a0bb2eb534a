// Preloaded into the program by the tests of a source that runs out of memory at a known point: with
// ORV_TEST_NO_MEMORY_AFTER_RENAME set to n, the allocation that follows the n-th file put in place (a result,
// preview or debug file renamed or linked into place whole) fails, malloc, calloc or realloc returning null as when
// memory has just run out. With ORV_TEST_NO_MEMORY_FROM_BYTES set to m besides, every allocation of m bytes or more
// fails from that point on, as when what is left is only small pieces. With ORV_TEST_NO_MEMORY_PAUSE set to a path
// besides, the program first pauses there (PauseForTheTest.h). Not for a sanitizer's build, whose allocator it would
// bypass.
#include "PauseForTheTest.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {

// Files still to be put in place before the allocation fails; -1 until the setting is read, 0 when nothing is to
// fail.
long g_PlacingsLeft = -1;
bool g_FailNextAllocation = false;
// The size from which every allocation fails once the point is reached; 0 for the next allocation alone.
size_t g_FailFromBytes = 0;
bool g_FailFromNowOn = false;

bool AllocationFails(size_t bytes)
{
    if (g_FailFromNowOn && bytes >= g_FailFromBytes) {
        errno = ENOMEM;
        return true;
    }
    if (!g_FailNextAllocation)
        return false;
    g_FailNextAllocation = false;
    errno = ENOMEM;
    return true;
}

// A file was put in place under to.
void Placed(const char* to)
{
    if (g_PlacingsLeft < 0) {
        const char* value = std::getenv("ORV_TEST_NO_MEMORY_AFTER_RENAME");
        g_PlacingsLeft = value ? std::strtol(value, nullptr, 10) : 0;
        const char* from = std::getenv("ORV_TEST_NO_MEMORY_FROM_BYTES");
        g_FailFromBytes = from ? std::strtoul(from, nullptr, 10) : 0;
    }
    // A fresh name that is renamed over the target at once is no placing of its own.
    const char* slash = std::strrchr(to, '/');
    if (std::strncmp(slash ? slash + 1 : to, ".orv-", 5) == 0)
        return;
    if (g_PlacingsLeft > 0 && --g_PlacingsLeft == 0) {
        if (const char* pause = std::getenv("ORV_TEST_NO_MEMORY_PAUSE"))
            PauseForTheTest(pause);
        if (g_FailFromBytes > 0)
            g_FailFromNowOn = true;
        else
            g_FailNextAllocation = true;
    }
}

} // namespace

#include "PlacingHooks.h"

extern "C" {

void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);

__attribute__((visibility("default"))) void* malloc(size_t bytes)
{
    return AllocationFails(bytes) ? nullptr : __libc_malloc(bytes);
}

__attribute__((visibility("default"))) void* calloc(size_t count, size_t bytes)
{
    // A product that overflows is as large as can be.
    size_t total = 0;
    if (__builtin_mul_overflow(count, bytes, &total))
        total = size_t(-1);
    return AllocationFails(total) ? nullptr : __libc_calloc(count, bytes);
}

__attribute__((visibility("default"))) void* realloc(void* block, size_t bytes)
{
    return AllocationFails(bytes) ? nullptr : __libc_realloc(block, bytes);
}

}
