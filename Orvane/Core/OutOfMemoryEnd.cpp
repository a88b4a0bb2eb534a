#include "OutOfMemoryEnd.h"
#include "CRunLog.h"
#include <QByteArray>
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

} // namespace OutOfMemoryEnd
