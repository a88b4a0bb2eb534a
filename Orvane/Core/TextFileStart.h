#pragma once
// Whether an existing file reads as text, judged on its first 4 KB: one that begins with the header of an
// executable or a library (ELF) or holds a NUL byte there is no text. The run log empties only a text file, which
// keeps every library and program, however the loader finds it, and a sound or a picture named by mistake.
#include <QByteArray>

namespace TextFileStart {
constexpr int CheckedBytes = 4096;

enum class Verdict
{
    Text,
    NotText,
    Unreadable // the read failed: errno says why
};

// The verdict on the bytes a file begins with (at most CheckedBytes of them are looked at).
Verdict Of(const QByteArray& start);
// The verdict on the open regular file fd, read from its start whatever its offset; never waits on a FIFO or a
// device, as only a regular file's bytes are asked for.
Verdict OfOpenFile(int fd);
} // namespace TextFileStart
