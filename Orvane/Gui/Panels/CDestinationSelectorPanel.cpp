/*
 * Drives the destination side of three tabs, chosen by mode. In MEDIA it converts the loaded
 * source, previews the result and its raw bytes, and saves it; in SMS it generates files from a
 * source; in BATCH it launches conversions of many sources with several parameter files. The panel
 * keeps the destination folder and lists its folders and result files through the disk selector's
 * driver. Almost all data comes in through signals emitted with out-parameters, so each action
 * first gathers index, parameters and paths and stops if a required one is still null or empty.
 * mConverted, mSaved and mWarnings record the result's state and gate the save button and the
 * questions asked before a result is lost.
 */
#include "Gui/Panels/CDestinationSelectorPanel.h"
#include "Core/CBatchInfo.h"
#include "Core/CGenerationInfo.h"
#include "Core/CUserPrompt.h"
#include "Gui/Browsing/CDiskSelectorControl.h"
#include "Gui/Browsing/CFileSelectorControl.h"
#include "Gui/Browsing/FileLineControls.h"
#include "Gui/Preview/CPreviewPanel.h"
#include "Gui/Widgets/GuiResources.h"
#include "Gui/Window/CGuiServices.h"
#include "Host/CLocalFileDriver.h"
#include "Host/CLocalFileInfo.h"
#include "Parameters/CParameters.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {

QString Text(const char* id)
{
    return GuiText("CDestinationSelectorPanel", id);
}

QFont SmallFont()
{
    return QFont(QStringLiteral("Helvetica"), 8);
}

// Works for any widget built from (text, parent), here QCheckBox and QPushButton. Caption and tool
// tip are text ids looked up in this panel's table, and a null toolTip sets none.
template <typename Widget>
Widget* MakeControl(QWidget* parent, const char* objectName, const char* caption, const char* toolTip = nullptr)
{
    auto* widget = new Widget(Text(caption), parent);
    widget->setObjectName(QString::fromLatin1(objectName));
    widget->setFont(SmallFont());
    if (toolTip)
        widget->setToolTip(Text(toolTip));
    return widget;
}

} // namespace

CDestinationSelectorPanel::CDestinationSelectorPanel(QWidget* parent, const QString& name, int mode, int,
                                                     int diskSelectorLayout)
    : CSingleFileSelectorPanel(parent, name, diskSelectorLayout), mMode(mode)
{
    setTitle(Text("id_destination_panel"));
    mpDiskSelector->setToolTip(Text("id_tool_tip_folder_selection"));
    mpFileList->setToolTip(Text("id_tool_tip_file_selection"));
    // Only MEDIA previews a clicked result file, so only there can list entries be selected.
    if (mode != MEDIA)
        mpFileList->setSelectionMode(QAbstractItemView::NoSelection);

    QVBoxLayout* layout = PanelLayout();
    if (mode == MEDIA || mode == BATCH) {
        mpPreviewCheckBox = MakeControl<QCheckBox>(this, "PreviewCheckBox", "id_preview_caption");
        // In the batch tab only the Launch button has the small font.
        if (mode == BATCH)
            mpPreviewCheckBox->setFont(QFont());
        layout->addWidget(mpPreviewCheckBox);
    }
    if (mode == MEDIA) {
        mpRawDataCheckBox = MakeControl<QCheckBox>(this, "RawDataCheckBox", "id_raw_data_caption");
        layout->addWidget(mpRawDataCheckBox);
        // Ticked after a conversion, the box shows that result's bytes at once, not after the next one.
        CheckConnection(connect(mpRawDataCheckBox, &QCheckBox::toggled, this, [this](bool on) {
            if (on)
                ShowRawData();
        }));
        auto* buttons = new QHBoxLayout;
        mpConvertButton =
            MakeControl<QPushButton>(this, "ConvertPushButton", "id_convert_caption", "id_tool_tip_convert_button");
        mpSaveButton = MakeControl<QPushButton>(this, "SavePushButton", "id_save_caption", "id_tool_tip_save_button");
        // Nothing to convert or save until a source is loaded.
        mpConvertButton->setEnabled(false);
        mpSaveButton->setEnabled(false);
        buttons->addWidget(mpConvertButton);
        buttons->addWidget(mpSaveButton);
        layout->addLayout(buttons);
        CheckConnection(
            connect(mpConvertButton, &QPushButton::clicked, this, &CDestinationSelectorPanel::ConvertButtonClicked));
        CheckConnection(
            connect(mpSaveButton, &QPushButton::clicked, this, &CDestinationSelectorPanel::SaveButtonClicked));
    } else if (mode == SMS) {
        mpGenerateButton =
            MakeControl<QPushButton>(this, "GeneratePushButton", "id_generate_caption", "id_tool_tip_generate_button");
        // Nothing to translate until a source file is chosen.
        mpGenerateButton->setEnabled(false);
        layout->addWidget(mpGenerateButton);
        CheckConnection(
            connect(mpGenerateButton, &QPushButton::clicked, this, &CDestinationSelectorPanel::GenerateButtonClicked));
    } else {
        mpLaunchButton =
            MakeControl<QPushButton>(this, "LaunchPushButton", "id_launch_caption", "id_tool_tip_launch_button");
        layout->addWidget(mpLaunchButton);
        CheckConnection(
            connect(mpLaunchButton, &QPushButton::clicked, this, &CDestinationSelectorPanel::LaunchButtonClicked));
    }
    if (mode == MEDIA || mode == SMS) {
        mpDestFileIndicator = new CFileIndicatorControl(this, QStringLiteral("DestFileIndicator"));
        mpDestFileIndicator->setToolTip(Text("id_tool_tip_dest_file_indicator"));
        // The user may type the result's name from the start; in the SMS tab it names the messages' files.
        mpDestFileIndicator->setReadOnly(false);
        layout->addWidget(mpDestFileIndicator);
    }
    if (mode == MEDIA) {
        mpResultPreviewGroup = new QGroupBox(Text("id_preview_result_panel"), this);
        mpResultPreviewGroup->setObjectName(QStringLiteral("PreviewPanelGroupBox"));
        mpResultPreviewGroup->setMinimumSize(1, 1);
        mpResultPreview = new CPreviewPanel(mpResultPreviewGroup, QStringLiteral("ResultPreviewPanel"));
        mpResultPreview->setToolTip(Text("id_tool_tip_result_preview"));
        mpResultPreview->setMinimumSize(1, 1);
        (new QVBoxLayout(mpResultPreviewGroup))->addWidget(mpResultPreview);
        layout->addWidget(mpResultPreviewGroup, 1);

        // The raw-data window is a window of its own over the main window, and must not keep the program alive.
        mpRawDataWindow = new QDialog(this, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        mpRawDataWindow->setAttribute(Qt::WA_QuitOnClose, false);
        mpRawDataWindow->setWindowTitle(Text("id_titlewindow"));
        const QPixmap logo = GuiPicture("CDestinationSelectorPanel", "id_brimsel_logo_icon");
        if (!logo.isNull()) {
            // The pixmap lives on the heap and is freed only in the destructor, as it is no
            // QObject child.
            mpLogo = new QPixmap(logo);
            mpRawDataWindow->setWindowIcon(*mpLogo);
        }
        auto* grid = new QGridLayout(mpRawDataWindow);
        grid->setContentsMargins(0, 0, 0, 0);
        mpRawDataPreview = new CPreviewPanel(mpRawDataWindow, QStringLiteral("RawDataPreviewPanel"));
        mpRawDataPreview->setMinimumSize(1, 1);
        grid->addWidget(mpRawDataPreview, 0, 0);
        // Wide enough for a full row of the dump: address, sixteen bytes in hexadecimal and their characters.
        const QFontMetrics dump(mpRawDataPreview->GetHexList()->font());
        // Room for 74 'W' widths plus 80 pixels, 320 pixels tall; 'W' is a wide glyph, so the
        // width errs on the large side.
        mpRawDataWindow->resize(dump.horizontalAdvance(QString(8 + 50 + 16, QLatin1Char('W'))) + 80, 320);
    }

    // A click on a folder opens it, and in MEDIA a click on a file previews it. Each folder change
    // refreshes the disk selector's list. Picking an entry in the combo relists without moving the
    // driver.
    CheckConnection(connect(this, qOverload<const CFileInfo*>(&CSingleFileSelectorPanel::Clicked), this,
                            &CDestinationSelectorPanel::UpdatePanel));
    CheckConnection(
        connect(this, &CDestinationSelectorPanel::PathChanged, mpDiskSelector, &CDiskSelectorControl::UpdateComboList));
    CheckConnection(connect(mpDiskSelector->GetCombo(), qOverload<int>(&QComboBox::activated), this,
                            &CDestinationSelectorPanel::DiskChanged));
    CheckConnection(
        connect(mpDiskSelector, &CDiskSelectorControl::ItemChanged, this, &CDestinationSelectorPanel::DiskChanged));
}

// Deleting the raw-data window here takes it off this panel's child list before Qt's own cleanup
// of children runs.
CDestinationSelectorPanel::~CDestinationSelectorPanel()
{
    delete mpRawDataWindow;
    delete mpLogo;
}

void CDestinationSelectorPanel::LoadPanel(CDatabase&) {}

// ConvertButtonClicked and GenerateButtonClicked do nothing while this name is null.
void CDestinationSelectorPanel::SetCurrentFile(QString& name)
{
    mCurrentFile = name;
}

void CDestinationSelectorPanel::SetFileList(const QStringList*) {}

// Rebuilds the listing filter from every converter's export extension: extensions a and b give
// "*.a;*.b;". With no converters the filter stays empty.
void CDestinationSelectorPanel::BuildFilePattern()
{
    mFilePattern = QString();
    int count = 0;
    emit GetNbOfConverters(&count);
    for (int i = 0; i < count; ++i) {
        QString extension;
        emit GetExportExtensionForConverter(extension, i);
        mFilePattern += QStringLiteral("*.") + extension + QLatin1Char(';');
    }
}

// Lists folders first, unfiltered, then the files matching the pattern. Both are read from the
// driver's current directory, so the driver must already be in the destination folder.
void CDestinationSelectorPanel::RefillFileList()
{
    BuildFilePattern();
    Clear();
    CLocalFileDriver& driver = mpDiskSelector->GetDriver();
    AddFiles(driver.GetEntryList(QString(), CFileDriver::DIRS, CFileDriver::UNSORTED | CFileDriver::SORT_DIRS_FIRST));
    AddFiles(
        driver.GetEntryList(mFilePattern, CFileDriver::FILES, CFileDriver::UNSORTED | CFileDriver::SORT_DIRS_FIRST));
}

// Leaves the driver in the destination folder; callers that must not move it restore the old
// directory afterwards.
void CDestinationSelectorPanel::ListDestination()
{
    if (mpDiskSelector->GetDriver().SetCurrentDir(mDestinationFolder)) {
        mpFileList->SetEmptyText(QString());
        RefillFileList();
        return;
    }
    // A folder removed or replaced by a file: the list says so, rather than show the files of whatever folder
    // the program is in while the folder box names the one that is gone.
    Clear();
    mpFileList->SetEmptyText(Text("id_folder_gone").arg(mDestinationFolder));
}

// Takes the folder from the combo entry's text, not from the driver, and lists it. The driver's
// directory is then put back, so the call leaves it unchanged. Save, generate, launch, mouse entry
// and profile changes all call it to refresh the listing.
void CDestinationSelectorPanel::DiskChanged(int index)
{
    CLocalFileDriver& driver = mpDiskSelector->GetDriver();
    const QString kept = driver.GetCurrentDir();
    mDestinationFolder = mpDiskSelector->GetCombo()->itemText(index);
    ListDestination();
    driver.SetCurrentDir(kept);
}

void CDestinationSelectorPanel::UpdatePanel(const CFileInfo* info)
{
    CLocalFileDriver& driver = mpDiskSelector->GetDriver();
    // The first call (from show) only sets up. The folder comes from GetCurrentPath unless one was
    // set before, and info is ignored.
    if (!mInitialised) {
        mInitialised = 1;
        if (mDestinationFolder.isEmpty())
            emit GetCurrentPath(mDestinationFolder);
        qDebug("%s", qPrintable(mDestinationFolder));
        const QString kept = driver.GetCurrentDir();
        mpDiskSelector->SetCurrentFolder(&mDestinationFolder);
        emit PathChanged(mDestinationFolder);
        ListDestination();
        driver.SetCurrentDir(kept);
        return;
    }
    if (!info)
        return;
    // Opening a folder leaves the driver in it, unlike DiskChanged.
    if (info->IsDir()) {
        mDestinationFolder = info->GetFilePath();
        emit PathChanged(mDestinationFolder);
        ListDestination();
        return;
    }
    if (mMode == MEDIA)
        PreviewResultFile(*info);
}

// Finds a result file's previews from its extension: "dir/x.AB" gives base "dir/x" and extension
// "ab", and the first converter that exports "ab", in any case, is used. It fails for a name
// without a dot, for an extension no converter exports, or for no preview files. Only ani and ema
// may have several preview files, and every listed file must exist. upToDate turns false when any
// preview's modification time is 10 seconds or more away from the result's, in either direction.
bool CDestinationSelectorPanel::FindPreviewFiles(const CFileInfo& result, CDocument::DOCTYPE& type, QStringList& files,
                                                 bool& upToDate)
{
    const QString name = result.GetFileName();
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    const QString base = result.GetDirPath() + QLatin1Char('/') + (dot < 0 ? name : name.left(dot));
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    int count = 0;
    emit GetNbOfConverters(&count);
    int converter = -1;
    for (int i = 0; i < count && converter < 0; ++i) {
        QString exported;
        emit GetExportExtensionForConverter(exported, i);
        if (!extension.isEmpty() && exported.toLower() == extension)
            converter = i;
    }
    if (converter < 0)
        return false;
    emit GetPreviewFileList(type, files, base, converter);
    if (files.isEmpty())
        return false;
    const bool frames = extension == QStringLiteral("ani") || extension == QStringLiteral("ema");
    if (!frames && files.size() != 1)
        return false;
    const QDateTime resultTime = result.GetLastModified();
    upToDate = true;
    for (const QString& file : std::as_const(files)) {
        if (!mpDiskSelector->GetDriver().Exists(file))
            return false;
        const qint64 seconds = qAbs(CLocalFileInfo(file).GetLastModified().secsTo(resultTime));
        if (seconds >= 10)
            upToDate = false;
    }
    return true;
}

// With an empty list and type 1, UpdatePreview empties both views and shows no no-match warning
// when the load fails.
void CDestinationSelectorPanel::ClearPreview()
{
    emit PreviewFileSelected();
    QStringList none;
    UpdatePreview(none, CDocument::DOCTYPE(1));
}

void CDestinationSelectorPanel::PreviewResultFile(const CFileInfo& result)
{
    CUserPrompt& prompt = CGuiServices::Prompt();
    // Showing a result file lets the loaded media go: with warnings on, an unsaved result is given up only on
    // the user's word.
    if (mWarnings && mConverted && !mSaved) {
        // Answer 0 is Yes; any other answer keeps the unsaved result, and the clicked file is
        // deselected.
        const int answer = prompt.Ask(Text("id_warning_title"), Text("id_warning_text"),
                                      {Text("id_yes_caption"), Text("id_no_caption")}, 1, 1);
        if (answer != 0) {
            SelectNone();
            return;
        }
    }
    CDocument::DOCTYPE type = CDocument::DOCTYPE(1);
    QStringList files;
    bool upToDate = false;
    if (!FindPreviewFiles(result, type, files, upToDate)) {
        prompt.ShowMessage(CUserPrompt::WARNING, Text("id_warning_preview_title"), Text("id_warning_no_preview_text"));
        ClearPreview();
        return;
    }
    // With warnings off an older or newer preview is shown as it is.
    if (!upToDate && mWarnings) {
        const int answer = prompt.Ask(Text("id_warning_preview_title"), Text("id_warning_preview_text"),
                                      {Text("id_yes_caption"), Text("id_no_caption")}, 1, 1);
        // Only an explicit No (1) refuses the out-of-date preview; any other answer shows it.
        if (answer == 1) {
            SelectNone();
            ClearPreview();
            return;
        }
    }
    // Raised while listeners of PreviewFileSelected run, so that if IndicateDestFile is reached
    // meanwhile with an empty source, it keeps this file selected.
    mPreviewSelection = 1;
    emit PreviewFileSelected();
    if (QTreeWidgetItem* item = mpFileList->currentItem()) {
        QString name = item->text(0);
        // The field shows the previewed file's name and stays locked until IndicateDestFile or
        // OnConverterControlChanged unlocks it.
        mpDestFileIndicator->SetSelectedFileName(name);
        mpDestFileIndicator->setReadOnly(true);
    }
    UpdatePreview(files, type);
    mPreviewSelection = 0;
}

void CDestinationSelectorPanel::ConvertButtonClicked()
{
    // The menu reaches this slot too: it acts only when the button would.
    if (mMode != MEDIA || !mpConvertButton->isEnabled())
        return;
    int index = 0;
    CParameters* parameters = nullptr;
    QString origin;
    emit GetConverterIndex(&index);
    emit GetConverterParameters(&parameters);
    emit GetOriginalPath(origin);
    // The parameter set is required here, unlike in GenerateButtonClicked. origin starts null, so
    // an unanswered GetOriginalPath also stops the call.
    if (mCurrentFile.isNull() || mDestinationFolder.isNull() || !parameters || origin.isNull())
        return;
    const QString source = origin + QLatin1Char('/') + mCurrentFile;
    // Both previews drop their documents first, so a failed conversion leaves them empty.
    mpResultPreview->LoadMedia(nullptr);
    mpRawDataPreview->LoadMedia(nullptr);
    {
        // The record exists only in this block, so handlers must use it during the emission and
        // not keep its address.
        CGenerationInfo record(source, index, parameters, mDestinationFolder);
        emit ConvertionAsked(mpRawDataCheckBox->isChecked() ? 1 : 0, &record);
    }
    // Read after the emission, so it reflects any SetConverted or SetNotConverted made while the
    // conversion ran.
    if (!mConverted)
        return;
    CDocument* document = nullptr;
    emit GetPreviewDocument(&document);
    if (document)
        mpResultPreview->LoadMedia(document);
    if (mpRawDataCheckBox->isChecked())
        ShowRawData();
    mpSaveButton->setEnabled(true);
}

void CDestinationSelectorPanel::ShowRawData()
{
    // Nothing is shown before a conversion has succeeded or when no raw document is supplied.
    if (!mConverted)
        return;
    CDocument* raw = nullptr;
    emit GetPreviewRawData(&raw);
    if (raw) {
        mpRawDataPreview->LoadMedia(raw);
        mpRawDataWindow->show();
    }
}

void CDestinationSelectorPanel::SaveButtonClicked()
{
    if (mMode != MEDIA || !mpSaveButton->isEnabled())
        return;
    // Only a result that was written counts as saved: a refused overwrite or a failed write keeps the
    // quit question.
    B32 saved = 0;
    emit SaveAsked(mpPreviewCheckBox->isChecked() ? 1 : 0, mDestinationFolder, mpDestFileIndicator->text(), saved);
    mSaved = saved ? 1 : 0;
    DiskChanged(mpDiskSelector->GetCombo()->currentIndex());
    // Only a result that is on disk is offered to the SMS tab.
    if (!saved)
        return;
    QString name;
    emit GetResultFileName(name);
    // The name must be an existing file, not a folder or a missing path.
    if (QFileInfo(name).isFile())
        emit ResultFileSaved(name);
}

void CDestinationSelectorPanel::SaveAs()
{
    QString extension;
    int index = 0;
    if (mMode == MEDIA) {
        if (!mpSaveButton->isEnabled())
            return;
        emit GetConverterIndex(&index);
        emit GetExportExtensionForConverter(extension, index);
    } else if (mMode == SMS) {
        if (!mpGenerateButton->isEnabled())
            return;
        emit GetTranslatorIndex(&index);
        emit GetExportExtensionForTranslator(extension, index);
    }
    if (extension.isEmpty())
        return;
    const QString filter =
        QStringLiteral("(*.") + extension.toUpper() + QStringLiteral(" *.") + extension.toLower() + QLatin1Char(')');
    const QString path = CGuiServices::Prompt().ChooseSaveFile(this, mDestinationFolder, filter);
    if (path.isEmpty())
        return;
    const QFileInfo chosen(path);
    QString name = chosen.fileName();
    // The extension is appended only when the name does not contain it anywhere, in any case.
    if (!name.contains(extension, Qt::CaseInsensitive))
        name += QLatin1Char('.') + extension;
    mpDestFileIndicator->SetSelectedFileName(name);
    mDestinationFolder = chosen.absolutePath();
    QComboBox* combo = mpDiskSelector->GetCombo();
    combo->setItemText(combo->currentIndex(), mDestinationFolder);
    B32 saved = 0;
    if (mMode == MEDIA) {
        emit SaveAsked(mpPreviewCheckBox->isChecked() ? 1 : 0, mDestinationFolder, name, saved);
    } else {
        // The generate request returns no result flag, so in SMS the file is counted as saved.
        GenerateButtonClicked();
        saved = 1;
    }
    DiskChanged(combo->currentIndex());
    mSaved = saved ? 1 : 0;
}

void CDestinationSelectorPanel::GenerateButtonClicked()
{
    // The parameters may stay null here. origin starts as an empty but non-null string, so only a
    // handler that sets it null stops the call.
    if (mMode != SMS || !mpGenerateButton->isEnabled())
        return;
    int index = 0;
    CParameters* parameters = nullptr;
    QString origin = QStringLiteral("");
    emit GetTranslatorIndex(&index);
    emit GetTranslatorParameters(&parameters);
    emit GetOriginalPath(origin);
    if (mCurrentFile.isNull() || mDestinationFolder.isNull() || origin.isNull())
        return;
    {
        CGenerationInfo record(origin + QLatin1Char('/') + mCurrentFile, index, parameters, mDestinationFolder);
        emit TranslationAsked(&record, mDestinationFolder + QLatin1Char('/') + mpDestFileIndicator->text());
    }
    DiskChanged(mpDiskSelector->GetCombo()->currentIndex());
}

// "a.x" with extension x gives true; ".x" gives false, since its name is no longer than ".x".
bool CDestinationSelectorPanel::HasExtension(const QString& path, const QString& extension)
{
    // The file name, not the path, with at least one character before the dot.
    const QString name = QFileInfo(path).fileName();
    const QString ending = QLatin1Char('.') + extension;
    return name.size() > ending.size() && name.endsWith(ending, Qt::CaseInsensitive);
}

// Builds one CBatchInfo per checked parameter-file row that has extensions and matches at least
// one source; the row is that file's index in parameterFiles. Sources are gathered extension by
// extension, so their order follows the row's extension list. origin starts non-null, as in
// GenerateButtonClicked.
void CDestinationSelectorPanel::LaunchButtonClicked()
{
    if (mMode != BATCH)
        return;
    QStringList sources;
    QStringList parameterFiles;
    QString origin = QStringLiteral("");
    emit GetSourceFileNameList(sources);
    emit GetParamsFileNameList(parameterFiles);
    emit GetOriginalPath(origin);
    if (mDestinationFolder.isNull() || sources.isEmpty() || parameterFiles.isEmpty() || origin.isNull())
        return;
    CBatchInfoList batch;
    for (int row = 0; row < parameterFiles.size(); ++row) {
        QStringList extensions;
        emit GetExtensionListForBatch(row, extensions);
        if (extensions.isEmpty())
            continue;
        B32 checked = 0;
        emit IsChecked(&checked, row);
        if (!checked)
            continue;
        QStringList matched;
        for (const QString& extension : std::as_const(extensions))
            for (const QString& source : std::as_const(sources))
                if (HasExtension(source, extension))
                    matched.append(source);
        if (!matched.isEmpty())
            batch.append(new CBatchInfo(matched, row, parameterFiles.at(row), mDestinationFolder));
    }
    B32 result = 0;
    emit LaunchAsked(&batch, mpPreviewCheckBox->isChecked() ? 1 : 0, result);
    DiskChanged(mpDiskSelector->GetCombo()->currentIndex());
}

// Every show calls UpdatePanel with no file, so only the first call does anything: the initial
// listing.
void CDestinationSelectorPanel::show()
{
    UpdatePanel(nullptr);
    QWidget::show();
}

void CDestinationSelectorPanel::OnConverterControlChanged()
{
    // Outside MEDIA both previews are null, hence the checks.
    if (mpResultPreview)
        mpResultPreview->LoadMedia(nullptr);
    if (mpRawDataPreview)
        mpRawDataPreview->LoadMedia(nullptr);
    // Without a source the name shown belonged to the result previewed, or to no converter: it goes with the
    // preview. A source's name follows through IndicateDestFile.
    if (mMode == MEDIA && mCurrentFile.isEmpty()) {
        mpDestFileIndicator->clear();
        mpDestFileIndicator->setReadOnly(false);
    }
}

// Returns the part before the first dot, plus a dot: "a.b.c" gives "a.", ".a.b" gives ".a.", ".a"
// gives "." and "a" gives "a.".
QString CDestinationSelectorPanel::ProposedBaseName(const QString& source)
{
    const QString fileName = QFileInfo(source).fileName();
    const int first = int(fileName.indexOf(QLatin1Char('.')));
    // A name that starts with a dot has no base before it: the name up to its last dot stands in.
    if (first == 0)
        return fileName.left(int(fileName.lastIndexOf(QLatin1Char('.')))) + QLatin1Char('.');
    return (first < 0 ? fileName : fileName.left(first)) + QLatin1Char('.');
}

// An empty source resets the tab. MEDIA loses both previews, both buttons and its selection
// (unless a preview is being selected); SMS only disables Generate. A new source in MEDIA
// deselects any previewed result and enables Convert, but Save waits for a conversion. The
// proposed name joins the base and the converter's or translator's extension: source "a.b" with
// extension "c" gives "a.c". A null extension keeps the current name.
void CDestinationSelectorPanel::IndicateDestFile(QString& source, int index)
{
    if (mMode == BATCH)
        return;
    QString extension;
    if (source.isEmpty()) {
        mpDestFileIndicator->clear();
        if (mMode == MEDIA) {
            if (!mPreviewSelection)
                SelectNone();
            // Without a source its result is gone too: neither preview shows it, as after any other drop.
            OnConverterControlChanged();
            mpSaveButton->setEnabled(false);
            mpConvertButton->setEnabled(false);
            mpDestFileIndicator->setReadOnly(false);
        } else {
            mpGenerateButton->setEnabled(false);
        }
        return;
    }
    if (mMode == MEDIA) {
        SelectNone();
        emit GetExportExtensionForConverter(extension, index);
        mpSaveButton->setEnabled(false);
        mpConvertButton->setEnabled(true);
        mpDestFileIndicator->setReadOnly(false);
    } else {
        emit GetExportExtensionForTranslator(extension, index);
        mpGenerateButton->setEnabled(true);
    }
    if (!extension.isNull()) {
        QString name = ProposedBaseName(source) + extension;
        mpDestFileIndicator->SetSelectedFileName(name);
    }
}

void CDestinationSelectorPanel::SetNotConverted()
{
    mConverted = 0;
    if (mpSaveButton)
        mpSaveButton->setEnabled(false);
}

void CDestinationSelectorPanel::SetConverted()
{
    mConverted = 1;
    // A new result is on no disk yet, whatever was saved before it.
    mSaved = 0;
}

void CDestinationSelectorPanel::SetNotSaved()
{
    mSaved = 0;
}

// Out-parameter form, so receivers can answer a signal that carries a pointer.
void CDestinationSelectorPanel::IsConverted(B32* converted)
{
    *converted = mConverted;
}

void CDestinationSelectorPanel::IsSaved(B32* saved)
{
    *saved = mSaved;
}

// ok is set by the LoadPreviewAsked handler. On failure, only a type other than 1 warns and emits
// PreviewFileSelected, which keeps ClearPreview's empty request silent.
void CDestinationSelectorPanel::UpdatePreview(QStringList& files, CDocument::DOCTYPE type)
{
    if (mpResultPreview)
        mpResultPreview->LoadMedia(nullptr);
    if (mpRawDataPreview)
        mpRawDataPreview->LoadMedia(nullptr);
    B32 ok = 0;
    emit LoadPreviewAsked(files, type, ok);
    if (ok) {
        CDocument* document = nullptr;
        emit GetPreviewDocument(&document);
        if (document && mpResultPreview)
            mpResultPreview->LoadMedia(document);
        return;
    }
    if (type != CDocument::DOCTYPE(1)) {
        CGuiServices::Prompt().ShowMessage(CUserPrompt::WARNING, Text("id_warning_preview_title"),
                                           Text("id_warning_preview_no_match_text"));
        emit PreviewFileSelected();
    }
}

// Each time the mouse enters, an initialised panel relists if the folder was gone (the list shows
// its empty text) or if IsFolderChanged reports a change for the current pattern.
void CDestinationSelectorPanel::enterEvent(QEnterEvent* event)
{
    // A folder that was gone is looked for again.
    const bool gone = !mpFileList->GetEmptyText().isEmpty();
    if (mInitialised && (gone || IsFolderChanged(mFilePattern)))
        DiskChanged(mpDiskSelector->GetCombo()->currentIndex());
    CSingleFileSelectorPanel::enterEvent(event);
}

void CDestinationSelectorPanel::SetWarnings(B32 on)
{
    mWarnings = on;
}

void CDestinationSelectorPanel::NewProfileSelected()
{
    // Before the first show nothing is listed, so there is nothing to refresh.
    if (mInitialised)
        DiskChanged(mpDiskSelector->GetCombo()->currentIndex());
}
