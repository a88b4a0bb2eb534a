// The destination panel: result names, convert and save from the media tab, the result file preview with its
// questions, and the batch list that Launch hands over.
#include "Core/CBatchInfo.h"
#include "Core/CGenerationInfo.h"
#include "Gui/Browsing/CDiskSelectorControl.h"
#include "Gui/Browsing/CFileSelectorControl.h"
#include "Gui/Browsing/FileLineControls.h"
#include "Gui/Panels/CConverterPanel.h"
#include "Gui/Panels/CDestinationSelectorPanel.h"
#include "Gui/Panels/CMediaSelectorPanel.h"
#include "Gui/Panels/CSmsSelectorPanel.h"
#include "Gui/Preview/CPreviewPanel.h"
#include "Gui/Window/COrvTabview.h"
#include "GuiTestSupport.h"
#include "Host/CLocalFileInfo.h"
#include "Parameters/CParameters.h"
#include "QtPrinters.h"
#include "Text/CLanguageResources.h"
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <cerrno>
#include <cstring>
#include <functional>

namespace {

// Looks a text up by id under the CDestinationSelectorPanel section of the language resources, for
// the panel's own messages.
QString PanelText(const char* id)
{
    return CLanguageResources::GetMessage(QStringLiteral("CDestinationSelectorPanel"), QString::fromLatin1(id));
}

// The directory part is ignored. The base runs to the first dot of the file name and keeps that
// dot, and a name without a dot gets one added. A leading dot is skipped when searching: ".x.wav"
// gives ".x." and ".hidden" gives only ".".
TEST(ResultNames, TheBaseEndsAtTheFirstDotUnlessTheNameStartsWithOne)
{
    // Traced: "/a.b/clip.long.wav" has the name "clip.long.wav", whose first dot follows "clip",
    // so the base is "clip.".
    const std::pair<const char*, const char*> cases[] = {
        {"clip.wav", "clip."}, {"/a.b/clip.long.wav", "clip."}, {"noext", "noext."}, {".x.wav", ".x."},
        {".hidden", "."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDestinationSelectorPanel::ProposedBaseName(QString::fromLatin1(c.first)),
                  QString::fromLatin1(c.second))
            << c.first;
}

// The extension is compared without regard to case and only after a dot in the file name itself. A
// name that is nothing but dot and extension does not qualify.
TEST(ResultNames, ABatchSourceQualifiesByItsFileNamesEnding)
{
    // "/x.wav/c.txt" fails because the ".wav" is in a folder name. "w.v" is matched literally, so
    // "a.wav" fails and "a.w.v" passes.
    const struct
    {
        const char* path;
        const char* extension;
        bool matches;
    } cases[] = {
        {"/F/a.MID", "mid", true},      {"/F/b.wav", "wav", true}, {"/F/.wav", "wav", false},
        {"/x.wav/c.txt", "wav", false}, {"/F/awav", "wav", false}, {"/F/a.wav", "w.v", false},
        {"/F/a.w.v", "w.v", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            CDestinationSelectorPanel::HasExtension(QString::fromLatin1(c.path), QString::fromLatin1(c.extension)),
            c.matches)
            << c.path << " " << c.extension;
}

// Sets up the media tab with the source folder "media", holding Song.txt, and the result folder
// "out".
class DestinationPanelTest : public GuiTest
{
protected:
    // The box of a file that could not be saved for the system's error.
    static QString FailedToSave(const QString& file, int error)
    {
        // The text expected in a failed-save box: the file and the system's words for errno error,
        // as strerror gives them in the local encoding.
        return GuiMessage("COrvApplication", "id_failed_to_save")
            .arg(file, QString::fromLocal8Bit(std::strerror(error)));
    }
    void SetUp() override
    {
        GuiTest::SetUp();
        // Song.txt is the one source most tests load and convert.
        Write(QStringLiteral("media/Song.txt"), "preview");
        m_Out = In(QStringLiteral("out"));
        QDir().mkpath(m_Out);
        Source().SetCurrentPath(In(QStringLiteral("media")));
        Out().SetOutputFolder(m_Out);
        // The window is shown so that isVisible() checks on panels and popups mean something.
        Window().show();
    }
    CMediaSelectorPanel& Source() { return *Tabs().mpMediaSelectorPanel; }
    CDestinationSelectorPanel& Out() { return *Tabs().mpMediaDestinationPanel; }
    // Hands the file to the media panel as a click on it would, which loads it and proposes its
    // result name.
    void LoadSong()
    {
        const CLocalFileInfo info(In(QStringLiteral("media/Song.txt")));
        Source().UpdatePanel(&info);
    }
    // Loads the song and converts it with the chosen converter.
    void ConvertSong()
    {
        LoadSong();
        Out().ConvertButtonClicked();
    }
    B32 Saved()
    {
        // Starts at 7, a value IsSaved never sets, so a call that leaves the flag alone shows up
        // in the checks.
        B32 saved = 7;
        Out().IsSaved(&saved);
        return saved;
    }
    // Finds the top-level row whose first column is name, makes it current and passes it to
    // Clicked. The test fails if the row is absent.
    void ClickResult(const QString& name)
    {
        CFileSelectorControl* list = Out().GetFileList();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == name) {
                list->setCurrentItem(list->topLevelItem(i));
                Out().Clicked(list->topLevelItem(i));
                return;
            }
        ADD_FAILURE() << "no " << name.toStdString() << " in the list";
    }

    // Absolute path of the "out" folder under the test's directory.
    QString m_Out;
};

TEST_F(DestinationPanelTest, ALoadedSourceProposesItsResultNameAndEnablesConvertOnly)
{
    // Before any source is loaded, neither Convert nor Save is enabled.
    EXPECT_FALSE(Out().GetConvertButton()->isEnabled());
    EXPECT_FALSE(Out().GetSaveButton()->isEnabled());
    // So does Generate, before the SMS page has ever been shown.
    EXPECT_FALSE(Tabs().mpSmsDestinationPanel->GetGenerateButton()->isEnabled());
    LoadSong();
    // "Song.txt" gives the base "Song." plus the test exporter's extension "TST".
    EXPECT_EQ(Out().GetDestFileIndicator()->text(), QStringLiteral("Song.TST"));
    EXPECT_TRUE(Out().GetConvertButton()->isEnabled());
    EXPECT_FALSE(Out().GetSaveButton()->isEnabled());
    // Closing the media clears the name and disables Convert again.
    Source().CloseMediaDialog();
    EXPECT_EQ(Out().GetDestFileIndicator()->text(), QString());
    EXPECT_FALSE(Out().GetConvertButton()->isEnabled());
    // A name that starts with a dot keeps a base.
    QString hidden = QStringLiteral(".x.long.txt");
    // Only the last extension is replaced; the leading dot and the middle part ".long" are kept.
    Out().IndicateDestFile(hidden, Source().GetConverterSelector()->findText(QStringLiteral("Test exporter")));
    EXPECT_EQ(Out().GetDestFileIndicator()->text(), QStringLiteral(".x.long.TST"));
}

TEST_F(DestinationPanelTest, ConvertShowsTheResultAndTheRawDataOnRequestThenSaveWritesIt)
{
    // Ticked before Convert, so the raw data window opens with the result.
    Out().GetRawDataCheckBox()->setChecked(true);
    ConvertSong();
    EXPECT_TRUE(Out().GetSaveButton()->isEnabled());
    EXPECT_NE(Out().GetResultPreview()->GetDocument(), nullptr);
    EXPECT_NE(Out().GetRawDataPreview()->GetDocument(), nullptr);
    EXPECT_TRUE(Out().GetRawDataWindow()->isVisible());
    QSignalSpy saved(&Out(), &CDestinationSelectorPanel::ResultFileSaved);
    Out().SaveButtonClicked();
    // The saved file holds exactly the bytes of the application's result.
    EXPECT_EQ(ReadAll(m_Out + QStringLiteral("/Song.TST")), ResultBytes());
    EXPECT_EQ(Saved(), 1);
    EXPECT_EQ(saved.count(), 1);
    // Hidden so the window does not outlive the test.
    Out().GetRawDataWindow()->hide();
}

// Ticked after a conversion, Raw data shows that result's bytes at once, in a window over the main window.
TEST_F(DestinationPanelTest, RawDataTickedAfterAConversionShowsItsResultAtOnce)
{
    ConvertSong();
    // Raw data is not ticked, so no window is shown after the conversion.
    EXPECT_FALSE(Out().GetRawDataWindow()->isVisible());
    CDocument* raw = nullptr;
    // The window's signal hands back the raw data document of the current result. The check below
    // compares against it.
    emit Window().GetPreviewRawData(&raw);
    ASSERT_NE(raw, nullptr);
    Out().GetRawDataCheckBox()->setChecked(true);
    EXPECT_EQ(Out().GetRawDataPreview()->GetDocument(), raw);
    EXPECT_TRUE(Out().GetRawDataWindow()->isVisible());
    // The window's top level is the main window, so it stays over it.
    EXPECT_EQ(Out().GetRawDataWindow()->parentWidget()->window(), &Window());
    Out().GetRawDataWindow()->hide();
    // Without a result, ticking it shows nothing.
    Out().GetRawDataCheckBox()->setChecked(false);
    Source().CloseMediaDialog();
    // With the media closed there is no result, so ticking opens no window.
    Out().GetRawDataCheckBox()->setChecked(true);
    EXPECT_FALSE(Out().GetRawDataWindow()->isVisible());
}

// The waiting popup is gone before the box of a failed conversion opens.
TEST_F(DestinationPanelTest, TheWaitingPopupClosesBeforeAFailureBoxOpens)
{
    // This content makes the test exporter fail, so conversion opens a failure box.
    Write(QStringLiteral("media/Song.txt"), "fail on purpose");
    int boxes = 0;
    QStringList popupsUp;
    // Runs when a box opens. It collects the titles of any popup still visible at that moment.
    m_GuiPrompt.mOnMessage = [&] {
        ++boxes;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->objectName() == QStringLiteral("Popup Dialog"))
                popupsUp.append(widget->windowTitle());
    };
    ConvertSong();
    m_GuiPrompt.mOnMessage = nullptr;
    EXPECT_EQ(boxes, 1);
    // No popup was up when the box opened.
    EXPECT_EQ(popupsUp, QStringList());
    // A failed conversion leaves nothing to save.
    EXPECT_FALSE(Out().GetSaveButton()->isEnabled());
}

TEST_F(DestinationPanelTest, MenusDoNothingWhileTheButtonsAreDisabled)
{
    ConvertSong();
    // A second file is loaded: the first one's result must not be saved under its name.
    Write(QStringLiteral("media/Other.txt"), "other");
    const CLocalFileInfo other(In(QStringLiteral("media/Other.txt")));
    m_GuiPrompt.mAnswers = {0}; // drop the unsaved result
    // Loading another source while a result is unsaved asks first; answer 0 drops that result.
    Source().UpdatePanel(&other);
    QSignalSpy asked(&Out(), &CDestinationSelectorPanel::SaveAsked);
    Out().SaveButtonClicked();
    // A file answer is prepared, so a question would not block. The check is that none is asked.
    m_GuiPrompt.mFileAnswer = m_Out + QStringLiteral("/Chosen");
    Out().SaveAs();
    EXPECT_EQ(asked.count(), 0);
    EXPECT_TRUE(m_GuiPrompt.mFileQuestions.isEmpty());
    // With the media closed, Convert does nothing either.
    Source().CloseMediaDialog();
    QSignalSpy converted(&Out(), &CDestinationSelectorPanel::ConvertionAsked);
    Out().ConvertButtonClicked();
    EXPECT_EQ(converted.count(), 0);
}

TEST_F(DestinationPanelTest, ARefusedOverwriteKeepsTheResultUnsaved)
{
    ConvertSong();
    Write(QStringLiteral("out/Song.TST"), "older");
    // Answer 1 refuses overwriting the older Song.TST.
    m_GuiPrompt.mAnswers = {1};
    Out().SaveButtonClicked();
    EXPECT_EQ(ReadAll(m_Out + QStringLiteral("/Song.TST")), "older");
    // The refused save leaves the result marked unsaved.
    EXPECT_EQ(Saved(), 0);
}

TEST_F(DestinationPanelTest, AFailedSaveIsNotOfferedToTheSmsTab)
{
    // Kept to show that the SMS tab's folder never follows a failed save.
    const QString smsFolder = Tabs().mpSmsSelectorPanel->GetCurrentFolder();
    QStringList announced;
    // Records each path announced as saved. Only the final, successful save should appear.
    QObject::connect(&Out(), &CDestinationSelectorPanel::ResultFileSaved, &Out(),
                     [&announced](QString& path) { announced.append(path); });
    // Each way the destination can refuse the write, and the system's reason that the box gives: its folder
    // replaced by a file, a folder in the result's place (answered Yes to the overwrite question), a folder that
    // may not be written.
    const std::pair<int, std::function<bool()>> refusals[] = {
        {ENOTDIR,
         [this] { return QDir(m_Out).removeRecursively() && !Write(QStringLiteral("out"), "a file").isEmpty(); }},
        {EISDIR,
         [this] {
             // Yes to the overwrite question, so the save actually meets the folder at Song.TST.
             m_GuiPrompt.mAnswers = {0};
             return QDir().mkpath(m_Out + QStringLiteral("/Song.TST"));
         }},
        {EACCES,
         [this] {
             // Read and search only: the owner can no longer create files in it.
             QFile::setPermissions(m_Out, QFile::ReadOwner | QFile::ExeOwner);
             // The super-user writes anyway: nothing to refuse then.
             return !QFileInfo(m_Out).isWritable();
         }},
    };
    int refused = 0;
    // SCOPED_TRACE(refused) numbers the rounds that ran; skipped rounds do not count.
    for (const auto& [error, refuse] : refusals) {
        SCOPED_TRACE(refused);
        // Restores a writable, empty folder, whatever the last round left: a file, a folder at
        // Song.TST or a read-only folder.
        QFile::setPermissions(m_Out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(m_Out);
        QDir(m_Out).removeRecursively();
        QDir().mkpath(m_Out);
        // The last round's result goes without a question.
        Source().CloseMediaDialog();
        ConvertSong();
        m_GuiPrompt.mShown.clear();
        // A refusal that could not be set up is skipped, not counted.
        if (!refuse())
            continue;
        ++refused;
        Out().SaveButtonClicked();
        EXPECT_EQ(Saved(), 0);
        EXPECT_EQ(m_GuiPrompt.Messages(), OneMessage(GuiMessage("COrvApplication", "id_warning"),
                                                     FailedToSave(m_Out + QStringLiteral("/Song.TST"), error)));
        EXPECT_TRUE(announced.isEmpty());
        EXPECT_EQ(Tabs().mpSmsSelectorPanel->GetCurrentFolder(), smsFolder);
    }
    // The read-only round can be skipped under the super-user, so at least the other two must have
    // run.
    EXPECT_GE(refused, 2);
    // Made writable again so the cleanup of the test folder can remove it.
    QFile::setPermissions(m_Out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A written result is offered.
    QDir(m_Out).removeRecursively();
    QDir().mkpath(m_Out);
    Source().CloseMediaDialog();
    ConvertSong();
    Out().SaveButtonClicked();
    EXPECT_EQ(Saved(), 1);
    // The successful save is announced once, with its full path.
    EXPECT_EQ(announced, QStringList{m_Out + QStringLiteral("/Song.TST")});
}

TEST_F(DestinationPanelTest, ANewResultIsUnsavedWhateverWasSavedBeforeIt)
{
    ConvertSong();
    Out().SaveButtonClicked();
    ASSERT_EQ(Saved(), 1);
    // A value changed in the form, then Convert: the new result is on no disk yet.
    Tabs().mpConverterPanel->GetParameters()->GetIntParameter(QStringLiteral("Level"))->mValue = 5;
    Out().ConvertButtonClicked();
    // Saving earlier does not mark the new result saved.
    EXPECT_EQ(Saved(), 0);
    // Quitting asks exactly once, about the unsaved result; answer 1 is the reply given.
    m_GuiPrompt.mAnswers = {1};
    Window().CheckSavingBeforeQuit();
    EXPECT_EQ(m_GuiPrompt.mQuestions.size(), 1);
    EXPECT_TRUE(m_GuiPrompt.mQuestions.value(0).contains(GuiMessage("OrvaneMainWindow", "id_warning_text")));
}

TEST_F(DestinationPanelTest, ADestinationFolderReplacedByAFileIsSaidToBeGone)
{
    ConvertSong();
    // The folder is removed and a file of the same name is put in its place before Save.
    ASSERT_TRUE(QDir(m_Out).removeRecursively());
    Write(QStringLiteral("out"), "a file");
    Out().SaveButtonClicked();
    // The folder box and the list speak of the same folder: the list is empty and says why.
    EXPECT_EQ(Out().GetDiskSelector()->GetCombo()->currentText(), m_Out);
    EXPECT_EQ(Out().GetFileList()->topLevelItemCount(), 0);
    EXPECT_EQ(Out().GetFileList()->GetEmptyText(), PanelText("id_folder_gone").arg(m_Out));
    // Once the folder is back, the next look shows it.
    QFile::remove(m_Out);
    Write(QStringLiteral("out/Older.TST"), "older");
    // DiskChanged with the current index re-reads the folder, and the empty-list text goes away.
    Out().DiskChanged(Out().GetDiskSelector()->GetCombo()->currentIndex());
    EXPECT_EQ(Out().GetFileList()->GetEmptyText(), QString());
    ASSERT_EQ(Out().GetFileList()->topLevelItemCount(), 1);
    EXPECT_EQ(Out().GetFileList()->topLevelItem(0)->text(0), QStringLiteral("Older.TST"));
}

TEST_F(DestinationPanelTest, APhoneWithoutTheConverterTakesAwayTheNameOfTheResultShown)
{
    ConvertSong();
    Out().GetPreviewCheckBox()->setChecked(true);
    Out().SaveButtonClicked();
    // Clicking the saved result shows its name in the destination indicator.
    ClickResult(QStringLiteral("Song.TST"));
    ASSERT_EQ(Out().GetDestFileIndicator()->text(), QStringLiteral("Song.TST"));
    // The test exporter refuses this phone.
    QStringList phones;
    emit Window().GetProfileNameList(phones);
    // Switching to the REFUSER profile removes the test exporter from the converter choice.
    Window().SetCurrentProfile(int(phones.indexOf(QStringLiteral("REFUSER"))));
    ASSERT_EQ(Source().GetConverterSelector()->findText(QStringLiteral("Test exporter")), -1);
    EXPECT_EQ(Out().GetDestFileIndicator()->text(), QString());
    // The name is cleared and the indicator is editable again.
    EXPECT_FALSE(Out().GetDestFileIndicator()->isReadOnly());
}

TEST_F(DestinationPanelTest, AFailedSaveGivesTheReasonForTheResultAndForItsPreview)
{
    ConvertSong();
    ASSERT_TRUE(QDir(m_Out).removeRecursively());
    Write(QStringLiteral("out"), "a file");
    Out().GetPreviewCheckBox()->setChecked(true);
    Out().SaveButtonClicked();
    // Messages() joins each box's title and text with '|', as this string is built.
    const QString warning = GuiMessage("COrvApplication", "id_warning") + QLatin1Char('|');
    // One box for the result and one for its preview, both with the system's "not a directory"
    // reason.
    EXPECT_EQ(m_GuiPrompt.Messages(),
              (QStringList{warning + FailedToSave(m_Out + QStringLiteral("/Song.TST"), ENOTDIR),
                           warning + FailedToSave(m_Out + QStringLiteral("/Song_previewTST.BMP"), ENOTDIR)}));
}

TEST_F(DestinationPanelTest, InTheBatchTabOnlyLaunchHasTheSmallFont)
{
    CDestinationSelectorPanel& batch = *Tabs().mpBatchDestinationPanel;
    // The Launch button is found by its object name.
    auto* launch = batch.findChild<QPushButton*>(QStringLiteral("LaunchPushButton"));
    ASSERT_NE(launch, nullptr);
    EXPECT_EQ(launch->font().pointSize(), 8);
    // The batch tab's preview box keeps the panel's font, while the media tab's uses the 8-point
    // font.
    EXPECT_EQ(batch.GetPreviewCheckBox()->font(), batch.font());
    EXPECT_EQ(Out().GetPreviewCheckBox()->font().pointSize(), 8);
}

TEST_F(DestinationPanelTest, SaveAsAppendsTheExtensionOnlyWhenTheNameLacksIt)
{
    // The name shown; the application writes the base name with the converter's extension.
    const std::pair<const char*, const char*> cases[] = {
        {"clip", "clip.TST"}, {"clip.tst", "clip.tst"}, {"tstclip", "tstclip"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Each round starts with no "elsewhere" folder, so the file checked below was written in
        // that round.
        QDir(In(QStringLiteral("elsewhere"))).removeRecursively();
        ConvertSong();
        m_GuiPrompt.mFileAnswer = In(QStringLiteral("elsewhere/") + QString::fromLatin1(c.first));
        QDir().mkpath(In(QStringLiteral("elsewhere")));
        Out().SaveAs();
        // The save dialog starts in the current result folder and offers the converter's extension
        // in both cases.
        EXPECT_EQ(m_GuiPrompt.mFileQuestions.last(),
                  QStringLiteral("save|") + m_Out + QStringLiteral("|(*.TST *.tst)"));
        // After Save As, the panel and its combo follow the chosen folder.
        EXPECT_EQ(Out().GetOutputFolder(), In(QStringLiteral("elsewhere")));
        EXPECT_EQ(Out().GetDiskSelector()->GetCombo()->currentText(), In(QStringLiteral("elsewhere")));
        EXPECT_EQ(Out().GetDestFileIndicator()->text(), QString::fromLatin1(c.second));
        // On disk the file is named by the text before the first dot plus ".TST": "clip.tst" is
        // written as "clip.TST".
        EXPECT_TRUE(QFile::exists(In(QStringLiteral("elsewhere/"))
                                  + QString::fromLatin1(c.second).section(QLatin1Char('.'), 0, 0)
                                  + QStringLiteral(".TST")));
        EXPECT_EQ(Saved(), 1);
        // Restores m_Out and the combo's text, so the next round's dialog starts there again.
        Out().SetOutputFolder(m_Out);
        Out().GetDiskSelector()->GetCombo()->setItemText(Out().GetDiskSelector()->GetCombo()->currentIndex(), m_Out);
    }
}

// One round of the ten-second rule: how old the preview file is, the answer given and what must
// happen.
struct PreviewCase
{
    // Shown by SCOPED_TRACE.
    const char* name;
    int seconds; // preview file older than the result by this much; -1: no preview file
    int answer;  // to the question, when one is asked
    // Whether the question about an old preview must be asked.
    bool asked;
    // Whether the result's preview must end up holding a document.
    bool shown;
};

// A preview at least 10 seconds older than its result asks before showing it; 9 seconds does not.
// Answer 1 refuses, and nothing is shown.
TEST_F(DestinationPanelTest, AClickedResultShowsItsPreviewAfterTheTenSecondRule)
{
    const PreviewCase cases[] = {
        {"fresh", 9, -1, false, true},
        {"ten seconds asks", 10, 0, true, true},
        {"old and refused", 60, 1, true, false},
        {"no preview", -1, -1, false, false},
    };
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the result folder, so each round's files come from its own save.
        for (const QString& name : FilesIn(m_Out))
            QFile::remove(m_Out + QLatin1Char('/') + name);
        ConvertSong();
        // Ticked only when the round needs a preview file to be saved.
        Out().GetPreviewCheckBox()->setChecked(c.seconds >= 0);
        Out().SaveButtonClicked();
        const QString preview = m_Out + QStringLiteral("/Song_previewTST.BMP");
        // Removed again in case a preview file was written anyway.
        if (c.seconds < 0)
            QFile::remove(preview);
        ASSERT_EQ(QFile::exists(preview), c.seconds >= 0);
        if (c.seconds >= 0) {
            QFile file(preview);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            const QDateTime result = QFileInfo(m_Out + QStringLiteral("/Song.TST")).lastModified();
            // Sets the preview's modification time c.seconds earlier than the result's. For "ten
            // seconds asks", result time minus 10.
            ASSERT_TRUE(file.setFileTime(result.addSecs(-c.seconds), QFileDevice::FileModificationTime));
        }
        m_GuiPrompt.mQuestions.clear();
        m_GuiPrompt.mShown.clear();
        m_GuiPrompt.mAnswers.clear();
        if (c.answer >= 0)
            m_GuiPrompt.mAnswers.append(c.answer);
        // Re-reads the folder so the saved Song.TST is listed before it is clicked.
        Out().DiskChanged(Out().GetDiskSelector()->GetCombo()->currentIndex());
        ClickResult(QStringLiteral("Song.TST"));
        EXPECT_EQ(m_GuiPrompt.mQuestions.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_TRUE(m_GuiPrompt.mQuestions.first().contains(PanelText("id_warning_preview_text")));
        }
        EXPECT_EQ(Out().GetResultPreview()->GetDocument() != nullptr, c.shown);
        if (c.seconds < 0) {
            // With no preview file, a box says so instead of a question.
            EXPECT_EQ(m_GuiPrompt.Messages(), QStringList{PanelText("id_warning_preview_title") + QLatin1Char('|')
                                                          + PanelText("id_warning_no_preview_text")});
        }
        // Showing a saved result let the source go: no preview holds a document the application deleted.
        EXPECT_EQ(Loaded(), nullptr);
        // The media panel's preview no longer holds the source's document either.
        EXPECT_EQ(Source().GetPreviewPanel()->GetDocument(), nullptr);
    }
}

TEST_F(DestinationPanelTest, AClickOnAResultAsksBeforeAnUnsavedResultGoes)
{
    ConvertSong();
    Out().GetPreviewCheckBox()->setChecked(true);
    Out().SaveButtonClicked();
    // Converting again gives a new, unsaved result, and the click must ask about it.
    ConvertSong(); // a new result, not saved
    ASSERT_EQ(Saved(), 0);
    m_GuiPrompt.mQuestions.clear();
    // Answer 1 to the question keeps the unsaved result.
    m_GuiPrompt.mAnswers = {1};
    Out().DiskChanged(Out().GetDiskSelector()->GetCombo()->currentIndex());
    ClickResult(QStringLiteral("Song.TST"));
    ASSERT_EQ(m_GuiPrompt.mQuestions.size(), 1);
    EXPECT_TRUE(m_GuiPrompt.mQuestions.first().startsWith(PanelText("id_warning_title") + QLatin1Char('|')
                                                          + PanelText("id_warning_text")));
    // The kept result is still loaded and converted, and the result preview still shows it.
    EXPECT_NE(Loaded(), nullptr);
    B32 converted = 0;
    Out().IsConverted(&converted);
    EXPECT_EQ(converted, 1);
    EXPECT_NE(Out().GetResultPreview()->GetDocument(), nullptr);
}

// An unsaved result dropped on the user's word leaves neither preview, whatever dropped it: a click on another
// source or on a folder of the media list, or closing the media. Kept on the user's word, both stay; a click on a
// folder of the destination list only lists it, and keeps the result.
TEST_F(DestinationPanelTest, ADroppedResultLeavesNeitherPreview)
{
    Write(QStringLiteral("media/Other.txt"), "other");
    QDir().mkpath(In(QStringLiteral("media/sub")));
    QDir().mkpath(In(QStringLiteral("out/sub")));
    // Builds the CLocalFileInfo now and returns a function that captures a copy of it, to be run
    // when the case is played.
    const auto click = [this](const char* path) {
        const CLocalFileInfo info(In(QString::fromLatin1(path)));
        return [this, info] { Source().UpdatePanel(&info); };
    };
    // One way the result can go: the action, the answer given, whether a question is asked and
    // whether the result is dropped.
    const struct
    {
        const char* name;
        std::function<void()> drop;
        int answer;
        bool asked, dropped;
    } cases[] = {
        {"another source, no", click("media/Other.txt"), 1, true, false},
        {"another source", click("media/Other.txt"), 0, true, true},
        {"close", [this] { Window().CheckSavingBeforeClose(); }, 0, true, true},
        {"destination folder",
         [this] {
             const CLocalFileInfo folder(In(QStringLiteral("out/sub")));
             Out().UpdatePanel(&folder);
         },
         0, false, false},
        {"media folder, no", click("media/sub"), 1, true, false},
        {"media folder", click("media/sub"), 0, true, true},
    };
    // Ticked once, so every round's conversion fills the raw data preview.
    Out().GetRawDataCheckBox()->setChecked(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset each round, since clicking a media folder moves the current path.
        Source().SetCurrentPath(In(QStringLiteral("media")));
        Out().SetOutputFolder(m_Out);
        ConvertSong();
        ASSERT_NE(Out().GetRawDataPreview()->GetDocument(), nullptr);
        m_GuiPrompt.mQuestions.clear();
        m_GuiPrompt.mAnswers = {c.answer};
        // The answer in mAnswers decides whether the result is dropped.
        c.drop();
        EXPECT_EQ(m_GuiPrompt.mQuestions.size(), c.asked ? 1 : 0);
        B32 converted = 7;
        Out().IsConverted(&converted);
        // IsConverted reports 0 once the result is dropped, and 1 while it is kept.
        EXPECT_EQ(converted, c.dropped ? 0 : 1);
        EXPECT_EQ(Out().GetRawDataPreview()->GetDocument() == nullptr, c.dropped);
        EXPECT_EQ(Out().GetResultPreview()->GetDocument() == nullptr, c.dropped);
    }
    Out().GetRawDataWindow()->hide();
}

TEST_F(DestinationPanelTest, WithWarningsOffAClickOnAResultAsksNothing)
{
    ConvertSong();
    Out().GetPreviewCheckBox()->setChecked(true);
    Out().SaveButtonClicked();
    // A preview a minute older than its result asks too while warnings are on.
    QFile preview(m_Out + QStringLiteral("/Song_previewTST.BMP"));
    ASSERT_TRUE(preview.open(QIODevice::ReadWrite));
    ASSERT_TRUE(preview.setFileTime(QFileInfo(m_Out + QStringLiteral("/Song.TST")).lastModified().addSecs(-60),
                                    QFileDevice::FileModificationTime));
    preview.close();
    ConvertSong(); // a new result, not saved
    ASSERT_EQ(Saved(), 0);
    // Turns warnings off through the window's signal.
    emit Window().Warnings(0);
    m_GuiPrompt.mQuestions.clear();
    Out().DiskChanged(Out().GetDiskSelector()->GetCombo()->currentIndex());
    ClickResult(QStringLiteral("Song.TST"));
    // Neither the unsaved-result question nor the old-preview question is asked.
    EXPECT_EQ(m_GuiPrompt.mQuestions, QStringList());
    // As when both questions are answered Yes: the unsaved result goes and the file's preview shows.
    EXPECT_EQ(Loaded(), nullptr);
    EXPECT_NE(Out().GetResultPreview()->GetDocument(), nullptr);
}

TEST_F(DestinationPanelTest, LaunchHandsOverOneEntryPerCheckedRowWithMatchingSources)
{
    CDestinationSelectorPanel& batch = *Tabs().mpBatchDestinationPanel;
    batch.SetOutputFolder(m_Out);
    // Every existing connection is cut, so only the stub answers below feed the panel.
    QObject::disconnect(&batch, nullptr, nullptr, nullptr);
    // Four sources. "/in/.wav" is only a dot and an extension, so it never qualifies.
    QObject::connect(&batch, &CDestinationSelectorPanel::GetSourceFileNameList, &batch, [](QStringList& list) {
        list = QStringList{QStringLiteral("/in/a.MID"), QStringLiteral("/in/b.wav"), QStringLiteral("/in/c.txt"),
                           QStringLiteral("/in/.wav")};
    });
    QObject::connect(&batch, &CDestinationSelectorPanel::GetParamsFileNameList, &batch, [](QStringList& list) {
        list = QStringList{QStringLiteral("p0.xml"), QStringLiteral("p1.xml"), QStringLiteral("p2.xml")};
    });
    QObject::connect(&batch, &CDestinationSelectorPanel::GetOriginalPath, &batch,
                     [](QString& path) { path = QStringLiteral("/in"); });
    QObject::connect(&batch, &CDestinationSelectorPanel::GetExtensionListForBatch, &batch,
                     [](int row, QStringList& list) {
                         // Row 0 takes "mid", row 1 "txt" and row 2 "wav". Only three parameter
                         // rows exist.
                         list = QStringList{row == 0   ? QStringLiteral("mid")
                                            : row == 1 ? QStringLiteral("txt")
                                                       : QStringLiteral("wav")};
                     });
    // Rows 0 and 2 are checked; row 1 is skipped although c.txt would match it.
    QObject::connect(&batch, &CDestinationSelectorPanel::IsChecked, &batch,
                     [](B32* checked, int row) { *checked = row != 1; });
    QStringList entries;
    // Writes each handed-over entry as: converter index, sources joined by commas, parameter file,
    // destination.
    QObject::connect(&batch, &CDestinationSelectorPanel::LaunchAsked, &batch, [&](CBatchInfoList* list, B32, B32&) {
        for (int i = 0; i < list->count(); ++i)
            entries.append(QStringLiteral("%1 %2 %3 %4")
                               .arg(list->at(i)->GetConverterIndex())
                               .arg(list->at(i)->GetSourceFileList().join(QLatin1Char(',')),
                                    list->at(i)->GetParametersFileName(), list->at(i)->GetDestPath()));
    });
    batch.LaunchButtonClicked();
    // Row 0 gets a.MID (case ignored) and row 2 gets b.wav. Each entry holds its row's parameter
    // file and the output folder.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("0 /in/a.MID p0.xml ") + m_Out,
                                    QStringLiteral("2 /in/b.wav p2.xml ") + m_Out}));
}

} // namespace

namespace {

// The preview lookup against stand-in answers: three converters, two of which export the same extension.
class PreviewLookupTest : public DestinationPanelTest
{
protected:
    // Replaces the panel's answers with stubs. There are three converters with extensions "AAA",
    // "ANI" and "ani". Each preview lookup is recorded and answered with three animation frames,
    // base_preview0..2.BMP. Loading records the files and reports failure (ok = 0).
    void SetUp() override
    {
        DestinationPanelTest::SetUp();
        CDestinationSelectorPanel& out = Out();
        QObject::disconnect(&out, nullptr, nullptr, nullptr);
        QObject::connect(&out, &CDestinationSelectorPanel::GetNbOfConverters, &out, [](int* count) { *count = 3; });
        QObject::connect(
            &out, &CDestinationSelectorPanel::GetExportExtensionForConverter, &out, [](QString& extension, int i) {
                extension = i == 0 ? QStringLiteral("AAA") : i == 1 ? QStringLiteral("ANI") : QStringLiteral("ani");
            });
        QObject::connect(&out, &CDestinationSelectorPanel::GetPreviewFileList, &out,
                         [this](CDocument::DOCTYPE& type, QStringList& files, const QString& base, int converter) {
                             m_Asked.append(converter);
                             type = CDocument::ANIMATION;
                             for (int frame = 0; frame < 3; ++frame)
                                 files.append(base + QStringLiteral("_preview%1.BMP").arg(frame));
                         });
        QObject::connect(&out, &CDestinationSelectorPanel::LoadPreviewAsked, &out,
                         [this](const QStringList& files, CDocument::DOCTYPE, B32& ok) {
                             m_Loaded = files;
                             ok = 0;
                         });
    }
    // Converter indexes whose preview files were asked for, in order.
    QList<int> m_Asked;
    // Files handed over for loading by the last LoadPreviewAsked.
    QStringList m_Loaded;
};

TEST_F(PreviewLookupTest, TheLowerConverterIndexWinsAndEveryFrameMustExist)
{
    // "clip.ani" matches both converter 1 ("ANI") and converter 2 ("ani").
    const QString result = Write(QStringLiteral("out/clip.ani"), "result");
    Write(QStringLiteral("out/clip_preview0.BMP"), "0");
    Write(QStringLiteral("out/clip_preview2.BMP"), "2");
    const CLocalFileInfo info(result);
    Out().UpdatePanel(&info);
    // Only converter 1 is asked: the lower index is taken.
    EXPECT_EQ(m_Asked, QList<int>{1});
    // Frame 1 is missing, so no load is attempted and a box says there is no preview.
    EXPECT_EQ(m_GuiPrompt.Messages(), QStringList{PanelText("id_warning_preview_title") + QLatin1Char('|')
                                                  + PanelText("id_warning_no_preview_text")});
    // With the missing frame written, the three files are loaded.
    Write(QStringLiteral("out/clip_preview1.BMP"), "1");
    m_GuiPrompt.mShown.clear();
    Out().UpdatePanel(&info);
    // All three frames now exist and are handed over. The stub's ok = 0 then brings the "no match"
    // box.
    EXPECT_EQ(m_Loaded.size(), 3);
    EXPECT_EQ(m_GuiPrompt.Messages(), QStringList{PanelText("id_warning_preview_title") + QLatin1Char('|')
                                                  + PanelText("id_warning_preview_no_match_text")});
}

} // namespace

namespace {

// While the application replaces its documents (a new conversion, a loaded preview), no preview shows one.
TEST_F(DestinationPanelTest, NoPreviewHoldsADocumentWhileTheApplicationReplacesIt)
{
    Out().GetRawDataCheckBox()->setChecked(true);
    QStringList held;
    // Notes when either preview still holds a document at the moment the application is asked to
    // replace it.
    auto record = [&](const char* when) {
        if (Out().GetResultPreview()->GetDocument() || Out().GetRawDataPreview()->GetDocument())
            held.append(QString::fromLatin1(when));
    };
    // A direct connection makes the check run inside the emit, before the conversion replaces the
    // result.
    QObject::connect(
        &Out(), &CDestinationSelectorPanel::ConvertionAsked, &Out(), [&](B32, CGenerationInfo*) { record("convert"); },
        Qt::DirectConnection);
    QObject::connect(&Out(), &CDestinationSelectorPanel::LoadPreviewAsked, &Out(),
                     [&](const QStringList&, CDocument::DOCTYPE, B32&) { record("preview"); });
    ConvertSong();
    // A second Convert while a result is shown: the previews must let it go first.
    Out().ConvertButtonClicked();
    Out().GetPreviewCheckBox()->setChecked(true);
    Out().SaveButtonClicked();
    ASSERT_NE(Out().GetResultPreview()->GetDocument(), nullptr);
    QStringList files{m_Out + QStringLiteral("/Song_previewTST.BMP")};
    // Loading the saved preview file directly must also find no preview holding a document.
    Out().UpdatePreview(files, CDocument::PICTURE);
    EXPECT_NE(Out().GetResultPreview()->GetDocument(), nullptr);
    // Prints the moments that failed, if any.
    EXPECT_TRUE(held.isEmpty()) << held.join(QLatin1Char(' ')).toStdString();
    Out().GetRawDataWindow()->hide();
}

} // namespace
