#include "platform/unit_of_work.h"
#include "platform/messagebox.h"

namespace pf {

bool unitOfWork(Transaction& t, const std::function<bool()>& body)
{
    if (!t.begin())
        return false;
    if (!body()) {
        const long code = t.SQLCode;
        const QString text = t.SQLErrText;
        t.rollback();
        // The statement's error is what the operator and the caller need.
        t.SQLCode = code == 0 ? -1 : code;
        t.SQLErrText = text;
        return false;
    }
    if (t.commit() == 0)
        return true;
    const QString text = t.SQLErrText;
    t.rollback();
    t.SQLCode = -1;
    t.SQLErrText = text;
    return false;
}

void readErrorBox(const Transaction& t)
{
    messageBox(QStringLiteral("错误"), t.SQLErrText, Icon::StopSign);
}

} // namespace pf
