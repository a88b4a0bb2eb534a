// The marked files of a process that is gone are removed by a later write into their folder; a live process's never.
#include "Util/NewFileInFolder.h"
#include "QtPrinters.h"
#include "TestBytes.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The mark's fields, to make other processes' marks of.
struct CMarkFields
{
    QByteArray host, boot, pid, start;
};

CMarkFields FieldsOf(const QByteArray& mark)
{
    const QList<QByteArray> fields = mark.split('-');
    return fields.size() == 4 ? CMarkFields{fields[0], fields[1], fields[2], fields[3]} : CMarkFields{};
}

QByteArray Named(const CMarkFields& mark)
{
    return ".orv-" + mark.host + '-' + mark.boot + '-' + mark.pid + '-' + mark.start + "-aB3xY9.part";
}

// The mark of a child that has ended and been reaped: its process id runs nothing now.
QByteArray MarkOfEndedChild()
{
    int go[2];
    if (::pipe(go) != 0)
        return QByteArray();
    const pid_t child = ::fork();
    if (child == 0) {
        char byte;
        ::close(go[1]);
        while (::read(go[0], &byte, 1) < 0) {
        }
        ::_exit(0);
    }
    ::close(go[0]);
    const QByteArray mark = NewFileInFolder::MarkOf(child);
    ::close(go[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return mark;
}

TEST(NewFileInFolder, OnlyTheMarkedFilesOfProcessesThatAreGoneAreRemoved)
{
    const CMarkFields own = FieldsOf(NewFileInFolder::MarkOf(::getpid()));
    ASSERT_FALSE(own.start.isEmpty());
    const CMarkFields ended = FieldsOf(MarkOfEndedChild());
    ASSERT_FALSE(ended.pid.isEmpty());
    const QByteArray otherStart = QByteArray::number(own.start.toULongLong() + 1);
    const QByteArray otherTag = own.host == "00000001" ? "00000002" : "00000001";
    const struct
    {
        const char* why;
        QByteArray name;
        bool gone;
    } cases[] = {
        {"this live process", Named(own), false},
        {"a process that ended", Named(ended), true},
        {"this process id, started at another time", Named({own.host, own.boot, own.pid, otherStart}), true},
        {"an earlier boot of this host", Named({own.host, otherTag, own.pid, own.start}), true},
        // A mark made without /proc knows neither the boot nor the start time (0): only an ended process tells.
        {"this live process, its boot and start not known", Named({own.host, "00000000", own.pid, "0"}), false},
        {"a process that ended, its boot and start not known", Named({own.host, "00000000", ended.pid, "0"}), true},
        {"another host sharing the folder", Named({otherTag, own.boot, ended.pid, own.start}), false},
        {"a user's file", "result.bin", false},
        {"no mark", ".orv-aB3xY9.part", false},
        {"a mark cut short", ".orv-" + own.host + '-' + own.boot + "-12-aB3xY9.part", false},
        {"another suffix", Named(ended).replace(".part", ".old"), false},
        {"too few letters", Named(ended).replace("aB3xY9", "aB3"), false},
    };
    QTemporaryDir dir;
    QStringList kept;
    for (const auto& c : cases) {
        EXPECT_EQ(NewFileInFolder::MadeByProcessGone(c.name.constData()), c.gone) << c.why;
        ASSERT_TRUE(WriteFileBytes(dir.filePath(QString::fromLatin1(c.name)), c.why)) << c.why;
        if (!c.gone)
            kept.append(QString::fromLatin1(c.name));
    }
    kept.sort();
    NewFileInFolder::RemoveStaleIn(dir.path());
    EXPECT_EQ(FilesIn(dir.path()), kept);
}

// A named file carries this process's mark; an unnamed one has no name at all until it is put in place, over a
// file or beside none, and nothing else is left in the folder.
TEST(NewFileInFolder, ANewFileIsNamedOnlyOnceItIsPutInPlace)
{
    QTemporaryDir dir;
    char name[NewFileInFolder::kNameSize];
    ASSERT_TRUE(NewFileInFolder::MarkedName(QFile::encodeName(dir.path()).constData(), name));
    EXPECT_EQ(QByteArray(name), QFile::encodeName(dir.path()) + "/.orv-" + NewFileInFolder::MarkOf(::getpid())
                                    + "-XXXXXX.part");
    ASSERT_TRUE(WriteFileBytes(dir.filePath(QStringLiteral("taken.bin")), "old"));
    for (const char* target : {"fresh.bin", "taken.bin"}) {
        const qsizetype before = FilesIn(dir.path()).size();
        NewFileInFolder::CFile file;
        ASSERT_TRUE(NewFileInFolder::Create(QFile::encodeName(dir.path()).constData(), file));
        ASSERT_EQ(::write(file.fd, "new", 3), 3);
        EXPECT_EQ(FilesIn(dir.path()).size(), before + (file.IsUnnamed() ? 0 : 1)) << target;
        ASSERT_EQ(NewFileInFolder::PutInPlace(file, QFile::encodeName(dir.filePath(QLatin1String(target)))),
                  NewFileInFolder::Placing::PLACED);
        file.Discard();
        EXPECT_EQ(ReadFileBytes(dir.filePath(QLatin1String(target))), "new") << target;
    }
    EXPECT_EQ(FilesIn(dir.path()), (QStringList{QStringLiteral("fresh.bin"), QStringLiteral("taken.bin")}));
}

} // namespace
