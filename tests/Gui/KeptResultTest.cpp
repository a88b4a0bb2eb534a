// A "No" to the question asked before an unsaved result is dropped keeps it, wherever the question was asked: the
// window shows what it showed before the click, and nothing that follows (the pointer entering the list, which
// reads the folder again) drops the result unasked. "Yes" drops it as it always did.
#include "Gui/Browsing/CDiskSelectorControl.h"
#include "Gui/Browsing/CFileSelectorControl.h"
#include "Gui/Browsing/FileLineControls.h"
#include "Gui/Panels/CConverterPanel.h"
#include "Gui/Panels/CDestinationSelectorPanel.h"
#include "Gui/Panels/CMediaSelectorPanel.h"
#include "Gui/Parameters/CParameterView.h"
#include "Gui/Parameters/ParameterElements.h"
#include "Gui/Preview/CPreviewPanel.h"
#include "Gui/Window/COrvTabview.h"
#include "GuiTestSupport.h"
#include "Host/CLocalFileInfo.h"
#include "QtPrinters.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <functional>

namespace {

class KeptResultTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The test exporter gives this text a picture preview.
        Write(QStringLiteral("media/tunes/Song.txt"), "preview");
        QDir().mkpath(In("media/tunes/deeper"));
        Write(QStringLiteral("media/Other.txt"), "fa sol");
        Write(QStringLiteral("Picture.xml"), "<PARAMETERS><INFO><DESC CONTENT=\"Test picture exporter\"/></INFO>"
                                             "<TSECTION/><PSECTION/><ISECTION/></PARAMETERS>");
        Write(QStringLiteral("Level.xml"),
              "<PARAMETERS><INFO><DESC CONTENT=\"Test exporter\"/></INFO><TSECTION><TYPE NAME=\"BOOL\"/>"
              "<TYPE NAME=\"INT\"/><TYPE NAME=\"FLOAT\"/><TYPE NAME=\"TEXT\"/></TSECTION><PSECTION>"
              "<DATA NAME=\"Level\" TYPE=\"INT\" VALUE=\"4\" MIN=\"0\" MAX=\"9\"/></PSECTION><ISECTION>"
              "<INPUT REF=\"Level\" TYPE=\"EDITBOX\" CAPTION=\"Level\"/></ISECTION></PARAMETERS>");
        QDir().mkpath(In("out"));
        Source().SetCurrentPath(In("media/tunes"));
        Out().SetOutputFolder(In("out"));
        Window().LoadSettings(SettingsPath());
        Window().resize(800, 600);
        Window().show();
        Out().GetRawDataCheckBox()->setChecked(true);
    }
    void TearDown() override
    {
        Out().GetRawDataWindow()->hide();
        GuiTest::TearDown();
    }
    CMediaSelectorPanel& Source() { return *Tabs().mpMediaSelectorPanel; }
    CDestinationSelectorPanel& Out() { return *Tabs().mpMediaDestinationPanel; }
    CFileSelectorControl* List() { return Source().GetFileList(); }
    QTreeWidgetItem* Row(const char* name)
    {
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            if (List()->topLevelItem(i)->text(0) == QLatin1String(name))
                return List()->topLevelItem(i);
        ADD_FAILURE() << "no " << name << " in the list";
        return nullptr;
    }
    static void Choose(QComboBox* list, const char* text)
    {
        const int index = list->findText(QString::fromLatin1(text));
        ASSERT_GE(index, 0) << text;
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // The media tab as the report has it: the list showing "tunes", its Song.txt clicked and converted with Raw
    // data ticked, on the first phone, a parameter file loaded and its Level edited in the form. What an earlier
    // case kept is let go first.
    void ConvertSong()
    {
        Source().CloseMediaDialog();
        QFile::remove(In("out/Song.TST"));
        Window().SetCurrentProfile(0);
        Choose(Source().GetConverterSelector(), "Test exporter");
        m_GuiPrompt.mFileAnswer = In("Level.xml");
        Tabs().mpConverterPanel->Load();
        ASSERT_NE(Level(), nullptr);
        Level()->GetSpinBox()->setValue(6);
        const CLocalFileInfo tunes(In("media/tunes"));
        Source().UpdatePanel(&tunes);
        QTreeWidgetItem* song = Row("Song.txt");
        ASSERT_NE(song, nullptr);
        List()->setCurrentItem(song);
        Source().Clicked(song);
        Out().ConvertButtonClicked();
    }
    // The form's Level field, when the form shows one.
    SpinEdit* Level()
    {
        const QList<Element*>& fields = Tabs().mpConverterPanel->GetParameterView()->GetElements();
        return fields.size() == 1 ? dynamic_cast<SpinEdit*>(fields.first()) : nullptr;
    }
    // The pointer moves into the list: the panel reads its folder again.
    void PointerIntoTheList()
    {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(&Source(), &enter);
    }
    // A real double click on a row: press, release, a second press as a double click, release, at one point.
    void DoubleClick(const char* name)
    {
        QTreeWidgetItem* row = Row(name);
        ASSERT_NE(row, nullptr);
        QWidget* view = List()->viewport();
        const QPoint at = List()->visualItemRect(row).center();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view, &twice);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at);
    }
    // What the window shows of the source, its folder, the converter, the phone and the result, one line each.
    QStringList Shown()
    {
        QStringList rows;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            rows.append(List()->topLevelItem(i)->text(0)
                        + (List()->topLevelItem(i)->isSelected() ? QStringLiteral("*") : QString()));
        rows.sort();
        B32 converted = 0;
        Out().IsConverted(&converted);
        CConverterPanel* form = Tabs().mpConverterPanel;
        return {QStringLiteral("folder box ") + Source().GetDiskSelector()->GetCombo()->currentText(),
                QStringLiteral("folder ") + Source().GetCurrentFolder(),
                QStringLiteral("rows ") + rows.join(QLatin1Char(' ')),
                QStringLiteral("source ") + Source().GetFileIndicator()->text(),
                QStringLiteral("converter ") + Source().GetConverterSelector()->currentText(),
                QStringLiteral("phone ") + Window().GetProfileLabel()->text(),
                QStringLiteral("result ") + Out().GetDestFileIndicator()->text(),
                QStringLiteral("converted %1 convert %2 save %3")
                    .arg(converted)
                    .arg(Out().GetConvertButton()->isEnabled())
                    .arg(Out().GetSaveButton()->isEnabled()),
                QStringLiteral("previews %1 %2")
                    .arg(Out().GetResultPreview()->GetDocument() != nullptr)
                    .arg(Out().GetRawDataPreview()->GetDocument() != nullptr),
                QStringLiteral("form %1 level %2")
                    .arg(quintptr(form->GetParameters()), 0, 16)
                    .arg(Level() ? Level()->GetSpinBox()->value() : -1)};
    }

    // A place that asks before the result is dropped: what the user does there, how many questions that asks (a
    // parameter file of another converter asks first whether to switch, answered Yes here), and the source that
    // Yes loads in place of the song (none but for Media > Open).
    struct Place
    {
        const char* name;
        std::function<void()> act;
        int questions = 1;
        const char* next = "";
    };
    QList<Place> Places()
    {
        QComboBox* folders = Source().GetDiskSelector()->GetCombo();
        return {
            {"a folder chosen in the folder box",
             [folders] {
                 // The one drive is listed twice: the second entry is the root, another folder.
                 const int other = folders->count() - 1;
                 folders->setCurrentIndex(other);
                 emit folders->activated(other);
             }},
            {"the up-folder button", [this] { Source().GetDiskSelector()->GetCdUpButton()->click(); }},
            {"a folder double-clicked in the list", [this] { DoubleClick("deeper"); }},
            {"Media > Close", [this] { Window().CheckSavingBeforeClose(); }},
            {"Media > Open",
             [this] {
                 m_GuiPrompt.mFileAnswer = In("media/Other.txt");
                 Window().OpenMediaDialog();
             },
             1, "Other.txt"},
            {"another converter", [this] { Choose(Source().GetConverterSelector(), "Test picture exporter"); }},
            {"another phone", [this] { Window().GetTargetMenu()->actions().at(2)->trigger(); }},
            {"a parameter file of another converter",
             [this] {
                 m_GuiPrompt.mAnswers.prepend(0);
                 m_GuiPrompt.mFileAnswer = In("Picture.xml");
                 Tabs().mpConverterPanel->Load();
             },
             2},
        };
    }
};

// No keeps everything the window showed, also once the pointer entered the list; Yes drops the result (Media >
// Open loads the other file in its place) and the folder box shows the list's folder.
TEST_F(KeptResultTest, NoKeepsTheResultAndTheWindowAsItWasYesDropsIt)
{
    ASSERT_GE(Source().GetDiskSelector()->GetCombo()->count(), 2);
    for (const Place& place : Places())
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::string(place.name) + (yes ? ", yes" : ", no"));
            ConvertSong();
            const QStringList before = Shown();
            ASSERT_TRUE(before.contains(QStringLiteral("converted 1 convert 1 save 1"))
                        && before.contains(QStringLiteral("previews 1 1")))
                << before.join(QLatin1Char('\n')).toStdString();
            m_GuiPrompt.mQuestions.clear();
            m_GuiPrompt.mAnswers = {yes ? 0 : 1};
            place.act();
            if (!yes) {
                EXPECT_EQ(Shown(), before);
            }
            PointerIntoTheList();
            EXPECT_EQ(m_GuiPrompt.mQuestions.size(), place.questions)
                << m_GuiPrompt.mQuestions.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(Loaded() != nullptr, !yes || *place.next);
            if (!yes) {
                EXPECT_EQ(Shown(), before);
                continue;
            }
            const QString next = QString::fromLatin1(place.next);
            const QString result =
                next.isEmpty() ? QString() : QFileInfo(next).completeBaseName() + QStringLiteral(".TST");
            const QStringList shown = Shown();
            for (const QString& line :
                 {QStringLiteral("source ") + next, QStringLiteral("result ") + result,
                  QStringLiteral("converted 0 convert %1 save 0").arg(!next.isEmpty()), QStringLiteral("previews 0 0")})
                EXPECT_TRUE(shown.contains(line)) << line.toStdString() << " in\n"
                                                  << shown.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(Source().GetDiskSelector()->GetCombo()->currentText(), Source().GetCurrentFolder());
        }
}

// Yes to saving before another converter, with the save not done (the existing file not replaced): the result is
// still unsaved, so it stays with its converter.
TEST_F(KeptResultTest, AResultThatCouldNotBeSavedBeforeAnotherConverterStaysWithItsConverter)
{
    ConvertSong();
    const QStringList before = Shown();
    Write(QStringLiteral("out/Song.TST"), "older");
    m_GuiPrompt.mQuestions.clear();
    m_GuiPrompt.mAnswers = {0, 1};
    Choose(Source().GetConverterSelector(), "Test picture exporter");
    EXPECT_EQ(m_GuiPrompt.mQuestions.size(), 2) << m_GuiPrompt.mQuestions.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ReadAll(In("out/Song.TST")), "older");
    PointerIntoTheList();
    EXPECT_EQ(Shown(), before);
}

// The loaded file deleted behind the list's back: the pointer's entry reads the folder again and lets the media go,
// but not an unsaved result while warnings are on, since nobody was asked.
TEST_F(KeptResultTest, ASourceDeletedBehindTheListKeepsAnUnsavedResultWhileWarningsAreOn)
{
    for (const bool warnings : {true, false}) {
        SCOPED_TRACE(warnings);
        Source().SetWarnings(warnings);
        Write(QStringLiteral("media/tunes/Song.txt"), "preview");
        ConvertSong();
        QStringList kept = Shown();
        kept.replaceInStrings(QStringLiteral("rows Song.txt* deeper"), QStringLiteral("rows deeper"));
        ASSERT_TRUE(QFile::remove(In("media/tunes/Song.txt")));
        m_GuiPrompt.mQuestions.clear();
        PointerIntoTheList();
        EXPECT_TRUE(m_GuiPrompt.mQuestions.isEmpty());
        if (warnings) {
            EXPECT_EQ(Shown(), kept);
            EXPECT_NE(Loaded(), nullptr);
        } else {
            EXPECT_TRUE(Shown().contains(QStringLiteral("converted 0 convert 0 save 0")));
            EXPECT_EQ(Loaded(), nullptr);
        }
    }
}

} // namespace
