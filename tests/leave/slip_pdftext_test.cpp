// Reading printed slips back: the text of a PDF file as an operator reads it.
#include <QHash>
#include <QProcess>
#include <QString>

namespace slipcheck {

// The embedded CJK font shares some glyphs between an ideograph and its
// radical form, and the PDF's text map names the radical: 方 comes back as
// ⽅ (Kangxi block, folded by NFKC) or 门 as ⻔ (radicals supplement, which
// NFKC leaves alone: folded from this table for the ideographs the slips
// print).
static const QHash<QChar, QChar> kRadicals = {
    {QChar(0x2E81), u'厂'}, {QChar(0x2E8C), u'小'}, {QChar(0x2E8D), u'小'}, {QChar(0x2E9C), u'日'},
    {QChar(0x2E9D), u'月'}, {QChar(0x2EA9), u'王'}, {QChar(0x2EC5), u'见'}, {QChar(0x2ED3), u'长'},
    {QChar(0x2ED4), u'门'},
};

QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    for (QChar& c : text)
        c = kRadicals.value(c, c);
    return text;
}

} // namespace slipcheck
