#pragma once
// w_change "员工数据修改": find an employee, edit the register row in the
// free form dw_change, save it, or delete the employee with every leave record.
#include "platform/dataviews.h"
#include "platform/windows.h"

class QPushButton;

namespace staff {

class EmployeeSearch;

class w_change : public pf::Window {
    Q_OBJECT
public:
    explicit w_change(QWidget* parent = nullptr);
    void onOpen() override;

    EmployeeSearch* search() const { return m_search; }
    pf::FormView* form() const { return dw_1; }

private:
    void buildForm();
    void load(const QString& column, const QString& text);
    void save();
    void deleteEmployee();

    EmployeeSearch* m_search = nullptr;
    pf::FormView* dw_1 = nullptr;
    QPushButton *cb_1 = nullptr, *cb_3 = nullptr, *cb_4 = nullptr;
};

} // namespace staff
