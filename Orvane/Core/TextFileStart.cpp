/*
 * Judges a file by its first CheckedBytes: OfOpenFile reads them from offset zero with pread and
 * hands them to Of, which calls them text unless they start with the ELF header or hold a NUL.
 */
#include "TextFileStart.h"
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// 0x7F 'E' 'L' 'F': the start of every executable and library of the system.
const char ElfMagic[] = "\x7f\x45\x4c\x46";
} // namespace

namespace TextFileStart {

Verdict Of(const QByteArray& start)
{
    const QByteArray checked = start.left(CheckedBytes);
    // An empty file has neither, so it counts as text.
    if (checked.startsWith(ElfMagic) || checked.contains('\0'))
        return Verdict::NotText;
    return Verdict::Text;
}

Verdict OfOpenFile(int fd)
{
    struct stat opened;
    if (::fstat(fd, &opened) != 0)
        return Verdict::Unreadable;
    if (!S_ISREG(opened.st_mode)) {
        // Callers read errno for Unreadable, so a FIFO or device still gets a reason.
        errno = EINVAL;
        return Verdict::Unreadable;
    }
    char bytes[CheckedBytes];
    ssize_t got = 0;
    while (got < CheckedBytes) {
        // pread leaves the descriptor's own offset where it was.
        const ssize_t read = ::pread(fd, bytes + got, size_t(CheckedBytes - got), off_t(got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return Verdict::Unreadable;
        // End of file: a shorter file is judged on the bytes it has.
        if (read == 0)
            break;
        got += read;
    }
    return Of(QByteArray(bytes, int(got)));
}

} // namespace TextFileStart
