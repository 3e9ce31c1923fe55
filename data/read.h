#pragma once
// The answer of a read that can fail: a value, or the failure itself (the
// database's text stays in the transaction's SQLErrText). A failed read is
// never taken as "no row" or as 0.
#include "platform/transaction.h"

#include <optional>
#include <utility>

namespace data {

template <class T>
class Read {
public:
    Read(T value) : m_value(std::move(value)) {}
    static Read failure() { return Read(); }

    bool failed() const { return !m_value.has_value(); }
    const T& operator*() const { return *m_value; }
    const T* operator->() const { return &*m_value; }

private:
    Read() = default;
    std::optional<T> m_value;
};

// `value`, unless the last statement on `t` failed.
template <class T>
Read<T> readResult(const pf::Transaction& t, T value)
{
    if (t.failed())
        return Read<T>::failure();
    return Read<T>(std::move(value));
}

} // namespace data
