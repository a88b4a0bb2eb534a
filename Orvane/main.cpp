#include "Core/CCommandLine.h"
#include "Core/COrvApplication.h"
#include "Core/CommandLineFonts.h"
#include "Core/OutOfMemoryEnd.h"
#include "Util/StopSignals.h"
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// The program's users see its reports and its run log, never the toolkit's diagnostics, except the one
// that ends the process (no display for the window, or no room left to load a platform plug-in): without it the
// program would die in silence. Such a run failed, it did not crash: it ends with exit code 1, not an abort, and
// says that it cannot go on when what was lacking was memory.
void DiscardMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtFatalMsg)
        return;
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    OutOfMemoryEnd::EndIfPlatformLacksMemory();
    std::_Exit(1);
}

QStringList ArgumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char** argv)
{
    // From here on, memory that runs out where nothing catches it ends the run as one that cannot go on.
    OutOfMemoryEnd::Install();
    // Before any thread exists, so that the toolkit's threads never take a stopping signal meant for the cleanup of
    // the main thread.
    StopSignals::BlockBeforeThreadsStart();
    // A file size limit (ulimit -f) would end the run in the middle of a write; ignored, the write fails with the
    // system's reason ("File too large"), that file fails and the run goes on.
    std::signal(SIGXFSZ, SIG_IGN);
    // A run without the window must work without a display, so the platform is chosen before the
    // application object exists.
    const bool window = CCommandLine::NeedsWindow(ArgumentsOf(argc, argv));
    if (!window && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    const QtMessageHandler previous = qInstallMessageHandler(DiscardMessage);
    int result = 0;
    {
        COrvApplication application(argc, argv, true);
        StopSignals::TakeInMainThread();
        if (window)
            QApplication::setStyle(QStringLiteral("Fusion"));
        // Start-up or the end of the run without the memory it needs says so and ends there, with exit code 1; a
        // source that runs out of memory fails alone inside the run.
        try {
            if (application.Init())
                result = application.Run();
            application.Shutdown();
            if (!window)
                ReleaseFontsWithoutLoadingThem();
        } catch (const std::bad_alloc&) {
            OutOfMemoryEnd::End();
        }
        qInstallMessageHandler(previous);
    }
    return result == 1 ? 0 : 1;
}
