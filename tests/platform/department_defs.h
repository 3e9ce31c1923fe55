#pragma once
// The department list as the engine's tests define it.
#include "platform/datastore.h"

namespace et {

inline pf::Column shownText(const char* name, const char* heading, int width, const QString& dropDown = {})
{
    pf::Column c;
    c.name = QString::fromLatin1(name);
    c.heading = QString::fromUtf8(heading);
    c.displayWidth = width;
    c.dropDown = dropDown;
    return c;
}

// bmb by id, written back by id; `nameList` names a drop-down for bm.
inline pf::DataDef departments(const QString& nameList = {})
{
    pf::DataDef d;
    d.name = QStringLiteral("t_bmb");
    d.select = QStringLiteral("select id, bm from bmb order by id");
    d.columns = {shownText("id", "序列号", 300), shownText("bm", "部门", 600, nameList)};
    d.updateTable = QStringLiteral("bmb");
    d.keys = {QStringLiteral("id")};
    d.alternateRows = true;
    return d;
}

} // namespace et
