/*
 * Gives the system time until set() stores a pin; now() then answers from the pin, adding the
 * milliseconds elapsed since set() unless frozen, until reset() removes it.
 */
#include "platform/clock.h"

#include <QElapsedTimer>
#include <optional>

namespace pf {

namespace {
struct Pin {
    QDateTime at;
    bool frozen = true;
    QElapsedTimer since;
};
std::optional<Pin> g_pin;
}

QDateTime Clock::now()
{
    if (!g_pin)
        return QDateTime::currentDateTime();
    if (g_pin->frozen)
        return g_pin->at;
    return g_pin->at.addMSecs(g_pin->since.elapsed());
}

void Clock::set(const QDateTime& at, bool frozen)
{
    Pin p;
    p.at = at;
    p.frozen = frozen;
    p.since.start();
    g_pin = p;
}

void Clock::reset()
{
    g_pin.reset();
}

} // namespace pf
