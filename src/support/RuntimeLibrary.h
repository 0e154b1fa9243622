#pragma once

#include <QLibrary>
#include <QString>

#include <type_traits>

namespace mera {

// A library loaded by name when first needed rather than linked, its names kept to itself. Functions are
// resolved into typed pointers; the first failure is kept to tell the user.
class RuntimeLibrary {
public:
    explicit RuntimeLibrary(const QString& name, QLibrary::LoadHints hints = {})
        : m_library(name)
    {
        m_library.setLoadHints(hints);
        if (!m_library.load())
            m_error = m_library.errorString();
    }

    template <typename Function> void resolve(Function& function, const char* name)
    {
        if (!m_error.isEmpty() && !m_library.isLoaded())
            return;
        function = reinterpret_cast<std::remove_reference_t<Function>>(m_library.resolve(name));
        if (!function && m_error.isEmpty())
            m_error = QStringLiteral("%1 lacks %2").arg(m_library.fileName(), QLatin1String(name));
    }

    // Empty when the library loaded and every function asked for was found.
    const QString& error() const { return m_error; }

private:
    QLibrary m_library;
    QString m_error;
};

} // namespace mera
