// Result files appear complete or not at all, and never damage the file they would replace.
#include "Util/SafeFileWrite.h"
#include "ForkedChild.h"
#include "QtPrinters.h"
#include "TestBytes.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <new>
#include <sys/stat.h>

namespace {

// Lists regular files, hidden ones included, sorted by name, so a leftover dot-named temporary
// file shows up against the expected lists; folders are never listed.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// What a write stopped half-way leaves of a file.
void WriteHalf(QFileDevice& file)
{
    // Four bytes, which the failed-write test later expects as the size of the abandoned file.
    file.write("half");
}

TEST(SafeFileWrite, ReplacesAnExistingFileByExactlyTheNewBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("result.bin"));
    // 100 bytes first, then 3: the replacement must not keep a tail of the longer old content.
    ASSERT_TRUE(WriteBytesSafely(path, QByteArray(100, 'o')));
    ASSERT_TRUE(WriteBytesSafely(path, QByteArray("new", 3)));
    EXPECT_EQ(ReadFileBytes(path), "new");
    // An empty byte array is a valid write and yields an empty file, not a refusal.
    ASSERT_TRUE(WriteBytesSafely(path, QByteArray()));
    EXPECT_EQ(ReadFileBytes(path), "");
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("result.bin")});
}

TEST(SafeFileWrite, AFailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("result.bin"));
    ASSERT_TRUE(WriteBytesSafely(path, QByteArray("old")));
    struct stat written = {}, folder = {};
    // Returning false from the callback fails the write; fstat records the temporary file's device
    // and size while it still exists.
    EXPECT_FALSE(WriteFileSafely(path, [&written](QFileDevice& file) {
        WriteHalf(file);
        ::fstat(file.handle(), &written);
        return false;
    }));
    EXPECT_EQ(ReadFileBytes(path), "old");
    // The new file was made on the folder's file system, where it can take its name in one step.
    ASSERT_EQ(::stat(QFile::encodeName(dir.path()).constData(), &folder), 0);
    // Same device as the folder means the finished file could be renamed into place rather than
    // copied across file systems.
    EXPECT_EQ(written.st_dev, folder.st_dev);
    EXPECT_EQ(written.st_size, 4);
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("result.bin")});
}

TEST(SafeFileWrite, RefusesMissingFoldersAndFolderNames)
{
    QTemporaryDir dir;
    EXPECT_FALSE(WriteBytesSafely(dir.filePath(QStringLiteral("missing/result.bin")), "x"));
    // A failed write into a missing folder must not create that folder.
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("missing"))).exists());
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    // A path that names an existing folder is refused rather than replaced.
    EXPECT_FALSE(WriteBytesSafely(dir.filePath(QStringLiteral("folder")), "x"));
    EXPECT_FALSE(WriteBytesSafely(QString(), "x"));
    // The empty list holds even though "folder" exists, because only files are listed: none of the
    // three refused writes left anything.
    EXPECT_EQ(FilesIn(dir.path()), QStringList());
}

TEST(SafeFileWrite, FailuresSayWhyInTheSystemsWords)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytesSafely(dir.filePath(QStringLiteral("plain")), "x"));
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    struct Case
    {
        QString path;
        QString reason;
    };
    // Each case gives the errno text the system reports for one kind of bad path.
    const Case cases[] = {
        {dir.filePath(QStringLiteral("missing/result.bin")), QStringLiteral("No such file or directory")},
        {dir.filePath(QStringLiteral("folder")), QStringLiteral("Is a directory")},
        {dir.filePath(QStringLiteral("plain/result.bin")), QStringLiteral("Not a directory")},
        {dir.filePath(QString(256, QLatin1Char('n'))), QStringLiteral("File name too long")},
    };
    for (const Case& c : cases) {
        QString reason;
        EXPECT_FALSE(WriteBytesSafely(c.path, "x", &reason)) << qPrintable(c.path);
        EXPECT_EQ(reason, c.reason) << qPrintable(c.path);
    }
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("plain")});
}

TEST(SafeFileWrite, ALongestLegalNameIsWrittenAndAReplacedFileKeepsItsModeAndLink)
{
    QTemporaryDir dir;
    const QString longest = dir.filePath(QString(255, QLatin1Char('n')));
    ASSERT_TRUE(WriteBytesSafely(longest, "long"));
    EXPECT_EQ(ReadFileBytes(longest), "long");

    const QString path = dir.filePath(QStringLiteral("result.bin"));
    ASSERT_TRUE(WriteBytesSafely(path, "old"));
    // An unusual mode, so the check below shows the replacement kept it rather than getting a
    // fresh default.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0604), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("result.bin"), dir.filePath(QStringLiteral("link.bin"))));
    // Writing through the symbolic link must update its target and leave the link itself a link.
    ASSERT_TRUE(WriteBytesSafely(dir.filePath(QStringLiteral("link.bin")), "new"));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("link.bin"))).isSymLink());
    EXPECT_EQ(ReadFileBytes(path), "new");
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // Masking with 07777 keeps the permission and special bits and drops the file-type bits of
    // st_mode.
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(FilesIn(dir.path()),
              (QStringList{QStringLiteral("link.bin"), QString(255, QLatin1Char('n')), QStringLiteral("result.bin")}));
}

TEST(SafeFileWrite, ARunEndedBySignalWhileWritingLeavesNoTemporaryFile)
{
    // Each of these signals ends a process by default; each runs in its own child and its own
    // folder.
    for (const int signal :
         {SIGTERM, SIGINT, SIGQUIT, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("result.bin"));
        const CChildEnd child = RunInChild([&path, signal]() {
            NoCoreFile();
            WriteFileSafely(path, [signal](QFileDevice& file) {
                WriteHalf(file);
                ::kill(::getpid(), signal);
                return true;
            });
        });
        // Ending by the signal itself, not by a normal exit, shows the writer cleaned up and then
        // let the signal finish the process.
        EXPECT_TRUE(child.EndedBy(signal)) << signal;
        // Neither the result nor the half-written temporary file remains.
        EXPECT_EQ(FilesIn(dir.path()), QStringList()) << signal;
    }
}

TEST(SafeFileWrite, ACallbackThatThrowsLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("result.bin"));
    ASSERT_TRUE(WriteBytesSafely(path, "old"));
    // The exception passes out of WriteFileSafely unchanged, yet the temporary file is gone and
    // the old file kept.
    EXPECT_THROW(WriteFileSafely(path,
                                 [](QFileDevice& file) -> bool {
                                     WriteHalf(file);
                                     throw std::bad_alloc();
                                 }),
                 std::bad_alloc);
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("result.bin")});
}

// Does nothing; only its address matters, as a handler that can be recognised afterwards.
void CountSignal(int) {}

// A write inside another takes the signals over once: afterwards they do what they did before, and a stop
// during the inner write removes both temporary files.
TEST(SafeFileWrite, AWriteInsideAnotherPutsTheHandlersBackOnce)
{
    // A null new action makes sigaction only report the current handler.
    const auto handlerOf = [](int signal) {
        struct sigaction action;
        ::sigaction(signal, nullptr, &action);
        return action.sa_handler;
    };
    QTemporaryDir dir;
    const auto termination = handlerOf(SIGTERM);
    // std::signal returns the handler it replaced, restored after the checks.
    const auto previous = std::signal(SIGINT, CountSignal);
    ASSERT_TRUE(WriteFileSafely(dir.filePath(QStringLiteral("outer.bin")), [&](QFileDevice&) {
        return WriteBytesSafely(dir.filePath(QStringLiteral("inner.bin")), "inner");
    }));
    // After the nested writes SIGINT is back to the handler set before the outer one, not to one
    // installed by the outer write.
    EXPECT_EQ(handlerOf(SIGINT), &CountSignal);
    EXPECT_EQ(handlerOf(SIGTERM), termination);
    std::signal(SIGINT, previous);
    EXPECT_EQ(FilesIn(dir.path()), (QStringList{QStringLiteral("inner.bin"), QStringLiteral("outer.bin")}));

    QTemporaryDir stopped;
    const CChildEnd child = RunInChild([&stopped]() {
        // The default action guarantees that SIGINT ends the child, whatever the test runner had
        // installed.
        std::signal(SIGINT, SIG_DFL);
        WriteFileSafely(stopped.filePath(QStringLiteral("outer.bin")), [&stopped](QFileDevice&) {
            return WriteFileSafely(stopped.filePath(QStringLiteral("inner.bin")), [](QFileDevice&) {
                ::kill(::getpid(), SIGINT);
                return true;
            });
        });
    });
    EXPECT_TRUE(child.EndedBy(SIGINT));
    EXPECT_EQ(FilesIn(stopped.path()), QStringList());
}

// A disk that fills part-way through a write says so: the short write is followed by one that fails.
TEST(SafeFileWrite, AFileThatStopsGrowingPartWayGivesTheSystemsReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("result.bin"));
    const CChildEnd child = RunInChild([&path]() {
        // The limit is set inside the child, so the 300-byte write fails only there.
        LimitFileSize(100);
        QString reason;
        const bool written = WriteBytesSafely(path, QByteArray(300, 'x'), &reason);
        ::_exit(!written && reason == QStringLiteral("File too large") ? 0 : 1);
    });
    EXPECT_TRUE(child.ExitedWithZero());
    // Even the partly written file is gone after the failure.
    EXPECT_EQ(FilesIn(dir.path()), QStringList());
}

} // namespace
