#include "GuiTestSupport.h"
#include "Core/CGenerationInfo.h"
#include "Gui/Panels/CConverterPanel.h"
#include "Gui/Panels/CDestinationSelectorPanel.h"
#include "Gui/Panels/CSmsBuilderPanel.h"
#include "Gui/Parameters/ParameterTable.h"
#include "Gui/Window/CGuiServices.h"
#include "Gui/Window/COrvTabview.h"
#include "Text/CLanguageResources.h"
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>

namespace {

// A sound that keeps no state of its own: it writes into the output's call list and playing set
// under its file name.
class CScriptedSound : public CSound
{
public:
    CScriptedSound(CScriptedSoundOutput& output, const QString& file)
        : m_Output(output), m_Name(file.section(QLatin1Char('/'), -1))
    {}
    void Play() override
    {
        m_Output.mCalls.append(QStringLiteral("play ") + m_Name);
        m_Output.mPlaying.insert(m_Name);
    }
    void Stop() override
    {
        m_Output.mCalls.append(QStringLiteral("stop ") + m_Name);
        m_Output.mPlaying.remove(m_Name);
    }
    // Finished is read from the shared set, so a test ends a sound by removing its name; two
    // sounds opened from one file share that entry.
    bool IsFinished() const override { return !m_Output.mPlaying.contains(m_Name); }

private:
    // Held by reference, so the output must outlive every sound it opens.
    CScriptedSoundOutput& m_Output;
    QString m_Name;
};

} // namespace

// Opening only records the call; the sound counts as playing once Play runs.
std::unique_ptr<CSound> CScriptedSoundOutput::Open(const QString& file)
{
    mCalls.append(QStringLiteral("open ") + file.section(QLatin1Char('/'), -1));
    return std::make_unique<CScriptedSound>(*this, file);
}

void CGuiPrompt::ShowMessage(int kind, const QString& title, const QString& text)
{
    // The base prompt's handling runs before the hook, so the hook sees the message already
    // handled.
    CScriptedPrompt::ShowMessage(kind, title, text);
    if (mOnMessage)
        mOnMessage();
}

int CGuiPrompt::Exec(QDialog& dialog)
{
    mDialogs.append(dialog.windowTitle());
    // Unanswered, a dialog is rejected; the script answers by pressing its buttons.
    dialog.setResult(QDialog::Rejected);
    // The hook may press a button that accepts the dialog; the result is read only after it
    // returns.
    if (mOnExec)
        mOnExec(dialog);
    return dialog.result();
}

QString CGuiPrompt::ChooseOpenFile(QWidget*, const QString& folder, const QString& filter)
{
    // Questions are recorded as "open|folder|filter"; the same mFileAnswer answers both open and
    // save questions.
    mFileQuestions.append(QStringLiteral("open|") + folder + QLatin1Char('|') + filter);
    return mFileAnswer;
}

QString CGuiPrompt::ChooseSaveFile(QWidget*, const QString& folder, const QString& filter)
{
    mFileQuestions.append(QStringLiteral("save|") + folder + QLatin1Char('|') + filter);
    return mFileAnswer;
}

void GuiTest::SetUp()
{
    EngineTest::SetUp();
    // The windows' pictures and sounds, as shipped.
    const QDir shipped(QStringLiteral(ORV_SOURCE_DIR "/data/app/Languages/resources"));
    // The shipped resources are copied into the scratch application folder before Start, so the
    // started application finds them there.
    for (const QString& name : shipped.entryList(QDir::Files))
        m_App.Write(QStringLiteral("Languages/resources/") + name, ReadAll(shipped.filePath(name)));
    Start();
    // The prompt, sound and temp folder are set before the window is built, so the window uses
    // them from the start.
    m_Application->SetUserPrompt(&m_GuiPrompt);
    CGuiServices::SetPrompt(&m_GuiPrompt);
    CGuiServices::SetSoundOutput(&m_Sound);
    CGuiServices::SetTempFolder(m_Start);
    m_MainWindow = std::make_unique<OrvaneMainWindow>(nullptr, Qt::Window);
    ConnectMainWindow(*m_MainWindow, *m_Application);
    m_Adapter = std::make_unique<CMainWindowAdapter>(*m_MainWindow);
    // The engine reaches the window only through this adapter.
    m_Application->GetEngineState().mpWindow = m_Adapter.get();
}

void GuiTest::TearDown()
{
    // Guarded because m_Application may be null.
    if (m_Application)
        m_Application->GetEngineState().mpWindow = nullptr;
    m_MainWindow.reset();
    m_Adapter.reset();
    CGuiServices::Clear();
    EngineTest::TearDown();
}

void GuiTest::MakeUnsavedResult()
{
    QString source = Write(QStringLiteral("in/Tune.txt"), "hello");
    const int converter = ConverterIndex("TST");
    B32 loaded = 0;
    // The connected slot sets loaded to 1 on success; the ASSERT leaves this helper early
    // otherwise.
    emit m_MainWindow->LoadMediaAsked(source, converter, loaded);
    ASSERT_EQ(loaded, 1);
    CParameters* parameters = nullptr;
    emit m_MainWindow->GetConverterParameters(converter, &parameters);
    // The conversion uses the converter's current parameters, fetched through the window's signal.
    CGenerationInfo info(source, converter, parameters, QString());
    emit m_MainWindow->ConvertionAsked(0, &info);
    B32 converted = 0;
    Tabs().mpMediaDestinationPanel->IsConverted(&converted);
    ASSERT_EQ(converted, 1);
}

QString GuiTest::GuiMessage(const char* className, const char* id)
{
    return CLanguageResources::GetMessage(QString::fromLatin1(className), QString::fromLatin1(id));
}

void AppFolderWindowTest::StartWindow(const QByteArray& applicationFolder)
{
    // Set before Start, so the application reads its folder from it.
    qputenv("ORVANEDIR", applicationFolder);
    Start();
    m_Application->SetUserPrompt(&m_GuiPrompt);
    CGuiServices::SetPrompt(&m_GuiPrompt);
    CGuiServices::SetSoundOutput(&m_Sound);
    CGuiServices::SetTempFolder(m_Start);
    // The panels' remembered folders are shared statics, so they are emptied before the window is
    // built and again at teardown; later tests then inherit nothing.
    for (QString* folder : {&CConverterPanel::LoadFolder(), &CConverterPanel::SaveFolder(),
                            &CSmsBuilderPanel::LoadFolder(), &CSmsBuilderPanel::SaveFolder()})
        folder->clear();
    m_Window = std::make_unique<OrvaneMainWindow>(nullptr, Qt::Window);
    ConnectMainWindow(*m_Window, *m_Application);
    m_Adapter = std::make_unique<CMainWindowAdapter>(*m_Window);
    m_Application->GetEngineState().mpWindow = m_Adapter.get();
}

void AppFolderWindowTest::TearDown()
{
    if (m_Application)
        m_Application->GetEngineState().mpWindow = nullptr;
    m_Window.reset();
    m_Adapter.reset();
    CGuiServices::Clear();
    for (QString* folder : {&CConverterPanel::LoadFolder(), &CConverterPanel::SaveFolder(),
                            &CSmsBuilderPanel::LoadFolder(), &CSmsBuilderPanel::SaveFolder()})
        folder->clear();
    EngineTest::TearDown();
}

void ExpectParameterSaves(CGuiPrompt& prompt, const QString& folder, const QList<ParameterSaveCase>& cases,
                          const std::function<void()>& save, const char* className, const char* marker)
{
    const auto text = [className](const char* id) {
        return CLanguageResources::GetMessage(QString::fromLatin1(className), QString::fromLatin1(id));
    };
    for (const ParameterSaveCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString written = folder + QLatin1Char('/') + QString::fromLatin1(c.written);
        // A file with other text is made first, so a refused overwrite shows as the marker
        // missing.
        if (c.exists) {
            QFile file(written);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }
        prompt.mQuestions.clear();
        prompt.mAnswers.clear();
        // An answer of -1 queues no answer.
        if (c.answer >= 0)
            prompt.mAnswers.append(c.answer);
        // The chosen path uses the typed name; the written name may differ, and only that one is
        // checked.
        prompt.mFileAnswer = folder + QLatin1Char('/') + QString::fromLatin1(c.typed);
        save();
        EXPECT_EQ(prompt.mQuestions.size(), c.exists ? 1 : 0);
        if (c.exists) {
            // The question is expected as "title|text|yes/no captions|1|1", with the final path
            // filled into the text.
            EXPECT_EQ(prompt.mQuestions.first(), text("id_warning_title") + QLatin1Char('|')
                                                     + text("id_overwrite_text").arg(written) + QLatin1Char('|')
                                                     + text("id_yes_caption") + QLatin1Char('/') + text("id_no_caption")
                                                     + QStringLiteral("|1|1"));
        }
        QFile result(written);
        // Saved means the file opens and holds the marker; the "keep me" file alone fails this.
        EXPECT_EQ(result.open(QIODevice::ReadOnly) && result.readAll().contains(marker), c.saved);
    }
}

QStringList RowsOutOfSight(const Table* table, const QWidget* viewport)
{
    QStringList cut;
    auto* grid = qobject_cast<QGridLayout*>(table->layout());
    for (QWidget* child : table->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Children hidden within the table are skipped.
        if (!child->isVisibleTo(table))
            continue;
        const int top = child->mapTo(viewport, QPoint(0, 0)).y();
        // A child is in sight only if it lies wholly inside the viewport: with a viewport 200
        // high, a child at top 190 and 20 high ends at 210 and is cut.
        if (top >= 0 && top + child->height() <= viewport->height())
            continue;
        // Row stays -1 for a child that is not in the grid.
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        if (grid && grid->indexOf(child) >= 0)
            grid->getItemPosition(grid->indexOf(child), &row, &column, &rowSpan, &columnSpan);
        QString text;
        // Only labels and buttons give text; any other widget is listed with an empty text.
        if (auto* label = qobject_cast<QLabel*>(child))
            text = label->text();
        else if (auto* button = qobject_cast<QPushButton*>(child))
            text = button->text();
        cut.append(QStringLiteral("%1: %2").arg(row).arg(text));
    }
    return cut;
}
