#pragma once
#include <cstddef>

// The heap of a run of many sources, set from its second source on: every block below the allocator's largest mapping
// threshold comes from the heap, the heap keeps up to the trim threshold of freed room at its top and grows by at least
// the pad, so that each source reuses the room the last one freed. On its own settings the allocator maps blocks of
// megabytes for every source and unmaps them again, and cuts its heap back after each one. With these, 2,000 ring tones
// in one run take 2,015 page faults in place of 120,609 and 0.89 times the processor time; a folder of 200 MIDI files
// to iMelody 16,692 in place of 36,428, 0.95 times, at a peak 25 MB lower; 240 pictures 5,411 in place of 22,161, 0.85
// times; every run of many sources takes less time and fewer faults and peaks no higher (EngineProgramMemoryBench,
// docs/development.md). A run of one source and the idle window keep the allocator's own settings: made at start, these
// cost a one-source run some 20 page faults (1,462 to 1,483), where its growing preview is copied inside the heap
// instead of being moved in a mapping of its own.
namespace HeapForManySources {
constexpr size_t kMmapThreshold = size_t(32) << 20; // the largest the allocator takes on a 64-bit system
constexpr size_t kTrimThreshold = size_t(64) << 20;
constexpr size_t kTopPad = size_t(2) << 20;

// Sets the three, unless the address space or data is limited (ulimit -v, -d): then the heap is left as the
// allocator sets it.
void Set();
} // namespace HeapForManySources
