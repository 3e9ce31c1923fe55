#pragma once
// Fills sqlca from the connection settings file each time it is made, and
// connects or disconnects it. It keeps nothing: the connection lives in sqlca.
#include <QString>

namespace app {

// The connection settings file, on this system.
QString connectionSettingsPath();

// "1", "true", "on" and "yes" in any case; every other text is false.
bool autoCommitFromText(const QString& text);

class n_vadu_connectservice {
public:
    n_vadu_connectservice();

    int of_getconnectioninfo(QString& as_dbms, QString& as_database, QString& as_userid, QString& as_dbpass,
                             QString& as_logid, QString& as_logpass, QString& as_server, QString& as_dbparm,
                             QString& as_lock, QString& as_autocommit) const;
    // Connects sqlca. A missing SQLite file is not opened (that would create
    // it), and a database without the system's tables is closed again; both
    // are reported as a failed connection.
    long of_connectdb();
    long of_disconnectdb();
};

} // namespace app
