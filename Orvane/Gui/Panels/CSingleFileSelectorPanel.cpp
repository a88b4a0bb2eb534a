/*
 * Shows one folder's entries in a single-selection list and turns the list's keys and clicks into
 * signals that carry the chosen entry's file info. Backspace goes to the disk selector's up-folder
 * step; Return and a single click both go through Clicked(QTreeWidgetItem*), which re-emits the
 * current row's info, and a double click re-emits it as DoubleClicked. The selected-entry list is
 * one object that each GetSelectedFiles call empties and refills.
 */
#include "Gui/Panels/CSingleFileSelectorPanel.h"
#include "Gui/Browsing/CDiskSelectorControl.h"
#include "Gui/Browsing/CFileSelectorControl.h"
#include "Gui/Widgets/GuiResources.h"
#include "Host/CFileInfo.h"

CSingleFileSelectorPanel::CSingleFileSelectorPanel(QWidget* parent, const QString& name, int diskSelectorLayout)
    : CFilesSelectorPanel(parent, name, diskSelectorLayout, QAbstractItemView::SingleSelection)
{
    mpSelectedEntries = new CFileInfoList(false);
    CheckConnection(
        connect(mpFileList, &CFileSelectorControl::BackspacePressed, mpDiskSelector, &CDiskSelectorControl::CdUp));
    CheckConnection(
        connect(mpFileList, &QTreeWidget::itemSelectionChanged, this, &CSingleFileSelectorPanel::SelectionChanged));
    // Return, not the list's activation: a double click activates too, and would choose the entry its first
    // click already chose (asking again what that click asked).
    CheckConnection(connect(mpFileList, &CFileSelectorControl::ReturnPressed, this,
                            qOverload<QTreeWidgetItem*>(&CSingleFileSelectorPanel::Clicked)));
    CheckConnection(connect(mpFileList, &QTreeWidget::itemClicked, this,
                            qOverload<QTreeWidgetItem*>(&CSingleFileSelectorPanel::Clicked)));
    CheckConnection(connect(mpFileList, &QTreeWidget::itemDoubleClicked, this,
                            qOverload<>(&CSingleFileSelectorPanel::DoubleClicked)));
}

CSingleFileSelectorPanel::~CSingleFileSelectorPanel()
{
    delete mpSelectedEntries;
}

// The same list object is returned on every call, so a list obtained earlier changes with the next
// call; with single selection it holds at most one entry.
CFileInfoList* CSingleFileSelectorPanel::GetSelectedFiles()
{
    mpSelectedEntries->clear();
    const QList<QTreeWidgetItem*> selected = mpFileList->selectedItems();
    if (!selected.isEmpty())
        mpSelectedEntries->append(const_cast<CFileInfo*>(static_cast<CFileListItem*>(selected.first())->GetInfo()));
    return mpSelectedEntries;
}

void CSingleFileSelectorPanel::Clear()
{
    mpFileList->clear();
}

void CSingleFileSelectorPanel::AddFiles(const CFileInfoList* files)
{
    AddEntries(files);
}

void CSingleFileSelectorPanel::SelectAll(B32 on)
{
    if (on)
        mpFileList->selectAll();
    else
        mpFileList->clearSelection();
}

void CSingleFileSelectorPanel::SelectAll()
{
    SelectAll(1);
}

void CSingleFileSelectorPanel::SelectNone()
{
    SelectAll(0);
}

// The current item, not the passed one, supplies the info, so a Return or click with no current
// row emits nothing; selecting it keeps the row highlighted after the click.
void CSingleFileSelectorPanel::Clicked(QTreeWidgetItem* item)
{
    QTreeWidgetItem* current = mpFileList->currentItem();
    if (!item || !current)
        return;
    current->setSelected(true);
    emit Clicked(static_cast<CFileListItem*>(current)->GetInfo());
}

void CSingleFileSelectorPanel::DoubleClicked()
{
    if (QTreeWidgetItem* current = mpFileList->currentItem())
        emit DoubleClicked(static_cast<CFileListItem*>(current)->GetInfo());
}
