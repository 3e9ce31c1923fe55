#pragma once
// The pieces the leave windows' forms are made of, written once: a caption
// with its field, the year list, the notice of a save without an employee.
#include "platform/controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace leave {

inline constexpr int kFieldH = 84; // a field's height in layout units
inline constexpr int kTextH = 60;  // a caption's height

// A caption standing on a field's row (its text a little lower, as a field's).
QLabel* formLabel(QWidget* host, const QString& name, const QString& text, int x, int y, int w);

// `label` names `input`: it becomes the input's buddy and accessible name.
void nameBy(QLabel* label, QWidget* input);

// A caption and its field to the right, display-only unless `editable`.
pf::SingleLineEdit* captionedField(QWidget* host, const QString& labelName, const QString& caption,
                                   const QString& fieldName, int x, int y, int labelW, int fieldW,
                                   bool editable = false);

// A group box of the form, in layout units; `title` may be empty.
QGroupBox* formGroup(QWidget* host, const QString& name, const QString& title, int x, int y, int w, int h);

// A radio button in `group`, in layout units within it.
QRadioButton* formRadio(QGroupBox* group, const QString& name, const QString& caption, int x, int y, int w, int h);

// Every radio enabled and none checked, without a click.
void resetRadios(const QList<QRadioButton*>& radios);

// The year list: "2008" to "2020" in order, typing allowed.
QComboBox* yearList(QWidget* host, const QString& name, int x, int y, int w, int h);

// The current year as four digits, from the platform clock.
QString currentYear();

// "提示" / "无此假可休!": every leave window refuses a save with no employee
// loaded this way, with the notice of a save that has no days to charge.
void noEmployeeNotice();

} // namespace leave
