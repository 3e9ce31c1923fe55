#pragma once
// Where the controls of the leave forms stand: rectangles in the window's
// layout units (x, y, width × height from the window's top-left corner), by
// control name. A window is a table of places over the rows all ten share;
// the platform turns units into pixels. A drop-down list's height counts its
// open list.
#include <QHash>
#include <QRect>
#include <QString>
#include <initializer_list>

namespace leave {

struct Place {
    const char* name;
    int x, y, w, h;
};

using FormPlaces = QHash<QString, QRect>;

FormPlaces places(std::initializer_list<Place> list);
// Tables joined; a control in several stands where the last puts it.
FormPlaces joined(std::initializer_list<FormPlaces> tables);
// Every place moved down by `dy` units.
FormPlaces movedDown(const FormPlaces& p, int dy);

// The rows all ten windows share: the search with its pick list, name and
// department; sex, marital status, age, ID-card number, position; the year,
// years of service, personal and sick leave taken; the date of joining.
const FormPlaces& sharedRows();
// The rest of the date-of-joining row in the nine windows with a type list:
// the type list, then the annual leave taken.
FormPlaces typeRow();
// "从" em_1 "到" em_2, which every date row begins with; `y` is the fields' top.
FormPlaces datesFromTo(int y);
// "从" em_1 "到" em_2 "共" sle_14 "天", then "事由" sle_15 to the window's
// right edge.
FormPlaces dateRow(int y);
// "从" em_1 "到" em_2 "路程" em_3 "共" sle_14 "天", then the history button
// `historyButton` at the right.
FormPlaces travelDateRow(int y, const QString& historyButton);
// "清除" cb_2, "确定" cb_1, "退出" cb_3 side by side, each 457 × 92.
FormPlaces buttonRow(int y, int clearX, int saveX, int exitX);

} // namespace leave
