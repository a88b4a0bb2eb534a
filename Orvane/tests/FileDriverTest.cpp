/*
 * Tests for CLocalFileDriver and for FolderListing. They cover listings with patterns and sort
 * flags, the items those listings hold, writing, reading and removing files, moving between
 * folders, and item equality. The fixture makes its temporary folder the current one for each test
 * and puts the previous folder back in TearDown, so the driver's relative listings work inside it.
 * One test runs its writes in a forked child under a file size limit. The last test compares
 * FolderListing::List with QDir's own name filters over many patterns and filters.
 */
#include "ForkedChild.h"
#include "Host/CFileInfo.h"
#include "Host/CLocalFileDriver.h"
#include "Host/CLocalFileInfo.h"
#include "Host/FolderListing.h"
#include "QtPrinters.h"
#include "TestBytes.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Writes bytes to a new or truncated file; a failed open stops this helper only.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Keeps the listing's order, so comparing the names also checks the sort.
QStringList Names(const CFileInfoList* list)
{
    QStringList names;
    for (const CFileInfo* item : *list)
        names.append(item->GetFileName());
    return names;
}

// Each test works inside its own folder and puts the current folder back afterwards.
class FileDriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        // Saved before it is changed so that TearDown can restore it; otherwise later tests would
        // run in a folder that QTemporaryDir has removed.
        m_Saved = QDir::currentPath();
        m_Root = m_Dir.path();
        ASSERT_TRUE(QDir::setCurrent(m_Root));
    }
    void TearDown() override { QDir::setCurrent(m_Saved); }
    // Absolute path of a name in the temporary folder, used to make files and also as the expected
    // GetFilePath.
    QString Path(const char* name) const { return m_Root + QLatin1Char('/') + QString::fromLatin1(name); }

    QTemporaryDir m_Dir;
    QString m_Saved;
    QString m_Root;
    // Declared after m_Dir, so it is built after the temporary folder exists and destroyed before
    // that folder is removed.
    CLocalFileDriver m_Driver;
};

TEST_F(FileDriverTest, EntryListMatchesLettersOfEitherCaseAndSkipsDots)
{
    for (const char* name : {"b.so", "A.SO", "c.So", "d.dll", "notes"})
        WriteBytes(Path(name), "x");
    // A folder whose name also ends in .so, so the two kinds can be told apart.
    QDir(m_Root).mkdir(QStringLiteral("sub.so"));

    // Name order with case ignored puts A.SO before b.so.
    const int byNameIgnoringCase = CFileDriver::SORT_NAME | CFileDriver::SORT_IGNORE_CASE;
    EXPECT_EQ(Names(m_Driver.GetEntryList(QStringLiteral("*.so"), CFileDriver::FILES, byNameIgnoringCase)),
              (QStringList{QStringLiteral("A.SO"), QStringLiteral("b.so"), QStringLiteral("c.So")}));
    // The pattern's case does not matter: *.SO with DIRS finds only the folder sub.so.
    EXPECT_EQ(Names(m_Driver.GetEntryList(QStringLiteral("*.SO"), CFileDriver::DIRS, byNameIgnoringCase)),
              QStringList{QStringLiteral("sub.so")});
    // An empty pattern keeps every entry: five files and one folder give 6.
    EXPECT_EQ(m_Driver.GetEntryList(QString(), CFileDriver::FILES | CFileDriver::DIRS, byNameIgnoringCase)->count(), 6);
    // Patterns are separated by ';', and an entry that matches any of them is kept.
    EXPECT_EQ(Names(m_Driver.GetEntryList(QStringLiteral("*.dll;notes"), CFileDriver::FILES, byNameIgnoringCase)),
              (QStringList{QStringLiteral("d.dll"), QStringLiteral("notes")}));
    // Unsorted with folders first, and both kinds: never "." or "..".
    const QStringList all = Names(m_Driver.GetEntryList(QString(), 3, 0x43));
    EXPECT_EQ(all.size(), 6);
    EXPECT_FALSE(all.contains(QStringLiteral(".")));
    EXPECT_FALSE(all.contains(QStringLiteral("..")));
    // With folders first, the only folder leads the list.
    EXPECT_EQ(all.first(), QStringLiteral("sub.so"));
}

TEST_F(FileDriverTest, ListingItemsCarryAbsolutePaths)
{
    WriteBytes(Path("song.mid.bak"), "12345");
    const CFileInfoList* list = m_Driver.GetEntryList(QStringLiteral("*.bak"), CFileDriver::FILES, 0);
    ASSERT_EQ(list->count(), 1);
    const CFileInfo* item = list->at(0);
    EXPECT_EQ(item->GetFilePath(), Path("song.mid.bak"));
    // GetBaseName(false) stops at the first dot and GetBaseName(true) at the last; GetExtension
    // gives the rest: after the last dot (bak) or after the first dot (mid.bak).
    EXPECT_EQ(item->GetBaseName(false), QStringLiteral("song"));
    EXPECT_EQ(item->GetBaseName(true), QStringLiteral("song.mid"));
    EXPECT_EQ(item->GetExtension(false), QStringLiteral("bak"));
    EXPECT_EQ(item->GetExtension(true), QStringLiteral("mid.bak"));
    EXPECT_EQ(item->GetSize(), 5u);
    EXPECT_TRUE(item->IsFile());
    EXPECT_FALSE(item->IsDir());
    // at() outside 0..count-1 returns null, for both 1 and -1.
    EXPECT_EQ(list->at(1), nullptr);
    EXPECT_EQ(list->at(-1), nullptr);
}

TEST_F(FileDriverTest, FolderItemsOutliveLaterFolderListings)
{
    QDir(m_Root).mkpath(QStringLiteral("outer/inner"));
    const CFileInfoList* top = m_Driver.GetDirList();
    ASSERT_EQ(top->count(), 1);
    CFileInfo* outer = top->at(0);
    // The item from the first listing is read after SetCurrentDir and a second GetDirList, to
    // check that later listings leave earlier items usable.
    ASSERT_TRUE(m_Driver.SetCurrentDir(outer->GetFilePath()));
    EXPECT_EQ(Names(m_Driver.GetDirList()), QStringList{QStringLiteral("inner")});
    EXPECT_EQ(outer->GetFileName(), QStringLiteral("outer"));
}

TEST_F(FileDriverTest, WriteAppendsAndCreateEmptiesFirst)
{
    const QString path = Path("out.bin");
    const unsigned char first[] = {1, 2, 3};
    const unsigned char second[] = {4, 5};
    EXPECT_TRUE(m_Driver.WriteFile(path, first, 3));
    EXPECT_TRUE(m_Driver.WriteFile(path, second, 2));
    // WriteFile appends: 1,2,3 followed by 4,5 gives five bytes.
    EXPECT_EQ(ReadFileBytes(path), QByteArray("\x01\x02\x03\x04\x05", 5));
    // CreateEmptyFile cuts an existing file to 0 bytes, and later writes append from the start
    // again.
    EXPECT_TRUE(m_Driver.CreateEmptyFile(path));
    EXPECT_EQ(m_Driver.GetFileSize(path), 0u);
    EXPECT_TRUE(m_Driver.WriteFile(path, second, 2));
    EXPECT_TRUE(m_Driver.WriteFile(path, first, 3));
    // A zero-length write from a null pointer succeeds and adds nothing; a null pointer with a
    // length of 1 fails.
    EXPECT_TRUE(m_Driver.WriteFile(path, nullptr, 0));
    EXPECT_FALSE(m_Driver.WriteFile(path, nullptr, 1));
    EXPECT_EQ(ReadFileBytes(path), QByteArray("\x04\x05\x01\x02\x03", 5));
    // Neither call makes a missing folder, so both fail.
    EXPECT_FALSE(m_Driver.WriteFile(Path("missing/out.bin"), first, 3));
    EXPECT_FALSE(m_Driver.CreateEmptyFile(Path("missing/out.bin")));
    EXPECT_TRUE(m_Driver.RemoveFile(path));
    EXPECT_FALSE(m_Driver.Exists(path));
    // After removal GetFileSize gives 0, the same as for an empty file.
    EXPECT_EQ(m_Driver.GetFileSize(path), 0u);
}

// Under a file size limit the block that does not fit is a failure; what fitted stays at the end of the file.
TEST_F(FileDriverTest, AWriteCutByTheFileSizeLimitFails)
{
    const QString path = Path("out.bin");
    const unsigned char first[] = {1, 2, 3};
    const unsigned char second[] = {4, 5, 6, 7, 8};
    // Runs in a forked child so that the limit applies to that process alone; the exit code
    // carries the result, which is 0 only when the first write fits and the second fails.
    const CChildEnd end = RunInChild([&] {
        // 6 bytes: the first block of 3 fits, and of the second block of 5 only 3 fit.
        LimitFileSize(6);
        const bool firstFits = m_Driver.WriteFile(path, first, 3);
        const bool secondFits = m_Driver.WriteFile(path, second, 5);
        ::_exit(firstFits && !secondFits ? 0 : 1);
    });
    EXPECT_TRUE(end.ExitedWithZero()) << end.err.constData();
    // Read by the parent after the child has ended: bytes 1 to 6, including the three of the
    // second block that fitted.
    EXPECT_EQ(ReadFileBytes(path), QByteArray("\x01\x02\x03\x04\x05\x06", 6));
}

TEST_F(FileDriverTest, ReadFileResults)
{
    WriteBytes(Path("empty"), QByteArray());
    WriteBytes(Path("data"), "abcd");
    // 99 cannot be a result here, so the checks show that the size is reset to 0 for an empty file
    // as well as for a missing one, and both return null.
    uint32_t size = 99;
    EXPECT_EQ(m_Driver.ReadFile(Path("empty"), &size), nullptr);
    EXPECT_EQ(size, 0u);
    size = 99;
    EXPECT_EQ(m_Driver.ReadFile(Path("missing"), &size), nullptr);
    EXPECT_EQ(size, 0u);

    // Without a buffer the driver returns a new one, which the test takes over and frees with
    // delete[].
    std::unique_ptr<unsigned char[]> owned(m_Driver.ReadFile(Path("data"), &size));
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(owned.get()), int(size)), QByteArray("abcd"));

    unsigned char buffer[8] = {};
    // With an 8-byte caller buffer the data goes there, the same pointer comes back and the size
    // is 4.
    EXPECT_EQ(m_Driver.ReadFile(Path("data"), &size, buffer, sizeof buffer), buffer);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(buffer[3], 'd');
    // A buffer too small for the file is refused rather than overrun.
    unsigned char small[3] = {7, 7, 7};
    EXPECT_EQ(m_Driver.ReadFile(Path("data"), &size, small, sizeof small), nullptr);
    EXPECT_EQ(size, 0u);
    // The first byte still holds 7, so nothing was copied.
    EXPECT_EQ(small[0], 7);
    // The size pointer may be null.
    std::unique_ptr<unsigned char[]> again(m_Driver.ReadFile(Path("data"), nullptr));
    EXPECT_NE(again, nullptr);
}

TEST_F(FileDriverTest, CurrentFolderAndCdUp)
{
    QDir(m_Root).mkdir(QStringLiteral("child"));
    EXPECT_TRUE(m_Driver.SetCurrentDir(Path("child")));
    EXPECT_EQ(m_Driver.GetCurrentDir(), Path("child"));
    EXPECT_TRUE(m_Driver.CdUp());
    EXPECT_EQ(m_Driver.GetCurrentDir(), m_Root);
    // SetCurrentDir fails for a missing folder and for an empty path, and in both cases it leaves
    // the current folder as it was.
    EXPECT_FALSE(m_Driver.SetCurrentDir(Path("absent")));
    EXPECT_FALSE(m_Driver.SetCurrentDir(QString()));
    EXPECT_EQ(m_Driver.GetCurrentDir(), m_Root);

    ASSERT_TRUE(m_Driver.SetCurrentDir(QStringLiteral("/")));
    // At the root CdUp fails and the current folder stays "/".
    EXPECT_FALSE(m_Driver.CdUp());
    EXPECT_EQ(m_Driver.GetCurrentDir(), QStringLiteral("/"));
    const CFileInfoList* drives = m_Driver.GetDrives();
    ASSERT_GE(drives->count(), 1);
    // GetDrives lists at least one entry, and the first is a folder.
    EXPECT_TRUE(drives->at(0)->IsDir());
}

TEST_F(FileDriverTest, FileInfoEqualityIsExact)
{
    CLocalFileInfo a(Path("Tune.mid"));
    CLocalFileInfo b(Path("Tune.mid"));
    CLocalFileInfo c(Path("tune.mid"));
    EXPECT_TRUE(a.IsEqual(&b));
    // Paths are compared with letter case, so Tune.mid and tune.mid differ; null is not equal.
    EXPECT_FALSE(a.IsEqual(&c));
    EXPECT_FALSE(a.IsEqual(nullptr));
    std::unique_ptr<CFileInfo> clone(a.Clone());
    // A clone is equal to its source.
    EXPECT_TRUE(a.IsEqual(clone.get()));
    EXPECT_EQ(a.GetDirPath(), m_Root);
    EXPECT_FALSE(a.IsFile());
    WriteBytes(Path("Tune.mid"), "x");
    // The answers follow the file as it is now: IsFile is false before the file exists and true
    // once it has been written.
    EXPECT_TRUE(a.IsFile());
    EXPECT_TRUE(a.IsReadable());
}

// The names a listing keeps are matched here, not by the toolkit's name filters (whose failures for want of memory
// it never says), and match exactly as those filters do: wildcards, sets, letters in either case, several patterns,
// and a set that makes no valid pattern.
TEST_F(FileDriverTest, ListedNamesMatchAsTheToolkitsNameFiltersMatch)
{
    // Names that test how wildcards are translated: characters special in regular expressions ($,
    // ^, +, parentheses), a backslash, a closing bracket, a leading dot, several dots, and
    // non-ASCII letters given in UTF-8.
    const char* names[] = {"b.so",
                           "A.SO",
                           "c.So",
                           "d.dll",
                           "notes",
                           "x1.mid",
                           "X2.MID",
                           "y.mid",
                           "a]b",
                           "a\\b",
                           "a.b.c",
                           ".so",
                           "\xc3\x89t\xc3\xa9.MID",
                           "(x).mid",
                           "a+b",
                           "$",
                           "^a"};
    for (const char* name : names)
        WriteBytes(m_Root + QLatin1Char('/') + QString::fromUtf8(name), "x");
    // A folder whose name matches *.mid, for the filters that list folders.
    QDir(m_Root).mkdir(QStringLiteral("sub.mid"));
    // The patterns include sets negated with ! and with ^, a set that opens with ], sets that may
    // form no valid expression, case-swapped non-ASCII letters, lists joined by ';', and the empty
    // pattern.
    const char* patterns[] = {"*.so",    "?.mid",     "x[0-9].mid", "[!x]*.mid", "[^x]*.mid", "[]a]*",
                              "*]*",     "a\\b",      "*.b.*",      "[a",        "[a/b]*",    "\xc3\xa9t\xc3\x89.mid",
                              "(x).mid", "a+b",       "$",          "^a",        "*",         "*.dll;notes",
                              "",        "*.MID;*.SO"};
    // With AllDirs every folder is kept whatever the patterns, in QDir as in List; with Dirs,
    // folders are matched by name like files.
    const QDir::Filters filters[] = {QDir::Files | QDir::NoDotAndDotDot,
                                     QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                     QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot};
    for (const QDir::Filters filter : filters) {
        for (const char* pattern : patterns) {
            SCOPED_TRACE(pattern);
            // Empty parts are dropped, so "" gives no pattern and List returns every entry.
            const QStringList list = QString::fromUtf8(pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            QDir toolkit(m_Root);
            toolkit.setNameFilters(list);
            QStringList listed;
            for (const QFileInfo& entry : FolderListing::List(m_Root, list, filter, QDir::Name | QDir::IgnoreCase))
                listed.append(entry.fileName());
            // The expected result is the toolkit's own listing with the same filters and sort,
            // name for name and in the same order.
            EXPECT_EQ(listed, toolkit.entryList(filter, QDir::Name | QDir::IgnoreCase));
        }
    }
    // Text that is no valid UTF-16 makes no valid pattern and matches nothing, without being taken for a lack of
    // memory; a name of such text matches nothing either.
    const QString lone(QChar(0xD800));
    // A lone high surrogate makes the pattern invalid UTF-16: the constructor does not raise an
    // allocation failure for it, and Matches skips the invalid expression.
    EXPECT_FALSE(FolderListing::CNamePatterns({lone + QLatin1Char('*')}).Matches(QStringLiteral("a")));
    // A name that is no valid UTF-16 is never taken for a lack of memory, whatever result the
    // engine gives for it.
    EXPECT_FALSE(FolderListing::CNamePatterns({QStringLiteral("*")}).Matches(lone));
}

} // namespace
