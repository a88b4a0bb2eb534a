// A new file is written through the descriptor that made it, so a system without /proc saves as one with it. Where
// it must have a marked name while it is written, a link that another process puts under that name is never
// followed.
#include "QtPrinters.h"
#include "SystemCallHooks.h"
#include "TestBytes.h"
#include "Util/SafeFileWrite.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Missing = CMissingFeatures::Missing;

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList MarkedIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".orv-*.part")}, QDir::Hidden | QDir::Files);
}

struct CSystem
{
    const char* what;
    unsigned missing;
    bool named; // whether the new file has a marked name while it is written
};

const CSystem kSystems[] = {
    {"everything", 0, false},
    {"no /proc", Missing::NO_PROC, false},
    {"no linking by descriptor", Missing::NO_LINK_BY_DESCRIPTOR, false},
    {"no /proc, no linking by descriptor", Missing::NO_PROC | Missing::NO_LINK_BY_DESCRIPTOR, true},
    {"no unnamed files", Missing::NO_UNNAMED_FILES, true},
    {"no unnamed files, no /proc", Missing::NO_UNNAMED_FILES | Missing::NO_PROC, true},
};

// Every system saves a new file and one over an older file: unnamed while it is written where it can be given its
// name later (by its descriptor, or through /proc), else under one marked name; nothing else is left.
TEST(NamedTemporary, EverySystemSavesWithOrWithoutProc)
{
    for (const CSystem& system : kSystems) {
        SCOPED_TRACE(system.what);
        const CMissingFeatures features(0, system.missing);
        QTemporaryDir folder;
        const QString result = folder.filePath(QStringLiteral("tune.SEQ"));
        for (const QByteArray& bytes : {QByteArray("the first result"), QByteArray("the new result")}) {
            QStringList marked;
            QString reason;
            EXPECT_TRUE(WriteFileSafely(
                result,
                [&](QFileDevice& file) {
                    marked = MarkedIn(folder.path());
                    return WriteAllBytes(file, bytes);
                },
                &reason))
                << qPrintable(reason);
            EXPECT_EQ(marked.size(), system.named ? 1 : 0);
            EXPECT_EQ(ReadFileBytes(result), bytes);
            EXPECT_EQ(FilesIn(folder.path()), QStringList{QStringLiteral("tune.SEQ")});
        }
    }
}

// Where the new file has a marked name while it is written, another process makes that name a link to a victim's
// file before the writer writes: the victim's file keeps its bytes, the write fails, the name written keeps its
// older file and nothing is left behind. Left alone, the same write puts the new file in place.
TEST(NamedTemporary, IsWrittenThroughItsDescriptorNeverThroughALinkUnderItsName)
{
    for (const CSystem& system : kSystems) {
        if (!system.named)
            continue;
        SCOPED_TRACE(system.what);
        const CMissingFeatures features(0, system.missing);
        QTemporaryDir folder, elsewhere;
        const QString result = folder.filePath(QStringLiteral("tune.SEQ"));
        const QString victim = elsewhere.filePath(QStringLiteral("victim.txt"));
        ASSERT_TRUE(WriteFileBytes(result, "older"));
        ASSERT_TRUE(WriteFileBytes(victim, "the victim's bytes"));
        QString reason;
        EXPECT_FALSE(WriteFileSafely(
            result,
            [&](QFileDevice& file) {
                const QStringList marked = MarkedIn(folder.path());
                EXPECT_EQ(marked.size(), 1);
                if (marked.size() != 1)
                    return false;
                const QByteArray name = QFile::encodeName(folder.filePath(marked.at(0)));
                EXPECT_EQ(::unlink(name.constData()), 0);
                EXPECT_EQ(::symlink(QFile::encodeName(victim).constData(), name.constData()), 0);
                return WriteAllBytes(file, "the new result");
            },
            &reason));
        // The marked name no longer holds the file written: it never takes the result's name.
        EXPECT_EQ(reason, QStringLiteral("No such file or directory"));
        EXPECT_EQ(ReadFileBytes(victim), "the victim's bytes");
        EXPECT_EQ(ReadFileBytes(result), "older");
        EXPECT_EQ(FilesIn(folder.path()), QStringList{QStringLiteral("tune.SEQ")});

        EXPECT_TRUE(WriteBytesSafely(result, "the new result"));
        EXPECT_EQ(ReadFileBytes(result), "the new result");
        EXPECT_EQ(FilesIn(folder.path()), QStringList{QStringLiteral("tune.SEQ")});
    }
}

} // namespace
