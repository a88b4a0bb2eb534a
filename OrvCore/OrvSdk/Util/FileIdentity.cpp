/*
 * Builds a FileIdentity from the device and inode of a stat result, taken by path with links
 * followed, by open descriptor, or by the name itself through lstat. Each gives no value when its
 * system call fails.
 */
#include "Util/FileIdentity.h"
#include <QFile>
#include <sys/stat.h>

namespace {
FileIdentity IdentityOf(const struct stat& info)
{
    FileIdentity identity;
    identity.device = uint64_t(info.st_dev);
    identity.inode = uint64_t(info.st_ino);
    return identity;
}
} // namespace

std::optional<FileIdentity> FileIdentity::Of(const QString& path)
{
    struct stat info;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return IdentityOf(info);
}

std::optional<FileIdentity> FileIdentity::OfOpenFile(int fd)
{
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return std::nullopt;
    return IdentityOf(info);
}

std::optional<FileIdentity> FileIdentity::OfEntry(const char* path)
{
    struct stat info;
    if (::lstat(path, &info) != 0)
        return std::nullopt;
    return IdentityOf(info);
}
