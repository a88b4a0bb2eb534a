// The program run from the command line on a scratch application folder: what it writes, logs and returns.
#include "EngineTestSupport.h"
#include "QtPrinters.h"
#include "Text/CLanguageResources.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The result of one program run as the tests see it: the exit code and the whole text of the log
// file the run wrote.
struct CRun
{
    // This stays -1 when the program did not end, so a hung run fails every exit-code expectation
    // as well as the failure that Run adds.
    int exitCode = -1;
    // This is the text of run.log, read back from the start folder after the run. It is empty when
    // the run did not finish.
    QString log;
};

// Each test gets a fresh scratch application with a "work" folder as its start folder. English
// language texts are loaded so that Text(...) builds the same lines the program logs.
class CommandLineRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application folder must be prepared before the work folder is made inside it and
        // before the language file under it is loaded.
        PrepareEngineApp(m_App);
        m_App.MakeFolder(QStringLiteral("work"));
        m_Work = m_App.FilePath(QStringLiteral("work"));
        // ASSERT stops SetUp if the English texts cannot be loaded, because every expected log
        // built with Text(...) depends on them.
        ASSERT_TRUE(CLanguageResources::Load(m_App.FilePath(QStringLiteral("Languages/English.xml"))));
    }
    // Loading an empty path resets the language resources, so the next test starts without this
    // test's texts.
    void TearDown() override { CLanguageResources::Load(QString()); }

    // Writes the content under the work folder and returns the file's full path, as W would give
    // it.
    QString Write(const QString& relative, const QByteArray& content) const
    {
        m_App.Write(QStringLiteral("work/") + relative, content);
        return W(relative);
    }
    // A path in the start folder.
    QString W(const QString& relative) const { return m_Work + QLatin1Char('/') + relative; }

    // Runs the program from the start folder with /profile=phone1, the converter and the arguments.
    CRun Run(const char* converter, const QStringList& arguments, bool withProfile = true)
    {
        // The log always goes to run.log relative to the working directory, which is m_Work. Run
        // reads it back from there.
        QStringList all{QStringLiteral("/logfile=run.log")};
        // When withProfile is false, a test can leave the profile out or pass its own /profile=
        // among the arguments.
        if (withProfile)
            all << QStringLiteral("/profile=phone1");
        // A null converter leaves the /converter option out entirely. The "no converter named"
        // case relies on this.
        if (converter)
            all << QStringLiteral("/converter=") + QString::fromLatin1(converter);
        // Options come first, then the test's arguments in their order. For example, Run("tst",
        // {"a.txt"}) passes /logfile=run.log /profile=phone1 /converter=tst a.txt.
        all << arguments;
        CRun run;
        // Runs the program with m_Work as its working directory and the scratch application's path
        // as the application folder.
        const CProgramRun program = RunProgram(QStringLiteral(ORV_PROGRAM_FILE), all, m_Work, m_App.Path());
        // A run that did not end is reported as a failure and returns exit code -1 with an empty
        // log, without reading run.log.
        if (!program.finished) {
            ADD_FAILURE() << "the program did not end";
            return run;
        }
        run.exitCode = program.exitCode;
        // The log file is decoded in the local 8-bit encoding.
        run.log = QString::fromLocal8Bit(ReadAll(W(QStringLiteral("run.log"))));
        return run;
    }

    CScratchApp m_App;
    QString m_Work;
};

// Three sources go into an existing out folder with /preview. Each source logs opening, importing
// and success, then one Saving line per written file. b.txt yields two numbered files, and only
// c.txt gets a preview bitmap.
TEST_F(CommandLineRunTest, ConvertsEverySourceWithTheExactRunLog)
{
    Write(QStringLiteral("a.txt"), "hello");
    Write(QStringLiteral("b.txt"), "two");
    Write(QStringLiteral("c.txt"), "preview");
    // The destination has to exist beforehand. The missing-folder test shows that a run fails
    // otherwise.
    QDir(m_Work).mkdir(QStringLiteral("out"));
    const CRun run = Run("tst", {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt"),
                                 QStringLiteral("/destination=out"), QStringLiteral("/preview")});
    EXPECT_EQ(run.exitCode, 0);
    const QString w = m_Work;
    EXPECT_EQ(run.log, QStringLiteral("Opening %1/a.txt\n"
                                      "Importing...\n"
                                      "Conversion succeeded.\n"
                                      "Saving %1/out/a.TST\n"
                                      "Opening %1/b.txt\n"
                                      "Importing...\n"
                                      "Conversion succeeded.\n"
                                      "Saving %1/out/b_0.TST\n"
                                      "Saving %1/out/b_1.TST\n"
                                      "Opening %1/c.txt\n"
                                      "Importing...\n"
                                      "Conversion succeeded.\n"
                                      "Saving %1/out/c.TST\n"
                                      "Saving %1/out/c_previewTST.BMP\n")
                           .arg(w));
    // This compares against the exact listing, so any extra file written to out fails the test.
    EXPECT_EQ(FilesIn(W(QStringLiteral("out"))),
              (QStringList{QStringLiteral("a.TST"), QStringLiteral("b_0.TST"), QStringLiteral("b_1.TST"),
                           QStringLiteral("c.TST"), QStringLiteral("c_previewTST.BMP")}));
    EXPECT_EQ(ReadAll(W(QStringLiteral("out/a.TST"))), "hello");
    EXPECT_EQ(ReadAll(W(QStringLiteral("out/b_0.TST"))), "AB");
    EXPECT_EQ(ReadAll(W(QStringLiteral("out/b_1.TST"))), "CDE");
}

// Each case checks the exit code and the whole log. The exit code is 1 whenever a named option or
// source could not be used, even when another source still converted.
TEST_F(CommandLineRunTest, TheExitCodeSaysWhetherEverythingNamedWasConverted)
{
    Write(QStringLiteral("a.txt"), "hello");
    Write(QStringLiteral("pic.tpi"), "8 8");
    struct Case
    {
        const char* name;
        const char* converter;
        QStringList arguments;
        bool withProfile;
        int exitCode;
        QString log;
    };
    // These are the log lines for a.txt converted into a.TST in the work folder, shared by every
    // case that converts it.
    const QString converted = ConvertedSourceLog(W(QStringLiteral("a.txt")), {W(QStringLiteral("a.TST"))});
    const Case cases[] = {
        {"no profile named",
         "tst",
         {QStringLiteral("a.txt")},
         false,
         1,
         Text("id_profile_option_missing").arg(QStringLiteral("PHONE1, REFUSER, WARY")) + LF},
        {"unknown profile",
         "tst",
         {QStringLiteral("a.txt"), QStringLiteral("/profile=nobody")},
         false,
         1,
         Text("id_select_profile_failed").arg(QStringLiteral("NOBODY"), QStringLiteral("PHONE1, REFUSER, WARY")) + LF},
        {"no converter named",
         nullptr,
         {QStringLiteral("a.txt")},
         true,
         1,
         Text("id_converter_option_missing").arg(QStringLiteral("TST, TPX, TAX, TWX, TST_SMS")) + LF},
        {"unknown converter",
         "xyz",
         {QStringLiteral("a.txt")},
         true,
         1,
         Text("id_select_converter_failed").arg(QStringLiteral("XYZ")) + LF},
        // No failure, but the log says where the pattern looked.
        {"pattern matching nothing",
         "tst",
         {QStringLiteral("*.nomatch")},
         true,
         0,
         Text("id_pattern_matched_nothing").arg(QStringLiteral("*.nomatch"), m_Work) + LF},
        {"everything converted", "tst", {QStringLiteral("a.txt")}, true, 0, converted},
        {"pattern", "tst", {QStringLiteral("*.TXT")}, true, 0, converted},
        {"missing source",
         "tst",
         {QStringLiteral("ghost.txt"), QStringLiteral("a.txt")},
         true,
         1,
         Text("id_source_missing").arg(QStringLiteral("ghost.txt")) + LF + converted},
        {"source without importer",
         "tst",
         {QStringLiteral("pic.tpi"), QStringLiteral("a.txt")},
         true,
         1,
         Text("id_select_importer_failed").arg(QStringLiteral("pic.tpi")) + LF + converted},
        {"only a source without importer",
         "tst",
         {QStringLiteral("pic.tpi")},
         true,
         1,
         Text("id_select_importer_failed").arg(QStringLiteral("pic.tpi")) + LF},
    };
    // a.TST is removed before each case so that no case's output carries into the next. The cases
    // run in the order they are listed.
    for (const Case& c : cases) {
        QFile::remove(W(QStringLiteral("a.TST")));
        const CRun run = Run(c.converter, c.arguments, c.withProfile);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(run.log, c.log) << c.name;
    }
}

// Converting "new" over a longer old file leaves exactly "new", so the old file is replaced rather
// than partly overwritten. The converter name "TST" in upper case is accepted.
TEST_F(CommandLineRunTest, ExistingFilesAreOverwrittenWithoutAQuestion)
{
    Write(QStringLiteral("a.txt"), "new");
    Write(QStringLiteral("a.TST"), "a longer old file");
    const CRun run = Run("TST", {QStringLiteral("a.txt")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(ReadAll(W(QStringLiteral("a.TST"))), "new");
}

// The run ends with exit code 1 and logs the Saving line followed by the system's reason. It does
// not create the missing folder.
TEST_F(CommandLineRunTest, AMissingDestinationFolderFailsTheRunAndWritesNothing)
{
    Write(QStringLiteral("a.txt"), "hello");
    const CRun run = Run("tst", {QStringLiteral("a.txt"), QStringLiteral("/destination=nowhere")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.log, Text("id_opening_file").arg(W(QStringLiteral("a.txt"))) + LF + Text("id_importing") + LF
                           + Text("id_convertion_success") + LF
                           + Text("id_saving_file").arg(W(QStringLiteral("nowhere/a.TST"))) + LF
                           + Text("id_saving_failed_because")
                                 .arg(W(QStringLiteral("nowhere/a.TST")), QStringLiteral("No such file or directory"))
                           + LF);
    EXPECT_FALSE(QDir(W(QStringLiteral("nowhere"))).exists());
}

// The log's line is the whole report of a preview that cannot be saved: no second line says it again.
TEST_F(CommandLineRunTest, APreviewThatCannotBeSavedIsSaidInOneLine)
{
    Write(QStringLiteral("c.txt"), "preview");
    // A directory with the preview's file name makes saving the preview fail with "Is a
    // directory", while c.TST is still saved first.
    QDir(m_Work).mkpath(QStringLiteral("out/c_previewTST.BMP"));
    const CRun run =
        Run("tst", {QStringLiteral("c.txt"), QStringLiteral("/destination=out"), QStringLiteral("/preview")});
    EXPECT_EQ(run.exitCode, 1);
    const QString preview = W(QStringLiteral("out/c_previewTST.BMP"));
    EXPECT_EQ(run.log, Text("id_opening_file").arg(W(QStringLiteral("c.txt"))) + LF + Text("id_importing") + LF
                           + Text("id_convertion_success") + LF
                           + Text("id_saving_file").arg(W(QStringLiteral("out/c.TST"))) + LF
                           + Text("id_saving_file").arg(preview) + LF
                           + Text("id_saving_failed_because").arg(preview, QStringLiteral("Is a directory")) + LF);
}

// A malformed parameter file is logged with its reason, then a line says the defaults are used.
// The source still converts, but the exit code is 1.
TEST_F(CommandLineRunTest, AParameterFileThatFailsIsLoggedAndTheDefaultsConvert)
{
    Write(QStringLiteral("a.txt"), "hello");
    Write(QStringLiteral("broken.xml"), "<PARAMETERS>");
    const CRun run = Run("tst", {QStringLiteral("a.txt"), QStringLiteral("/parameter=broken.xml")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.log, Text("id_param_loaded_failed").arg(W(QStringLiteral("broken.xml")))
                           + QStringLiteral("\nReason: it is not a well-formed XML file.") + LF
                           + Text("id_param_defaults_used") + LF
                           + ConvertedSourceLog(W(QStringLiteral("a.txt")), {W(QStringLiteral("a.TST"))}));
    EXPECT_EQ(ReadAll(W(QStringLiteral("a.TST"))), "hello");
}

// Sources in x and y and the parameter file under settings all resolve against the start folder.
// Both outputs land in out.
TEST_F(CommandLineRunTest, RelativeNamesInSeveralFoldersResolveAgainstTheStartFolder)
{
    Write(QStringLiteral("x/a.txt"), "first");
    Write(QStringLiteral("y/b.txt"), "second");
    Write(QStringLiteral("settings/good.xml"), ValidParameterFile());
    QDir(m_Work).mkdir(QStringLiteral("out"));
    const CRun run = Run("tst", {QStringLiteral("x/a.txt"), QStringLiteral("y/b.txt"),
                                 QStringLiteral("/destination=out"), QStringLiteral("/parameter=settings/good.xml")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.log, ConvertedSourceLog(W(QStringLiteral("x/a.txt")), {W(QStringLiteral("out/a.TST"))})
                           + ConvertedSourceLog(W(QStringLiteral("y/b.txt")), {W(QStringLiteral("out/b.TST"))}));
    EXPECT_EQ(ReadAll(W(QStringLiteral("out/a.TST"))), "first");
    EXPECT_EQ(ReadAll(W(QStringLiteral("out/b.TST"))), "second");
}

// The twx converter fails on the content "fail" with a sound-conversion reason. The next source
// still converts, and the exit code is 1 because one source failed.
TEST_F(CommandLineRunTest, AConverterThatFailsOnOneSourceLeavesTheNextOneClean)
{
    Write(QStringLiteral("bad.txt"), "fail");
    Write(QStringLiteral("good.txt"), "nopreview good");
    const CRun run = Run("twx", {QStringLiteral("bad.txt"), QStringLiteral("good.txt"), QStringLiteral("/preview")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.log, Text("id_opening_file").arg(W(QStringLiteral("bad.txt"))) + LF + Text("id_importing") + LF
                           + Text("id_failed_to_convert").arg(W(QStringLiteral("bad.txt")))
                           + QStringLiteral("\nReason: Sound conversion failed.") + LF
                           + ConvertedSourceLog(W(QStringLiteral("good.txt")), {W(QStringLiteral("good.TWX"))}));
    EXPECT_EQ(ReadAll(W(QStringLiteral("good.TWX"))), "nopreview good");
    // Neither the failed source's chunk nor its preview reached the good one.
    EXPECT_FALSE(QFile::exists(W(QStringLiteral("good_previewTWX.WAV"))));
    // No output file is saved for the source whose conversion failed.
    EXPECT_FALSE(QFile::exists(W(QStringLiteral("bad.TWX"))));
}

// The tst_sms converter takes an .ecd source directly. Its 15 bytes come out as a 10-byte file,
// "fifteen by", and a 5-byte file, "tes!!".
TEST_F(CommandLineRunTest, ATranslatorReadsItsOwnSources)
{
    Write(QStringLiteral("card.ecd"), "fifteen bytes!!");
    const CRun run = Run("tst_sms", {QStringLiteral("card.ecd")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(ReadAll(W(QStringLiteral("card_0.TST_SMS"))), "fifteen by");
    EXPECT_EQ(ReadAll(W(QStringLiteral("card_1.TST_SMS"))), "tes!!");
}

} // namespace
