#pragma once
// w_xjd_pz "领导批假登记": find an employee, pick one of the pending leave
// records, register the leaders' decision, approvers and opinions on the
// approval slip, save, delete or print it. It reads sqlca and s_dwmc and
// writes no global.
#include "platform/dataviews.h"
#include "platform/windows.h"

#include <QComboBox>
#include <QPushButton>
#include <optional>

namespace pf {
class ReportView;
}
namespace staff {
class EmployeeSearch;
}

namespace records {

class w_xjd_pz : public pf::Window {
    Q_OBJECT
public:
    w_xjd_pz();
    void onOpen() override;

    staff::EmployeeSearch* search() const { return m_search; }
    pf::ReportView* slip() const { return dw_1; }
    pf::GridView* pendingList() const { return dw_2; }

    // The buttons' events.
    void save();
    void deleteRecord();

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    // The pending-record list dw_2 over dddw_xjxx.
    std::optional<bool> listPending(const QString& code);
    // The record pick: the selected record into the slip form dw_1.
    void pickRecord();
    void backgroundClick();

    staff::EmployeeSearch* m_search;
    pf::ReportView* dw_1;
    pf::GridView* dw_2;
    QComboBox* ddlb_1; // the decision list
    QPushButton *cb_1, *cb_2, *cb_3, *cb_4, *cb_5, *cb_6;
};

} // namespace records
