#pragma once

#include <QPointer>

#include <utility>

// The one instance of a window that exists at most once. It is made on first use and again after it was closed and
// deleted; the guarded pointer notices the deletion, so no one is handed a dangling window.
template <typename T> class SingleInstance
{
public:
    // The instance; when there is none, `make()` makes it. Takes a maker, not constructor arguments, so that the
    // windows keep their constructors private.
    template <typename Make> T* get(Make&& make)
    {
        return get(std::forward<Make>(make), [](T*) {});
    }

    // As above; a newly made instance is already reachable through get() and exists() when `opened(instance)` runs,
    // so the opening may ask for it again.
    template <typename Make, typename Opened> T* get(Make&& make, Opened&& opened)
    {
        if (!m_instance) {
            m_instance = make();
            opened(m_instance.data());
        }
        return m_instance;
    }

    bool exists() const { return !m_instance.isNull(); }
    // The instance while it exists, else nullptr; never makes one.
    T* current() const { return m_instance.data(); }

private:
    QPointer<T> m_instance;
};
