#pragma once
// Holds a text box to a width in GBK bytes, as the register's columns count.
#include <QValidator>

namespace staff {

class GbkLimit : public QValidator {
public:
    GbkLimit(int bytes, QObject* parent) : QValidator(parent), m_bytes(bytes) {}
    State validate(QString& input, int& pos) const override;

private:
    int m_bytes;
};

} // namespace staff
