// A new file is written through the descriptor that made it, so a system without /proc saves as one with it. Where
// it must have a marked name while it is written, a link that another process puts under that name is never
// followed; a save whose name another process takes as the file is put in place is not said to be done.
#include "Documents/CDocumentAbstract.h"
#include "Plugin/CConversionLog.h"
#include "Plugin/CDebugFolder.h"
#include "QtPrinters.h"
#include "SystemCallHooks.h"
#include "TestBytes.h"
#include "Text/CLanguageResources.h"
#include "Util/SafeFileWrite.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList MarkedIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".orv-*.part")}, QDir::Hidden | QDir::Files);
}

// Every system saves a new file and one over an older file: unnamed while it is written where it can be given its
// name later (by its descriptor, or through /proc), else under one marked name; nothing else is left.
TEST(NamedTemporary, EverySystemSavesWithOrWithoutProc)
{
    for (const CPlayedSystem& system : kPlayedSystems) {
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
    for (const CPlayedSystem& system : kPlayedSystems) {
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

// Just as a result or a debug file takes its name over an older file, another process puts a link to its own file
// there: the save fails saying the name was taken (the debug file's line says so too), and the other process's file
// keeps its bytes. On every system, with unnamed files or a marked name.
TEST(NamedTemporary, ANameTakenAsTheFileIsPutInPlaceFailsTheSave)
{
    ASSERT_TRUE(CLanguageResources::Load(QStringLiteral(ORV_SOURCE_DIR "/data/app/Languages/English.xml")));
    const QString taken = QStringLiteral("the name was taken by another file during the save");
    // Each save gives what it says of a failure (nothing when it saved).
    const auto saveResult = [](const QString& folder) {
        QString reason;
        return WriteBytesSafely(folder + QStringLiteral("/Out.seq"), "the new file", &reason) ? QString() : reason;
    };
    const auto saveDebugFile = [](const QString& folder) {
        CDocumentAbstract document;
        document.SetName(folder + QStringLiteral("/../song.mid"));
        CConversionLog log;
        CDebugFolder debug({QStringLiteral("Out.seq")});
        debug.Prepare(&document, true, nullptr, &log);
        // Written over a file that came after the folder was prepared.
        EXPECT_TRUE(WriteFileBytes(folder + QStringLiteral("/Out.seq"), "older"));
        debug.Write(QStringLiteral("Out.seq"), "the new file");
        return log.GetSummaryText();
    };
    const struct
    {
        const char* what;
        std::function<QString(const QString& folder)> save;
        QString said; // %1 the file
    } saves[] = {
        {"a result", saveResult, taken},
        {"a debug file", saveDebugFile,
         QStringLiteral("The debug file %1 cannot be written: ") + taken + QStringLiteral(".\n")},
    };
    for (const CPlayedSystem& system : kPlayedSystems) {
        const CMissingFeatures features(0, system.missing);
        for (const auto& save : saves) {
            SCOPED_TRACE(std::string(save.what) + ", " + system.what);
            QTemporaryDir elsewhere;
            const QString theirs = elsewhere.filePath(QStringLiteral("theirs.txt"));
            ASSERT_TRUE(WriteFileBytes(theirs, "another process's bytes"));
            // A folder of its own for each save, an older file in it: what a first save in a process or a folder
            // does once is done alike in each.
            std::vector<std::unique_ptr<QTemporaryDir>> tops;
            const auto newFolder = [&tops] {
                tops.push_back(std::make_unique<QTemporaryDir>());
                const QString folder = tops.back()->filePath(QStringLiteral("Debug"));
                EXPECT_TRUE(QDir().mkpath(folder));
                EXPECT_TRUE(WriteFileBytes(folder + QStringLiteral("/Out.seq"), "older"));
                return folder;
            };
            save.save(newFolder());
            // The file takes its name by its last link or rename; the other process acts just after it.
            std::vector<std::string> calls;
            {
                const QString dry = newFolder();
                const CCallWatch watch;
                save.save(dry);
                calls = watch.Calls();
            }
            const auto last = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& call) {
                return call == "rename" || call == "linkat";
            });
            ASSERT_NE(last, calls.rend());
            const QString folder = newFolder();
            const QString file = folder + QStringLiteral("/Out.seq");
            const CCallWatch watch(int(calls.rend() - last), [&] {
                const QByteArray link = QFile::encodeName(folder + QStringLiteral("/.theirs"));
                EXPECT_EQ(::symlink(QFile::encodeName(theirs).constData(), link.constData()), 0);
                EXPECT_EQ(::rename(link.constData(), QFile::encodeName(file).constData()), 0);
            });
            EXPECT_EQ(save.save(folder), QString(save.said).replace(QStringLiteral("%1"), file));
            EXPECT_TRUE(watch.Acted());
            EXPECT_EQ(ReadFileBytes(theirs), "another process's bytes");
            EXPECT_EQ(QFileInfo(file).symLinkTarget(), theirs);
            EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("Out.seq")});
        }
    }
    CLanguageResources::Load(QString());
}

} // namespace
