#pragma once

#include <QString>
#include <QStringList>

namespace mera {

struct UserInfo {
    QString UserName;
    QString UserTown;
    QString UserGridRef;
};

// The program-wide state shared by the windows, from start to end of a run.
struct AppState {
    QString DataPath; // the data folder, no trailing separator
    QString DbPath;   // DataPath + "/MERADb.mdb"
    UserInfo CurrentUser;
    bool OldFileLoaded = false;
    QString PickedDate; // last date the date picker passed back; never emptied once set
    bool CalendarOpen = false;
};

AppState& app();

// "January" to "December", fixed English names.
const QStringList& MonthNames();

} // namespace mera
