#pragma once
// Pinyin initials of a name, walked over its GBK bytes two at a time against
// the rows of the pinyin table.
#include "platform/datastore.h"

#include <QHash>
#include <QString>

namespace staff {

class PinyinIndex {
public:
    // Indexes the rows of a dw_pyb buffer (hn, py) by the GBK bytes of hn;
    // where several rows hold one text, the first in the buffer's order wins.
    void build(const pf::DataStore& pyb);
    int size() const { return m_first.size(); }

    // The first letter of py for each two-byte piece of the name's GBK form,
    // from its first byte on (a last odd byte is a one-byte piece); a piece
    // no row holds adds nothing.
    QString initials(const QString& name) const;

private:
    // A piece of one or two bytes as one number: its length above its bytes.
    static quint32 key(const char* bytes, qsizetype n);

    QHash<quint32, QChar> m_first; // a null QChar where py is empty
};

} // namespace staff
