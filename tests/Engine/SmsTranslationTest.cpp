// The SMS tab's translation: one file per message, named from the output name or the source.
#include "Core/CGenerationInfo.h"
#include "Engine/CSmsTranslation.h"
#include "EngineTestSupport.h"
#include "FailingAllocations.h"
#include "Host/CPluginClass.h"
#include "NoMemoryLines.h"
#include "Plugin/CPluginBase.h"
#include "QtPrinters.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {

// Each test here drives the TST_SMS translator through the application, and NewLog() is called
// before the step whose log lines are compared, so only that step's lines are checked.
class SmsTranslationTest : public EngineOutputTest
{
protected:
    // Gets the translator's parameters, wraps them with the source and the output folder m_Out in
    // a CGenerationInfo, and asks the application to translate. An empty outputName leaves the
    // file names to be made from the source.
    void Translate(const QString& source, const QString& outputName = QString())
    {
        CParameters* parameters = nullptr;
        // A separate copy of source is handed to GetTraductorParameters, so source itself stays as
        // given to CGenerationInfo below.
        QString name = source;
        m_Application->GetTraductorParameters(TranslatorIndex("TST_SMS"), &parameters, name);
        CGenerationInfo info(source, TranslatorIndex("TST_SMS"), parameters, m_Out);
        m_Application->TranslationAsked(&info, outputName);
    }
};

// "short" is 5 bytes and fits in one message, so the file carries no _0 number. Its base, "tune",
// ends at the first dot of "tune.old.txt".
TEST_F(SmsTranslationTest, OneMessageGivesOneFileWithoutSuffix)
{
    const QString source = Write(QStringLiteral("cards/tune.old.txt"), "short");
    NewLog();
    Translate(source);
    EXPECT_EQ(FilesIn(m_Out), QStringList{QStringLiteral("tune.TST_SMS")});
    EXPECT_EQ(ReadAll(Out("tune.TST_SMS")), "short");
    // The log runs in the order of the work: translating, opening, importing, success, then saving
    // the one file.
    EXPECT_EQ(NewLog(), Text("id_translating") + LF + Text("id_opening_file").arg(source) + LF + Text("id_importing")
                            + LF + Text("id_convertion_success") + LF + Text("id_saving_file").arg(Out("tune.TST_SMS"))
                            + LF);
    // Items of an e-card are found beside it.
    EXPECT_EQ(QDir::currentPath(), In(QStringLiteral("cards")));
    // A run that succeeds opens no box.
    EXPECT_TRUE(m_Prompt.mShown.empty());
    EXPECT_EQ(m_Window.mCalls, QStringList{QStringLiteral("init")});
    // Nothing of the run stays with the translator.
    CPluginBase* translator = m_Application->GetTraductorList(nullptr).at(0)->GetConverter();
    // The converter's raw data list is expected to be emptied after the run, so the next
    // translation starts from nothing.
    EXPECT_TRUE(translator->GetRawDataList().isEmpty());
}

// The 25 source bytes are cut into pieces of 10: "twenty-fiv", "e bytes of" and " text". That
// gives three files numbered 0 to 2.
TEST_F(SmsTranslationTest, SeveralMessagesAreNumberedFromTheOutputName)
{
    const QString source = Write(QStringLiteral("card.txt"), "twenty-five bytes of text");
    QDir().mkpath(In(QStringLiteral("named")));
    QDir().mkpath(In(QStringLiteral("bare")));
    // The output name's folder and base ("named", "msg") are used, and its ".txt" gives way to the
    // translator's extension.
    Translate(source, In(QStringLiteral("named/msg.txt")));
    EXPECT_EQ(FilesIn(In(QStringLiteral("named"))),
              (QStringList{QStringLiteral("msg_0.TST_SMS"), QStringLiteral("msg_1.TST_SMS"),
                           QStringLiteral("msg_2.TST_SMS")}));
    EXPECT_EQ(ReadAll(In(QStringLiteral("named/msg_0.TST_SMS"))), "twenty-fiv");
    EXPECT_EQ(ReadAll(In(QStringLiteral("named/msg_2.TST_SMS"))), " text");
    // With an output name given elsewhere, the default folder m_Out receives nothing.
    EXPECT_TRUE(FilesIn(m_Out).isEmpty());

    // An output name without a file part takes the source's base name, never a hidden file.
    Translate(source, In(QStringLiteral("bare/")));
    EXPECT_EQ(FilesIn(In(QStringLiteral("bare"))),
              (QStringList{QStringLiteral("card_0.TST_SMS"), QStringLiteral("card_1.TST_SMS"),
                           QStringLiteral("card_2.TST_SMS")}));
    // Called directly with 0 and 1 as the number arguments, the name gets no number, as with the
    // single message in the first test. The base still comes from the source "card".
    EXPECT_EQ(CSmsTranslation::MakeOutputFileName(CGenerationInfo(source, 0, nullptr, m_Out), QStringLiteral("/x/"), 0,
                                                  1, QStringLiteral("EMS_SMS")),
              QStringLiteral("/x/card.EMS_SMS"));
}

// 15 bytes give two messages (10 + 5). Only card_0 exists, so only one question is expected.
TEST_F(SmsTranslationTest, OnlyTheFirstFileIsAskedAboutAndNoWritesNothing)
{
    const QString source = Write(QStringLiteral("card.txt"), "fifteen bytes!!");
    Write(QStringLiteral("out/card_0.TST_SMS"), "old");
    // Answer 1 refuses the overwrite. Nothing is written then, not even card_1, which did not
    // exist.
    m_Prompt.mAnswers = {1};
    Translate(source);
    ASSERT_EQ(m_Prompt.mQuestions.size(), 1);
    EXPECT_TRUE(m_Prompt.mQuestions[0].contains(Text("id_already_exists").arg(Out("card_0.TST_SMS"))));
    EXPECT_EQ(FilesIn(m_Out), QStringList{QStringLiteral("card_0.TST_SMS")});
    EXPECT_EQ(ReadAll(Out("card_0.TST_SMS")), "old");

    // Answer 0 accepts. mQuestions was not cleared, so its size goes from 1 to 2.
    m_Prompt.mAnswers = {0};
    Translate(source);
    EXPECT_EQ(m_Prompt.mQuestions.size(), 2);
    EXPECT_EQ(ReadAll(Out("card_0.TST_SMS")), "fifteen by");
    EXPECT_EQ(ReadAll(Out("card_1.TST_SMS")), "tes!!");
}

// Both failures stop before any file is written or the window is set up.
TEST_F(SmsTranslationTest, ASourceThatCannotBeReadOrImportedIsReported)
{
    struct Case
    {
        // Bytes written to the source file.
        const char* content;
        // The log line expected between "opening" and the failure lines: empty for the unreadable
        // file, which never reaches the import.
        const char* importing;
        // Id of the box title.
        const char* title;
        // Second line of the box and the log, after the line naming the file.
        const char* reason;
    };
    // The box and the log alike name the file and give the reason on the next line.
    const Case cases[] = {
        // An empty file counts as unreadable.
        {"", "", "id_warning", "Reason: it is empty."},
        // The reader's words are the reason.
        {"unreadable card", "Importing...\n", "id_import_failed", "Reason: Not a test message."},
    };
    for (const Case& c : cases) {
        const QString source = Write(QStringLiteral("card.txt"), c.content);
        const QString text = Text("id_failed_to_load").arg(source) + LF + QLatin1String(c.reason);
        NewLog();
        // Cleared each round, so Messages() holds only this case's box.
        m_Prompt.mShown.clear();
        Translate(source);
        EXPECT_EQ(NewLog(), Text("id_translating") + LF + Text("id_opening_file").arg(source) + LF
                                + QLatin1String(c.importing) + text + LF)
            << c.content;
        EXPECT_EQ(m_Prompt.Messages(), OneMessage(Text(c.title), text)) << c.content;
        EXPECT_TRUE(FilesIn(m_Out).isEmpty()) << c.content;
        // Unlike a successful run, where the window gets "init", a failed load leaves the window
        // untouched.
        EXPECT_TRUE(m_Window.mCalls.isEmpty()) << c.content;
    }
}

// The content "fail to translate" makes the test translator fail after the import has succeeded.
TEST_F(SmsTranslationTest, ATranslationThatFailsWritesNothingAndLeavesNothing)
{
    const QString source = Write(QStringLiteral("card.txt"), "fail to translate");
    NewLog();
    Translate(source);
    // The translator's words are the reason under the line that names the file, in the box and the log alike.
    const QString text = Text("id_failed_to_translate").arg(source) + QStringLiteral("\nReason: Translation failed.");
    EXPECT_EQ(NewLog(), Text("id_translating") + LF + Text("id_opening_file").arg(source) + LF + Text("id_importing")
                            + LF + text + LF);
    EXPECT_EQ(m_Prompt.Messages(), OneMessage(Text("id_translation_failed"), text));
    EXPECT_TRUE(FilesIn(m_Out).isEmpty());
    // The import succeeded, so the window was set up ("init") even though the translation then
    // failed.
    EXPECT_EQ(m_Window.mCalls, QStringList{QStringLiteral("init")});
    CPluginBase* translator = m_Application->GetTraductorList(nullptr).at(0)->GetConverter();
    // A failed run also leaves no raw data behind in the converter.
    EXPECT_TRUE(translator->GetRawDataList().isEmpty());

    // A translation that makes a preview writes only its messages; the preview goes.
    Translate(Write(QStringLiteral("tune.txt"), "preview"));
    EXPECT_EQ(FilesIn(m_Out), QStringList{QStringLiteral("tune.TST_SMS")});
    EXPECT_EQ(translator->GetPreviewDocument(), nullptr);
}

// The content "nomemory" makes the translation run out of memory. NoMemoryLines builds the
// expected lines for the "translated" step.
TEST_F(SmsTranslationTest, RunningOutOfMemoryFailsTheTranslationWithTheReasonAndWritesNothing)
{
    const QString source = Write(QStringLiteral("card.txt"), "nomemory");
    NewLog();
    Translate(source);
    const QString noMemory = NoMemoryLines("translated", source);
    // Only the end of the log is compared, from the import line on.
    EXPECT_TRUE(NewLog().endsWith(Text("id_importing") + LF + noMemory + LF));
    EXPECT_EQ(m_Prompt.Messages(), OneMessage(Text("id_translation_failed"), noMemory));
    EXPECT_TRUE(FilesIn(m_Out).isEmpty());
    EXPECT_EQ(m_Window.mCalls, QStringList{QStringLiteral("init")});
    EXPECT_TRUE(m_Application->GetTraductorList(nullptr).at(0)->GetConverter()->GetRawDataList().isEmpty());

    // A later run still succeeds, so nothing of the failed run stays in the way.
    Translate(Write(QStringLiteral("next.txt"), "next"));
    EXPECT_EQ(FilesIn(m_Out), QStringList{QStringLiteral("next.TST_SMS")});
}

TEST_F(SmsTranslationTest, ATranslatorIndexOutsideTheListIsRefused)
{
    const QString source = Write(QStringLiteral("card.txt"), "fifteen bytes!!");
    NewLog();
    // Each index lies outside the translator list and gets the same box, checked round by round.
    for (int index : {-1, 1, 50}) {
        m_Prompt.mShown.clear();
        // No parameters are fetched: the index is refused before they would matter.
        CGenerationInfo info(source, index, nullptr, m_Out);
        m_Application->TranslationAsked(&info, QString());
        EXPECT_EQ(m_Prompt.Messages(), OneMessage(Text("id_translation_failed"), Text("id_converter_unavailable")))
            << index;
    }
    // A refused index writes no log line and never reaches the window.
    EXPECT_EQ(NewLog(), QString());
    EXPECT_TRUE(FilesIn(m_Out).isEmpty());
    EXPECT_TRUE(m_Window.mCalls.isEmpty());
}

// Answer 0 accepts overwriting the "existing" card_0, which is a folder, so its save fails.
TEST_F(SmsTranslationTest, AFileThatCannotBeWrittenIsReportedAndTheOthersAreStillWritten)
{
    const QString source = Write(QStringLiteral("card.txt"), "fifteen bytes!!");
    // A folder stands where the first file would go.
    QDir().mkpath(Out("card_0.TST_SMS"));
    m_Prompt.mAnswers = {0};
    NewLog();
    Translate(source);
    // The log shows card_0's failure with the system's reason and then goes on to save card_1.
    EXPECT_TRUE(NewLog().endsWith(
        Text("id_saving_file").arg(Out("card_0.TST_SMS")) + LF
        + Text("id_saving_failed_because").arg(Out("card_0.TST_SMS"), QStringLiteral("Is a directory")) + LF
        + Text("id_saving_file").arg(Out("card_1.TST_SMS")) + LF));
    // Exactly one box, for the file that failed.
    ASSERT_EQ(m_Prompt.mShown.size(), 1u);
    EXPECT_EQ(m_Prompt.mShown[0].text,
              Text("id_failed_to_save").arg(Out("card_0.TST_SMS"), QStringLiteral("Is a directory")));
    // The second message is still written, and holds the last 5 of the 15 bytes.
    EXPECT_EQ(ReadAll(Out("card_1.TST_SMS")), "tes!!");
}

#ifdef ORV_FAILING_ALLOCATIONS
TEST_F(SmsTranslationTest, AMessageThatCannotBeReadIntoMemoryFailsAloneWithTheReason)
{
    // 4 << 20 is 4 MiB, twice the 2 << 20 given to CFailingAllocations below, so reading the whole
    // source into memory is expected to fail while that object lives.
    const QString source = Write(QStringLiteral("card.txt"), QByteArray(4 << 20, 'x'));
    NewLog();
    {
        // Scoped so the failing allocations end before the checks and before the next translation.
        const CFailingAllocations failing(2 << 20);
        Translate(source);
    }
    // The form is not fitted to the source, and the source is not translated: both fail reading it.
    const QString noMemory = NoMemoryLines("read", source);
    // The first noMemory lines come before "translating", from fitting the form to the source. The
    // second set comes from the translation's own read.
    EXPECT_EQ(NewLog(),
              noMemory + LF + Text("id_translating") + LF + Text("id_opening_file").arg(source) + LF + noMemory + LF);
    // Two boxes, in the same order: a warning for the form, then the failed translation.
    EXPECT_EQ(m_Prompt.Messages(),
              OneMessage(Text("id_warning"), noMemory) + OneMessage(Text("id_translation_failed"), noMemory));
    EXPECT_TRUE(FilesIn(m_Out).isEmpty());
    // Once memory is back, a new source translates normally.
    Translate(Write(QStringLiteral("next.txt"), "next"));
    EXPECT_EQ(FilesIn(m_Out), QStringList{QStringLiteral("next.TST_SMS")});
}
#endif

} // namespace
