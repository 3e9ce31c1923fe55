#pragma once
// Operator input for window tests.
#include <QString>
#include <gtest/gtest.h>

class QWidget;
class QAbstractButton;
class QLineEdit;

namespace pf {
class GridView;
}

namespace ts {

// Shows a window and waits until it is active, so focus moves as on a desktop.
bool showActive(QWidget* w);
// Types text into a widget key by key; Chinese text arrives as typed text
// the way an input method commits it, one character (both halves of one
// beyond the basic plane) at a time.
void type(QWidget* w, const QString& text);
void pressEnter(QWidget* w);
void pressTab(QWidget* w);
void pressEsc(QWidget* w);
// Replaces a line edit's text as an operator would: select all, type.
void retype(QWidget* w, const QString& text);
// Pastes text where the cursor stands, as Ctrl+V does.
void paste(QWidget* w, const QString& text);
// Types `input` over a line edit's text, then pastes it into the emptied
// field: both times the field must hold `kept`.
::testing::AssertionResult keepsTypedAndPasted(QLineEdit* e, const QString& input, const QString& kept);
void click(QAbstractButton* b);
// A leave window's dates (em_1, em_2) as the operator leaves them: each
// set, then the focus moves on to the search box sle_1.
void leaveDates(QWidget* window, const QString& from, const QString& to);
// Clicks into a grid's cell and types over its text; the editor stays open.
void typeInCell(pf::GridView* g, int row, const QString& column, const QString& text);
// Clicks a grid's cell as the mouse does, onto the editor standing over it
// when one is open; returns the widget that then has the focus (the cell's
// editor once it opens).
QWidget* clickCell(pf::GridView* g, int row, const QString& column);
// The name assistive technology reads for a control.
QString accessibleName(QWidget* w);
// What the tooltip of a grid cell shows when the pointer rests on it (row
// from 1, the shown column by name); empty when it shows none.
QString cellToolTip(pf::GridView* g, int row, const QString& column);
// A grid cell's value shows whole: in the cell, or in its tooltip where its
// column cuts it.
::testing::AssertionResult shownWhole(pf::GridView* g, int row, const QString& column);
// Every shown column of a shown grid lies in its view without scrolling
// sideways, each at least as wide as its layout width, and no horizontal
// scroll bar shows.
::testing::AssertionResult columnsInView(pf::GridView* g);

} // namespace ts
