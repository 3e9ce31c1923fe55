#pragma once
// Values a test gives a file writer as variants, each held as the writer
// takes it.
#include "platform/datastore_fetch.h"

#include <QVariant>
#include <QVariantList>

namespace ts {

// `v` as a writer takes it, valid until the next call.
inline pf::BoundValue held(const QVariant& v)
{
    static QVariantList keep;
    keep = {v};
    return pf::boundValue(keep.first(), &keep);
}

} // namespace ts
