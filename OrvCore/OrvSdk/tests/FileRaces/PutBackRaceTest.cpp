// A source's files put back while another run writes under the same name, just before each system call of the
// put-back: the other run's file survives every time, nothing of the source's is left beside it, and the record
// names the file as not put back when the other run's file was there first. Alone, the put-back gives the name its
// older file again, a few bytes or hundreds of MB.
#include "FailingAllocations.h"
#include "QtPrinters.h"
#include "SystemCallHooks.h"
#include "TestBytes.h"
#include "Util/SafeFileWrite.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kLarge = qint64(200) << 20;
const QByteArray kSources = "the source's result";
const QByteArray kOthers = "another run's result";

enum class CWay
{
    REPLACE, // the source wrote a new file over it, or where there was none
    APPEND,  // the source added to it in place
    REMOVE,  // the source removed it
};

struct CCase
{
    const char* what;
    qint64 older; // the size of the file the source found; -1: none
    CWay way;

    bool Long() const { return older > 11; }
};

struct CPutBack
{
    std::vector<std::string> calls;
    QList<CWrittenFiles::CNotPutBack> notPutBack;
};

const CCase kCases[] = {
    {"a few bytes replaced", 11, CWay::REPLACE},
    {"hundreds of MB replaced", kLarge, CWay::REPLACE},
    {"a file created", -1, CWay::REPLACE},
    {"a file added to", 11, CWay::APPEND},
    {"a file created by adding to it", -1, CWay::APPEND},
    {"a file removed", 11, CWay::REMOVE},
};

class PutBackRaceTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Dir.isValid()); }

    QString P(const char* name) const { return m_Dir.filePath(QString::fromLatin1(name)); }
    QString Result() const { return P("tune.SEQ"); }
    QStringList Files() const
    {
        return QDir(m_Dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The older file: its first and last bytes marked, the rest a hole that reads as zeros.
    void MakeOlder(qint64 size) const
    {
        for (const QString& name : Files())
            ASSERT_TRUE(QFile::remove(m_Dir.filePath(name))) << qPrintable(name);
        if (size < 0)
            return;
        const int fd = ::open(QFile::encodeName(Result()).constData(), O_WRONLY | O_CREAT | O_EXCL, 0640);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ASSERT_EQ(::pwrite(fd, "older", 5, 0), 5);
        ASSERT_EQ(::pwrite(fd, "end.", 4, size - 4), 4);
        ::close(fd);
    }
    void ExpectOlder(qint64 size) const
    {
        if (size < 0) {
            EXPECT_FALSE(QFileInfo::exists(Result()));
            return;
        }
        EXPECT_EQ(QFileInfo(Result()).size(), size);
        char head[5] = {}, tail[4] = {}, middle[3] = {1, 1, 1};
        const int fd = ::open(QFile::encodeName(Result()).constData(), O_RDONLY);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::pread(fd, head, 5, 0), 5);
        EXPECT_EQ(::pread(fd, tail, 4, size - 4), 4);
        EXPECT_EQ(::pread(fd, middle, 1, size / 2), 1);
        ::close(fd);
        EXPECT_EQ(QByteArray(head, 5), "older");
        EXPECT_EQ(QByteArray(tail, 4), "end.");
        EXPECT_EQ(middle[0], 0);
        EXPECT_EQ(QFileInfo(Result()).permissions() & QFile::WriteGroup, QFileDevice::Permissions());
    }
    void Source(CWay way) const
    {
        switch (way) {
        case CWay::REPLACE:
            ASSERT_TRUE(WriteBytesSafely(Result(), kSources));
            break;
        case CWay::APPEND:
            ASSERT_TRUE(AppendBytesToFile(Result(), kSources));
            break;
        case CWay::REMOVE:
            ASSERT_TRUE(RemoveFileNoted(Result()));
            break;
        }
    }
    // Puts back what the source did in c, with the other run's file renamed over the result just before call at
    // (none: -1).
    CPutBack PutBackWithOtherAt(const CCase& c, int at)
    {
        MakeOlder(c.older);
        CWrittenFiles record;
        Source(c.way);
        if (at >= 0) {
            EXPECT_TRUE(WriteFileBytes(P("other.tmp"), kOthers));
        }
        const QByteArray from = QFile::encodeName(P("other.tmp")), to = QFile::encodeName(Result());
        CCallWatch watch(at, [&] { EXPECT_EQ(::rename(from.constData(), to.constData()), 0); });
        record.PutBack();
        EXPECT_EQ(watch.Acted(), at >= 0);
        return {watch.Calls(), record.NotPutBack()};
    }
    // The calls to write the other run's file before: each one of a short put-back; of a long one, whose calls are a
    // short one's but for the length of its copy, the middle of the copy and the exchange of names after it.
    static std::vector<int> Moments(const std::vector<std::string>& calls, bool longCopy)
    {
        std::vector<int> moments;
        int first = -1, last = -1;
        for (int i = 0; i < int(calls.size()); ++i) {
            const bool copying = calls[size_t(i)] == "pread" || calls[size_t(i)] == "write";
            if (copying && first < 0)
                first = i;
            if (copying)
                last = i;
            if (!longCopy || calls[size_t(i)] == "renameat2 exchange")
                moments.push_back(i);
        }
        if (longCopy && first >= 0)
            moments.insert(moments.begin(), (first + last) / 2);
        return moments;
    }

    QTemporaryDir m_Dir;
};

// Alone, every way a source changed a file is put back: the older bytes and permission bits, or nothing where there
// was nothing, and no other file in the folder; also on a system that lacks unnamed files or /proc.
TEST_F(PutBackRaceTest, AlonePutBackRestoresTheOlderFile)
{
    for (const CPlayedSystem& system : kPlayedSystems) {
        const CMissingFeatures features(0, system.missing);
        for (const CCase& c : kCases) {
            if (system.missing != 0 && c.Long())
                continue;
            SCOPED_TRACE(QStringLiteral("%1, %2")
                             .arg(QString::fromLatin1(c.what), QString::fromLatin1(system.what))
                             .toStdString());
            EXPECT_TRUE(PutBackWithOtherAt(c, -1).notPutBack.isEmpty());
            ExpectOlder(c.older);
            EXPECT_EQ(Files(), c.older < 0 ? QStringList() : QStringList{QStringLiteral("tune.SEQ")});
        }
    }
}

// Another run's file written under the name just before any call of the put-back stays whole under it; the source
// leaves nothing; a name the other run took before the put-back changed it is said. With unnamed files and without,
// with /proc and without.
TEST_F(PutBackRaceTest, AnotherRunsFileSurvivesAtEveryCall)
{
    for (const CPlayedSystem& system : kPlayedSystems) {
        const CMissingFeatures features(0, system.missing);
        for (const CCase& c : kCases) {
            if (system.missing != 0 && c.Long())
                continue;
            const std::vector<std::string> calls = PutBackWithOtherAt(c, -1).calls;
            ASSERT_GT(calls.size(), 2u) << c.what;
            for (const int at : Moments(calls, c.Long())) {
                SCOPED_TRACE(QStringLiteral("%1, %2, other run before call %3 (%4)")
                                 .arg(QString::fromLatin1(c.what), QString::fromLatin1(system.what))
                                 .arg(at)
                                 .arg(QString::fromStdString(calls[size_t(at)]))
                                 .toStdString());
                const QList<CWrittenFiles::CNotPutBack> notPutBack = PutBackWithOtherAt(c, at).notPutBack;
                EXPECT_EQ(ReadFileBytes(Result()), kOthers);
                EXPECT_EQ(Files(), QStringList{QStringLiteral("tune.SEQ")});
                ASSERT_LE(notPutBack.size(), 1);
                if (!notPutBack.isEmpty()) {
                    EXPECT_EQ(notPutBack.at(0).path, Result());
                    EXPECT_EQ(notPutBack.at(0).reason, QString());
                }
                // Before the put-back looked, the name was plainly the other run's.
                if (at == 0) {
                    EXPECT_EQ(notPutBack.size(), 1);
                }
            }
        }
    }
}

// Where the file system cannot exchange two names or rename without replacing, nothing is changed: the source's
// file stays (or the name stays empty), nothing else is left, and the record says why.
TEST_F(PutBackRaceTest, WithoutOneStepRenamesNothingIsChangedAndItIsSaid)
{
    const CMissingFeatures features(RENAME_EXCHANGE | RENAME_NOREPLACE);
    for (const CCase& c : kCases) {
        if (c.Long())
            continue;
        SCOPED_TRACE(c.what);
        const QList<CWrittenFiles::CNotPutBack> notPutBack = PutBackWithOtherAt(c, -1).notPutBack;
        ASSERT_EQ(notPutBack.size(), 1);
        EXPECT_EQ(notPutBack.at(0).path, Result());
        EXPECT_EQ(notPutBack.at(0).reason, QStringLiteral("Operation not supported"));
        if (c.way == CWay::REMOVE) {
            EXPECT_EQ(Files(), QStringList());
        } else {
            EXPECT_EQ(Files(), QStringList{QStringLiteral("tune.SEQ")});
            EXPECT_TRUE(ReadFileBytes(Result()).endsWith(kSources));
        }
    }
}

#ifdef ORV_FAILING_ALLOCATIONS
// With no memory at all, every way is put back alike. (Each way is put back once before, so that the test's own hooks
// have found the calls they pass on.)
TEST_F(PutBackRaceTest, PutBackAllocatesNothing)
{
    for (const CCase& c : kCases) {
        if (c.Long())
            continue;
        SCOPED_TRACE(c.what);
        PutBackWithOtherAt(c, -1);
        MakeOlder(c.older);
        CWrittenFiles record;
        Source(c.way);
        {
            const CFailingAllocations failing(1);
            record.PutBack();
            EXPECT_EQ(CFailingAllocations::Failed(), 0);
        }
        EXPECT_TRUE(record.NotPutBack().isEmpty());
        ExpectOlder(c.older);
    }
}
#endif

} // namespace
