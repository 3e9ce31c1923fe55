#include "platform/unit_of_work.h"
#include "platform/messagebox.h"

namespace pf {

namespace {

// Rolls back and leaves the failure that ended the unit in SQLCode and
// SQLErrText, not the rollback's own result.
bool rollBack(Transaction& t, long code, QString text)
{
    if (text.isEmpty())
        text = QStringLiteral("The save was not completed.");
    t.rollback();
    t.SQLCode = code == 0 || code == 100 ? -1 : code;
    t.SQLErrText = text;
    return false;
}

} // namespace

bool unitOfWork(Transaction& t, const std::function<bool()>& body)
{
    if (t.m_units > 0) {
        // Nested: part of the unit already running, which alone ends the
        // transaction; a failure here fails the whole of it.
        const bool ok = body();
        if (!ok)
            t.m_unitFailed = true;
        return ok;
    }
    if (!t.begin())
        return false;
    t.m_units = 1;
    t.m_unitFailed = false;
    bool ok = false;
    try {
        ok = body();
    } catch (...) {
        t.m_units = 0;
        t.rollback();
        throw;
    }
    t.m_units = 0;
    if (!ok || t.m_unitFailed)
        return rollBack(t, t.SQLCode, t.SQLErrText);
    if (t.commit() == 0)
        return true;
    // A failed COMMIT has rolled back already; nothing of the unit is kept.
    return rollBack(t, t.SQLCode, t.SQLErrText);
}

void readErrorBox(const Transaction& t)
{
    const QString text = t.SQLErrText.isEmpty() ? QStringLiteral("The database did not answer.") : t.SQLErrText;
    messageBox(QStringLiteral("错误"), text, Icon::StopSign);
}

} // namespace pf
