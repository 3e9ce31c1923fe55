/*
 * Sets up and tears down the state window tests share, and turns what they produce into plain
 * values to compare. A test calls startWindows first and finishWindows last; between them exec and
 * count work through sqlca. The box readers take the recorded boxes out of MessageBoxScript, so a
 * box is reported to one reader only.
 */
#include "support/fixture.h"
#include "data/globals.h"
#include "platform/clock.h"
#include "platform/datastore.h"
#include "platform/windows.h"

namespace ts {

void pinToday()
{
    pf::Clock::set(QDateTime(kToday, QTime(10, 0, 0)));
}

void settle()
{
    // Deferred deletions are sent by name because processEvents alone does not deliver them
    // outside a running event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void closeWindows()
{
    pf::WindowRegistry::closeAll();
    settle();
}

void startWindows(Engine e)
{
    connectSqlca(e);
    vadu::resetGlobals();
    pf::MessageBoxScript::clear();
}

void finishWindows()
{
    // The windows close first, so boxes raised while closing are cleared too and do not reach the
    // next test.
    closeWindows();
    pf::Clock::reset();
    pf::MessageBoxScript::clear();
}

void exec(const QString& sql, const pf::Binds& binds)
{
    ASSERT_TRUE(pf::sqlca().execute(sql, binds)) << pf::sqlca().SQLErrText.toStdString();
    ASSERT_EQ(pf::sqlca().commit(), 0) << pf::sqlca().SQLErrText.toStdString();
}

int count(const QString& sql, const pf::Binds& binds)
{
    const auto row = pf::sqlca().selectRow(sql, binds);
    // A first value that is NULL or not a number reads as 0, so -1 stands for a query that gave no
    // row.
    return row ? row->first().toInt() : -1;
}

int rowsIn(const QString& table)
{
    // The name is joined into the statement because a bind can stand for a value, not for a table.
    return count(QStringLiteral("select count(*) from ") + table);
}

QString boxText(const pf::BoxRecord& b)
{
    return b.title + u'|' + b.text;
}

QStringList boxTexts(const QList<pf::BoxRecord>& boxes)
{
    QStringList out;
    for (const pf::BoxRecord& b : boxes)
        out << boxText(b);
    return out;
}

QStringList boxTexts()
{
    return boxTexts(pf::MessageBoxScript::take());
}

QString describe(const pf::BoxRecord& b)
{
    // Both arrays are indexed by the enum's number, so their order must follow pf::Icon and
    // pf::Buttons; a new enumerator needs an entry here.
    static const char* icons[] = {"i", "stop", "!", "?", "-"};
    static const char* buttons[] = {"OK", "OKCancel", "YesNo"};
    return boxText(b) + u'|' + QString::fromLatin1(icons[int(b.icon)]) + u'|'
        + QString::fromLatin1(buttons[int(b.buttons)]) + u'|' + QString::number(b.defaultButton);
}

QStringList describedBoxes()
{
    QStringList out;
    for (const pf::BoxRecord& b : pf::MessageBoxScript::take())
        out << describe(b);
    return out;
}

QString readErrorText()
{
    const QList<pf::BoxRecord> boxes = pf::MessageBoxScript::take();
    EXPECT_EQ(boxes.size(), 1) << boxTexts(boxes).join(u',').toStdString();
    // EXPECT does not return, so this keeps front() off an empty list.
    if (boxes.size() != 1)
        return {};
    const pf::BoxRecord& b = boxes.front();
    EXPECT_EQ(b.title, QStringLiteral("错误"));
    EXPECT_EQ(b.icon, pf::Icon::StopSign);
    EXPECT_EQ(b.buttons, pf::Buttons::OK);
    // A wrong icon or button set fails the test yet still returns the text; a wrong title returns
    // nothing.
    return b.title == QStringLiteral("错误") ? b.text : QString();
}

QList<QVariantList> rowsOf(const pf::DataStore& s)
{
    QList<QVariantList> out;
    // Rows count from 1 and columns from 0 in item().
    for (int r = 1; r <= s.rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < s.def().columns.size(); ++c)
            row << s.item(r, c);
        out << row;
    }
    return out;
}

std::string engineParam(const ::testing::TestParamInfo<Engine>& i)
{
    return engineName(i.param);
}

} // namespace ts
