#pragma once

class QScrollBar;
class QWidget;

// A field that turns a value with the wheel (spin box, combo box, slider) takes the wheel only once the user
// clicked or tabbed into it. Until then the wheel scrolls the form around the field (the nearest scroll area it
// sits in that can move that way) and never changes the value the pointer happens to pass over; with no such
// area it does nothing.
void TakeWheelOnlyWithFocus(QWidget* field);
// The same for every spin box, combo box and slider under root.
void TakeWheelOnlyWithFocusIn(QWidget* root);
// A scroll bar keeps the wheel turned along it; turned across it (up or down over a sideways bar) the wheel
// scrolls the form around the bar's own area, as over a field, where that form can move that way.
void ScrollFormWithWheelAcross(QScrollBar* bar);
