#pragma once
// What the program is asked to do at start. Qt's own options (-platform and
// the like) are left to Qt.
//
//   --hidden            start in the tray: the main window stays away until
//                       the tray (or a later start) asks for it
//   --autostart on|off  write or remove the login entry that starts Lunobe
//                       hidden, then end
//   --help, --version   print and end
#include <QString>
#include <QStringList>

#include <optional>

namespace lunobe {

struct CommandLine {
  bool hidden = false;
  std::optional<bool> autostart;
  bool help = false;
  bool version = false;
  QString error;  // a malformed option; the program then prints it and ends
};

// `args` without the program's name.
CommandLine parseCommandLine(const QStringList& args);
CommandLine parseCommandLine(int argc, char** argv);

QString usageText();

// Carries out what ends the program at once (help, version, autostart, an
// error) without a display, and returns the exit code; nothing for a normal
// start.
std::optional<int> runCommandLineTask(const CommandLine& cli, int argc, char** argv, const char* version);

}  // namespace lunobe
