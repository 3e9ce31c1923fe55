#pragma once
// The one source of "today" and "now"; tests pin it.
#include <QDateTime>

namespace pf {

class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    // Pins the clock; it then advances with real time from that moment
    // unless frozen.
    static void set(const QDateTime& at, bool frozen = true);
    static void reset();
};

} // namespace pf
