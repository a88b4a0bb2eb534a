// The real program killed outright at each stage of its writing: no file of its own making outlives it in the user's
// folders (or, where the file system has no unnamed files, the next run into the folder removes it), and every file
// there is whole. Two runs into one folder: the first, failing for want of memory after the second replaced its
// result, leaves the second's.
#include "MidiFileBuilder.h"
#include "NoMemoryLines.h"
#include "ProgramRunFixture.h"
#include "QtPrinters.h"
#include <QDir>
#include <QMap>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace ProgramRunFixture;

class CommandLineKilledRunTest : public CProgramRunTest
{
protected:
    // A melody to MSEQ writes five debug files beside the source, then its result and its preview: seven files put
    // in place.
    const QStringList m_Arguments =
        Words("/profile=Model C", "/converter=seq", "/destination=out", "/preview", "/logfile=run.log", "tune.mid");

    // Every file of the folders a run writes, with its bytes.
    QMap<QString, QByteArray> Contents() const { return CProgramRunTest::Contents({"out", "Debug"}); }
    QStringList Hidden() const { return CProgramRunTest::Hidden({"", "out", "Debug"}); }
    static QByteArray Melody(int base)
    {
        SmfTrack track;
        track.Program(0, 0, 40);
        for (int note = 0; note < 40; ++note)
            track.NoteOn(0, 0, base + note % 9, 90).NoteOff(240, 0, base + note % 9);
        return SmfFile({track});
    }
    // The run killed by SIGKILL where setting (of the stop shim) says.
    void RunKilled(const char* setting, int value, bool unnamedFiles = true)
    {
        Preload(ORV_STOP_WRITE_SHIM, {{QStringLiteral("ORV_TEST_STOP_SIGNAL"), QString::number(SIGKILL)},
                                      {Word(setting), QString::number(value)}});
        if (!unnamedFiles)
            m_Environment.insert(QStringLiteral("ORV_TEST_NO_UNNAMED_FILES"), QStringLiteral("1"));
        auto process = Start(m_Arguments);
        m_Environment.clear();
        ASSERT_TRUE(process->waitForFinished(60000));
        EXPECT_EQ(process->exitStatus(), QProcess::CrashExit) << qPrintable(Log());
        EXPECT_EQ(process->exitCode(), SIGKILL);
    }
};

#ifdef ORV_STOP_WRITE_SHIM
// Over an earlier result, preview and debug files, a run of another melody killed while it writes a file or just
// after it put one in place: no hidden file is left, and every file left holds the earlier run's bytes or the new
// ones, whole.
TEST_F(CommandLineKilledRunTest, AKilledRunLeavesNoFileOfItsOwnAndEveryFileWhole)
{
    QDir(m_Work).mkdir(QStringLiteral("out"));
    Write("tune.mid", Melody(55));
    ASSERT_EQ(Run(m_Arguments).exitCode, 0) << qPrintable(Log());
    const QMap<QString, QByteArray> earlier = Contents();
    ASSERT_EQ(earlier.size(), 7);
    Write("tune.mid", Melody(60));

    const struct
    {
        const char* stage;
        const char* setting;
        int placed;
    } stages[] = {
        {"writing the first debug file", "ORV_TEST_STOP_IN_WRITE_AFTER_PLACING", 0},
        {"while debug files are replaced", "ORV_TEST_STOP_AFTER_PLACING", 2},
        {"writing a debug file over an earlier one", "ORV_TEST_STOP_IN_WRITE_AFTER_PLACING", 3},
        {"writing the result", "ORV_TEST_STOP_IN_WRITE_AFTER_PLACING", 5},
        {"just after the result is put in place", "ORV_TEST_STOP_AFTER_PLACING", 6},
        {"writing the preview", "ORV_TEST_STOP_IN_WRITE_AFTER_PLACING", 6},
    };
    QList<QMap<QString, QByteArray>> left;
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.stage);
        RunKilled(stage.setting, stage.placed);
        EXPECT_EQ(Hidden(), QStringList());
        left.append(Contents());
    }
    ASSERT_EQ(Run(m_Arguments).exitCode, 0) << qPrintable(Log());
    const QMap<QString, QByteArray> later = Contents();
    for (qsizetype i = 0; i < left.size(); ++i) {
        SCOPED_TRACE(stages[i].stage);
        // The run empties the debug folder of its own files before it writes them.
        for (auto file = left.at(i).constBegin(); file != left.at(i).constEnd(); ++file)
            EXPECT_TRUE(file.value() == earlier.value(file.key()) || file.value() == later.value(file.key()))
                << qPrintable(file.key());
        EXPECT_TRUE(left.at(i).contains(QStringLiteral("out/tune.SEQ")));
    }
    // Killed just after the result took its place: the debug files and the result are the new ones.
    EXPECT_EQ(left.at(4).value(QStringLiteral("out/tune.SEQ")), later.value(QStringLiteral("out/tune.SEQ")));
    EXPECT_EQ(left.at(4).value(QStringLiteral("out/tune_previewSEQ.WAV")),
              earlier.value(QStringLiteral("out/tune_previewSEQ.WAV")));
}

// Where the file system has no unnamed files, a run killed while it writes leaves its marked temporary file; the
// next run into that folder removes it.
TEST_F(CommandLineKilledRunTest, WithoutUnnamedFilesTheNextRunRemovesWhatAKilledRunLeft)
{
    QDir(m_Work).mkdir(QStringLiteral("out"));
    Write("tune.mid", Melody(55));
    for (const int placed : {2, 5}) {
        SCOPED_TRACE(placed);
        RunKilled("ORV_TEST_STOP_IN_WRITE_AFTER_PLACING", placed, false);
        const QStringList hidden = Hidden();
        ASSERT_EQ(hidden.size(), 1);
        EXPECT_TRUE(hidden.at(0).startsWith(placed == 5 ? QStringLiteral("out/.orv-") : QStringLiteral("Debug/.orv-")))
            << qPrintable(hidden.at(0));
        EXPECT_TRUE(hidden.at(0).endsWith(QStringLiteral(".part"))) << qPrintable(hidden.at(0));
        ASSERT_EQ(Run(m_Arguments).exitCode, 0) << qPrintable(Log());
        EXPECT_EQ(Hidden(), QStringList());
    }
}
#endif

#if defined(ORV_NO_MEMORY_SHIM) && !defined(__SANITIZE_ADDRESS__)
// A runs out of memory just after it put its result in place (its debug files before it, its preview still to
// come), but only once B has written its own result and preview under the same names: A's put-back leaves B's
// files, A's log says so of the result, and A's own debug files go. With no earlier result and over one alike.
TEST_F(CommandLineKilledRunTest, AFailedRunLeavesTheResultAnotherRunWroteSince)
{
    Write("a/tune.mid", Melody(55));
    Write("b/tune.mid", Melody(62));
    const QString result = W("out/tune.SEQ");
    const auto arguments = [](const char* log, const char* source) {
        return Words("/profile=Model C", "/converter=seq", "/destination=out", "/preview", log, source);
    };
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier);
        QDir(W("out")).removeRecursively();
        QDir(m_Work).mkdir(QStringLiteral("out"));
        if (earlier)
            Write("out/tune.SEQ", "an earlier result");
        const int ready = ListenForPause();
        ASSERT_GE(ready, 0);
        // Five debug files, then the result.
        Preload(ORV_NO_MEMORY_SHIM, {{QStringLiteral("ORV_TEST_NO_MEMORY_AFTER_RENAME"), QStringLiteral("6")},
                                     {QStringLiteral("ORV_TEST_NO_MEMORY_PAUSE"), W("pause")}});
        auto first = Start(arguments("/logfile=a.log", "a/tune.mid"));
        m_Environment.clear();
        // A has put its result in place when it pauses.
        ASSERT_TRUE(WaitForPause(ready));
        const QByteArray firsts = ReadBytes(result);
        ASSERT_EQ(Run(arguments("/logfile=b.log", "b/tune.mid")).exitCode, 0) << qPrintable(Log("b.log"));
        const QMap<QString, QByteArray> seconds = Contents();
        EXPECT_NE(seconds.value(QStringLiteral("out/tune.SEQ")), firsts);
        LetPauseGo();
        const CRun run = Finish(*first);
        EXPECT_EQ(run.exitCode, 1) << qPrintable(run.err);
        EXPECT_TRUE(Log("a.log").contains(
            NoMemoryLines("converted", W("a/tune.mid"))
            + QStringLiteral("\nThe file %1 was left as it is: it no longer holds what the source wrote.\n").arg(result)))
            << qPrintable(Log("a.log"));
        EXPECT_EQ(Contents(), seconds);
        EXPECT_EQ(Files("out"), (QStringList{QStringLiteral("tune.SEQ"), QStringLiteral("tune_previewSEQ.WAV")}));
        EXPECT_EQ(Files("a"), QStringList{QStringLiteral("tune.mid")});
    }
}
#endif

} // namespace
