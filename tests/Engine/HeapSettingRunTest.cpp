// The real program makes its heap setting for runs of many sources once, as its second source starts, and never in
// a run of one source nor under a limit of data (ulimit -d): the mallopt calls of whole command-line runs, as a
// preloaded library records them.
#include "ProgramRunFixture.h"
#include "QtPrinters.h"
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>

namespace {

using namespace ProgramRunFixture;
using HeapSettingRun = CProgramRunTest;

TEST_F(HeapSettingRun, IsMadeOnceAsTheSecondSourceStartsAndNeverForOneSourceNorUnderALimitOfData)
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
        ClearWork();
        for (int i = 0; i < c.sources; ++i)
            Write(QStringLiteral("t%1.rtx").arg(i),
                  "Tune" + QByteArray::number(i) + ":d=4,o=5,b=112:8c,8e,8g,c6,8b,8g,2e\n");
        QDir(m_Work).mkdir(QStringLiteral("out"));
        Preload(ORV_HEAP_SETTING_SHIM, {{QStringLiteral("ORV_TEST_MALLOPT_RECORD"), W("mallopt.txt")}});
        if (c.limitData)
            m_ChildSetup = [] {
                const rlimit limit{rlim_t(16) << 30, rlim_t(16) << 30};
                ::setrlimit(RLIMIT_DATA, &limit);
            };
        EXPECT_EQ(Imy(Words("/destination=out", "*.rtx")).exitCode, 0) << qPrintable(Log());
        m_Environment.clear();
        m_ChildSetup = nullptr;
        EXPECT_EQ(Files("out").size(), c.sources);
        const QStringList calls =
            QFile::exists(W("mallopt.txt"))
                ? QString::fromLatin1(ReadBytes(W("mallopt.txt"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                : QStringList();
        EXPECT_EQ(calls, c.calls);
    }
#endif
}

} // namespace
