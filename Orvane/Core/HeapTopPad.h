#pragma once
#include <cstddef>

// The free room each heap keeps at its top: the smallest that takes the faults away (1 MB still leaves 6,000 to
// 32,000 of them on 2,000 ring tones; 4 and 8 MB take no more away and grow the address space further).
constexpr size_t kHeapTopPad = size_t(2) << 20;

// The allocator keeps the pad of freed room at the top of its heaps instead of handing it back to the system. With
// its defaults a run of many sources hands the top of its heap back after each source and faults it in again for
// the next: 2,000 ring tones in one run take about 180,000 page faults and 1.16 times the processor time they take
// with the pad (1,700 faults). It costs address space, not memory: the idle window's data segments grow from 72 to
// 87 MB, its resident memory not at all, a large MIDI file's peak by under 1 MB (EngineProgramMemoryBench).
// Under a limit of the address space or of data the heap is left as the allocator sets it. Call once, at the top
// of main.
void PadHeapTop();
