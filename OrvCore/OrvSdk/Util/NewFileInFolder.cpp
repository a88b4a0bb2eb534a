#include "Util/NewFileInFolder.h"
#include <QFile>
#include <QMutex>
#include <QSet>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace NewFileInFolder {
namespace {

constexpr char kPrefix[] = ".orv-";
constexpr char kSuffix[] = ".part";
constexpr int kPrefixLength = int(sizeof kPrefix) - 1;
constexpr int kSuffixLength = int(sizeof kSuffix) - 1;
constexpr int kLetters = 6; // the letters mkstemps or FillLetters choose

uint32_t Fnv1a(const char* bytes, size_t size)
{
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ uint8_t(bytes[i])) * 16777619u;
    return hash;
}

// Reads at most size - 1 bytes of a small system file, NUL-terminated; the count, -1 when it cannot be read.
ssize_t ReadSmallFile(const char* path, char* buffer, size_t size)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    ssize_t got;
    do
        got = ::read(fd, buffer, size - 1);
    while (got < 0 && errno == EINTR);
    ::close(fd);
    buffer[got > 0 ? got : 0] = '\0';
    return got;
}

// The text /proc/self/ns/pid holds ("pid:[inode]", not NUL-terminated): its length, -1 when it cannot be known.
// Without /proc it is made from the namespace's own file, which a descriptor of this process hands out where the
// system knows how (PIDFD_GET_PID_NAMESPACE, Linux 6.11).
ssize_t PidNamespace(char* text, size_t size)
{
    const ssize_t length = ::readlink("/proc/self/ns/pid", text, size);
    if (length > 0)
        return length;
    const int self = int(::syscall(SYS_pidfd_open, ::getpid(), 0));
    if (self < 0)
        return -1;
    constexpr unsigned long kGetPidNamespace = _IO(0xFF, 5);
    const int space = ::ioctl(self, kGetPidNamespace, 0);
    ::close(self);
    if (space < 0)
        return -1;
    struct stat info;
    const bool known = ::fstat(space, &info) == 0;
    ::close(space);
    const int written = known ? std::snprintf(text, size, "pid:[%llu]", (unsigned long long)info.st_ino) : -1;
    return written > 0 && size_t(written) < size ? written : -1;
}

// The host and the process ids' namespace: an id means the same process only where both are the same (a
// container that shares the folder has its own ids). known tells whether the namespace could be found out: where it
// cannot, no process id of a mark can be told to be one of this namespace.
uint32_t HostTag(bool& known)
{
    char host[512] = {};
    if (::gethostname(host, 255) != 0)
        host[0] = '\0';
    const size_t named = std::strlen(host) + 1;
    const ssize_t space = PidNamespace(host + named, sizeof host - named - 1);
    known = space > 0;
    return Fnv1a(host, named + size_t(known ? space : 0));
}

uint32_t BootTag()
{
    char boot[64];
    const ssize_t got = ReadSmallFile("/proc/sys/kernel/random/boot_id", boot, sizeof boot);
    return got > 0 ? Fnv1a(boot, size_t(got)) : 0;
}

// Whether /proc shows this process's own namespace of process ids: its status then gives one id alone, this
// process's. A /proc mounted for another namespace (a container's own over the host's, or the host's inside a
// container) shows other processes under the same ids, or this one under another id.
bool ProcShowsOwnIds()
{
    char status[4096];
    if (ReadSmallFile("/proc/self/status", status, sizeof status) <= 0)
        return false;
    const char* ids = std::strstr(status, "\nNSpid:\t");
    if (!ids)
        return false;
    char own[32];
    const int length = std::snprintf(own, sizeof own, "\nNSpid:\t%d\n", int(::getpid()));
    return std::strncmp(ids, own, size_t(length)) == 0;
}

// The start time of process pid in clock ticks after boot (the 22nd field of its stat file, counted after the
// command name, which may hold any byte but ends at the last parenthesis). Read it only from a /proc that shows
// this process's namespace of ids (ProcShowsOwnIds).
bool StartTimeOf(pid_t pid, unsigned long long& start)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    char stat[1024];
    if (ReadSmallFile(path, stat, sizeof stat) <= 0)
        return false;
    const char* field = std::strrchr(stat, ')');
    if (!field)
        return false;
    // The state is field 3; the start time 19 fields later.
    for (int skipped = 0; skipped < 20; ++skipped) {
        field = std::strchr(field + 1, ' ');
        if (!field)
            return false;
    }
    char* end = nullptr;
    start = std::strtoull(field + 1, &end, 10);
    return end != field + 1;
}

struct CMark
{
    uint32_t host = 0;
    uint32_t boot = 0; // 0: not known
    pid_t pid = 0;
    unsigned long long start = 0; // 0: not known
    bool hostKnown = false;
    bool procShowsOwnIds = false; // else no start time can be known
};

// This process's mark, worked out again after a fork.
const CMark& OwnMark()
{
    static CMark mark;
    static std::atomic<pid_t> markedPid{0};
    const pid_t pid = ::getpid();
    if (markedPid.load() != pid) {
        static bool hostKnown = false;
        static const uint32_t host = HostTag(hostKnown);
        static const uint32_t boot = BootTag();
        mark.host = host;
        mark.hostKnown = hostKnown;
        mark.boot = boot;
        mark.pid = pid;
        mark.procShowsOwnIds = ProcShowsOwnIds();
        if (!mark.procShowsOwnIds || !StartTimeOf(pid, mark.start))
            mark.start = 0;
        markedPid = pid;
    }
    return mark;
}

// The start time of another process, where this one can know it.
bool KnownStartTimeOf(pid_t pid, unsigned long long& start)
{
    return OwnMark().procShowsOwnIds && StartTimeOf(pid, start);
}

// Whether the name target holds the file fd has open.
bool Holds(const char* target, int fd)
{
    struct stat named, own;
    return ::lstat(target, &named) == 0 && ::fstat(fd, &own) == 0 && named.st_dev == own.st_dev
           && named.st_ino == own.st_ino;
}

// The file systems that have no unnamed files say so in one of these ways (EISDIR: a kernel that knows no
// O_TMPFILE takes it for O_DIRECTORY).
bool HasNoUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

// Chooses the six letters before the suffix anew.
void FillLetters(char (&name)[kNameSize])
{
    static std::atomic<unsigned long long> counter{0};
    struct timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long long state = (unsigned long long)now.tv_nsec ^ ((unsigned long long)::getpid() << 32)
                               ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    state ^= state >> 31;
    state *= 0xBF58476D1CE4E5B9ull;
    state ^= state >> 27;
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    char* at = name + std::strlen(name) - kSuffixLength - kLetters;
    for (int i = 0; i < kLetters; ++i, state /= 62)
        at[i] = letters[state % 62];
}

bool ParseHex(const char*& at, uint32_t& value)
{
    value = 0;
    for (int i = 0; i < 8; ++i, ++at) {
        const char c = *at;
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return false;
        value = value << 4 | uint32_t(digit);
    }
    return *at++ == '-';
}

bool ParseDecimal(const char*& at, unsigned long long& value)
{
    value = 0;
    const char* begin = at;
    for (; *at >= '0' && *at <= '9' && at - begin < 20; ++at)
        value = value * 10 + unsigned(*at - '0');
    return at != begin && *at++ == '-';
}

// /proc/self/fd/N of fd: a name through which the file fd has open is reached, where /proc is mounted.
struct CThrough
{
    explicit CThrough(int fd) { std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd); }
    char path[32];
};

// Whether LinkOpenFile can give fd a name. Linking it by its descriptor over "/", which always exists, makes
// nothing: the system says EEXIST where it would link the file, ENOENT where it refuses this process that way.
bool CanBeLinked(int fd)
{
    if (::linkat(fd, "", AT_FDCWD, "/", AT_EMPTY_PATH) != 0 && errno == EEXIST)
        return true;
    struct stat through;
    return ::stat(CThrough(fd).path, &through) == 0;
}

} // namespace

void FolderOf(const char* path, char (&folder)[kNameSize])
{
    const char* slash = std::strrchr(path, '/');
    if (!slash) {
        std::strcpy(folder, ".");
        return;
    }
    const size_t length = slash == path ? 1 : size_t(slash - path);
    const size_t kept = length < sizeof folder ? length : sizeof folder - 1;
    std::memcpy(folder, path, kept);
    folder[kept] = '\0';
}

bool RaiseDescriptorLimit()
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return false;
    limit.rlim_cur = limit.rlim_max;
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

bool CopyAll(int from, int to)
{
    char piece[16384];
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(from, piece, sizeof piece, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        offset += got;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, piece + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                if (put == 0)
                    errno = EIO;
                return false;
            }
            done += put;
        }
    }
}

void CFile::Discard()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    if (name[0] != '\0')
        ::unlink(name);
    name[0] = '\0';
    unnamed = false;
}

int LinkOpenFile(int fd, const char* to)
{
    if (::linkat(fd, "", AT_FDCWD, to, AT_EMPTY_PATH) == 0)
        return 0;
    // Refused (a system that lets only the privileged link by descriptor), or to's folder is missing: /proc may reach
    // the file, and says the same where the folder is missing.
    if (errno != ENOENT)
        return -1;
    return ::linkat(AT_FDCWD, CThrough(fd).path, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}

bool MarkedName(const char* folder, char (&name)[kNameSize])
{
    const CMark& mark = OwnMark();
    const int written = std::snprintf(name, sizeof name, "%s/%s%08x-%08x-%d-%llu-XXXXXX%s", folder, kPrefix, mark.host,
                                      mark.boot, int(mark.pid), mark.start, kSuffix);
    if (written < 0 || written >= int(sizeof name)) {
        name[0] = '\0';
        return false;
    }
    return true;
}

bool Create(const char* folder, CFile& file)
{
    file.fd = -1;
    file.name[0] = '\0';
    file.unnamed = false;
    int fd = ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EMFILE && RaiseDescriptorLimit())
        fd = ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        if (CanBeLinked(fd)) {
            file.fd = fd;
            file.unnamed = true;
            return true;
        }
        // It could never be given its name (no /proc, and no linking by descriptor for this process): a named file
        // serves.
        ::close(fd);
    } else if (!HasNoUnnamedFiles(errno)) {
        return false;
    }
    if (!MarkedName(folder, file.name)) {
        errno = ENAMETOOLONG;
        return false;
    }
    fd = ::mkstemps(file.name, kSuffixLength);
    if (fd < 0 && errno == EMFILE && RaiseDescriptorLimit())
        fd = ::mkstemps(file.name, kSuffixLength);
    if (fd < 0) {
        file.name[0] = '\0';
        return false;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    file.fd = fd;
    return true;
}

bool MakeUnderFreshName(const char* folder, char (&name)[kNameSize], int (*make)(const char* name, const void* context),
                        const void* context)
{
    if (!MarkedName(folder, name)) {
        errno = ENAMETOOLONG;
        return false;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        FillLetters(name);
        if (make(name, context) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    name[0] = '\0';
    return false;
}

bool LinkUnderFreshName(int fd, const char* folder, char (&name)[kNameSize])
{
    const auto link = [](const char* fresh, const void* file) {
        return LinkOpenFile(*static_cast<const int*>(file), fresh);
    };
    return MakeUnderFreshName(folder, name, link, &fd);
}

Placing PutInPlace(CFile& file, const char* target)
{
    if (!file.unnamed) {
        if (file.name[0] == '\0') {
            errno = EINVAL;
            return Placing::FAILED;
        }
        // Only the file itself takes the name: whatever another process may have put under its marked name meanwhile
        // never does.
        if (!Holds(file.name, file.fd)) {
            errno = ENOENT;
            return Placing::FAILED;
        }
        if (std::rename(file.name, target) != 0)
            return Placing::FAILED;
        file.name[0] = '\0';
    } else if (LinkOpenFile(file.fd, target) != 0) {
        if (errno != EEXIST)
            return Placing::FAILED;
        // A name cannot be linked over: the file gets a fresh name of its own, then takes target's at once.
        char folder[kNameSize];
        FolderOf(target, folder);
        char fresh[kNameSize];
        if (!LinkUnderFreshName(file.fd, folder, fresh))
            return Placing::FAILED;
        if (std::rename(fresh, target) != 0) {
            const int error = errno;
            if (Holds(fresh, file.fd))
                ::unlink(fresh);
            errno = error;
            return Placing::FAILED;
        }
    }
    // Another process may have put its own file under the name renamed, or over target, in between: what target
    // holds then stays as that process left it.
    return Holds(target, file.fd) ? Placing::PLACED : Placing::NAME_TAKEN;
}

QByteArray MarkOf(pid_t pid)
{
    CMark mark = OwnMark();
    if (pid != mark.pid) {
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            return QByteArray();
        if (!KnownStartTimeOf(pid, mark.start))
            mark.start = 0;
        mark.pid = pid;
    }
    char text[96];
    std::snprintf(text, sizeof text, "%08x-%08x-%d-%llu", mark.host, mark.boot, int(mark.pid), mark.start);
    return QByteArray(text);
}

bool MadeByProcessGone(const char* name)
{
    const size_t length = std::strlen(name);
    if (length < size_t(kPrefixLength + kLetters + kSuffixLength) || std::strncmp(name, kPrefix, kPrefixLength) != 0
        || std::strcmp(name + length - kSuffixLength, kSuffix) != 0)
        return false;
    const char* at = name + kPrefixLength;
    uint32_t host, boot;
    unsigned long long pid, start;
    if (!ParseHex(at, host) || !ParseHex(at, boot) || !ParseDecimal(at, pid) || !ParseDecimal(at, start))
        return false;
    // The six letters, then the suffix.
    if (size_t(name + length - at) != size_t(kLetters + kSuffixLength))
        return false;
    const CMark& own = OwnMark();
    // Another host's processes cannot be seen from here; not knowing its own namespace of ids, this process cannot
    // tell whether an id of the mark is one it sees.
    if (!own.hostKnown || host != own.host || pid == 0 || pid > 0x7fffffffull)
        return false;
    // A boot or start time that could not be read when the mark was made (or now) tells nothing.
    if (boot != 0 && own.boot != 0 && boot != own.boot)
        return true;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    // The id may now belong to another process: one started at another time.
    unsigned long long running;
    return start != 0 && KnownStartTimeOf(pid_t(pid), running) && running != start;
}

void RemoveStaleIn(const QString& folder)
{
    static QMutex lock;
    static QSet<QString> swept;
    {
        const QMutexLocker locked(&lock);
        if (swept.contains(folder))
            return;
        swept.insert(folder);
    }
    DIR* entries = ::opendir(QFile::encodeName(folder).constData());
    if (!entries)
        return;
    while (const dirent* entry = ::readdir(entries))
        if (MadeByProcessGone(entry->d_name))
            ::unlinkat(::dirfd(entries), entry->d_name, 0);
    ::closedir(entries);
}

} // namespace NewFileInFolder
