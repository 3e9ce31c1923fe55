// Reading printed slips back: the text of a PDF file as an operator reads it.
#include <QProcess>
#include <QString>

namespace slipcheck {

QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace slipcheck
