#pragma once
// Where the program keeps its files.
//
// Snapshot ("state.json"): the roaming application-data folder joined with the
// application identifier (%APPDATA%\com.quillbay.personal on Windows,
// $XDG_DATA_HOME/com.quillbay.personal, by default
// ~/.local/share/com.quillbay.personal, on Linux).
//
// Store database ("store.sqlite3") and window state (".window-state.json"): the
// local application-data folder of the same identifier
// (%LOCALAPPDATA%\com.quillbay.personal on Windows). Linux has no separate
// local folder, so there both are the same folder.
//
// LUNOBE_HOME=/x replaces both roots: everything then lives in
// /x/com.quillbay.personal, as on Linux.
#include <QString>

namespace lunobe {

inline constexpr const char* kAppIdentifier = "com.quillbay.personal";

// Empty when the system gives no such folder.
QString snapshotDir();
QString localDataDir();

// The store's database file: localDataDir()/store.sqlite3.
QString storeDatabasePath();

}  // namespace lunobe
