#pragma once
#include <cstddef>

// The heap of a run of many sources, set from its second source on: every block below the allocator's largest
// mapping threshold comes from the heap, the heap keeps up to the trim threshold of freed room at its top and grows
// by at least the pad, so that each source reuses the room the last one freed. On its own settings the allocator
// maps blocks of megabytes for every source and unmaps them again, and cuts its heap back after each one. With these,
// 2,000 ring tones in one run take 1,974 page faults in place of 200,559 and 0.81 times the processor time; a folder
// of 200 MIDI files to iMelody 16,617 in place of 36,354, 0.91 times, at a peak 25 MB lower; 240 pictures 5,334 in
// place of 22,083, 0.86 times; no shape of work peaks more than 0.2 MB higher (EngineProgramMemoryBench). A run of
// one source and the idle window keep the allocator's own settings: made at start, these cost a one-source run some
// 20 page faults (1,353 to 1,370), where its growing preview is copied inside the heap instead of being moved in a
// mapping of its own.
namespace HeapForManySources {
constexpr size_t kMmapThreshold = size_t(32) << 20; // the largest the allocator takes on a 64-bit system
constexpr size_t kTrimThreshold = size_t(64) << 20;
constexpr size_t kTopPad = size_t(2) << 20;

// Sets the three, unless the address space or data is limited (ulimit -v, -d): then the heap is left as the
// allocator sets it.
void Set();
} // namespace HeapForManySources
