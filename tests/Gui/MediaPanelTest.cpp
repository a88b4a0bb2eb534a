// The media source panel: the files the chosen converter reads, loading a clicked one, folders, converter
// changes and the unsaved-result question.
#include "Gui/Browsing/CDiskSelectorControl.h"
#include "Gui/Browsing/CFileSelectorControl.h"
#include "Gui/Browsing/FileLineControls.h"
#include "Gui/Panels/CConverterPanel.h"
#include "Gui/Panels/CDestinationSelectorPanel.h"
#include "Gui/Panels/CMediaSelectorPanel.h"
#include "Gui/Preview/CPreviewPanel.h"
#include "Gui/Window/COrvTabview.h"
#include "GuiTestSupport.h"
#include "Host/CLocalFileInfo.h"
#include "QtPrinters.h"
#include <QEnterEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <cstring>

namespace {

// Fixture for the media panel. Each run gets a folder "media" holding two text files whose
// extensions differ in case, one ".TPI" file, and a subfolder "inner" with one more text file. The
// panel points at that folder, the window is shown and "Test exporter" is chosen, and the helpers
// read the panel's state the way a user sees it.
class MediaPanelTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // These four files are what every listing below is checked against; Picture.TPI holds
        // plain text, so the picture converter cannot import it.
        Write(QStringLiteral("media/Song.TXT"), "do re mi");
        Write(QStringLiteral("media/lower.txt"), "fa sol");
        Write(QStringLiteral("media/Picture.TPI"), "not a melody");
        Write(QStringLiteral("media/inner/deep.txt"), "la");
        Panel().SetCurrentPath(In(QStringLiteral("media")));
        Window().show();
        // findText returns -1 when no entry has that text, so the two ASSERT_GE lines stop the
        // fixture if either converter is missing from the combo box.
        m_Exporter = Combo()->findText(QStringLiteral("Test exporter"));
        m_Picture = Combo()->findText(QStringLiteral("Test picture exporter"));
        ASSERT_GE(m_Exporter, 0);
        ASSERT_GE(m_Picture, 0);
        // Every case starts with the exporter's filter, which lists the ".TXT" and ".txt" files
        // but not Picture.TPI.
        SelectConverter(m_Exporter);
    }
    CMediaSelectorPanel& Panel() { return *Tabs().mpMediaSelectorPanel; }
    QComboBox* Combo() { return Panel().GetConverterSelector(); }
    // Qt's setCurrentIndex does not emit activated, which only follows a user's pick, so the
    // signal is emitted by hand to run the same reaction as a real choice.
    void SelectConverter(int index)
    {
        Combo()->setCurrentIndex(index);
        emit Combo()->activated(index);
    }
    // Names are sorted before they are compared, so the list's own order does not matter;
    // QStringList::sort is case-sensitive by default, so "Song.TXT" comes before "inner" and
    // "lower.txt".
    QStringList Listed()
    {
        QStringList names;
        CFileSelectorControl* list = Panel().GetFileList();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names.append(list->topLevelItem(i)->text(0));
        names.sort();
        return names;
    }
    // Bypasses the list widget: a file info for the path goes straight to UpdatePanel.
    void Click(const QString& relative)
    {
        const CLocalFileInfo info(In(relative));
        Panel().UpdatePanel(&info);
    }
    QString Indicated() { return Panel().GetFileIndicator()->text(); }

    // Both stay -1 until SetUp finds the converters' rows.
    int m_Exporter = -1;
    int m_Picture = -1;
};

TEST_F(MediaPanelTest, TheListHoldsFoldersAndTheFilesTheConverterReads)
{
    EXPECT_EQ(Panel().GetCurrentFolder(), In(QStringLiteral("media")));
    // Song.TXT and lower.txt are both listed, so the extension match takes either case;
    // Picture.TPI is left out and the folder "inner" is kept.
    EXPECT_EQ(Listed(),
              (QStringList{QStringLiteral("Song.TXT"), QStringLiteral("inner"), QStringLiteral("lower.txt")}));
    // The import filter gives each extension in upper and lower case, one group per extension,
    // each ended by ";;"; the dialog filter names each group and joins them with ";;" with no
    // trailing one.
    EXPECT_EQ(Panel().BuildImportFilter(), QStringLiteral("*.TXT;*.txt;;*.TST;*.tst;;"));
    EXPECT_EQ(Panel().BuildDialogFilter(), QStringLiteral("TXT (*.TXT *.txt);;TST (*.TST *.tst)"));
    // Another converter: only the list changes.
    SelectConverter(m_Picture);
    // Under the picture converter the text files drop out, and only Picture.TPI and the folder
    // remain.
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("Picture.TPI"), QStringLiteral("inner")}));
}

TEST_F(MediaPanelTest, AClickedFileLoadsUnderItsOwnMixedCaseName)
{
    QStringList asked;
    // The lambda only records the path the panel asks to load; the int and the flag it is handed
    // are left untouched.
    QObject::connect(&Panel(), &CMediaSelectorPanel::LoadMediaAsked, &Panel(),
                     [&](QString& path, int, B32&) { asked.append(path); });
    QSignalSpy type(&Panel(), &CMediaSelectorPanel::CurrentFileTypeChanged);
    Click(QStringLiteral("media/Song.TXT"));
    // The requested path keeps the file's mixed-case name and its full folder, not a lower-cased
    // form.
    EXPECT_EQ(asked, QStringList{In(QStringLiteral("media/Song.TXT"))});
    ASSERT_NE(Loaded(), nullptr);
    EXPECT_EQ(Indicated(), QStringLiteral("Song.TXT"));
    EXPECT_EQ(Panel().GetCurrentFileName(), QStringLiteral("Song.TXT"));
    // One click gives exactly one file type change.
    EXPECT_EQ(type.count(), 1);
}

TEST_F(MediaPanelTest, AFileThatDoesNotImportLeavesAnEmptyLineAndPreview)
{
    SelectConverter(m_Picture);
    Click(QStringLiteral("media/Picture.TPI"));
    // The picture converter cannot read Picture.TPI's text, so nothing is loaded and the indicator
    // stays blank, yet the panel still records the clicked name.
    EXPECT_EQ(Loaded(), nullptr);
    EXPECT_EQ(Indicated(), QString());
    EXPECT_EQ(Panel().GetCurrentFileName(), QStringLiteral("Picture.TPI"));
}

struct QuestionCase
{
    const char* name;
    bool warnings;
    // answer is the button index handed to the question; in the cases below 0 answers yes and 1
    // answers no.
    int answer; // -1: no answer scripted
    bool asked;
    bool entered; // the folder was entered and the media closed
};

TEST_F(MediaPanelTest, AFolderClickEntersItAfterTheUnsavedResultQuestion)
{
    // Yes enters the folder; no and an unanswered question both stay; with warnings off the folder
    // is entered without asking.
    const QuestionCase cases[] = {
        {"yes", true, 0, true, true},
        {"no", true, 1, true, false},
        {"escape", true, -1, true, false},
        {"warnings off", false, -1, false, true},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Panel().SetWarnings(c.warnings);
        // Each case starts back in "media" with a fresh unsaved result and empty prompt records,
        // so the counts and answers belong to this case alone.
        Panel().SetCurrentPath(In(QStringLiteral("media")));
        MakeUnsavedResult();
        m_GuiPrompt.mQuestions.clear();
        m_GuiPrompt.mAnswers.clear();
        if (c.answer >= 0)
            m_GuiPrompt.mAnswers.append(c.answer);
        Click(QStringLiteral("media/inner"));
        EXPECT_EQ(m_GuiPrompt.mQuestions.size(), c.asked ? 1 : 0);
        EXPECT_EQ(Panel().GetCurrentFolder(), In(c.entered ? QStringLiteral("media/inner") : QStringLiteral("media")));
        // Entering the folder closes the media, so Loaded() is null exactly in the cases that
        // enter.
        EXPECT_EQ(Loaded() == nullptr, c.entered);
        if (c.entered) {
            // Inside "inner" only deep.txt matches the exporter.
            EXPECT_EQ(Listed(), QStringList{QStringLiteral("deep.txt")});
        }
    }
}

TEST_F(MediaPanelTest, AConverterChangeWithAFileLoadedClosesTheMedia)
{
    Click(QStringLiteral("media/Song.TXT"));
    ASSERT_NE(Loaded(), nullptr);
    // Switching converters with Song.TXT loaded closes it, clears the name and indicator, and
    // refilters the list to the picture converter's files.
    SelectConverter(m_Picture);
    EXPECT_EQ(Loaded(), nullptr);
    EXPECT_EQ(Panel().GetCurrentFileName(), QString());
    EXPECT_EQ(Indicated(), QString());
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("Picture.TPI"), QStringLiteral("inner")}));
}

TEST_F(MediaPanelTest, AParameterFileOfAnotherConverterSwitchesAndRefiltersTheList)
{
    SelectConverter(m_Picture);
    // The parameter file's DESC content names "Test exporter", while the picture converter is the
    // current one.
    Write(QStringLiteral("Mine.xml"),
          "<PARAMETERS><INFO><DESC CONTENT=\"Test exporter\"/></INFO><TSECTION><TYPE NAME=\"BOOL\"/>"
          "<TYPE NAME=\"INT\"/></TSECTION><PSECTION><DATA NAME=\"Level\" TYPE=\"INT\" VALUE=\"5\" MIN=\"0\" "
          "MAX=\"9\"/></PSECTION><ISECTION/></PARAMETERS>");
    // The first scripted answer is 0 and the file dialog returns Mine.xml, so the converter
    // panel's Load reads that file without waiting for input.
    m_GuiPrompt.mAnswers.append(0);
    m_GuiPrompt.mFileAnswer = In(QStringLiteral("Mine.xml"));
    Tabs().mpConverterPanel->Load();
    // Loading parameters that name another converter switches the combo box to that converter and
    // refilters the list to its text files.
    EXPECT_EQ(Combo()->currentIndex(), m_Exporter);
    EXPECT_EQ(Listed(),
              (QStringList{QStringLiteral("Song.TXT"), QStringLiteral("inner"), QStringLiteral("lower.txt")}));
}

TEST_F(MediaPanelTest, ADeletedSelectedFileIsClosedOnTheNextMouseEntry)
{
    CFileSelectorControl* list = Panel().GetFileList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == QStringLiteral("Song.TXT")) {
            // The row is made current and then clicked, as the list's own handling would do, so
            // Song.TXT is loaded through the list.
            list->setCurrentItem(list->topLevelItem(i));
            Panel().Clicked(list->topLevelItem(i));
        }
    ASSERT_NE(Loaded(), nullptr);
    QFile::remove(In(QStringLiteral("media/Song.TXT")));
    // All three positions are (1, 1); only the event's arrival matters here.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // When the mouse enters, the panel finds the loaded file gone, closes the media and rescans
    // the folder, so Song.TXT leaves the list.
    QCoreApplication::sendEvent(&Panel(), &enter);
    EXPECT_EQ(Loaded(), nullptr);
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("inner"), QStringLiteral("lower.txt")}));
}

TEST_F(MediaPanelTest, AFileDeletedBehindTheListLeavesItAfterItsFailedRead)
{
    // The file is removed while its row is still listed, so the click finds nothing to read.
    QFile::remove(In(QStringLiteral("media/Song.TXT")));
    // Clicked in the list, whose entry goes while the click is handled.
    CFileSelectorControl* list = Panel().GetFileList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == QStringLiteral("Song.TXT")) {
            list->setCurrentItem(list->topLevelItem(i));
            Panel().Clicked(list->topLevelItem(i));
            // Handling the click removes the row, so the loop stops before reading items past it.
            break;
        }
    // The box says why under its first line: the system's reason, in the lines the log holds too.
    const QString why = QString::fromLocal8Bit(std::strerror(ENOENT));
    ASSERT_EQ(m_GuiPrompt.mShown.size(), 1u);
    const QString song = In(QStringLiteral("media/Song.TXT"));
    // strerror gives the system's text for ENOENT, a missing file, in the local encoding, hence
    // fromLocal8Bit. The box must read the failure line with the path, a line feed, then "Reason:
    // ", that text and a full stop, and the same lines must reach the new log output.
    const QString lines = Text("id_failed_to_load").arg(song) + LF + QStringLiteral("Reason: %1.").arg(why);
    EXPECT_EQ(m_GuiPrompt.mShown[0].text, lines);
    EXPECT_TRUE(NewLog().contains(lines + LF));
    EXPECT_EQ(Loaded(), nullptr);
    EXPECT_EQ(Indicated(), QString());
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("inner"), QStringLiteral("lower.txt")}));
    // A file that is there but does not import stays listed.
    SelectConverter(m_Picture);
    // Picture.TPI exists but does not import; unlike the missing file, its row is kept.
    Click(QStringLiteral("media/Picture.TPI"));
    EXPECT_EQ(Loaded(), nullptr);
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("Picture.TPI"), QStringLiteral("inner")}));
}

TEST_F(MediaPanelTest, ADoubleClickOnAFolderOnlyEntersIt)
{
    // A second file in "inner" makes that folder's list long enough that a row lies where the
    // folder's row was.
    Write(QStringLiteral("media/inner/first.txt"), "la la");
    Window().resize(800, 600);
    CFileSelectorControl* list = Panel().GetFileList();
    // Sorting by name fixes the order of the rows, so the point taken from the folder's row is
    // stable.
    list->sortByColumn(CFileSelectorControl::NAME_COLUMN, Qt::AscendingOrder);
    QTreeWidgetItem* inner = nullptr;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == QStringLiteral("inner"))
            inner = list->topLevelItem(i);
    ASSERT_NE(inner, nullptr);
    QSignalSpy loads(&Panel(), &CMediaSelectorPanel::LoadMediaAsked);
    // The user's double click: press, release, a second press as a double click, release, at one point.
    QWidget* view = list->viewport();
    // Every mouse event below goes to the viewport at this one point, the centre of the folder's
    // row.
    const QPoint at = list->visualItemRect(inner).center();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at);
    // A single click on a folder enters it at once, before any double click arrives.
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(Panel().GetCurrentFolder(), In(QStringLiteral("media/inner")));
    // A file of the new list now lies under the pointer.
    ASSERT_NE(list->itemAt(at), nullptr);
    // Qt delivers the second press of a double click as a MouseButtonDblClick event, so it is
    // built by hand to reach the new list at the same point.
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view, &twice);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at);
    // The double click belongs to the folder, so the file now under the pointer is neither loaded
    // nor selected.
    EXPECT_EQ(loads.count(), 0);
    EXPECT_EQ(Loaded(), nullptr);
    EXPECT_EQ(Indicated(), QString());
    EXPECT_TRUE(list->selectedItems().isEmpty());
    // A double click on a file loads it once, with its first click; Return on the row loads it again.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::sendEvent(view, &twice);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at);
    // On a file, the first click loads it and the double click that follows adds no second load.
    EXPECT_EQ(loads.count(), 1);
    EXPECT_NE(Loaded(), nullptr);
    QTest::keyClick(list, Qt::Key_Return);
    // Return on the current row loads the file again, so the count reaches 2.
    EXPECT_EQ(loads.count(), 2);
}

TEST_F(MediaPanelTest, OpenLoadsTheChosenFileAsIfClicked)
{
    m_GuiPrompt.mFileAnswer = In(QStringLiteral("media/inner/deep.txt"));
    Panel().OpenMediaDialog();
    // The recorded file question holds the mode "open", an empty middle part and the dialog
    // filter, joined by "|".
    EXPECT_EQ(m_GuiPrompt.mFileQuestions.last(), QStringLiteral("open||TXT (*.TXT *.txt);;TST (*.TST *.tst)"));
    // The chosen file's folder becomes the current folder, and the file is loaded and indicated as
    // after a click.
    EXPECT_EQ(Panel().GetCurrentFolder(), In(QStringLiteral("media/inner")));
    EXPECT_NE(Loaded(), nullptr);
    EXPECT_EQ(Indicated(), QStringLiteral("deep.txt"));
    // Its row is selected, as after a click.
    const QList<QTreeWidgetItem*> selected = Panel().GetFileList()->selectedItems();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first()->text(0), QStringLiteral("deep.txt"));
}

} // namespace

namespace {

// Reuses the media panel fixture and adds a lookup of profiles by name.
class ProfileChangeTest : public MediaPanelTest
{
protected:
    int ProfileIndex(const char* name)
    {
        QStringList profiles;
        // GetProfileNameList is emitted with a list that connected code fills. indexOf gives -1
        // when the name is absent, and the int cast narrows Qt's size type.
        emit Window().GetProfileNameList(profiles);
        return int(profiles.indexOf(QString::fromLatin1(name)));
    }
};

TEST_F(ProfileChangeTest, AConverterThatLeavesThePhonesListFallsBackToTheFirstWithAWarningWhenOn)
{
    // Both warning settings run the same switch; only whether a message is shown may differ.
    for (const bool warnings : {true, false}) {
        SCOPED_TRACE(warnings);
        Window().SetCurrentProfile(ProfileIndex("PHONE1"));
        SelectConverter(Combo()->findText(QStringLiteral("Test exporter")));
        Panel().SetWarnings(warnings);
        // Messages from earlier steps are cleared, so the count below comes from the profile
        // switch alone.
        m_GuiPrompt.mShown.clear();
        const int refuser = ProfileIndex("REFUSER");
        ASSERT_GE(refuser, 0);
        Window().SetCurrentProfile(refuser);
        // The REFUSER profile drops Test exporter from the combo box, and the current entry falls
        // back to the first row.
        EXPECT_EQ(Combo()->findText(QStringLiteral("Test exporter")), -1);
        EXPECT_EQ(Combo()->currentIndex(), 0);
        EXPECT_EQ(m_GuiPrompt.mShown.size(), warnings ? 1u : 0u);
    }
    // A converter that stays keeps its place.
    Window().SetCurrentProfile(ProfileIndex("PHONE1"));
    // Test picture exporter stays available under WARY, so it stays current and no message is
    // shown.
    const int picture = Combo()->findText(QStringLiteral("Test picture exporter"));
    SelectConverter(picture);
    m_GuiPrompt.mShown.clear();
    Window().SetCurrentProfile(ProfileIndex("WARY"));
    EXPECT_EQ(Combo()->currentText(), QStringLiteral("Test picture exporter"));
    EXPECT_TRUE(m_GuiPrompt.mShown.empty());
}

} // namespace
