#pragma once

#include <QString>

namespace mera {

// Names of species, scientific names and sites: letters A-Z/a-z, digits, blank and & ' ( ) - /.
// The empty text fails. Shows nothing.
bool CheckText(const QString& text);

} // namespace mera
