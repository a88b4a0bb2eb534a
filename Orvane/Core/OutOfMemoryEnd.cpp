#include "OutOfMemoryEnd.h"
#include "CRunLog.h"
#include "Host/DynamicLibrary.h"
#include <QByteArray>
#include <QFile>
#include <QLibraryInfo>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <unistd.h>

namespace {

// The line as it is written, with its line feed: room enough for any translation of it.
char g_Line[512] = "The program cannot go on: not enough memory.\n";
size_t g_LineSize = std::strlen(g_Line);
CRunLog* g_pRunLog = nullptr;
std::terminate_handler g_PreviousTerminate = nullptr;
bool g_Terminating = false;

void WriteAll(int fd, const char* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, bytes, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return;
        bytes += done;
        size -= size_t(done);
    }
}

[[noreturn]] void EndOnUncaughtAllocationFailure()
{
    // Finding what was thrown may itself run short and come back here: that too is memory run out.
    if (g_Terminating)
        OutOfMemoryEnd::End();
    g_Terminating = true;
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::bad_alloc&) {
            OutOfMemoryEnd::End();
        } catch (...) {
        }
    }
    if (g_PreviousTerminate)
        g_PreviousTerminate();
    std::abort();
}

} // namespace

namespace OutOfMemoryEnd {

void Install()
{
    g_PreviousTerminate = std::set_terminate(EndOnUncaughtAllocationFailure);
}

void SetLine(const QString& line)
{
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    if (line.isEmpty() || size_t(bytes.size()) >= sizeof g_Line)
        return;
    std::memcpy(g_Line, bytes.constData(), size_t(bytes.size()));
    g_LineSize = size_t(bytes.size());
}

void SetRunLog(CRunLog* log)
{
    g_pRunLog = log;
}

void End()
{
    // What the streams hold was written before and comes first.
    std::fflush(nullptr);
    const int log = g_pRunLog ? g_pRunLog->HandOverForLastLine() : -1;
    if (log >= 0)
        WriteAll(log, g_Line, g_LineSize);
    WriteAll(STDERR_FILENO, g_Line, g_LineSize);
    std::fflush(nullptr);
    std::_Exit(1);
}

void EndIfPlatformLacksMemory()
{
    // The plug-in the toolkit looked for, loaded here once more: the loader's words for a library it could not map
    // are the host's rule for a plug-in that lacks memory. (Without a platform named, the toolkit's default.)
    try {
        QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(':'), 0, 0);
        if (platform.isEmpty())
            platform = QStringLiteral("xcb");
        const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libq")
                               + platform + QStringLiteral(".so");
        if (!QFile::exists(plugin))
            return;
        if (const HMODULE module = LoadLibraryA(QFile::encodeName(plugin).constData()))
            FreeLibrary(module);
    } catch (const std::bad_alloc&) {
        End();
    }
}

} // namespace OutOfMemoryEnd
