#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace mera::test {

// Acts on a modal window once it is up: waits (event loop running) until the active modal widget has
// the given objectName, then runs the action on it. Use before the call that runs exec().
void whenModal(const QString& objectName, std::function<void(QWidget*)> action, int timeoutMs = 5000);

// Closes any modal window still open; call from cleanup() so a failed test does not hang the next.
void closeLeftoverModals();

// Finds a named child of the expected type, failing loudly when it is missing.
template <typename T> T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child named %s", name);
    return found;
}

} // namespace mera::test
