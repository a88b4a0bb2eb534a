/*
 * Stands in for libc's file calls in the test program: each hook numbers its call for a watch on
 * the calling thread, may fail it as a system lacking a feature would, and else passes it on to
 * the next definition of the same name. A CCallWatch numbers only while it lives, and can run an
 * action just before the call with a given number. CMissingFeatures sets process-wide flags that
 * the hooks read: refused renameat2 flags, no /proc, no unnamed files, no link by descriptor. The
 * watch last made on a thread is the one numbered, and destroying any watch clears it.
 */
#include "SystemCallHooks.h"
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Per thread, so calls made by other threads are neither numbered nor acted on.
thread_local CCallWatch* t_pWatch = nullptr;
// Set while a watch's action runs. The action's own calls (symlink, rename) then pass straight
// through, without being numbered or firing again.
thread_local bool t_Inside = false;
// Plain globals shared by all threads; 0 means nothing is refused or missing.
unsigned g_RefusedRenameFlags = 0;
unsigned g_Missing = 0;

// Whether path is missing for a system without /proc: ENOENT set when it is.
bool MissingProc(const char* path)
{
    // Matches "/proc" itself or a path under it, such as "/proc/self/fd/3", but not a name like
    // "/procfs".
    if (!(g_Missing & CMissingFeatures::NO_PROC) || !path || std::strncmp(path, "/proc", 5) != 0
        || (path[5] != '\0' && path[5] != '/'))
        return false;
    errno = ENOENT;
    return true;
}

template <typename Function>
Function Real(const char* name)
{
    // RTLD_NEXT finds the next definition after this one, normally libc's, so a hook passes its
    // call on rather than calling itself.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

struct CCallHooks
{
    // Numbers a call of this thread while a watch lives, and runs the watch's action before the one it waits for.
    static void Number(const char* name)
    {
        CCallWatch* watch = t_pWatch;
        if (!watch || t_Inside)
            return;
        t_Inside = true;
        // Saved and restored so the action's calls leave the caller's errno as it was.
        const int saved = errno;
        // m_At is the number of calls seen before the one to act before. With at 0 the action runs
        // before the first call; -1 never matches. Hooks call Number before the real call, so the
        // action always comes first.
        if (int(watch->m_Calls.size()) == watch->m_At && watch->m_Action) {
            watch->m_Action();
            watch->m_Acted = true;
        }
        watch->m_Calls.emplace_back(name);
        errno = saved;
        t_Inside = false;
    }
};

CCallWatch::CCallWatch(int at, std::function<void()> action) : m_At(at), m_Action(std::move(action))
{
    t_pWatch = this;
}

CCallWatch::~CCallWatch()
{
    t_pWatch = nullptr;
}

CMissingFeatures::CMissingFeatures(unsigned renameFlags, unsigned missing)
{
    g_RefusedRenameFlags = renameFlags;
    g_Missing = missing;
}

CMissingFeatures::~CMissingFeatures()
{
    g_RefusedRenameFlags = 0;
    g_Missing = 0;
}

namespace {

int OpenWith(const char* symbol, const char* path, int flags, va_list arguments)
{
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    // The mode is read only when the flags say one was passed. O_TMPFILE is compared whole because
    // its value shares bits with O_DIRECTORY.
    const mode_t mode = (flags & O_CREAT) || unnamed ? mode_t(va_arg(arguments, int)) : 0;
    // Numbered before any refusal, so a refused open still takes its place in the sequence.
    CCallHooks::Number(symbol);
    if (unnamed && (g_Missing & CMissingFeatures::NO_UNNAMED_FILES)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    if (MissingProc(path))
        return -1;
    // Looked up on each call here, not cached, since the same helper serves both open and open64.
    return Real<int (*)(const char*, int, ...)>(symbol)(path, flags, mode);
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = OpenWith("open", path, flags, arguments);
    va_end(arguments);
    return fd;
}

int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = OpenWith("open64", path, flags, arguments);
    va_end(arguments);
    return fd;
}

int mkstemps(char* name, int suffixLength)
{
    CCallHooks::Number("mkstemps");
    // Looked up once, on the first call.
    static const auto real = Real<int (*)(char*, int)>("mkstemps");
    return real(name, suffixLength);
}

int stat(const char* path, struct stat* info)
{
    CCallHooks::Number("stat");
    if (MissingProc(path))
        return -1;
    static const auto real = Real<int (*)(const char*, struct stat*)>("stat");
    return real(path, info);
}

int lstat(const char* path, struct stat* info)
{
    CCallHooks::Number("lstat");
    if (MissingProc(path))
        return -1;
    static const auto real = Real<int (*)(const char*, struct stat*)>("lstat");
    return real(path, info);
}

int fstat(int fd, struct stat* info)
{
    CCallHooks::Number("fstat");
    static const auto real = Real<int (*)(int, struct stat*)>("fstat");
    return real(fd, info);
}

ssize_t pread(int fd, void* buffer, size_t bytes, off_t offset)
{
    CCallHooks::Number("pread");
    static const auto real = Real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    return real(fd, buffer, bytes, offset);
}

ssize_t pread64(int fd, void* buffer, size_t bytes, off_t offset)
{
    // Numbered as "pread", so a test that searches the calls for "pread" finds either form.
    CCallHooks::Number("pread");
    static const auto real = Real<ssize_t (*)(int, void*, size_t, off_t)>("pread64");
    return real(fd, buffer, bytes, offset);
}

ssize_t write(int fd, const void* buffer, size_t bytes)
{
    CCallHooks::Number("write");
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    return real(fd, buffer, bytes);
}

int close(int fd)
{
    CCallHooks::Number("close");
    static const auto real = Real<int (*)(int)>("close");
    return real(fd);
}

int dup(int fd)
{
    CCallHooks::Number("dup");
    static const auto real = Real<int (*)(int)>("dup");
    return real(fd);
}

int fchmod(int fd, mode_t mode)
{
    CCallHooks::Number("fchmod");
    static const auto real = Real<int (*)(int, mode_t)>("fchmod");
    return real(fd, mode);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    CCallHooks::Number("linkat");
    // A linkat with AT_EMPTY_PATH links a descriptor; it fails with ENOENT when that feature is
    // marked missing.
    if ((flags & AT_EMPTY_PATH) && (g_Missing & CMissingFeatures::NO_LINK_BY_DESCRIPTOR)) {
        errno = ENOENT;
        return -1;
    }
    if (MissingProc(from) || MissingProc(to))
        return -1;
    static const auto real = Real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return real(fromFolder, from, toFolder, to, flags);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags)
{
    // An exchange is recorded under a name of its own, which tests look for when choosing moments
    // to act.
    CCallHooks::Number(flags & RENAME_EXCHANGE ? "renameat2 exchange" : "renameat2");
    // Any flag in the refused set fails the whole call with EINVAL; with no flags refused every
    // call passes on.
    if (flags & g_RefusedRenameFlags) {
        errno = EINVAL;
        return -1;
    }
    static const auto real = Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return real(fromFolder, from, toFolder, to, flags);
}

int rename(const char* from, const char* to)
{
    CCallHooks::Number("rename");
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

int unlink(const char* path)
{
    CCallHooks::Number("unlink");
    static const auto real = Real<int (*)(const char*)>("unlink");
    return real(path);
}

ssize_t readlink(const char* path, char* text, size_t size)
{
    CCallHooks::Number("readlink");
    if (MissingProc(path))
        return -1;
    static const auto real = Real<ssize_t (*)(const char*, char*, size_t)>("readlink");
    return real(path, text, size);
}

int symlink(const char* text, const char* path)
{
    CCallHooks::Number("symlink");
    static const auto real = Real<int (*)(const char*, const char*)>("symlink");
    return real(text, path);
}

int mknod(const char* path, mode_t mode, dev_t device)
{
    CCallHooks::Number("mknod");
    static const auto real = Real<int (*)(const char*, mode_t, dev_t)>("mknod");
    return real(path, mode, device);
}

int rmdir(const char* path)
{
    CCallHooks::Number("rmdir");
    static const auto real = Real<int (*)(const char*)>("rmdir");
    return real(path);
}
}
