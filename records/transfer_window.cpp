/*
 * Moves one table between the database and files, on an import page and an export page built from
 * the same DataDef. onOpen reads the table once into dw_1 and shows the same rows in dw_2.
 * Deleting and importing change only the store of dw_1, and save sends those changes to the
 * database in one unit of work. Export writes dw_2, so it gives the table as read at open, without
 * later imports or deletions.
 */
#include "records/transfer_window.h"
#include "platform/controls.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>

namespace records {

namespace {

// Descriptions and patterns alternate, separated by commas; exportFile appends one more pair for
// .xls, so the order and the commas matter.
const QString kFilters = QStringLiteral("Dbase Files (*.dbf), *.dbf,") + QStringLiteral("Text Files (*.txt),*.txt");

// Position 0, 0 is only a placeholder, since the page layouts place the button. Fixing the size
// keeps them from stretching or shrinking it.
QPushButton* fixedButton(QWidget* parent, const char* name, const QString& text)
{
    QPushButton* b = pf::button(parent, QString::fromLatin1(name), text, 0, 0, 457, 92);
    b->setFixedSize(b->size());
    return b;
}

QLabel* rowCountLine(QWidget* parent, const char* name)
{
    QLabel* l = pf::staticText(parent, QString::fromLatin1(name), QStringLiteral("共"), 0, 0, 800, 72);
    // Reserves the full width while the text is still the short "共", so the buttons beside it stay
    // put when the count is filled in.
    l->setMinimumWidth(l->width());
    return l;
}

pf::GridView* grid(QWidget* parent, const char* name, const pf::DataDef& def)
{
    auto* g = new pf::GridView(parent, QString::fromLatin1(name));
    g->setDataObject(def);
    g->setFrameShadow(QFrame::Sunken);
    return g;
}

} // namespace

// Wording for an importFile result below 1; positive results are row counts and don't belong here.
// Zero is an error too: too many rows. The texts begin with a space because import appends them to
// its own message. Codes not listed get the general text.
QString importErrorText(int result)
{
    switch (result) {
    case 0: return QStringLiteral(" 行太多！");
    case -1: return QStringLiteral(" 没有行！");
    case -2: return QStringLiteral(" 空文件！");
    case -3: return QStringLiteral(" 非法参数！");
    case -4: return QStringLiteral(" 无效输入！");
    case -5: return QStringLiteral(" 不能打开文件！");
    case -6: return QStringLiteral(" 不能关闭文件！");
    case -7: return QStringLiteral(" 空文件！");
    case -8: return QStringLiteral(" 非TXT文件！");
    case -9: return QStringLiteral(" 用户取消导入！");
    case -10: return QStringLiteral(" 不是标准的DBF3文件！");
    }
    return QStringLiteral(" 请与管理员联系！");
}

// The format follows from the file name, not from the filter chosen in the dialog: "a.txt" gives
// Text. Without a known extension there is no format, and exportFile writes nothing.
std::optional<pf::SaveAsType> exportFormat(const QString& fileName)
{
    if (fileName.contains(QLatin1String(".dbf")))
        return pf::SaveAsType::DBase3;
    if (fileName.contains(QLatin1String(".txt")))
        return pf::SaveAsType::Text;
    if (fileName.contains(QLatin1String(".xls")))
        return pf::SaveAsType::Excel;
    return std::nullopt;
}

TransferWindow::TransferWindow(const TransferConfig& config, QWidget* parent)
    : pf::Window(config.window, config.title, pf::WindowKind::Main, config.size.width(), config.size.height(), parent)
{
    pf::formLook(this);
    setFont(pf::songti());

    tab_1 = new QTabWidget(this);
    tab_1->setObjectName(QStringLiteral("tab_1"));
    tab_1->setStyleSheet(QStringLiteral("QTabBar::tab:selected { font-weight: bold; }"));
    // The page is created without a parent; addTab hands it to the tab widget, which then owns it.
    // The returned index is kept for the tooltip and for opening on this page.
    const int in = tab_1->addTab(importPage(config.def), style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("数据导入"));
    tab_1->setTabToolTip(in, QStringLiteral("数据导入"));
    const int out = tab_1->addTab(exportPage(config.def), style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("数据导出"));
    tab_1->setTabToolTip(out, QStringLiteral("数据导出"));
    tab_1->setCurrentIndex(in);

    QPushButton* cb_1 = fixedButton(this, "cb_1", QStringLiteral("退出"));
    connect(cb_1, &QPushButton::clicked, this, &TransferWindow::closeWindow);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tab_1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cb_1);
    layout->addLayout(bottom);
}

// Also sets dw_1, st_1 and the buttons cb_2 to cb_4, which onOpen uses without a check, so both
// pages must be built in the constructor.
QWidget* TransferWindow::importPage(const pf::DataDef& def)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabpage_1"));
    dw_1 = grid(page, "dw_1", def);
    st_1 = rowCountLine(page, "st_1");
    cb_2 = fixedButton(page, "cb_2", QStringLiteral("删除旧记录"));
    cb_3 = fixedButton(page, "cb_3", QStringLiteral("导入"));
    cb_4 = fixedButton(page, "cb_4", QStringLiteral("存盘"));
    connect(cb_2, &QPushButton::clicked, this, &TransferWindow::deleteOldRecords);
    connect(cb_3, &QPushButton::clicked, this, &TransferWindow::import);
    connect(cb_4, &QPushButton::clicked, this, &TransferWindow::save);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(dw_1, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(st_1);
    row->addWidget(cb_2);
    row->addWidget(cb_3);
    row->addWidget(cb_4);
    row->addStretch();
    layout->addLayout(row);
    return page;
}

QWidget* TransferWindow::exportPage(const pf::DataDef& def)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabpage_2"));
    dw_2 = grid(page, "dw_2", def);
    st_2 = rowCountLine(page, "st_2");
    cb_5 = fixedButton(page, "cb_5", QStringLiteral("导出"));
    connect(cb_5, &QPushButton::clicked, this, &TransferWindow::exportFile);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(dw_2, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(st_2);
    row->addWidget(cb_5);
    row->addStretch();
    layout->addLayout(row);
    return page;
}

void TransferWindow::onOpen()
{
    // Both grids show the table as read at open: one read, whose rows the
    // export page shares (they stay as read, whatever the import page does).
    // A grid that was not read is no empty table: its page takes no action,
    // so it is neither exported nor taken as the rows a save replaces.
    dw_1->setTransObject(&pf::sqlca());
    dw_2->setTransObject(&pf::sqlca());
    // An empty table returns 0 and counts as read, so its buttons stay enabled; only a negative
    // result disables them.
    const bool read = dw_1->retrieve() >= 0;
    if (read)
        dw_2->showRowsOf(dw_1->store());
    else
        pf::readErrorBox();
    for (QPushButton* action : {cb_2, cb_3, cb_4, cb_5})
        action->setEnabled(read);
    showRowCount(st_1, dw_1);
    showRowCount(st_2, dw_2);
}

void TransferWindow::showRowCount(QLabel* line, pf::GridView* grid)
{
    line->setText(QStringLiteral("共%1条数据").arg(grid->store().rowCount()));
}

void TransferWindow::import()
{
    const pf::FileChoice choice =
        pf::getFileOpenName(QStringLiteral("请选择需要导入的文件"), QStringLiteral("dbf"), kFilters);
    // 1 means a file was chosen, 0 that the operator cancelled; any other value is a dialog error.
    if (choice.result == 1) {
        // The rows go into the store only and reach the database with save. A result of 120 is
        // reported as 120 rows; -5 goes to importErrorText, which says the file can't be opened.
        const int n = pf::importFile(dw_1->store(), choice.path);
        if (n >= 1)
            pf::messageBox(QStringLiteral("提示"), QStringLiteral("用户导入成功!共%1条数据。").arg(n));
        else
            pf::messageBox(QStringLiteral("提示"), QStringLiteral("用户导入出错!") + importErrorText(n),
                           pf::Icon::StopSign);
    } else if (choice.result == 0) {
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("用户取消导入!"));
    } else {
        pf::messageBox(QStringLiteral("出错"), QStringLiteral("用户导入出错!"), pf::Icon::StopSign);
    }
    showRowCount(st_1, dw_1);
}

// Takes the rows out of the store; the table itself keeps them until save sends the pending
// deletions. Rows count from 1, so the range 1 to rowCount covers them all, and an empty store is
// skipped.
void TransferWindow::deleteOldRecords()
{
    pf::DataStore& s = dw_1->store();
    if (s.rowCount() > 0)
        s.deleteRows(1, s.rowCount());
    showRowCount(st_1, dw_1);
}

void TransferWindow::save()
{
    // The store writes every pending deletion before the first insert, so a
    // file that brings back the keys of the rows taken out saves.
    if (pf::unitOfWork([this] { return dw_1->store().update() == 1; })) {
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("数据保存成功!"), pf::Icon::Information);
        return;
    }
    pf::messageBox(QStringLiteral("错误"), QStringLiteral("数据保存出错,请查明是否主键重复!"), pf::Icon::StopSign);
}

void TransferWindow::exportFile()
{
    const pf::FileChoice choice = pf::getFileSaveName(
        QStringLiteral("请选择要另存的文件"), QStringLiteral("dbf"),
        kFilters + QStringLiteral(",") + QStringLiteral("Excle Files (*.xls),*.xls"));
    // Cancelling and a dialog error both end here without a message.
    if (choice.result != 1)
        return;
    // The file name decides the format, while the full path says where to write.
    const std::optional<pf::SaveAsType> format = exportFormat(choice.file);
    if (!format) {
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("取消文件保存!"));
        return;
    }
    if (pf::saveAs(dw_2->store(), choice.path, *format) == 1)
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("文件保存成功!"));
    else
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("文件保存失败!"));
}

} // namespace records
