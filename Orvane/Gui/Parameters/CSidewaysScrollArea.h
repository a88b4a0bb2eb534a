#pragma once
#include <QScrollArea>

// Holds a widget that may be wider than the form around it (a table of parameter vectors): it scrolls sideways
// on its own, so that the rest of the form keeps to the form's width and its labels read whole. Its height
// follows its width: the widget's height at the width it gets there (wrapped captions make a narrow table
// taller), plus the scroll bar while the bar shows, so that every row of the widget is in sight.
class CSidewaysScrollArea : public QScrollArea
{
public:
    CSidewaysScrollArea(QWidget* content, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
};
