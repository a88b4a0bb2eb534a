/*
 * Tests for the command line: CCommandLine::Parse turns arguments into options and sources
 * relative to a start folder, MatchOption picks an option's table row, NeedsWindow decides on the
 * window from raw arguments alone, ShownName shows names by their raw bytes, and FormatHelp builds
 * the usage text from looked-up strings. The fixture gives each test a new temporary folder as the
 * start folder. Relative sources and wildcard patterns are resolved there, and Touch makes the
 * files a test needs before it parses.
 */
#include "Core/CCommandLine.h"
#include "QtPrinters.h"
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a list from UTF-8 literals; it serves both as parser input and as the expected lists, so
// both sides of a comparison are spelled the same way.
QStringList Args(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

// Makes an empty file at path; a failed ASSERT returns from this helper only, and the calling test
// then fails on its own expectations.
void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

class CommandLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the temporary folder no path below means anything, so the test stops here.
        ASSERT_TRUE(m_Dir.isValid());
        m_Start = m_Dir.path();
    }
    // Parses against the temporary folder, so relative names and patterns in items resolve inside
    // it.
    CCommandLine Parse(std::initializer_list<const char*> items) { return CCommandLine::Parse(Args(items), m_Start); }

    // Removed with its contents when the fixture is destroyed, so files made by one test never
    // reach another.
    QTemporaryDir m_Dir;
    QString m_Start;
};

TEST_F(CommandLineTest, NoArgumentsIsWindowModeWithDefaults)
{
    const CCommandLine line = Parse({});
    EXPECT_EQ(line.mCommandLineMode, 0);
    EXPECT_TRUE(line.mSources.isEmpty());
    // With no arguments the destination is the start folder itself.
    EXPECT_EQ(line.mDestination, m_Start);
    EXPECT_TRUE(line.mProfile.isEmpty());
    EXPECT_TRUE(line.mConverter.isEmpty());
    EXPECT_TRUE(line.mLogFileName.isEmpty());
    EXPECT_TRUE(line.mPathsFileName.isEmpty());
    EXPECT_EQ(line.mPreview + line.mHelp + line.mGui, 0);
}

TEST_F(CommandLineTest, OptionsAreCaseBlindPrefixesAndKeepTheirValueCase)
{
    // Option names match in either case and by prefix, so "/PREVIEWX" still sets preview; profile
    // and converter values are upper-cased (abc becomes ABC), while the other values keep their
    // case.
    const CCommandLine line = Parse({"/Profile=abc", "/CONVERTER=imy", "/parameter=My.xml", "/DeStInAtIoN=Out/Dir",
                                     "/logfile=Run.log", "/PATH=Other.xml", "/PREVIEWX"});
    EXPECT_EQ(line.mProfile, QStringLiteral("ABC"));
    EXPECT_EQ(line.mConverter, QStringLiteral("IMY"));
    EXPECT_EQ(line.mParameter, QStringLiteral("My.xml"));
    EXPECT_EQ(line.mDestination, QStringLiteral("Out/Dir"));
    EXPECT_EQ(line.mLogFileName, QStringLiteral("Run.log"));
    EXPECT_EQ(line.mPathsFileName, QStringLiteral("Other.xml"));
    EXPECT_EQ(line.mPreview, 1);
    // Options alone leave command-line mode at 0, because no source was given.
    EXPECT_EQ(line.mCommandLineMode, 0);
}

TEST_F(CommandLineTest, LaterValueWinsAndEmptyValueIsKept)
{
    // A repeated option overwrites the earlier value, and an empty value after '=' clears it
    // instead of being ignored.
    EXPECT_EQ(Parse({"/profile=one", "/profile=two"}).mProfile, QStringLiteral("TWO"));
    const CCommandLine line = Parse({"/profile=x", "/profile="});
    EXPECT_TRUE(line.mProfile.isEmpty());
}

TEST_F(CommandLineTest, FirstRowInTableOrderWins)
{
    // "/helpme" begins with "/help"; "/ihmx" with "/ihm"; "/user=" keeps its values in order, upper case.
    const CCommandLine line = Parse({"/helpme", "/ihmx", "/user=Ann", "/USER=bob"});
    EXPECT_EQ(line.mHelp, 1);
    EXPECT_EQ(line.mGui, 1);
    // Unlike the single-valued options, /user= collects its values: each one is appended,
    // upper-cased.
    EXPECT_EQ(line.mUserValues, Args({"ANN", "BOB"}));
    struct Case
    {
        const char* argument;
        int row;
    };
    // Rows are numbered in table order, profile 0 through path 9, and -1 means no row. "/profile"
    // lacks the '=' of its row, "/pat=" is shorter than "/path=", and arguments without a leading
    // slash, or with a dash, or with nothing after the slash match no row.
    const Case cases[] = {
        {"/profile=", 0}, {"/PARAMETER=", 1}, {"/destination=x", 2}, {"/converter=", 3}, {"/logfile=", 4},
        {"/preview", 5},  {"/help", 6},       {"/user=", 7},         {"/ihm", 8},        {"/path=", 9},
        {"/profile", -1}, {"/pat=", -1},      {"profile=x", -1},     {"-help", -1},      {"", -1},
        {"/", -1},
    };
    // MatchOption is called without Parse so that each row index can be compared directly; the
    // argument is streamed so that a failure names it.
    for (const Case& c : cases)
        EXPECT_EQ(CCommandLine::MatchOption(QString::fromUtf8(c.argument)), c.row) << c.argument;
}

TEST_F(CommandLineTest, ArgumentWithoutSlashIsASource)
{
    // An argument without a slash is a source even if it looks like an option: "profile=x" names
    // no file, so it switches to command-line mode but adds no source and sets no profile.
    const CCommandLine line = Parse({"profile=x"});
    EXPECT_EQ(line.mCommandLineMode, 1);
    EXPECT_TRUE(line.mSources.isEmpty());
    EXPECT_TRUE(line.mProfile.isEmpty());
}

TEST_F(CommandLineTest, ExistingFileIsTakenAsGiven)
{
    QDir(m_Start).mkdir(QStringLiteral("sub"));
    Touch(m_Start + QStringLiteral("/sub/song.mid"));
    Touch(m_Start + QStringLiteral("/tune.RTX"));
    const QString absolute = m_Start + QStringLiteral("/tune.RTX");
    // The same file named once absolutely and once relatively appears twice, each time as written.
    const CCommandLine line =
        CCommandLine::Parse(QStringList{QStringLiteral("sub/song.mid"), absolute, QStringLiteral("tune.RTX")}, m_Start);
    EXPECT_EQ(line.mCommandLineMode, 1);
    // Existing files are kept exactly as given: relative paths stay relative and the absolute path
    // stays absolute.
    EXPECT_EQ(line.mSources, (QStringList{QStringLiteral("sub/song.mid"), absolute, QStringLiteral("tune.RTX")}));
}

TEST_F(CommandLineTest, PatternListsMatchingFilesInNameOrderWhateverTheCase)
{
    for (const char* name : {"b.mid", "A.MID", "c.Mid", "notes.txt", "a.mid.bak"})
        Touch(m_Start + QLatin1Char('/') + QString::fromLatin1(name));
    QDir(m_Start).mkdir(QStringLiteral("folder.mid"));
    // Each pattern is expanded in the start folder with letters in either case.
    const CCommandLine line = Parse({"*.mid", "missing*.wav", "*.TXT"});
    // *.mid finds A.MID, b.mid and c.Mid, in name order ignoring case, but not a.mid.bak or the
    // folder folder.mid; missing*.wav adds nothing, and *.TXT then appends notes.txt.
    EXPECT_EQ(line.mSources, Args({"A.MID", "b.mid", "c.Mid", "notes.txt"}));
    EXPECT_EQ(line.mCommandLineMode, 1);
}

TEST_F(CommandLineTest, PatternMatchingNothingStillSelectsCommandLineMode)
{
    // An empty argument and "." are taken as sources that yield nothing, and each still switches
    // to command-line mode.
    for (const char* argument : {"*.nothing", "", "."}) {
        const CCommandLine line = Parse({argument});
        EXPECT_EQ(line.mCommandLineMode, 1) << argument;
        EXPECT_TRUE(line.mSources.isEmpty()) << argument;
    }
}

TEST_F(CommandLineTest, IhmKeepsTheWindowAndTheSources)
{
    Touch(m_Start + QStringLiteral("/a.wav"));
    // /ihm keeps mode 0 and the window, yet the sources given with it are still collected.
    const CCommandLine line = Parse({"a.wav", "/ihm"});
    EXPECT_EQ(line.mCommandLineMode, 0);
    EXPECT_EQ(line.mGui, 1);
    EXPECT_EQ(line.mSources, Args({"a.wav"}));
}

TEST_F(CommandLineTest, HelpWithSourcesAndOptions)
{
    Touch(m_Start + QStringLiteral("/a.wav"));
    // /help does not stop the parse: the source still sets command-line mode and the other options
    // still take their values.
    const CCommandLine line = Parse({"a.wav", "/profile=p", "/help"});
    EXPECT_EQ(line.mHelp, 1);
    EXPECT_EQ(line.mCommandLineMode, 1);
    EXPECT_EQ(line.mProfile, QStringLiteral("P"));
}

// A source alone means no window, /ihm brings the window back, options without a source still need
// it, and /help rules out the window even with /ihm.
TEST(CommandLineWindow, WindowIsNeededWithoutSourceOrWithIhmButNeverForHelp)
{
    EXPECT_TRUE(CCommandLine::NeedsWindow(Args({})));
    EXPECT_TRUE(CCommandLine::NeedsWindow(Args({"/profile=x", "/preview"})));
    EXPECT_FALSE(CCommandLine::NeedsWindow(Args({"song.mid"})));
    EXPECT_TRUE(CCommandLine::NeedsWindow(Args({"song.mid", "/IHM"})));
    EXPECT_FALSE(CCommandLine::NeedsWindow(Args({"/help"})));
    EXPECT_FALSE(CCommandLine::NeedsWindow(Args({"/ihm", "/HELP"})));
}

// A name the run was given whose bytes the character set cannot read is shown by those bytes, whether it is a
// source, an option's value or a path the run made of a folder and one of them; other names as ShowName shows them.
TEST(CommandLineShownNames, PiecesTheCharacterSetCouldNotReadAreShownByTheirBytes)
{
    CCommandLine line;
    // The raw bytes of each argument; the decoded names below carry a replacement character
    // wherever the character set could not read a byte.
    line.mArgumentBytes = {"caf\xe9.wav", "/DeStInAtIoN=out\xe9/sub", "/parameter=a/mine\xe8.xml", "/logfile=\xff.log"};
    // The character a failed decoding leaves in a name.
    const QString lost(QChar::ReplacementCharacter);
    const struct
    {
        QString name;
        // What ShownName must print for name, with each unreadable byte written as \x and two hex
        // digits.
        QString shown;
    } cases[] = {
        {QStringLiteral("caf") + lost + QStringLiteral(".wav"), QStringLiteral("caf\\xe9.wav")},
        {QStringLiteral("out") + lost + QStringLiteral("/sub"), QStringLiteral("out\\xe9/sub")},
        {QStringLiteral("/work/out") + lost + QStringLiteral("/sub/tune.IMY"),
         QStringLiteral("/work/out\\xe9/sub/tune.IMY")},
        {QStringLiteral("/work/a/mine") + lost + QStringLiteral(".xml"), QStringLiteral("/work/a/mine\\xe8.xml")},
        {lost + QStringLiteral(".log"), QStringLiteral("\\xff.log")},
        // The whole name by its bytes, as a source's.
        {QString::fromUtf8("/w\xc3\xa9rk/") + lost + QStringLiteral(".log"),
         QStringLiteral("/w\\xc3\\xa9rk/\\xff.log")},
        // No argument holds that piece, and a name that lost nothing.
        {QStringLiteral("other") + lost, QStringLiteral("other") + lost},
        {QStringLiteral("line\nbreak.wav"), QStringLiteral("line\\x0abreak.wav")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(line.ShownName(c.name), c.shown) << qPrintable(c.name);
}

TEST(HelpText, ListsRowsWithTextInTableOrder)
{
    // An id whose text is empty, or that has no entry (value() then gives an empty string), gives
    // no line: logfile, user, ihm and path are absent below.
    const QMap<QString, QString> texts = {
        {QStringLiteral("id_help_header"), QStringLiteral("Orvane %1.%2 - usage: Orvane [options] sources")},
        {QStringLiteral("id_help_profile"), QStringLiteral("<name>  phone profile")},
        {QStringLiteral("id_help_parameter"), QStringLiteral("<file>  parameter file")},
        {QStringLiteral("id_help_destination"), QStringLiteral("<folder>  output folder")},
        {QStringLiteral("id_help_converter"), QStringLiteral("<ext>  converter")},
        {QStringLiteral("id_help_logfile"), QString()},
        {QStringLiteral("id_help_preview"), QStringLiteral("  save previews")},
        {QStringLiteral("id_help_help"), QStringLiteral("  this text %1")},
        {QStringLiteral("id_help_none"), QString()},
    };
    // 0x00020003 holds 2 in its high 16 bits and 3 in its low 16 bits, which fill %1 and %2 of the
    // header; each row is the option followed by its text, with the row's own %1 left as is, and
    // the help ends with an empty line.
    const QString help = FormatHelp(0x00020003, [&](const QString& id) { return texts.value(id); });
    EXPECT_EQ(help, QStringLiteral("Orvane 2.3 - usage: Orvane [options] sources\n"
                                   "/profile=<name>  phone profile\n"
                                   "/parameter=<file>  parameter file\n"
                                   "/destination=<folder>  output folder\n"
                                   "/converter=<ext>  converter\n"
                                   "/preview  save previews\n"
                                   "/help  this text %1\n"
                                   "\n"));
}

TEST(HelpText, VersionHalvesAreUnsignedDecimals)
{
    const auto header = [](const QString& id) {
        return id == QLatin1String("id_help_header") ? QStringLiteral("v%1.%2") : QString();
    };
    // 0x0001000A splits into 1 and 10, both shown in decimal.
    EXPECT_EQ(FormatHelp(0x0001000A, header), QStringLiteral("v1.10\n\n"));
    // The high half is read as unsigned: 0xFFFF gives 65535 even though the int passed is
    // negative.
    EXPECT_EQ(FormatHelp(int(0xFFFF0000u), header), QStringLiteral("v65535.0\n\n"));
    // With no texts at all, the empty header line and the final empty line are still written.
    EXPECT_EQ(FormatHelp(0, [](const QString&) { return QString(); }), QStringLiteral("\n\n"));
}

} // namespace
