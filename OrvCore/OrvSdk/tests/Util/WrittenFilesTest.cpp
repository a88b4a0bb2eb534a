// A record of what a source did to files puts every file back as the source found it.
#include "ForkedChild.h"
#include "QtPrinters.h"
#include "TestBytes.h"
#include "Util/SafeFileWrite.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class WrittenFilesTest : public ::testing::Test
{
protected:
    QString P(const char* name) const { return m_Dir.filePath(QString::fromLatin1(name)); }
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        for (const char* name : {"replaced.bin", "appended.bin", "removed.bin", "untouched.bin"})
            ASSERT_TRUE(WriteFileBytes(P(name), QByteArray("old ") + name));
        ASSERT_TRUE(QFile::link(P("replaced.bin"), P("link.bin")));
    }
    // Replaces, appends to, removes and creates files as a source may, through every writer that notes.
    void DoEverything()
    {
        ASSERT_TRUE(WriteBytesSafely(P("link.bin"), "new"));
        ASSERT_TRUE(WriteBytesSafely(P("replaced.bin"), "newer"));
        ASSERT_TRUE(AppendBytesToFile(P("appended.bin"), "+more"));
        ASSERT_TRUE(RemoveFileNoted(P("removed.bin")));
        ASSERT_TRUE(QDir(m_Dir.path()).mkdir(QStringLiteral("Debug")));
        NoteCreatedFolder(P("Debug"));
        ASSERT_TRUE(WriteBytesSafely(P("Debug/trace.txt"), "trace"));
        ASSERT_TRUE(AppendBytesToFile(P("created.bin"), "c"));
        EXPECT_FALSE(WriteBytesSafely(P("missing/x.bin"), "no"));
    }
    // Another writer's file under name, put there as a rename does: no record hears of it.
    void TakeName(const char* name, const QByteArray& bytes) const
    {
        ASSERT_TRUE(WriteFileBytes(P("other.tmp"), bytes));
        ASSERT_EQ(std::rename(QFile::encodeName(P("other.tmp")).constData(), QFile::encodeName(P(name)).constData()), 0);
    }
    QTemporaryDir m_Dir;
};

TEST_F(WrittenFilesTest, PuttingBackLeavesEveryFileAsItWas)
{
    const QStringList before = FilesIn(m_Dir.path());
    {
        CWrittenFiles record;
        DoEverything();
        EXPECT_EQ(record.Paths(), (QStringList{P("replaced.bin"), P("appended.bin"), P("removed.bin"),
                                               P("Debug/trace.txt"), P("created.bin")}));
        record.PutBack();
        EXPECT_TRUE(record.Paths().isEmpty());
    }
    EXPECT_EQ(FilesIn(m_Dir.path()), before);
    for (const char* name : {"replaced.bin", "appended.bin", "removed.bin", "untouched.bin"})
        EXPECT_EQ(ReadFileBytes(P(name)), QByteArray("old ") + name) << name;
    EXPECT_TRUE(QFileInfo(P("link.bin")).isSymLink());
}

TEST_F(WrittenFilesTest, ARecordThatEndsKeepsWhatWasWrittenAndNoOldFile)
{
    {
        CWrittenFiles record;
        DoEverything();
    }
    EXPECT_EQ(FilesIn(m_Dir.path()), (QStringList{QStringLiteral("Debug"), QStringLiteral("appended.bin"),
                                                  QStringLiteral("created.bin"), QStringLiteral("link.bin"),
                                                  QStringLiteral("replaced.bin"), QStringLiteral("untouched.bin")}));
    EXPECT_EQ(ReadFileBytes(P("replaced.bin")), "newer");
    EXPECT_EQ(ReadFileBytes(P("appended.bin")), "old appended.bin+more");
}

// An inner record put back leaves the outer one able to put back its own start; one that ends leaves it all to
// the outer one.
TEST_F(WrittenFilesTest, NestedRecordsEachPutBackTheirOwnStart)
{
    CWrittenFiles outer;
    ASSERT_TRUE(WriteBytesSafely(P("replaced.bin"), "outer"));
    {
        CWrittenFiles inner;
        ASSERT_TRUE(WriteBytesSafely(P("replaced.bin"), "inner"));
        ASSERT_TRUE(AppendBytesToFile(P("appended.bin"), "+inner"));
        inner.PutBack();
    }
    EXPECT_EQ(ReadFileBytes(P("replaced.bin")), "outer");
    EXPECT_EQ(ReadFileBytes(P("appended.bin")), "old appended.bin");
    {
        CWrittenFiles inner;
        ASSERT_TRUE(AppendBytesToFile(P("appended.bin"), "+kept"));
    }
    outer.PutBack();
    EXPECT_EQ(ReadFileBytes(P("replaced.bin")), "old replaced.bin");
    EXPECT_EQ(ReadFileBytes(P("appended.bin")), "old appended.bin");
    EXPECT_EQ(FilesIn(m_Dir.path()),
              (QStringList{QStringLiteral("appended.bin"), QStringLiteral("link.bin"), QStringLiteral("removed.bin"),
                           QStringLiteral("replaced.bin"), QStringLiteral("untouched.bin")}));
}

// A run stopped while a record keeps old files leaves none of them: what the source wrote stays whole.
TEST_F(WrittenFilesTest, AStopLeavesNoKeptFile)
{
    const CChildEnd end = RunInChild([this] {
        std::signal(SIGTERM, SIG_DFL);
        CWrittenFiles record;
        if (WriteBytesSafely(P("replaced.bin"), "new") && AppendBytesToFile(P("appended.bin"), "+"))
            std::raise(SIGTERM);
    });
    EXPECT_TRUE(end.EndedBy(SIGTERM));
    EXPECT_EQ(FilesIn(m_Dir.path()),
              (QStringList{QStringLiteral("appended.bin"), QStringLiteral("link.bin"), QStringLiteral("removed.bin"),
                           QStringLiteral("replaced.bin"), QStringLiteral("untouched.bin")}));
    EXPECT_EQ(ReadFileBytes(P("replaced.bin")), "new");
}

// While a record lives its kept old files have no name, so a run killed outright leaves none behind.
TEST_F(WrittenFilesTest, KeptFilesHaveNoNameSoAKilledRunLeavesNone)
{
    const QStringList before = FilesIn(m_Dir.path());
    const CChildEnd end = RunInChild([this] {
        CWrittenFiles record;
        if (WriteBytesSafely(P("replaced.bin"), "new") && AppendBytesToFile(P("appended.bin"), "+")
            && RemoveFileNoted(P("removed.bin")))
            std::raise(SIGKILL);
    });
    EXPECT_TRUE(end.EndedBy(SIGKILL));
    QStringList after = before;
    after.removeOne(QStringLiteral("removed.bin"));
    EXPECT_EQ(FilesIn(m_Dir.path()), after);
    EXPECT_EQ(ReadFileBytes(P("replaced.bin")), "new");
    EXPECT_EQ(ReadFileBytes(P("appended.bin")), "old appended.bin+");
}

// A name that another writer took after the source wrote it keeps that writer's file, replaced, changed, created
// or removed by the source alike; the record names each such file. The others are put back.
TEST_F(WrittenFilesTest, ANameAnotherWriterTookKeepsThatWritersFile)
{
    CWrittenFiles record;
    DoEverything();
    const char* taken[] = {"replaced.bin", "appended.bin", "removed.bin", "created.bin"};
    for (const char* name : taken)
        TakeName(name, QByteArray("other ") + name);
    record.PutBack();
    QStringList named;
    for (const CWrittenFiles::CNotPutBack& file : record.NotPutBack()) {
        named.append(file.path);
        EXPECT_EQ(file.reason, QString()) << qPrintable(file.path);
    }
    EXPECT_EQ(named, (QStringList{P("replaced.bin"), P("appended.bin"), P("removed.bin"), P("created.bin")}));
    for (const char* name : taken)
        EXPECT_EQ(ReadFileBytes(P(name)), QByteArray("other ") + name) << name;
    EXPECT_FALSE(QFileInfo::exists(P("Debug")));
    EXPECT_TRUE(record.Paths().isEmpty());
}

// Old bytes that cannot be written back (here past a file size limit) leave the source's file and are said with the
// system's reason; what can be put back is.
TEST_F(WrittenFilesTest, APutBackThatCannotWriteSaysWhy)
{
    const CChildEnd end = RunInChild([this] {
        CWrittenFiles record;
        if (!WriteBytesSafely(P("replaced.bin"), "new") || !WriteBytesSafely(P("created.bin"), "x"))
            ::_exit(2);
        LimitFileSize(8);
        record.PutBack();
        const QList<CWrittenFiles::CNotPutBack> failed = record.NotPutBack();
        const bool said = failed.size() == 1 && failed.at(0).path == P("replaced.bin")
                          && failed.at(0).reason == QStringLiteral("File too large");
        ::_exit(said ? 0 : 3);
    });
    EXPECT_TRUE(end.ExitedWithZero()) << end.status;
    EXPECT_EQ(ReadFileBytes(P("replaced.bin")), "new");
    EXPECT_EQ(FilesIn(m_Dir.path()), (QStringList{QStringLiteral("appended.bin"), QStringLiteral("link.bin"),
                                                  QStringLiteral("removed.bin"), QStringLiteral("replaced.bin"),
                                                  QStringLiteral("untouched.bin")}));
}

// A file put back is a new file with the old bytes and permission bits, or the old file itself where it has another
// name still; a removed link comes back as a link.
TEST_F(WrittenFilesTest, PutBackKeepsModeAndLinks)
{
    const auto stat = [this](const char* name) {
        struct stat info = {};
        EXPECT_EQ(::lstat(QFile::encodeName(P(name)).constData(), &info), 0) << name;
        return info;
    };
    ASSERT_EQ(::chmod(QFile::encodeName(P("replaced.bin")).constData(), 0640), 0);
    ASSERT_EQ(::link(QFile::encodeName(P("appended.bin")).constData(), QFile::encodeName(P("hard.bin")).constData()), 0);
    {
        CWrittenFiles record;
        ASSERT_TRUE(WriteBytesSafely(P("replaced.bin"), "new"));
        ASSERT_TRUE(WriteBytesSafely(P("appended.bin"), "new"));
        ASSERT_TRUE(RemoveFileNoted(P("link.bin")));
        record.PutBack();
        EXPECT_TRUE(record.NotPutBack().isEmpty());
    }
    EXPECT_EQ(stat("replaced.bin").st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFileBytes(P("replaced.bin")), "old replaced.bin");
    EXPECT_EQ(stat("appended.bin").st_ino, stat("hard.bin").st_ino);
    EXPECT_EQ(ReadFileBytes(P("appended.bin")), "old appended.bin");
    EXPECT_EQ(QFileInfo(P("link.bin")).symLinkTarget(), P("replaced.bin"));
}

} // namespace
