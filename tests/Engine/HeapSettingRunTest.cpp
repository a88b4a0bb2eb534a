// The real program makes its heap setting for runs of many sources once, as its second source starts, and never in
// a run of one source nor under a limit of data (ulimit -d): the mallopt calls of whole command-line runs, as a
// preloaded library records them.
#include "QtPrinters.h"
#include "TestBytes.h"
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>

namespace {

struct CHeapSettingRun
{
    int exitCode = -1;
    int results = 0;
    QStringList calls; // "parameter value", one a mallopt call
};

CHeapSettingRun RunOn(int sources, bool limitData)
{
    QTemporaryDir work;
    CHeapSettingRun run;
    for (int i = 0; i < sources; ++i) {
        if (!WriteFileBytes(work.filePath(QStringLiteral("t%1.rtx").arg(i)),
                            "Tune" + QByteArray::number(i) + ":d=4,o=5,b=112:8c,8e,8g,c6,8b,8g,2e\n"))
            return run;
    }
    QDir(work.path()).mkdir(QStringLiteral("out"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVANEDIR"), QString::fromUtf8(ORV_APP_DIR));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ORV_HEAP_SETTING_SHIM));
    environment.insert(QStringLiteral("ORV_TEST_MALLOPT_RECORD"), work.filePath(QStringLiteral("mallopt.txt")));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(work.path());
    if (limitData) {
        process.setChildProcessModifier([] {
            const rlimit limit{rlim_t(16) << 30, rlim_t(16) << 30};
            ::setrlimit(RLIMIT_DATA, &limit);
        });
    }
    process.start(QString::fromUtf8(ORV_PROGRAM_FILE),
                  {QStringLiteral("/profile=Model A"), QStringLiteral("/converter=imy"),
                   QStringLiteral("/destination=out"), QStringLiteral("/logfile=run.log"), QStringLiteral("*.rtx")});
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(1000);
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.results = int(QDir(work.filePath(QStringLiteral("out"))).entryList(QDir::Files).size());
    run.calls = QString::fromLatin1(ReadFileBytes(work.filePath(QStringLiteral("mallopt.txt"))))
                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

} // namespace

TEST(HeapSettingRun, IsMadeOnceAsTheSecondSourceStartsAndNeverForOneSourceNorUnderALimitOfData)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
#else
    const auto call = [](int parameter, int value) { return QStringLiteral("%1 %2").arg(parameter).arg(value); };
    const QStringList setting{call(M_MMAP_THRESHOLD, 32 << 20), call(M_TRIM_THRESHOLD, 64 << 20),
                              call(M_TOP_PAD, 2 << 20)};
    const struct
    {
        const char* what;
        int sources;
        bool limitData;
        QStringList calls;
    } cases[] = {
        {"one source", 1, false, {}},
        {"two sources", 2, false, setting},
        {"five sources: once", 5, false, setting},
        {"two sources under a limit of data", 2, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CHeapSettingRun run = RunOn(c.sources, c.limitData);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.results, c.sources);
        EXPECT_EQ(run.calls, c.calls);
    }
#endif
}
