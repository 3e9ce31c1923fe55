#pragma once
// The application's global variables: all texts, empty at start, never
// stored. Windows hand values to each other through them.
#include <QString>

namespace vadu {

inline QString bh_str;     // operator code typed at login, trimmed
inline QString g_operater; // name of the operator found at login
inline QString g_password; // stored password value of that operator
inline QString ls_dir;     // program folder, set when the frame opens
inline QString s_dwmc;     // organisation name
inline QString s_sss;      // value taken from a pick list
inline QString s_xlh;      // main.id of an employee handed over
inline QString s_gh;       // main.code of that employee
inline QString s_name;     // main.name of that employee
inline QString s_nd;       // a year as four-digit text
inline QString s_type;     // a leave-type name
inline QString s_xjxlh;    // xjxxb.id of the leave record to print
inline QString s_tsmc;     // caption of the slip's extra-days line

// Back to the start state (tests).
inline void resetGlobals()
{
    for (QString* g : {&bh_str, &g_operater, &g_password, &ls_dir, &s_dwmc, &s_sss, &s_xlh, &s_gh, &s_name, &s_nd,
                       &s_type, &s_xjxlh, &s_tsmc})
        g->clear();
}

} // namespace vadu
