// The real program started with less memory than it needs (an address-space limit, as `ulimit -v` sets it): from the
// first line of main, a start that runs short says so and ends with exit code 1; a plug-in or profile that could not
// be read for want of memory is never called missing. Only the toolkit's libraries, set up before main runs, may end
// such a start otherwise. (A sanitizer's own memory would not fit such limits: not in such a build.)
#include "NoMemoryLines.h"
#include "ProgramRunFixture.h"
#include "QtPrinters.h"
#include <QDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace ProgramRunFixture;

#ifndef __SANITIZE_ADDRESS__

class CommandLineStartMemoryTest : public CProgramRunTest
{
protected:
    struct CLimitedRun
    {
        qint64 kilobytes;
        CRun run;
        QString log;
    };

    // The conversion of one tune under each limit, several at once, each run with its own result folder and log.
    std::vector<CLimitedRun> RunWithin(const QList<qint64>& limits)
    {
        std::vector<CLimitedRun> runs;
        for (int first = 0; first < limits.size(); first += kAtOnce) {
            std::vector<std::unique_ptr<QProcess>> started;
            for (int n = first; n < qMin(first + kAtOnce, int(limits.size())); ++n) {
                const QString folder = QStringLiteral("run%1").arg(n);
                QDir(W(folder)).removeRecursively();
                QDir().mkpath(W(folder));
                const qint64 kilobytes = limits.at(n);
                m_ChildSetup = [kilobytes] {
                    const struct rlimit limit = {rlim_t(kilobytes) * 1024, rlim_t(kilobytes) * 1024};
                    ::setrlimit(RLIMIT_AS, &limit);
                };
                started.push_back(Start(
                    Words("/profile=Model A", "/converter=imy", QStringLiteral("/destination=") + W(folder),
                          QStringLiteral("/logfile=") + W(folder + QStringLiteral("/run.log")), W("morning.mid"))));
            }
            m_ChildSetup = nullptr;
            for (size_t k = 0; k < started.size(); ++k) {
                const int n = first + int(k);
                const CRun run = Finish(*started.at(k));
                runs.push_back({limits.at(n), run, Log(QStringLiteral("run%1/run.log").arg(n))});
            }
        }
        return runs;
    }
    bool Converts(qint64 kilobytes) { return RunWithin({kilobytes}).front().run.exitCode == 0; }

    static constexpr int kAtOnce = 8;
};

// What ends a start before main runs: the system's loader that cannot map a library or set up the process (exit code
// 127, which the program never gives), the set-up of the toolkit's libraries (the default handler's words for memory
// run out where nothing catches it: main replaces that handler first thing) or of a runtime library the toolkit
// loads (the program itself uses none of it).
bool EndedBeforeMain(const CRun& run)
{
    return run.exitCode == 127
           || run.err.contains(QStringLiteral("terminate called after throwing an instance of 'std::bad_alloc'"))
           || run.err.contains(QStringLiteral("libgomp:"));
}

// From the least memory in which the conversion succeeds down to where the system cannot even load the program: every
// start ends with exit code 0 or 1 and says why, no signal ends one after main has begun, and none asks to re-install
// the application. The limits step down by less than the width of each place that once failed (the plug-in and
// profile folders' listings, the language file's table).
TEST_F(CommandLineStartMemoryTest, AStartShortOfMemorySaysSoAndCallsNothingMissing)
{
    CopyExample("morning.mid");
    // Where the conversion succeeds, to 64 KB, found by halving.
    qint64 fails = 16 * 1024;
    qint64 converts = 1024 * 1024;
    ASSERT_TRUE(Converts(converts));
    ASSERT_FALSE(Converts(fails));
    while (converts - fails > 64) {
        const qint64 middle = (converts + fails) / 2;
        (Converts(middle) ? converts : fails) = middle;
    }

    const QString cannotGoOn = QStringLiteral("The program cannot go on: not enough memory.\n");
    const QString sourceFailed = NoMemoryLines("converted", W("morning.mid")) + QLatin1Char('\n');
    int saidCannotGoOn = 0;
    int endedBeforeMain = 0;
    constexpr qint64 kStep = 40;
    for (qint64 top = converts; top > kStep * kAtOnce && endedBeforeMain < kAtOnce; top -= kStep * kAtOnce) {
        QList<qint64> limits;
        for (int n = 0; n < kAtOnce; ++n)
            limits.append(top - n * kStep);
        int before = 0;
        for (const CLimitedRun& each : RunWithin(limits)) {
            const CRun& run = each.run;
            const QString said = run.err + each.log;
            SCOPED_TRACE(
                QStringLiteral("%1 KB: exit %2\n%3").arg(each.kilobytes).arg(run.exitCode).arg(said).toStdString());
            EXPECT_FALSE(said.contains(QStringLiteral("re-install")));
            if (EndedBeforeMain(run)) {
                ++before;
                continue;
            }
            // -1: a signal.
            EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1);
            if (run.exitCode != 1)
                continue;
            // Why: start-up (the toolkit's own, which first gives its reason, included) or the end ran out, or the
            // one source did.
            const bool cannot = run.err.endsWith(cannotGoOn);
            saidCannotGoOn += cannot;
            EXPECT_TRUE(cannot || each.log.contains(sourceFailed));
        }
        endedBeforeMain = before;
    }
    // The sweep went through starts that ran short inside main, down to where the program cannot be loaded.
    EXPECT_GT(saidCannotGoOn, 0);
    EXPECT_EQ(endedBeforeMain, kAtOnce);
}

#endif

} // namespace
