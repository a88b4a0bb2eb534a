/*
 * Shows the selected converter's parameter set in a scrollable view, with buttons to restore
 * defaults, save the set to a file or load one. The set is not owned here. UpdatePanel fetches it
 * through GetConverterParameters, keeps the pointer and hands it back through
 * SetConverterParameters. A reload drops the view's and the panel's pointer, emits the request,
 * then fetches the set again. When a media selector panel is attached, it supplies the current
 * converter index and the first folder for the file dialogs.
 */
#include "Gui/Panels/CConverterPanel.h"
#include "Core/CUserPrompt.h"
#include "Gui/Browsing/FileLineControls.h"
#include "Gui/Panels/CMediaSelectorPanel.h"
#include "Gui/Panels/CParameterButtonGrid.h"
#include "Gui/Parameters/CParameterScrollArea.h"
#include "Gui/Parameters/CParameterView.h"
#include "Gui/Parameters/ParameterFiles.h"
#include "Gui/Widgets/GuiResources.h"
#include "Gui/Window/CGuiServices.h"
#include "Parameters/CParameters.h"
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Text(const char* id)
{
    return GuiText("CConverterPanel", id);
}

} // namespace

CConverterPanel::CConverterPanel(QWidget* parent, const QString& name)
    : QGroupBox(parent), mpParameterView(nullptr), mpScrollView(new CParameterScrollArea(this))
{
    setObjectName(name);
    setTitle(Text("id_converter_parameter_title"));
    mpParameterView = mpScrollView->GetView();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mpScrollView, 1);
    auto* grid = new CParameterButtonGrid(
        this, "CConverterPanel", "id_tool_tip_converter_parameters_load_default_button",
        "id_tool_tip_converter_parameters_save_button", "id_tool_tip_converter_parameters_load_button");
    mpLoadDefaultButton = grid->GetLoadDefaultButton();
    mpSaveButton = grid->GetSaveButton();
    mpLoadButton = grid->GetLoadButton();
    layout->addWidget(grid, 0, Qt::AlignLeft);
    CheckConnection(connect(mpLoadDefaultButton, &QPushButton::clicked, this, &CConverterPanel::LoadDefault));
    CheckConnection(connect(mpSaveButton, &QPushButton::clicked, this, &CConverterPanel::Save));
    CheckConnection(connect(mpLoadButton, &QPushButton::clicked, this, &CConverterPanel::Load));
}

// A function-local static, so every converter panel shares one remembered load folder for the
// program's lifetime; StartFolder fills it only while it is empty.
QString& CConverterPanel::LoadFolder()
{
    static QString folder;
    return folder;
}

QString& CConverterPanel::SaveFolder()
{
    static QString folder;
    return folder;
}

// If no receiver supplies a set, nothing changes and the old set stays shown. An empty set is
// still shown, but all three buttons are disabled.
void CConverterPanel::UpdatePanel(int converter)
{
    CParameters* parameters = nullptr;
    emit GetConverterParameters(converter, &parameters);
    if (!parameters)
        return;
    const bool any = !parameters->IsEmpty();
    mpLoadDefaultButton->setEnabled(any);
    mpSaveButton->setEnabled(any);
    mpLoadButton->setEnabled(any);
    mpParameters = parameters;
    mpScrollView->ShowParameters(parameters);
}

void CConverterPanel::SetConverterParameters(CParameters** parameters)
{
    *parameters = mpParameters;
}

// Falls back to index 0 while no media selector panel is attached.
int CConverterPanel::CurrentConverter() const
{
    return mpMediaSelectorPanel ? mpMediaSelectorPanel->GetConverterSelector()->currentIndex() : 0;
}

// Callers pass the static folder itself, so the media selector's folder is copied in only on the
// first use; after that the remembered folder wins.
QString CConverterPanel::StartFolder(QString& memory) const
{
    if (memory.isEmpty() && mpMediaSelectorPanel)
        memory = mpMediaSelectorPanel->GetCurrentFolder();
    return memory;
}

// Both pointers are cleared before a request that rebuilds the set, so the view holds no pointer
// to the old set while the request runs.
void CConverterPanel::ForgetParameters()
{
    mpParameterView->SetParameters(nullptr);
    mpParameters = nullptr;
}

void CConverterPanel::LoadDefault()
{
    const int converter = CurrentConverter();
    ForgetParameters();
    emit LoadDefaultParamsAsked(converter);
    // The set comes back fitted to the phone and the source: resetting it here would undo that.
    UpdatePanel(converter);
}

void CConverterPanel::Save()
{
    StartFolder(SaveFolder());
    const QString name = ChooseParameterFileToSave(this, SaveFolder(), "CConverterPanel");
    if (!name.isEmpty())
        emit SaveParamsAsked(name, mpParameters);
}

// Returns the combo index named by a parameter file, or -1; reason is filled only when the file
// could not be read. The key is the text before the first "converter" (any case), lowered; without
// that word the whole content is the key. It must appear in the names joined by ';', and the first
// combo item containing it wins: a key "xy " matches an item "XY Converter". Without a media
// selector panel the result is always -1.
int CConverterPanel::ConverterOfFile(const QString& path, QString& reason)
{
    QString content;
    if (!ReadParameterFileContent(path, content, reason))
        return -1;
    const QString word = QStringLiteral("converter");
    const int at = content.indexOf(word, 0, Qt::CaseInsensitive);
    if (at >= 0)
        content = content.left(at).toLower();
    // An empty key is found in every name: it names no converter.
    if (content.trimmed().isEmpty())
        return -1;
    QStringList names;
    emit GetConverterNameList(names);
    QString joined;
    for (const QString& converterName : std::as_const(names))
        joined += converterName + QLatin1Char(';');
    if (!joined.contains(content, Qt::CaseInsensitive) || !mpMediaSelectorPanel)
        return -1;
    const QComboBox* combo = mpMediaSelectorPanel->GetConverterSelector();
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).contains(content, Qt::CaseInsensitive))
            return i;
    return -1;
}

void CConverterPanel::Load()
{
    StartFolder(LoadFolder());
    const QString name = ChooseParameterFileToLoad(this, LoadFolder());
    if (name.isEmpty())
        return;
    QString reason;
    const int converter = ConverterOfFile(name, reason);
    if (converter < 0 && !reason.isEmpty()) {
        // Not read as XML: the application refuses it as it refuses any parameter file, in its box and the log.
        const int current = CurrentConverter();
        ForgetParameters();
        emit LoadParamsAsked(current, name);
        UpdatePanel(current);
        return;
    }
    // The file was read but no converter name matched: the user is warned and nothing is loaded.
    if (converter < 0) {
        WarnParameterFileNotRecognised(name, "CConverterPanel");
        return;
    }
    // Recorded once a converter is identified, even if the user then declines to switch.
    mLastFile = name;
    // Not null here: ConverterOfFile returns -1 when no media selector panel is attached.
    QComboBox* combo = mpMediaSelectorPanel->GetConverterSelector();
    if (converter != combo->currentIndex()) {
        if (!AskToSwitchConverter("CConverterPanel"))
            return;
        combo->setCurrentIndex(converter);
        emit ParameterFileTypeChanged(converter);
        // The user kept an unsaved result and the converter that made it: the file is not that converter's.
        if (combo->currentIndex() != converter)
            return;
    }
    ForgetParameters();
    emit LoadParamsAsked(converter, name);
    UpdatePanel(converter);
}

// Only the first show fills the panel, with converter 0's set; later shows keep what was last
// displayed.
void CConverterPanel::show()
{
    if (!mFirstShow) {
        mFirstShow = true;
        UpdatePanel(0);
    }
    QWidget::show();
}
