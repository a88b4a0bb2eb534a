/*
 * A QTreeWidget of file entries in four columns, whose texts, pictures and sort keys CFileListItem
 * asks of the owning panel. Column widths start at fixed minimums and are fitted again on each
 * resize and, through a zero-interval single-shot timer, once after rows are inserted. The mouse
 * handlers share mPressedEntry, mPressedOnEntry and mDropRelease, so that a double click whose
 * first click refilled the list is dropped, press and release. An empty list with an empty text
 * set paints that text as a placeholder.
 */
#include "Gui/Browsing/CFileSelectorControl.h"
#include "Gui/Browsing/CFileInfoSnapshot.h"
#include "Gui/Browsing/FileSizeText.h"
#include "Gui/Panels/CFilesSelectorPanel.h"
#include "Gui/Widgets/GuiResources.h"
#include "Host/CFileInfo.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

CFileSelectorControl::CFileSelectorControl(QWidget* parent, const QString& name, CDiskSelectorControl* diskSelector)
    : QTreeWidget(parent), mpDiskSelector(diskSelector)
{
    setObjectName(name);
    setColumnCount(4);
    setHeaderLabels(
        {GuiText("CFileSelectorControl", "id_first_column"), GuiText("CFileSelectorControl", "id_second_column"),
         GuiText("CFileSelectorControl", "id_third_column"), GuiText("CFileSelectorControl", "id_fourth_column")});
    setColumnWidth(NAME_COLUMN, 100);
    // Wide enough for the widest size the column shows ("1024.0 MB") with the cell's margins.
    const int widestSize = fontMetrics().horizontalAdvance(FileSizeText(kWidestShownSize) + QLatin1Char(' '));
    // Adds 16 pixels for the cell margins to the measured width, and never goes below 70.
    setColumnWidth(SIZE_COLUMN, qMax(70, widestSize + 16));
    setColumnWidth(TYPE_COLUMN, 70);
    setColumnWidth(DATE_COLUMN, 100);
    headerItem()->setTextAlignment(SIZE_COLUMN, Qt::AlignRight | Qt::AlignVCenter);
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    header()->setSortIndicatorShown(true);
    setSortingEnabled(true);
    sortByColumn(NAME_COLUMN, Qt::AscendingOrder);
    setMinimumSize(1, 24);
    header()->setStretchLastSection(false);
    // With a zero interval, each start from rowsInserted restarts the timer. A listing that
    // inserts many rows therefore fits the columns once, after control returns to the event loop.
    mFitTimer.setSingleShot(true);
    mFitTimer.setInterval(0);
    CheckConnection(connect(&mFitTimer, &QTimer::timeout, this, &CFileSelectorControl::FitNameColumn));
}

void CFileSelectorControl::FitNameColumn()
{
    // The type and the date read whole: their columns fit their header and their entries.
    for (const int column : {int(TYPE_COLUMN), int(DATE_COLUMN)}) {
        const int content = qMax(header()->sectionSizeHint(column), sizeHintForColumn(column));
        // These floors match the constructor's widths of 70 and 100.
        setColumnWidth(column, qMax(column == TYPE_COLUMN ? 70 : 100, content));
    }
    const int others = columnWidth(SIZE_COLUMN) + columnWidth(TYPE_COLUMN) + columnWidth(DATE_COLUMN);
    const int room = viewport()->width() - others;
    // A name longer than the whole list still leaves a glimpse of the next column.
    const int longest = qMin(sizeHintForColumn(NAME_COLUMN), viewport()->width() - 24);
    // Example: viewport 600, other columns 70+70+100, so room is 360. A name hint of 800 is capped
    // at 576, so the name column gets 576 and the later columns scroll out to the right.
    setColumnWidth(NAME_COLUMN, qMax(100, qMax(room, longest)));
}

void CFileSelectorControl::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    FitNameColumn();
}

void CFileSelectorControl::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QTreeWidget::rowsInserted(parent, start, end);
    mFitTimer.start();
}

void CFileSelectorControl::SetEmptyText(const QString& text)
{
    mEmptyText = text;
    viewport()->update();
}

void CFileSelectorControl::paintEvent(QPaintEvent* event)
{
    QTreeWidget::paintEvent(event);
    // The placeholder is drawn only when a text is set and the list has no top-level item.
    if (mEmptyText.isEmpty() || topLevelItemCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(6, 6, -6, -6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     mEmptyText);
}

int CFileSelectorControl::ItemPos(QTreeWidgetItem* item) const
{
    // visualItemRect is relative to the viewport. With ScrollPerPixel the scroll bar's value is in
    // pixels, so adding it gives the position in the whole list.
    return visualItemRect(item).top() + verticalScrollBar()->value();
}

void CFileSelectorControl::UpdateDisplay(QTreeWidgetItem*) {}

void CFileSelectorControl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace) {
        emit BackspacePressed();
        // Accepted and returned here, so the base class never handles Backspace.
        event->accept();
        return;
    }
    // Unlike Backspace, Return and Enter still go on to the list's own handling after the signal.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit ReturnPressed(currentItem());
    QTreeWidget::keyPressEvent(event);
}

void CFileSelectorControl::mousePressEvent(QMouseEvent* event)
{
    mDropRelease = false;
    // A persistent index turns invalid once its row is removed, which is how a refill is noticed
    // later.
    mPressedEntry = indexAt(event->position().toPoint());
    mPressedOnEntry = mPressedEntry.isValid();
    QTreeWidget::mousePressEvent(event);
}

void CFileSelectorControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The entry pressed first went with the old list.
    if (mPressedOnEntry && !mPressedEntry.isValid()) {
        mDropRelease = true;
        event->accept();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CFileSelectorControl::mouseReleaseEvent(QMouseEvent* event)
{
    // The release that follows a dropped double click is swallowed too, and the flag is cleared
    // for the next press.
    if (mDropRelease) {
        mDropRelease = false;
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

CFileListItem::CFileListItem(QTreeWidget* list, const CFileInfo& info, CFilesSelectorPanel* owner)
    : QTreeWidgetItem(list), mpInfo(new CFileInfoSnapshot(info)), mpOwner(owner)
{
    setTextAlignment(CFileSelectorControl::SIZE_COLUMN, Qt::AlignRight | Qt::AlignVCenter);
}

CFileListItem::~CFileListItem()
{
    delete mpInfo;
}

QVariant CFileListItem::data(int column, int role) const
{
    // Texts are asked of the panel on each call, never stored in the item.
    if (role == Qt::DisplayRole)
        return mpOwner->GetColumnText(column, mpInfo);
    if (role == Qt::DecorationRole) {
        const QPixmap* picture = mpOwner->GetColumnPixmap(column, mpInfo);
        // No pixmap gives an empty QVariant, and the cell shows no picture.
        return picture ? QVariant(*picture) : QVariant();
    }
    return QTreeWidgetItem::data(column, role);
}

bool CFileListItem::operator<(const QTreeWidgetItem& other) const
{
    // An item outside a tree compares by column 0.
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    const auto* item = dynamic_cast<const CFileListItem*>(&other);
    // Against an item of another type, the base comparison of the cells' data is used.
    if (!item)
        return QTreeWidgetItem::operator<(other);
    return mpOwner->GetColumnKey(column, mpInfo) < item->mpOwner->GetColumnKey(column, item->mpInfo);
}
