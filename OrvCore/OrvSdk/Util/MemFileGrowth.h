#pragma once
// How a memory file's buffer grows (Util/CMemFile.h), apart so that its benchmark can do the same buffer work
// with and without the huge-page request and show what the request buys beside the plain path.
#include <QtGlobal>
#include <cstdint>

namespace MemFileGrowth {
// Grows the buffer (from std::malloc, or null) to the needed size plus a tenth, at most 4 GiB - 1; never shrinks.
// Grown in place where it can be, a large buffer is never copied: the pages it already has are moved. The new
// room is left as it comes. With adviseHugePages, a buffer of megabytes asks the system for huge pages. False,
// the buffer as it was, when needed exceeds 32 bits or memory runs out.
bool Grow(uchar*& buffer, uint32_t& capacity, uint64_t needed, bool adviseHugePages);
} // namespace MemFileGrowth
