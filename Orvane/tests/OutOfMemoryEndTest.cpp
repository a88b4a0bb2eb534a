// A run that cannot go on for want of memory ends at once with exit code 1, its line said on standard error and in
// the run log, the texts the log still held said first; memory that runs out where nothing catches it ends the same
// way, and any other exception as it always did.
#include "Core/OutOfMemoryEnd.h"
#include "Core/CRunLog.h"
#include "ForkedChild.h"
#include "QtPrinters.h"
#include "TestBytes.h"
#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

const QByteArray kLine = "The program cannot go on: not enough memory.\n";

// Throws through a function that may not throw, as the toolkit's and every destructor's code does.
void ThrowWhereNothingCatches(const std::function<void()>& raise) noexcept
{
    raise();
}

TEST(OutOfMemoryEnd, EndsAtOnceSayingItsLineWhereverTheRunIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString logPath = dir.filePath(QStringLiteral("run.log"));
    struct Case
    {
        const char* name;
        std::function<void()> body;
        int exitCode; // -1: ended by SIGABRT
        QByteArray err, log;
    };
    const Case cases[] = {
        {"said at once, after what the streams held",
         [] {
             static char buffer[256];
             std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
             std::fputs("before\n", stderr);
             OutOfMemoryEnd::End();
         },
         1, "before\n" + kLine, QByteArray()},
        {"in the language file's words",
         [] {
             OutOfMemoryEnd::SetLine(QStringLiteral("Plus de m\u00e9moire."));
             OutOfMemoryEnd::End();
         },
         1, QStringLiteral("Plus de m\u00e9moire.\n").toLocal8Bit(), QByteArray()},
        {"into the open run log",
         [&logPath] {
             static CRunLog log;
             log.Open(QFileInfo(logPath).path(), QStringLiteral("run.log"), QDateTime::currentDateTime());
             log.Write(QStringLiteral("Saving x\n"));
             OutOfMemoryEnd::SetRunLog(&log);
             OutOfMemoryEnd::End();
         },
         1, kLine, "Saving x\n" + kLine},
        {"before the run log opens: what it held comes first",
         [] {
             static CRunLog log;
             log.Write(QStringLiteral("held\n"));
             OutOfMemoryEnd::SetRunLog(&log);
             OutOfMemoryEnd::End();
         },
         1, "held\n" + kLine, QByteArray()},
        {"memory run out where nothing catches it",
         [] {
             OutOfMemoryEnd::Install();
             ThrowWhereNothingCatches([] { throw std::bad_alloc(); });
         },
         1, kLine, QByteArray()},
        {"any other exception nothing catches",
         [] {
             NoCoreFile();
             OutOfMemoryEnd::Install();
             ThrowWhereNothingCatches([] { throw std::runtime_error("other"); });
         },
         -1, QByteArray(), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(logPath);
        const CChildEnd end = RunInChild(c.body);
        if (c.exitCode < 0) {
            EXPECT_TRUE(end.EndedBy(SIGABRT)) << end.status;
            EXPECT_FALSE(end.err.contains(kLine)) << end.err.constData();
        } else {
            EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == c.exitCode) << end.status;
            EXPECT_EQ(end.err, c.err);
        }
        EXPECT_EQ(ReadFileBytes(logPath), c.log);
    }
}

} // namespace
