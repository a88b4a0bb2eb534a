/*
 * Keeps an in-memory file with stdio-like Write, Read and Seek over a malloc'd buffer whose size
 * and position fit in 32 bits. The buffer grows through Reserve and is freed by the destructor
 * unless TakeBuffer hands it out. A mode, text or binary, is fixed by SetText, SetData, WriteFile
 * or ReadFile, and the other kind is then refused; ReadFile needs no mode fixed yet. Bytes, View
 * and CopyToArray expose the m_Size bytes held, and WriteFile saves them through WriteBytesSafely.
 */
#include "Util/CMemFile.h"
#include "Util/Assert.h"
#include "Util/MemFileGrowth.h"
#include "Util/SafeFileWrite.h"

#include <QFile>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

CMemFile::CMemFile() = default;

CMemFile::~CMemFile()
{
    std::free(m_pBuffer);
}

// Grows to the needed size plus a tenth; never shrinks. Nothing reads past the
// size, and a write past the size zeroes the gap it leaves (see Write), so
// only the pages written are ever touched.
bool CMemFile::Reserve(uint64_t needed)
{
    return MemFileGrowth::Grow(m_pBuffer, m_Capacity, needed, true);
}

uchar* CMemFile::TakeBuffer()
{
    // Ownership passes to the caller, who frees it with std::free; the file is left empty, though
    // its mode stays fixed.
    uchar* const buffer = m_pBuffer;
    m_pBuffer = nullptr;
    m_Capacity = 0;
    m_Size = 0;
    m_Position = 0;
    return buffer;
}

bool CMemFile::FixMode(int mode)
{
    if (m_Mode == ModeNone) {
        m_Mode = mode;
        return true;
    }
    return m_Mode == mode;
}

bool CMemFile::SetText(const char* text)
{
    if (m_Mode == ModeBinary || !text)
        return false;
    // The terminating NUL is stored and counted in the size, so "ab" gives a size of 3.
    const uint64_t bytes = uint64_t(std::strlen(text)) + 1;
    if (!Reserve(bytes))
        return false;
    m_Mode = ModeText;
    std::memcpy(m_pBuffer, text, static_cast<size_t>(bytes));
    m_Size = static_cast<uint32_t>(bytes);
    return true;
}

bool CMemFile::SetData(const uchar* data, uint size)
{
    // A null pointer is allowed only with size 0, which empties the file while fixing binary mode.
    if (m_Mode == ModeText || (!data && size))
        return false;
    if (!Reserve(size))
        return false;
    m_Mode = ModeBinary;
    if (size)
        std::memcpy(m_pBuffer, data, size);
    m_Size = size;
    return true;
}

uint CMemFile::Write(const void* p, uint itemSize, uint count)
{
    const uint64_t bytes = uint64_t(itemSize) * count;
    if (bytes == 0)
        return count;
    if (!p)
        return 0;
    // Summed in 64 bits so that a position near 4 GiB plus the bytes cannot wrap; Reserve then
    // refuses anything past 32 bits.
    const uint64_t end = uint64_t(m_Position) + bytes;
    if (!Reserve(end))
        return 0;
    // A position beyond the size leaves a gap that reads back as zeros, as
    // after fseek past the end of a stdio file.
    if (m_Position > m_Size)
        std::memset(m_pBuffer + m_Size, 0, m_Position - m_Size);
    // Example: size 10, position 20, writing 5 bytes reserves 25, zeroes bytes 10 to 19, copies
    // into 20 to 24, and leaves size and position at 25.
    std::memcpy(m_pBuffer + m_Position, p, static_cast<size_t>(bytes));
    m_Position = static_cast<uint32_t>(end);
    if (m_Position > m_Size)
        m_Size = m_Position;
    return count;
}

uint CMemFile::Read(void* p, uint itemSize, uint count)
{
    if (itemSize == 0 || count == 0 || !p || m_Position >= m_Size)
        return 0;
    const uint64_t remaining = m_Size - m_Position;
    uint64_t items = count;
    // Only whole items are read: with 10 bytes left and 4-byte items, a count of 3 gives 2 items
    // and 8 bytes, leaving 2 bytes for a later read.
    if (uint64_t(itemSize) * count > remaining)
        items = remaining / itemSize;
    const uint64_t bytes = items * itemSize;
    if (bytes)
        std::memcpy(p, m_pBuffer + m_Position, static_cast<size_t>(bytes));
    m_Position += static_cast<uint32_t>(bytes);
    return static_cast<uint>(items);
}

int CMemFile::Seek(long offset, int origin)
{
    int64_t base = 0;
    switch (origin) {
    case 0:
        base = 0;
        break;
    case 1:
        base = m_Position;
        break;
    case 2:
        base = m_Size;
        break;
    default:
        return -1;
    }
    const int64_t target = base + int64_t(offset);
    // A position before the start or past 32 bits could never be written safely.
    if (target < 0 || target > int64_t(UINT32_MAX))
        return -1;
    m_Position = static_cast<uint32_t>(target);
    return 0;
}

int CMemFile::Rewind()
{
    m_Position = 0;
    return 0;
}

QByteArray CMemFile::Bytes() const
{
    return QByteArray(reinterpret_cast<const char*>(m_pBuffer), qsizetype(m_Size));
}

QByteArray CMemFile::View() const
{
    // Shares the buffer without copying, so it is valid only until the next growth, TakeBuffer or
    // destruction of this file.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(m_pBuffer), qsizetype(m_Size));
}

bool CMemFile::CopyToArray(QByteArray* pArray) const
{
    ASSERT(pArray);
    if (!pArray)
        return false;
    // The size is passed as an int here, so a file over INT_MAX bytes is refused rather than cut
    // short.
    if (m_Size > uint32_t(INT_MAX))
        return false;
    *pArray = QByteArray(reinterpret_cast<const char*>(m_pBuffer), int(m_Size));
    return true;
}

bool CMemFile::WriteFile(const char* path, int mode)
{
    if (mode != ModeBinary && mode != ModeText)
        return false;
    if (!FixMode(mode))
        return false;
    // A file that never reserved a buffer, or gave it away through TakeBuffer, writes nothing, not
    // even an empty file.
    if (m_Capacity == 0 || !path)
        return false;
    return WriteBytesSafely(QFile::decodeName(path), View());
}

bool CMemFile::ReadFile(const char* path, int mode)
{
    if (mode != ModeBinary && mode != ModeText)
        return false;
    if (m_Mode != ModeNone)
        return false;
    m_Mode = mode;
    if (!path)
        return false;
    const int count = GetFileSize(path, mode == ModeText ? "rt" : "rb");
    if (count < 0)
        return false;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    if (!Reserve(uint64_t(count))) {
        std::fclose(file);
        return false;
    }
    // A count of 0 reads nothing and may leave the buffer null; the file is then empty and
    // ReadFile succeeds.
    const size_t got = count ? std::fread(m_pBuffer, 1, size_t(count), file) : 0;
    std::fclose(file);
    // Only what was actually read is valid, whatever the file claimed.
    m_Size = static_cast<uint32_t>(got);
    return got == size_t(count);
}

int CMemFile::GetFileSize(const char* path, const char* fopenMode)
{
    FILE* file = (path && fopenMode) ? std::fopen(path, fopenMode) : nullptr;
    if (!file) {
        std::printf("Catastrophic error!\n");
        return -1;
    }
    // The size is found by reading the whole file in 100-byte pieces, so it is the number of bytes
    // fread delivers in the given mode.
    int64_t total = 0;
    char piece[100];
    for (;;) {
        const size_t got = std::fread(piece, 1, sizeof(piece), file);
        if (std::ferror(file)) {
            std::perror("Read error");
            std::fclose(file);
            return int(total);
        }
        total += int64_t(got);
        if (total > INT_MAX) {
            // Too large for a 32-bit size: report it like an unreadable file.
            std::fclose(file);
            return -1;
        }
        // A short piece marks the end; a file that is an exact multiple of 100 bytes takes one
        // more fread, which returns 0.
        if (got < sizeof(piece))
            break;
    }
    std::fclose(file);
    return int(total);
}
