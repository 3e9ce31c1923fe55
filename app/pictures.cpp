/*
 * Paints the program's pictures with QPainter. The login pictures and the banner start from
 * canvas, an opaque gradient, and are drawn on in fixed pixel positions; the toolbar pictures
 * start transparent and scale with the size asked for. writePictureFiles saves the four fixed ones
 * under their file names.
 */
#include "app/pictures.h"
#include "platform/controls.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace app {

namespace {

QImage canvas(int w, int h, const QColor& top, const QColor& bottom)
{
    // A new QImage holds undefined pixels; the gradient fill below covers all of them.
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(img.rect(), g);
    return img;
}

} // namespace

QImage loginSetupPicture()
{
    QImage img = canvas(56, 56, QColor(70, 130, 200), QColor(20, 60, 130));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 255, 255, 220));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(10, 8, 36, 40, 4, 4); // a leave slip
    p.setPen(QPen(QColor(20, 60, 130), 2));
    // Draws three lines of writing, at y = 18, 25 and 32; the next step, 39, is past the limit.
    // They keep 6 pixels from either side of the slip.
    for (int y = 18; y <= 38; y += 7)
        p.drawLine(16, y, 40, y);
    return img;
}

QImage loginUserPicture()
{
    QImage img = canvas(48, 48, QColor(240, 240, 240), QColor(200, 210, 225));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 100, 170));
    // Head and shoulders are both centred on x = 24, the middle of the 48-pixel canvas.
    p.drawEllipse(16, 6, 16, 16);
    p.drawRoundedRect(8, 26, 32, 18, 8, 8);
    return img;
}

QImage loginKeyPicture()
{
    QImage img = canvas(48, 40, QColor(240, 240, 240), QColor(200, 210, 225));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(190, 140, 20), 4));
    p.setBrush(Qt::NoBrush);
    // The ring spans y = 12 to 28, so the shaft at y = 20 leaves it at mid-height; two short
    // strokes below the shaft are the key's teeth.
    p.drawEllipse(6, 12, 16, 16);
    p.drawLine(22, 20, 42, 20);
    p.drawLine(36, 20, 36, 28);
    p.drawLine(42, 20, 42, 26);
    return img;
}

QImage aboutBanner()
{
    QImage img = canvas(529, 55, QColor(40, 110, 190), QColor(150, 200, 240));
    QPainter p(&img);
    p.setPen(Qt::white);
    p.setFont(pf::songti(16, true));
    // Moving only the left edge in by 16 pixels keeps the text off the border.
    p.drawText(img.rect().adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("员工休假管理"));
    return img;
}

QImage toolbarPicture(const QString& stockName, int size)
{
    // Each stock name gets its own hue and glyph, so the twenty buttons differ.
    static const QHash<QString, QString> glyphs{
        {QStringLiteral("CrossTab!"), QStringLiteral("年")},    {QStringLiteral("Custom023!"), QStringLiteral("病")},
        {QStringLiteral("Custom028!"), QStringLiteral("婚")},   {QStringLiteral("Destination5!"), QStringLiteral("产")},
        {QStringLiteral("Join!"), QStringLiteral("二")},        {QStringLiteral("Custom079!"), QStringLiteral("流")},
        {QStringLiteral("Structure5!"), QStringLiteral("哺")},  {QStringLiteral("DataWindow5!"), QStringLiteral("父")},
        {QStringLiteral("SelectReturn!"), QStringLiteral("配")}, {QStringLiteral("SelectAll!"), QStringLiteral("丧")},
        {QStringLiteral("Custom072!"), QStringLiteral("入")},   {QStringLiteral("DosEdit5!"), QStringLiteral("改")},
        {QStringLiteral("Custom038!"), QStringLiteral("批")},   {QStringLiteral("Find!"), QStringLiteral("查")},
        {QStringLiteral("Update!"), QStringLiteral("员")},      {QStringLiteral("CheckIn!"), QStringLiteral("假")},
        {QStringLiteral("Custom050!"), QStringLiteral("文")},   {QStringLiteral("Help!"), QStringLiteral("?")},
        {QStringLiteral("Custom053!"), QStringLiteral("i")},    {QStringLiteral("Exit!"), QStringLiteral("退")},
    };
    // A name that is not in the table shows its own first character.
    const QString glyph = glyphs.value(stockName, stockName.left(1));
    // The hash is unsigned, so the remainder lies in 0 to 359, the range that fromHsv accepts for
    // a hue.
    const int hue = static_cast<int>(qHash(stockName) % 360);
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // The corners outside the rounded square are never painted, so they have to be cleared first.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv(hue, 150, 200));
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 6.0, size / 6.0);
    p.setPen(Qt::white);
    // The glyph takes two fifths of the size, 12 for the default 32; the minimum of 6 takes over
    // for sizes under 15.
    p.setFont(pf::songti(qMax(6, size * 2 / 5), true));
    p.drawText(img.rect(), Qt::AlignCenter, glyph);
    return img;
}

// Stops at the first picture that fails, leaving those already saved in place. Existing files of
// these names are overwritten, and the folder must exist, since save does not create it.
bool writePictureFiles(const QString& folder)
{
    return loginSetupPicture().save(folder + QStringLiteral("/Setup.JPG"), "JPG")
        && loginUserPicture().save(folder + QStringLiteral("/login.BMP"), "BMP")
        && loginKeyPicture().save(folder + QStringLiteral("/key.BMP"), "BMP")
        && aboutBanner().save(folder + QStringLiteral("/zhu1.jpg"), "JPG");
}

} // namespace app
