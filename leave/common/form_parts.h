#pragma once
// The pieces the leave windows' forms are made of, written once: a caption
// with its field, the year list, the notice of a save without an employee.
#include "platform/controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace leave {

// A caption, placed in its window by `at` (layout units), whatever parent holds it.
QLabel* formLabel(QWidget* parent, const QString& name, const QString& text, const QRect& at);

// `label` names `input`: it becomes the input's buddy and accessible name.
void nameBy(QLabel* label, QWidget* input);

// A caption and its field, display-only unless `editable`.
pf::SingleLineEdit* captionedField(QWidget* host, const QString& labelName, const QString& caption,
                                   const QString& fieldName, const QRect& labelAt, const QRect& fieldAt,
                                   bool editable = false);

// A group box of the form; `title` may be empty.
QGroupBox* formGroup(QWidget* host, const QString& name, const QString& title, const QRect& at);

// A radio button in `group`, placed by its window's layout units.
QRadioButton* formRadio(QGroupBox* group, const QString& name, const QString& caption, const QRect& at);

// Every radio enabled and none checked, without a click.
void resetRadios(const QList<QRadioButton*>& radios);

// The year list: "2008" to "2020" in order, typing allowed, held to the
// leave record's year column.
QComboBox* yearList(QWidget* host, const QString& name, int x, int y, int w, int h);

// The current year as four digits, from the platform clock.
QString currentYear();

// "提示" / "无此假可休!": every leave window refuses a save with no employee
// loaded this way, with the notice of a save that has no days to charge.
void noEmployeeNotice();

} // namespace leave
