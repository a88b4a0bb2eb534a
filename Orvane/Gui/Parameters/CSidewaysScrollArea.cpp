#include "Gui/Parameters/CSidewaysScrollArea.h"
#include "Gui/Widgets/WheelGuard.h"
#include <QScrollBar>

CSidewaysScrollArea::CSidewaysScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A preferred height, not a fixed one: a fixed height would be the one at the widget's own width, and the
    // layout could not give the area the taller one that a narrower width needs.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setWidget(content);
    // The wheel turned down over the bar scrolls the form, as it does over the table's fields, rather than the
    // table sideways away from its names.
    ScrollFormWithWheelAcross(horizontalScrollBar());
    // The table's cells and buttons keep the form's background.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
}

QSize CSidewaysScrollArea::sizeHint() const
{
    if (!widget())
        return QScrollArea::sizeHint();
    const int width = widget()->sizeHint().width() + 2 * frameWidth();
    return QSize(width, heightForWidth(width));
}

QSize CSidewaysScrollArea::minimumSizeHint() const
{
    // Any width: the area scrolls. The height at the widget's own width; the form's layout asks heightForWidth for
    // the one at the width it gives.
    return QSize(0, sizeHint().height());
}

bool CSidewaysScrollArea::hasHeightForWidth() const
{
    return widget() != nullptr;
}

int CSidewaysScrollArea::heightForWidth(int width) const
{
    if (!widget())
        return QScrollArea::heightForWidth(width);
    // The widget gets the room the area has, or its least width and the bar when the room is narrower: the
    // scroll area sizes a resizable widget so.
    const int room = width - 2 * frameWidth();
    const int least = widget()->minimumSizeHint().expandedTo(widget()->minimumSize()).width();
    const int shown = std::max(room, least);
    int height = widget()->hasHeightForWidth() ? widget()->heightForWidth(shown) : -1;
    if (height < 0)
        height = widget()->sizeHint().height();
    if (room < least)
        height += horizontalScrollBar()->sizeHint().height();
    return height + 2 * frameWidth();
}
