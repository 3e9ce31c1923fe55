/*
 * Lists the stored documents in a grid and shows the text of the chosen one in a read-only pane.
 * onOpen() fills the grid; a double-click runs showDocument(), which takes the file name from the
 * current row, has documentPath() turn it into a path inside the program folder and decodes the
 * file as GBK. When no file is found, a message appears and the text already shown stays.
 */
#include "records/w_office.h"
#include "data/globals.h"
#include "platform/controls.h"
#include "platform/gbkcodec.h"
#include "platform/heldfiles.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"
#include "data/file_defs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace records {

// Both paths are made canonical before they are compared, so links and ".." are resolved and the
// test sees where the name really leads.
QString documentPath(const QString& programFolder, const QString& name)
{
    if (name.isEmpty() || programFolder.isEmpty())
        return {};
    const QString folder = QFileInfo(pf::localPath(programFolder)).canonicalFilePath();
    const QString path = pf::localPath(programFolder + QStringLiteral("\\") + name);
    const QString resolved = QFileInfo(path).canonicalFilePath(); // empty when there is no such file
    // An empty folder must stop here: below it would become the prefix "/", which every absolute
    // Unix path starts with.
    if (folder.isEmpty() || resolved.isEmpty())
        return {};
    // The closing slash keeps out neighbours that share the prefix: with the folder /app, the path
    // /app2/a.txt starts with "/app" but not with "/app/". A root folder already ends in a slash.
    const QString inside = folder.endsWith(u'/') ? folder : folder + u'/';
    return resolved.startsWith(inside) ? resolved : QString();
}

w_office::w_office()
    : pf::Window(QStringLiteral("w_office"), QStringLiteral("相关文件查询"), pf::WindowKind::Main, 3625, 2356)
{
    pf::formLook(this);
    setFont(pf::songti());

    QPushButton* cb_1 = pf::button(this, QStringLiteral("cb_1"), QStringLiteral("退出"), 3095, 1996, 457, 92);
    st_2 = pf::staticText(this, QStringLiteral("st_2"), QString(), 37, 2112, 3419, 72, QColor(255, 0, 0));
    st_1 = pf::staticText(this, QStringLiteral("st_1"), QString(), 37, 2008, 3008, 72, QColor(0, 0, 255));
    dw_1 = new pf::GridView(this, QStringLiteral("dw_1"));
    dw_1->setDataObject(data::dw_file());
    dw_1->setFrameShadow(QFrame::Sunken);
    // A click on a heading must not move the current row, which is the one
    // a double-click shows.
    dw_1->horizontalHeader()->setSectionsClickable(false);
    pf::place(dw_1, 37, 40, 882, 1840);
    mle_1 = new QPlainTextEdit(this);
    mle_1->setObjectName(QStringLiteral("mle_1"));
    mle_1->setReadOnly(true);
    mle_1->setLineWrapMode(QPlainTextEdit::NoWrap);
    mle_1->setFrameShadow(QFrame::Sunken);
    mle_1->setFont(pf::songti());
    pf::caption(mle_1, QStringLiteral("相关文件"));
    pf::place(mle_1, 955, 40, 2482, 1920);
    pf::setTabValues(this, {{"cb_1", 30}, {"dw_1", 20}, {"mle_1", 10}});

    connect(cb_1, &QPushButton::clicked, this, &w_office::closeWindow);
    connect(dw_1, &pf::GridView::rowDoubleClicked, this, &w_office::showDocument);
    // The signal's section number is dropped: a double-click on the heading shows the current
    // row's document, whichever heading was hit.
    connect(dw_1->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &w_office::showDocument);
}

void w_office::onOpen()
{
    dw_1->setTransObject(&pf::sqlca());
    if (dw_1->retrieve() < 0)
        pf::readErrorBox(); // an empty list would say there are no documents
    st_1->setText(QStringLiteral("提示：用鼠标左键双击左边一行进行相关文件查询。"));
    st_2->setText(QStringLiteral("注意：本系统收集的相关文件均来自因特网和报纸，仅供参考！执行政策请按照国家或相关部委下发的正式文件为准。"));
}

void w_office::showDocument()
{
    const int i_row = dw_1->getRow();
    // Rows count from 1, so a smaller number means that no row is current.
    if (i_row < 1)
        return;
    const QVariant s_txt = dw_1->store().item(i_row, QStringLiteral("text"));
    const QString path = s_txt.isNull() ? QString() : documentPath(vadu::ls_dir, s_txt.toString());
    // A subfolder passes documentPath(), so isFile() is needed to turn it away.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("找不到相关文件!"));
        return;
    }
    // One read; a file that cannot be read, or is empty, shows nothing. A
    // name that leads to the database, which stands in the program folder,
    // is not opened beside the connection.
    QString sss;
    QFile i_wj(path);
    if (!pf::heldOpen(path) && i_wj.open(QIODevice::ReadOnly)) {
        // Reads at most 1048576 bytes; a longer file is shown only up to there.
        const QByteArray bytes = i_wj.read(kReadBytes);
        pf::GbkDecoder gbk;
        // The cut can fall between the two bytes of a GBK character, so the decoder gets the
        // length from gbkWholeLength() and not the raw byte count.
        sss = gbk.decode(bytes.constData(), pf::gbkWholeLength(bytes.constData(), int(bytes.size())));
        i_wj.close();
    }
    mle_1->setPlainText(sss);
}

} // namespace records
