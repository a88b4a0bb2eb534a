// The real program in a mount namespace without /proc (as in a chroot where it is not mounted): it saves what it
// saves with /proc, over older files too, and leaves nothing of its own. Two runs in one namespace of process ids,
// one of them with the /proc of another: neither takes the other's live file for a dead run's.
#include "ProgramRunFixture.h"
#include "QtPrinters.h"
#include <QDir>
#include <QMap>
#include <QStandardPaths>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <unistd.h>

namespace {

using namespace ProgramRunFixture;

// Runs the words after it in a new mount namespace whose /proc is unmounted.
const QString kWithoutProc = QStringLiteral("umount -l /proc && test ! -e /proc/self && exec \"$0\" \"$@\"");

class CommandLineNoProcTest : public CProgramRunTest
{
protected:
    // Every file the run writes (results and previews in out, debug files in Debug) with its bytes.
    QMap<QString, QByteArray> Contents() const { return CProgramRunTest::Contents({"out", "Debug"}); }
    QStringList Hidden() const { return CProgramRunTest::Hidden({"", "out", "Debug"}); }
    // Why this system cannot run the probe (a program and its words, the first found on the path); empty when it
    // can.
    static QString Refused(const QStringList& probe)
    {
        const QString program = QStandardPaths::findExecutable(probe.first());
        if (program.isEmpty())
            return QStringLiteral("there is no %1 command").arg(probe.first());
        QProcess process;
        process.start(program, probe.mid(1));
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return probe.join(QLatin1Char(' ')) + QStringLiteral(" is refused: ")
                   + QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return QString();
    }
    // Why this system cannot run a program without /proc; empty when it can.
    static QString RefusedWithoutProc()
    {
#ifdef __SANITIZE_ADDRESS__
        // The sanitizers' runtime reads its options and stops threads for its leak check through /proc: a sanitized
        // program fails its exit without it, whatever the run did. The file-race tests play a system without /proc.
        return QStringLiteral("a sanitized program needs /proc");
#endif
        return Refused(Words("unshare", "-m", "sh", "-c") + QStringList{kWithoutProc, QStringLiteral("true")});
    }
    // Why this system cannot run a program in a namespace of process ids of its own, nor enter one; empty when it
    // can.
    static QString RefusedNamespaces()
    {
        return Refused(Words("unshare", "-p", "-f", "--mount-proc", "nsenter", "--pid=/proc/1/ns/pid", "true"));
    }
    // The program, without /proc unless withProc; without unnamed files, through the stop shim that plays a file
    // system without them, stopping the run as its settings (name and value) say, or not at all.
    CRun RunOn(bool withProc, const QStringList& arguments, bool unnamedFiles = true,
               const QMap<QString, QString>& stop = {})
    {
        if (!unnamedFiles || !stop.isEmpty())
            Preload(ORV_STOP_WRITE_SHIM, stop);
        if (!unnamedFiles)
            m_Environment.insert(QStringLiteral("ORV_TEST_NO_UNNAMED_FILES"), QStringLiteral("1"));
        const CRun run =
            withProc ? Run(arguments)
                     : Finish(*Start(QStringList{QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                 kWithoutProc, QStringLiteral(ORV_PROGRAM_FILE)}
                                         + arguments,
                                     0, QStandardPaths::findExecutable(QStringLiteral("unshare"))));
        m_Environment.clear();
        return run;
    }
};

// A melody to MSEQ (debug files, a result and a wave preview), a picture to PIC (a picture preview) and an animation
// to ANI (a preview of each frame), each over the older files of an earlier run: without /proc every file is saved
// with the bytes a run with /proc saves, the run log says the same, the exit code is 0 and no hidden file is left,
// with unnamed files and without.
TEST_F(CommandLineNoProcTest, WithoutProcEveryFileIsSavedOverTheOlderOnes)
{
    const QString refused = RefusedWithoutProc();
    if (!refused.isEmpty())
        GTEST_SKIP() << "no run without /proc here: " << qPrintable(refused);
    const struct
    {
        const char* what;
        QStringList arguments;
        QList<const char*> sources;
        int files; // results, previews and debug files
    } cases[] = {
        {"a melody to MSEQ", Words("/profile=Model C", "/converter=seq", "morning.mid"), {"morning.mid"}, 7},
        {"a picture to PIC", Words("/profile=Model B", "/converter=pic", "logo.png"), {"logo.png"}, 2},
        {"an animation to ANI",
         Words("/profile=Model B", "/converter=ani", "wink.anim"),
         {"wink.anim", "wink1.png", "wink2.png", "wink3.png", "wink4.png"},
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearWork();
        for (const char* source : c.sources)
            CopyExample(source);
        QDir(m_Work).mkdir(QStringLiteral("out"));
        const QStringList arguments = Words("/destination=out", "/preview", "/logfile=run.log") + c.arguments;
        ASSERT_EQ(RunOn(true, arguments).exitCode, 0) << qPrintable(Log());
        const QMap<QString, QByteArray> saved = Contents();
        const QString log = Log();
        ASSERT_EQ(saved.size(), c.files) << qPrintable(QStringList(saved.keys()).join(QLatin1Char(' ')));

        // On a file system without unnamed files as well, where each new file has a marked name while it is written.
        for (const bool unnamedFiles : {true, false}) {
            SCOPED_TRACE(unnamedFiles ? "unnamed files" : "no unnamed files");
            for (auto file = saved.constBegin(); file != saved.constEnd(); ++file)
                Write(file.key(), "an older file");
            QFile::remove(W("run.log"));
            const CRun run = RunOn(false, arguments, unnamedFiles);
            EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err) << qPrintable(Log());
            EXPECT_EQ(Log(), log);
            const QMap<QString, QByteArray> left = Contents();
            EXPECT_EQ(QStringList(left.keys()), QStringList(saved.keys()));
            for (auto file = saved.constBegin(); file != saved.constEnd(); ++file)
                EXPECT_TRUE(left.value(file.key()) == file.value()) << qPrintable(file.key());
            EXPECT_EQ(Hidden(), QStringList());
        }
    }
}

// Where the file system has no unnamed files, a run killed while it writes leaves its marked file; the next run into
// the folder, with /proc or without, removes it once its process is gone. A system that cannot tell a process's
// namespace of ids without /proc (before Linux 6.11) marks the file so that no run can tell, and it stays: a file
// whose process may still run is never removed.
TEST_F(CommandLineNoProcTest, AKilledRunsMarkedFileIsRemovedByTheNextRunWithOrWithoutProc)
{
    const QString refused = RefusedWithoutProc();
    if (!refused.isEmpty())
        GTEST_SKIP() << "no run without /proc here: " << qPrintable(refused);
    CopyExample("logo.png");
    QDir(m_Work).mkdir(QStringLiteral("out"));
    const QStringList arguments =
        Words("/profile=Model B", "/converter=pic", "/destination=out", "/logfile=run.log", "logo.png");
    // Killed half-way through the result, the first write of a kilobyte or more.
    const QMap<QString, QString> kill{{QStringLiteral("ORV_TEST_STOP_AT_WRITE_OF"), QStringLiteral("1024")},
                                      {QStringLiteral("ORV_TEST_STOP_SIGNAL"), QString::number(SIGKILL)}};
    const auto hostOf = [](const QString& marked) { return marked.section(QLatin1Char('-'), 1, 1); };
    QString hostWithProc;
    const struct
    {
        const char* what;
        bool killedWithProc, nextWithProc;
    } cases[] = {
        {"killed with /proc, the next run without", true, false},
        {"killed without /proc, the next run without", false, false},
        {"killed without /proc, the next run with it", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunOn(c.killedWithProc, arguments, false, kill).exitCode, -1);
        const QStringList left = Hidden();
        ASSERT_EQ(left.size(), 1);
        ASSERT_TRUE(left.at(0).startsWith(QStringLiteral("out/.orv-"))) << qPrintable(left.at(0));
        if (c.killedWithProc)
            hostWithProc = hostOf(left.at(0));
        const bool told = hostOf(left.at(0)) == hostWithProc;
        if (!told)
            std::cout << "this system cannot tell a process's namespace of ids without /proc: " << c.what
                      << ", the killed run's file stays\n";
        EXPECT_EQ(RunOn(c.nextWithProc, arguments).exitCode, 0) << qPrintable(Log());
        EXPECT_EQ(Hidden(), told ? QStringList() : left);
        for (const QString& name : Hidden())
            QFile::remove(W(name));
    }
}

#ifdef ORV_STOP_WRITE_SHIM
// A live run in a namespace of process ids of its own pauses while it writes its result into a marked file (a file
// system without unnamed files); another run enters that namespace and writes into the same folder. One of the two
// sees a /proc of another namespace, where the same ids are other processes: the live run's file stays through the
// other's whole run, and both save.
TEST_F(CommandLineNoProcTest, ARunNeverTakesALiveRunsFileForADeadOnesThroughAnotherNamespacesProc)
{
    const QString refused = RefusedNamespaces();
    if (!refused.isEmpty())
        GTEST_SKIP() << "no namespace of process ids here: " << qPrintable(refused);
    CopyExample("logo.png");
    CopyExample("logo.png", "other.png");
    const auto program = [](const char* log, const char* source) {
        return QStringList{QStringLiteral(ORV_PROGRAM_FILE)}
               + Words("/profile=Model B", "/converter=pic", "/destination=out", log, source);
    };
    const struct
    {
        const char* what;
        QStringList live;  // unshare's words
        QStringList other; // after nsenter's
    } pairings[] = {
        {"the live run on its namespace's /proc, the other on the host's", Words("--mount-proc"), {}},
        {"the live run on the host's /proc, the other on its namespace's", {}, Words("unshare", "--mount-proc")},
    };
    for (const auto& pairing : pairings) {
        SCOPED_TRACE(pairing.what);
        QDir(W("out")).removeRecursively();
        QDir(m_Work).mkdir(QStringLiteral("out"));
        const int ready = ListenForPause();
        ASSERT_GE(ready, 0);
        // Paused half-way through its result, the first write of a kilobyte or more. A sanitized program that is
        // the first process of its namespace cannot stop its threads for the leak check.
        Preload(ORV_STOP_WRITE_SHIM,
                {{QStringLiteral("ORV_TEST_NO_UNNAMED_FILES"), QStringLiteral("1")},
                 {QStringLiteral("ORV_TEST_STOP_AT_WRITE_OF"), QStringLiteral("1024")},
                 {QStringLiteral("ORV_TEST_STOP_PAUSE"), W("pause")}},
                ":detect_leaks=0");
        auto live = Start(Words("-p", "-f", "--kill-child") + pairing.live + program("/logfile=live.log", "logo.png"),
                          0, QStandardPaths::findExecutable(QStringLiteral("unshare")));
        m_Environment.clear();
        ASSERT_TRUE(WaitForPause(ready)) << qPrintable(Log("live.log"));
        const QStringList marked = Hidden();
        ASSERT_EQ(marked.size(), 1);

        const QString space = QStringLiteral("--pid=/proc/%1/ns/pid_for_children").arg(live->processId());
        const CRun other =
            Finish(*Start(QStringList{space} + pairing.other + program("/logfile=other.log", "other.png"), 0,
                          QStandardPaths::findExecutable(QStringLiteral("nsenter"))));
        EXPECT_EQ(other.exitCode, 0) << qPrintable(other.err) << qPrintable(Log("other.log"));
        EXPECT_EQ(Hidden(), marked);
        LetPauseGo();
        const CRun run = Finish(*live);
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err) << qPrintable(Log("live.log"));
        EXPECT_EQ(Files("out"), (QStringList{QStringLiteral("logo.PIC"), QStringLiteral("other.PIC")}));
        EXPECT_EQ(ReadBytes(W("out/logo.PIC")), ReadBytes(W("out/other.PIC")));
        EXPECT_EQ(Hidden(), QStringList());
    }
}
#endif

} // namespace
