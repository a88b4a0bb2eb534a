// The batch run in window mode: the overwrite question with its three answers, size checks, parameter files,
// previews and the summary.
#include "Core/CBatchInfo.h"
#include "EngineTestSupport.h"
#include "FailingAllocations.h"
#include "NoMemoryLines.h"
#include "QtPrinters.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {

// Fixture for batch runs in window mode. Sources writes the input files, Run launches them as one
// batch entry, and Question builds the text the prompt stub records when it asks about a
// destination file that already exists.
class BatchRunTest : public EngineOutputTest
{
protected:
    // Sources named a.txt, b.txt, ... holding the texts.
    QStringList Sources(const QList<QByteArray>& texts)
    {
        QStringList paths;
        // The index picks the letter, so three texts become a.txt, b.txt and c.txt. Tests rely on
        // this when they name results such as b.TST.
        for (int i = 0; i < texts.size(); ++i)
            paths.append(Write(QString(QChar(u'a' + i)) + QStringLiteral(".txt"), texts.at(i)));
        return paths;
    }
    // The converter is looked up by its extension. Every source goes into the same single entry,
    // whose destination is m_Out.
    B32 Run(const QStringList& sources, const char* extension = "TST", const QString& parameters = QString(),
            B32 preview = 0)
    {
        CBatchInfoList list;
        list.append(new CBatchInfo(sources, EntryIndex(extension), parameters, m_Out));
        // The result starts at 7, which is neither 0 nor 1, so an expected 0 or 1 proves that
        // LaunchAsked wrote the result.
        B32 result = 7;
        m_Application->LaunchAsked(&list, preview, result);
        return result;
    }
    QString Question(const QString& file) const
    {
        // The captions are joined in the order yes-to-all, no, cancel. The answers the tests give
        // the prompt (0, 1, 2) pick the buttons in this order.
        return Text("id_warning") + QLatin1Char('|') + Text("id_already_exists").arg(file) + QLatin1Char('|')
               + Text("id_yes_to_all_caption") + QLatin1Char('/') + Text("id_no_caption") + QLatin1Char('/')
               + Text("id_cancel_caption") + QStringLiteral("|1|1");
    }
};

TEST_F(BatchRunTest, ConvertsEverySourceIntoTheDestination)
{
    // The converter keeps "one" as a single result, a.TST. It splits "two" into "AB" and "CDE",
    // which get the suffixes _0 and _1.
    const QStringList sources = Sources({"one", "two"});
    EXPECT_EQ(Run(sources), 1);
    EXPECT_EQ(NewLog(), Text("id_launching") + LF + ConvertedSourceLog(sources.at(0), {Out("a.TST")})
                            + ConvertedSourceLog(sources.at(1), {Out("b_0.TST"), Out("b_1.TST")}));
    EXPECT_EQ(ReadAll(Out("a.TST")), "one");
    EXPECT_EQ(ReadAll(Out("b_0.TST")), "AB");
    EXPECT_EQ(ReadAll(Out("b_1.TST")), "CDE");
    // Nothing existed in the destination, so no message is shown and no question is asked.
    EXPECT_TRUE(m_Prompt.mShown.empty());
    EXPECT_TRUE(m_Prompt.mQuestions.isEmpty());
    const QString progress = QStringLiteral("progress ") + Text("id_processing");
    // For each source, in source order, the window receives progress at 50 and at 100 under that
    // source's name, then "init".
    EXPECT_EQ(m_Window.mCalls,
              (QStringList{progress.arg(QStringLiteral("a.txt")) + QStringLiteral(" 50"),
                           progress.arg(QStringLiteral("a.txt")) + QStringLiteral(" 100"), QStringLiteral("init"),
                           progress.arg(QStringLiteral("b.txt")) + QStringLiteral(" 50"),
                           progress.arg(QStringLiteral("b.txt")) + QStringLiteral(" 100"), QStringLiteral("init")}));
}

TEST_F(BatchRunTest, AnsweringNoSkipsOnlyThatSource)
{
    const QStringList sources = Sources({"one", "second", "three"});
    Write(QStringLiteral("out/b.TST"), "old");
    // Answer 1 is "No". It is asked only about b.TST, the one result that already exists.
    m_Prompt.mAnswers = {1};
    EXPECT_EQ(Run(sources, "TST", QString(), 1), 1);
    EXPECT_EQ(m_Prompt.mQuestions, QStringList{Question(Out("b.TST"))});
    EXPECT_EQ(ReadAll(Out("a.TST")), "one");
    // Only b.txt was skipped: its old result is untouched, while a and c are converted.
    EXPECT_EQ(ReadAll(Out("b.TST")), "old");
    EXPECT_EQ(ReadAll(Out("c.TST")), "three");
}

TEST_F(BatchRunTest, YesToAllIsAskedOnceForTheWholeRun)
{
    const QStringList sources = Sources({"one", "second", "three"});
    for (const char* name : {"out/a.TST", "out/b.TST", "out/c.TST"})
        Write(QString::fromLatin1(name), "old");
    // A single "Yes to all" answer is given. The run must not ask again, even for the second
    // entry's c.TST.
    m_Prompt.mAnswers = {0};
    CBatchInfoList list;
    list.append(new CBatchInfo(sources.mid(0, 2), EntryIndex("TST"), QString(), m_Out));
    // The three sources are split over two entries, so the single answer must hold across entries
    // of one run, not only within one.
    list.append(new CBatchInfo(sources.mid(2), EntryIndex("TST"), QString(), m_Out));
    B32 result = 7;
    m_Application->LaunchAsked(&list, 0, result);
    EXPECT_EQ(result, 1);
    // Exactly one question was asked for three existing results.
    EXPECT_EQ(m_Prompt.mQuestions.size(), 1);
    EXPECT_EQ(ReadAll(Out("a.TST")), "one");
    EXPECT_EQ(ReadAll(Out("b.TST")), "second");
    EXPECT_EQ(ReadAll(Out("c.TST")), "three");
}

TEST_F(BatchRunTest, CancelEndsTheRunWithoutFailure)
{
    const QStringList sources = Sources({"one", "second", "three"});
    Write(QStringLiteral("out/b.TST"), "old");
    // Answer 2 is "Cancel", given at b.TST. The run stops there, and the result stays 1.
    m_Prompt.mAnswers = {2};
    // This call drops the log lines written so far, so the later NewLog holds only this run's
    // lines.
    NewLog();
    EXPECT_EQ(Run(sources), 1);
    EXPECT_EQ(ReadAll(Out("a.TST")), "one");
    EXPECT_EQ(ReadAll(Out("b.TST")), "old");
    EXPECT_FALSE(QFile::exists(Out("c.TST")));
    // c.txt is never opened: its path does not appear in the log at all.
    EXPECT_FALSE(NewLog().contains(sources.at(2)));
}

TEST_F(BatchRunTest, OnlyTheFirstFileOfASourceIsAskedAbout)
{
    const QStringList sources = Sources({"two"});
    // "two" splits into a_0 and a_1. Only a_1 exists, and the run neither asks about it nor leaves
    // it alone.
    Write(QStringLiteral("out/a_1.TST"), "old");
    EXPECT_EQ(Run(sources), 1);
    EXPECT_TRUE(m_Prompt.mQuestions.isEmpty());
    EXPECT_EQ(ReadAll(Out("a_1.TST")), "CDE");
}

TEST_F(BatchRunTest, AChunkLargerThanThePhoneTakesIsWrittenButFailsTheRun)
{
    // 1024 bytes is the largest chunk that leaves the run successful and the prompt silent.
    const QStringList limit = Sources({QByteArray(1024, 'x')});
    EXPECT_EQ(Run(limit), 1);
    EXPECT_EQ(ReadAll(Out("a.TST")).size(), 1024);
    EXPECT_TRUE(m_Prompt.mShown.empty());

    const QStringList over = Sources({QByteArray(1025, 'x')});
    NewLog();
    // The first run left out/a.TST behind, so the second run asks about it, and this "Yes to all"
    // lets it overwrite.
    m_Prompt.mAnswers = {0};
    EXPECT_EQ(Run(over), 0);
    EXPECT_EQ(ReadAll(Out("a.TST")).size(), 1025);
    // The size warning names the destination and the profile PHONE1 and comes before the saving
    // line, so the 1025-byte file is still written.
    EXPECT_TRUE(NewLog().contains(Text("id_warning_media_toobig").arg(Out("a.TST"), QStringLiteral("PHONE1")) + LF
                                  + Text("id_saving_file").arg(Out("a.TST")) + LF));
    // The failure message points to run.log in the input folder.
    EXPECT_EQ(m_Prompt.Messages(),
              OneMessage(Text("id_launch_failed0"), Text("id_launch_failed1").arg(In(QStringLiteral("run.log")))));
}

TEST_F(BatchRunTest, ATranslatorEntryImportsItsOwnInputAndKeepsItsOwnLimits)
{
    const QStringList sources = Sources({QByteArray(1030, 'x')});
    EXPECT_EQ(Run(sources, "TST_SMS"), 1);
    // 1030 bytes in chunks of ten make 103 files, a_0 to a_102, and the last holds the final ten
    // bytes.
    EXPECT_EQ(FilesIn(m_Out).size(), 103);
    EXPECT_EQ(ReadAll(Out("a_102.TST_SMS")), "xxxxxxxxxx");
    // Only the warning's first eight characters are matched, so no form of the size warning may
    // appear, whatever its arguments.
    EXPECT_FALSE(NewLog().contains(Text("id_warning_media_toobig").left(8)));
}

TEST_F(BatchRunTest, AParameterFileThatFailsIsLoggedAndTheDefaultsAreUsed)
{
    const QStringList sources = Sources({"one"});
    // An unclosed root element makes the file not well-formed XML.
    const QString parameters = Write(QStringLiteral("broken.xml"), "<PARAMETERS>");
    NewLog();
    // The source still converts with the default parameters, but the failed parameter file alone
    // makes the result 0.
    EXPECT_EQ(Run(sources, "TST", parameters), 0);
    EXPECT_EQ(NewLog(), Text("id_launching") + LF + Text("id_param_loaded_failed").arg(parameters)
                            + QStringLiteral("\nReason: it is not a well-formed XML file.") + LF
                            + Text("id_param_defaults_used") + LF + ConvertedSourceLog(sources.at(0), {Out("a.TST")}));
    EXPECT_EQ(ReadAll(Out("a.TST")), "one");

    // A good file is used for its entry.
    EXPECT_EQ(Run(sources, "TST", Write(QStringLiteral("good.xml"), ValidParameterFile())), 1);
}

TEST_F(BatchRunTest, AFailedSourceLeavesNothingForTheNextOne)
{
    const QStringList sources = Sources({"fail", "good", "fail again", "nopreview last"});
    NewLog();
    // The TWX converter fails "fail" and "fail again", and it writes no preview for "nopreview
    // last".
    EXPECT_EQ(Run(sources, "TWX", QString(), 1), 0);
    // Neither failed source leaves a file, and d has no preview, so nothing is carried over from
    // b's preview.
    EXPECT_EQ(FilesIn(m_Out),
              (QStringList{QStringLiteral("b.TWX"), QStringLiteral("b_previewTWX.WAV"), QStringLiteral("d.TWX")}));
    EXPECT_EQ(ReadAll(Out("b.TWX")), "good");
    EXPECT_EQ(ReadAll(Out("d.TWX")), "nopreview last");
    // "RIFF" is the first four bytes of a WAV file.
    EXPECT_EQ(ReadAll(Out("b_previewTWX.WAV")).left(4), "RIFF");
    const QString failed = Text("id_opening_file").arg(sources.at(0)) + LF + Text("id_importing") + LF
                           + Text("id_failed_to_convert").arg(sources.at(0))
                           + QStringLiteral("\nReason: Sound conversion failed.") + LF;
    // The first source's lines come right after the launch line: opening, importing, then the
    // failure with its reason.
    EXPECT_TRUE(NewLog().startsWith(Text("id_launching") + LF + failed));
}

TEST_F(BatchRunTest, ASourceThatRunsOutOfMemoryFailsAloneAndTheRunGoesOn)
{
    const QStringList sources = Sources({"one", "nomemory", "three"});
    NewLog();
    EXPECT_EQ(Run(sources), 0);
    EXPECT_EQ(FilesIn(m_Out), (QStringList{QStringLiteral("a.TST"), QStringLiteral("c.TST")}));
    const QString log = NewLog();
    // b's out-of-memory lines are followed directly by the opening of c, so the run goes on with
    // the next source.
    EXPECT_TRUE(log.contains(Text("id_importing") + LF + NoMemoryLines("converted", sources.at(1)) + LF
                             + Text("id_opening_file").arg(sources.at(2))))
        << qPrintable(log);
}

TEST_F(BatchRunTest, SourcesThatCannotBeReadOrImportedFailTheRun)
{
    const QStringList sources{In(QStringLiteral("missing.txt")), Write(QStringLiteral("x.tpi"), "8 8"),
                              Write(QStringLiteral("fine.txt"), "fine")};
    NewLog();
    EXPECT_EQ(Run(sources), 0);
    // The missing file fails when it is loaded. x.tpi fails at importer selection, before any
    // opening line, and the good source still converts.
    EXPECT_EQ(NewLog(), Text("id_launching") + LF + Text("id_opening_file").arg(sources.at(0)) + LF
                            + Text("id_failed_to_load").arg(sources.at(0))
                            + QStringLiteral("\nReason: No such file or directory.") + LF
                            + Text("id_select_importer_failed").arg(sources.at(1)) + LF
                            + ConvertedSourceLog(sources.at(2), {Out("fine.TST")}));
    EXPECT_EQ(FilesIn(m_Out), QStringList{QStringLiteral("fine.TST")});
}

TEST_F(BatchRunTest, AProfileTheConverterDoesNotFullyAcceptFailsEachSource)
{
    // Profile 2 is one the TST converter refuses. Each source is opened and imported, then refused
    // with the profile-not-compatible reason naming WARY.
    m_Application->SetCurrentProfile(2);
    const QStringList sources = Sources({"one", "two"});
    NewLog();
    EXPECT_EQ(Run(sources), 0);
    const auto refused = [](const QString& source) {
        return Text("id_failed_to_convert").arg(source) + LF + QStringLiteral("Reason: ")
               + Text("id_profile_not_compatible").arg(QStringLiteral("WARY")) + LF;
    };
    EXPECT_EQ(NewLog(), Text("id_launching") + LF + Text("id_opening_file").arg(sources.at(0)) + LF
                            + Text("id_importing") + LF + refused(sources.at(0))
                            + Text("id_opening_file").arg(sources.at(1)) + LF + Text("id_importing") + LF
                            + refused(sources.at(1)));
    EXPECT_TRUE(FilesIn(m_Out).isEmpty());
    // Every source was refused, so the run ends with the failure message pointing to run.log.
    EXPECT_EQ(m_Prompt.Messages(),
              OneMessage(Text("id_launch_failed0"), Text("id_launch_failed1").arg(In(QStringLiteral("run.log")))));
}

TEST_F(BatchRunTest, AnEmptyListIsReportedAndFails)
{
    CBatchInfoList list;
    B32 result = 7;
    // An empty list never gets as far as the launch line: it only shows the warning and sets the
    // result to 0.
    m_Application->LaunchAsked(&list, 0, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(m_Prompt.Messages(), OneMessage(Text("id_warning"), Text("id_no_valid_conversion")));

    // An entry whose converter is not in the list is refused.
    list.append(new CBatchInfo(Sources({"one"}), 99, QString(), m_Out));
    NewLog();
    m_Application->LaunchAsked(&list, 0, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(NewLog(), Text("id_launching") + LF + Text("id_batch_entry_invalid").arg(99) + LF);
}

TEST_F(BatchRunTest, ASourceWithoutOutputStillSavesItsPreview)
{
    const QStringList sources = Sources({"nochunk", "preview"});
    // "nochunk" leaves no file. "preview" leaves its result and a BMP preview named
    // b_previewTST.BMP.
    EXPECT_EQ(Run(sources, "TST", QString(), 1), 1);
    EXPECT_EQ(FilesIn(m_Out), (QStringList{QStringLiteral("b.TST"), QStringLiteral("b_previewTST.BMP")}));
}

#ifdef ORV_FAILING_ALLOCATIONS
TEST_F(BatchRunTest, ASourceThatCannotBeReadIntoMemoryFailsAloneAndTheRunGoesOn)
{
    // The middle source is 4 MiB (4 << 20 = 4194304 bytes).
    const QStringList sources = Sources({"one", QByteArray(4 << 20, 'x'), "three"});
    NewLog();
    {
        // Allocations are capped at 2 MiB (2097152 bytes), too little to read the 4 MiB source.
        // The cap lasts only for this block, so the checks after it run without it.
        const CFailingAllocations failing(2 << 20);
        EXPECT_EQ(Run(sources), 0);
    }
    EXPECT_EQ(FilesIn(m_Out), (QStringList{QStringLiteral("a.TST"), QStringLiteral("c.TST")}));
    const QString log = NewLog();
    // The read fails right after b's opening line, and c's opening line follows.
    EXPECT_TRUE(log.contains(Text("id_opening_file").arg(sources.at(1)) + LF + NoMemoryLines("read", sources.at(1)) + LF
                             + Text("id_opening_file").arg(sources.at(2))))
        << qPrintable(log);
}
#endif

} // namespace
