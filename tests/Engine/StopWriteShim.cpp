// Preloaded into the program by the tests that stop a run at a known point, with the signal numbered
// ORV_TEST_STOP_SIGNAL (SIGINT when unset, as Ctrl+C pressed then would send):
// - ORV_TEST_STOP_AT_WRITE_OF: the first write of at least that many bytes (through write or fwrite) writes half of
//   its bytes and then the signal comes;
// - ORV_TEST_STOP_AFTER_PLACING=n: the signal comes just after the n-th file is put in place (renamed or linked
//   under its name);
// - ORV_TEST_STOP_IN_WRITE_AFTER_PLACING=n: the first write into a file being made (an unnamed one, or one of the
//   program's marked temporary names) after the n-th file put in place writes half and then the signal comes.
// With ORV_TEST_STOP_PAUSE set to a path, the program pauses there instead of the signal (PauseForTheTest.h), and
// goes on when the test lets it. With ORV_TEST_PLANT_AT_FRESH_NAME set to a file, the first fresh marked name that a
// file is linked under, to be renamed over its target at once, is made a symbolic link to that file in between (a
// hard link of it with ORV_TEST_PLANT_HARD_LINK set), as another process could.
// With ORV_TEST_SIGNAL_AT_TEMPORARY set to a signal number instead, the first new file made (an unnamed one, or
// mkstemps) while the process runs other threads besides the main one is followed at once by that signal, sent to
// the process as a kill from outside would be. With ORV_TEST_NO_UNNAMED_FILES set, the file system seems to have no
// unnamed files (O_TMPFILE fails as on such a file system).
// The checked wrappers of open would clash with the definitions here.
#undef _FORTIFY_SOURCE
#include "PauseForTheTest.h"
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool g_Stopped = false;
long g_Placed = 0;
bool g_Planted = false;

long Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::strtol(value, nullptr, 10) : -1;
}

// Whether fd is a file being made: an unnamed one ("/folder/#123 (deleted)") or a marked temporary.
bool IsFileBeingMade(int fd)
{
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return false;
    target[length] = '\0';
    const char* slash = std::strrchr(target, '/');
    const char* name = slash ? slash + 1 : target;
    return std::strncmp(name, ".orv-", 5) == 0 || (name[0] == '#' && std::strstr(name, " (deleted)"));
}

// True once, for the write that is to be cut.
bool StopsHere(int fd, size_t bytes)
{
    if (g_Stopped)
        return false;
    const long threshold = Setting("ORV_TEST_STOP_AT_WRITE_OF");
    const long after = Setting("ORV_TEST_STOP_IN_WRITE_AFTER_PLACING");
    const bool stops = threshold > 0 ? bytes >= size_t(threshold)
                                     : after >= 0 && g_Placed >= after && bytes >= 2 && IsFileBeingMade(fd);
    g_Stopped = g_Stopped || stops;
    return stops;
}

int StopSignal()
{
    const long signal = Setting("ORV_TEST_STOP_SIGNAL");
    return signal > 0 ? int(signal) : SIGINT;
}

void Stop()
{
    if (const char* pause = std::getenv("ORV_TEST_STOP_PAUSE"))
        PauseForTheTest(pause);
    else
        std::raise(StopSignal());
}

// Another process's link put under a fresh marked name.
void PlantAt(const char* fresh)
{
    const char* planted = std::getenv("ORV_TEST_PLANT_AT_FRESH_NAME");
    if (!planted || g_Planted)
        return;
    g_Planted = true;
    const int saved = errno;
    ::unlink(fresh);
    if (std::getenv("ORV_TEST_PLANT_HARD_LINK"))
        ::link(planted, fresh);
    else
        ::symlink(planted, fresh);
    errno = saved;
}

int ThreadCount()
{
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return 0;
    int count = 0;
    while (const dirent* entry = ::readdir(tasks))
        if (entry->d_name[0] != '.')
            ++count;
    ::closedir(tasks);
    return count;
}

void MadeTemporary()
{
    const long signal = Setting("ORV_TEST_SIGNAL_AT_TEMPORARY");
    if (signal > 0 && !g_Stopped && ThreadCount() > 1) {
        g_Stopped = true;
        ::kill(::getpid(), int(signal));
    }
}

// A file was put in place under to (a fresh marked name renamed over the target at once is no placing).
void Placed(const char* to)
{
    const char* slash = std::strrchr(to, '/');
    if (std::strncmp(slash ? slash + 1 : to, ".orv-", 5) == 0) {
        PlantAt(to);
        return;
    }
    ++g_Placed;
    if (!g_Stopped && g_Placed == Setting("ORV_TEST_STOP_AFTER_PLACING")) {
        g_Stopped = true;
        Stop();
    }
}

int OpenWith(const char* symbol, const char* path, int flags, mode_t mode)
{
    using Open = int (*)(const char*, int, ...);
    const Open real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, symbol));
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    if (unnamed && std::getenv("ORV_TEST_NO_UNNAMED_FILES")) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const int file = real(path, flags, mode);
    if (file >= 0 && unnamed)
        MadeTemporary();
    return file;
}

mode_t ModeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int)) : 0;
}

} // namespace

#include "PlacingHooks.h"

extern "C" {

__attribute__((visibility("default"))) int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return OpenWith("open", path, flags, mode);
}

__attribute__((visibility("default"))) int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return OpenWith("open64", path, flags, mode);
}

__attribute__((visibility("default"))) int mkstemps(char* name, int suffixLength)
{
    using Make = int (*)(char*, int);
    static const Make real = reinterpret_cast<Make>(::dlsym(RTLD_NEXT, "mkstemps"));
    const int file = real(name, suffixLength);
    if (file >= 0)
        MadeTemporary();
    return file;
}


__attribute__((visibility("default"))) ssize_t write(int fd, const void* buffer, size_t bytes)
{
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write real = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
    if (!StopsHere(fd, bytes))
        return real(fd, buffer, bytes);
    const ssize_t written = real(fd, buffer, bytes / 2);
    Stop();
    return written;
}

__attribute__((visibility("default"))) size_t fwrite(const void* buffer, size_t size, size_t count, FILE* stream)
{
    using FWrite = size_t (*)(const void*, size_t, size_t, FILE*);
    static const FWrite real = reinterpret_cast<FWrite>(::dlsym(RTLD_NEXT, "fwrite"));
    if (size != 1 || !StopsHere(::fileno(stream), count))
        return real(buffer, size, count, stream);
    const size_t written = real(buffer, 1, count / 2, stream);
    std::fflush(stream);
    Stop();
    return written;
}
}
