/*
 * Answers Invalid rather than Intermediate, so an overlong edit is refused at once.
 */
#include "staff/employee_gbklimit.h"
#include "platform/text.h"

namespace staff {

QValidator::State GbkLimit::validate(QString& input, int&) const
{
    return pf::gbkLen(input) <= m_bytes ? Acceptable : Invalid;
}

} // namespace staff
