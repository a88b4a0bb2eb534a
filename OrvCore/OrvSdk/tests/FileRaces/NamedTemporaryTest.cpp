// Where the file system has no unnamed files, the new file has a marked name while it is written: the writer
// reaches it through its descriptor alone, so a link that another process puts under that name is never followed.
#include "QtPrinters.h"
#include "SystemCallHooks.h"
#include "TestBytes.h"
#include "Util/SafeFileWrite.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Where the file system has no unnamed files, the writer opens the marked temporary file through its descriptor:
// a link that another process put under the marked name meanwhile is never followed, and the file it names keeps
// its bytes; the write fails, and the name written keeps its older file.
TEST(NamedTemporary, IsWrittenThroughItsDescriptorNeverThroughALinkUnderItsName)
{
    const CMissingFeatures features(0, false);
    QTemporaryDir folder, elsewhere;
    const QString result = folder.filePath(QStringLiteral("tune.SEQ"));
    const QString victim = elsewhere.filePath(QStringLiteral("victim.txt"));
    ASSERT_TRUE(WriteFileBytes(result, "older"));
    ASSERT_TRUE(WriteFileBytes(victim, "the victim's bytes"));
    QString reason;
    QString handed;
    // Another process makes the marked name a link to the victim before the writer opens the file.
    EXPECT_FALSE(WriteFileSafely(
        result,
        [&](const QString& temporary) {
            handed = temporary;
            const QStringList marked =
                QDir(folder.path()).entryList({QStringLiteral(".orv-*.part")}, QDir::Hidden | QDir::Files);
            EXPECT_EQ(marked.size(), 1);
            if (marked.size() != 1)
                return false;
            const QByteArray name = QFile::encodeName(folder.filePath(marked.at(0)));
            EXPECT_EQ(::unlink(name.constData()), 0);
            EXPECT_EQ(::symlink(QFile::encodeName(victim).constData(), name.constData()), 0);
            return WriteBytesToFile(temporary, "the new result");
        },
        &reason));
    EXPECT_TRUE(handed.startsWith(QStringLiteral("/proc/self/fd/"))) << qPrintable(handed);
    // The marked name no longer holds the file written: it never takes the result's name.
    EXPECT_EQ(reason, QStringLiteral("No such file or directory"));
    EXPECT_EQ(ReadFileBytes(victim), "the victim's bytes");
    EXPECT_EQ(ReadFileBytes(result), "older");
    EXPECT_EQ(FilesIn(folder.path()), QStringList{QStringLiteral("tune.SEQ")});

    // Left alone, the same write puts the new file in place.
    EXPECT_TRUE(WriteBytesSafely(result, "the new result"));
    EXPECT_EQ(ReadFileBytes(result), "the new result");
    EXPECT_EQ(FilesIn(folder.path()), QStringList{QStringLiteral("tune.SEQ")});
}

} // namespace
