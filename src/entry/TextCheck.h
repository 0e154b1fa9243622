#pragma once

#include <QString>

namespace mera {

// Names of species, scientific names and sites: letters A-Z/a-z, digits, blank and & ' ( ) - /.
// The empty text fails. Shows nothing.
bool CheckText(const QString& text);

// Why a user name cannot name the month files, which carry it in their names.
enum class UserNameFault {
    None,
    Character, // \ / : * ? " < > | or a control character
    Ends,      // begins with "."
    TooLong,   // with the month, the year and the save's temporary ending, longer than a file name may be here
};
UserNameFault userNameFault(const QString& name);

} // namespace mera
