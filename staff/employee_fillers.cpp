#include "staff/employee_fillers.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"

#include <QComboBox>

namespace staff {

namespace {

// The count is held in a 16-bit integer, so a list takes at most this many.
constexpr int kMostValues = 32767;

int countOf(const QString& sql)
{
    const auto row = pf::sqlca().selectRow(sql);
    if (!row || row->isEmpty())
        return 0;
    return qBound(0, row->first().toInt(), kMostValues);
}

// A read that failed fills nothing: the list offers no value it was not given.
bool readFailed()
{
    if (!pf::sqlca().failed())
        return false;
    pf::readErrorBox();
    return true;
}

void setListText(QComboBox* ddlb, const QString& text)
{
    if (ddlb->isEditable()) {
        ddlb->setEditText(text);
        return;
    }
    ddlb->setCurrentIndex(text.isEmpty() ? -1 : ddlb->findText(text, Qt::MatchExactly));
}

} // namespace

const FillerSource& bmSource()
{
    static const FillerSource s{QStringLiteral("select count ( distinct bm ) From bmb"),
                                QStringLiteral("SELECT distinct bm from bmb")};
    return s;
}

const FillerSource& zwSource()
{
    static const FillerSource s{QStringLiteral("select count ( distinct zw ) From zwb"),
                                QStringLiteral("SELECT distinct zw from zwb")};
    return s;
}

const FillerSource& ztSource()
{
    static const FillerSource s{QStringLiteral("select count ( distinct ztm ) From ztb"),
                                QStringLiteral("SELECT distinct ztm from ztb")};
    return s;
}

const FillerSource& typeSource()
{
    static const FillerSource s{QStringLiteral("select count ( distinct mc ) From type"),
                                QStringLiteral("SELECT distinct mc from type")};
    return s;
}

int uf_get_list(QComboBox* ddlb, const FillerSource& source)
{
    const int count = countOf(source.count);
    QList<pf::Row> rows;
    if (!readFailed() && count > 0) {
        rows = pf::sqlca().selectAll(source.cursor);
        if (readFailed())
            rows.clear();
    }
    // The count bounds the fetches; a cursor that runs out early ends them,
    // so no value is offered twice and no empty item appears.
    const int fetches = qMin(count, int(rows.size()));
    QString value;
    for (int i = 0; i < fetches; ++i) {
        const QVariant v = rows[i].value(0);
        if (v.isNull())
            continue; // a NULL is no value to offer
        value = v.toString();
        ddlb->addItem(value);
    }
    setListText(ddlb, value);
    return 1;
}

int uf_get_bm(QComboBox* ddlb) { return uf_get_list(ddlb, bmSource()); }
int uf_get_zw(QComboBox* ddlb) { return uf_get_list(ddlb, zwSource()); }
int uf_get_zt(QComboBox* ddlb) { return uf_get_list(ddlb, ztSource()); }
int uf_get_type(QComboBox* ddlb) { return uf_get_list(ddlb, typeSource()); }

} // namespace staff
