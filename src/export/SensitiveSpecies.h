#pragma once

#include <QSet>
#include <QString>

namespace mera {

// Species whose positions are blurred to the 10 km square on export, and whose site names the national
// schemes' exports withhold. The society keeps the list in a data file beside the program.
class SensitiveSpecies {
public:
    // The list file: UTF-8, tab-separated, a heading row, then vernacular and scientific name. False, the
    // list left empty, when the file cannot be read.
    bool load(const QString& fName);
    void add(const QString& vernacular, const QString& scientific);
    // Matched on the scientific name, else on the vernacular name without the program's markers ("**",
    // " (R)"), case ignored.
    bool contains(const QString& vernacular, const QString& scientific) const;
    bool isEmpty() const { return m_names.isEmpty(); }

    // The shipped list, beside the program.
    static QString defaultFile();

private:
    QSet<QString> m_names;
};

// A species or site name without the program's markers: "**" (not verified) and "(R)" (rare).
QString plainName(const QString& name);

} // namespace mera
