#pragma once
// Starting with the desktop session: an entry in the user's autostart folder
// that starts Lunobe in the tray (the program's --hidden start), so the main
// window stays away until the user opens it from the tray.
#include <QString>
#include <QStringList>

namespace lunobe {

// The folder the desktop reads at login: $XDG_CONFIG_HOME/autostart (by
// default ~/.config/autostart), or $LUNOBE_HOME/autostart when that is set.
QString autostartDir();
// The entry there, named after the program's own desktop entry.
QString autostartEntryPath();

// True when the entry exists and the desktop would run it: not marked Hidden
// and not switched off by the session's own setting.
bool autostartEnabled();
// Writes (on) or removes (off) the entry. Doing it twice changes nothing.
// False with `error` when the folder or the file cannot be written.
bool setAutostart(bool on, QString* error = nullptr);

// The command the entry runs: this program with --hidden. The program is
// "lunobe" when that is what PATH finds, otherwise its full path (a build run
// in place, a copy outside PATH).
QStringList autostartCommand();
// The entry's text for a command; empty when an argument holds a character
// that an entry cannot carry (a line break or another control character).
QString autostartEntryText(const QStringList& command);
// One argument as a desktop entry's Exec value takes it, before the value's
// own escaping: quoted, with the characters special inside quotes escaped,
// when it holds anything a shell would read.
QString execQuoted(const QString& arg);

}  // namespace lunobe
