/*
 * Turns the arguments into a CommandLine record, then carries out the requests that end the
 * program. Parsing only records what was asked; nothing is printed or changed until
 * runCommandLineTask receives the record. That call gives an exit code when the program should
 * end, and nullopt when start should go on.
 */
#include "command_line.h"

#include <QCoreApplication>

#include <cstdio>

#include "autostart.h"

namespace lunobe {

// An argument that matches no branch is skipped without an error, so options meant for Qt pass
// through.
CommandLine parseCommandLine(const QStringList& args) {
  CommandLine cli;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--hidden")) {
      cli.hidden = true;
    } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      cli.help = true;
    } else if (a == QLatin1String("--version")) {
      cli.version = true;
    } else if (a == QLatin1String("--autostart") || a.startsWith(QLatin1String("--autostart="))) {
      QString value;
      // "--autostart=on" takes the text after the first '='. "--autostart on" takes the next
      // argument, and ++i keeps the loop from reading it again. With neither, value stays empty
      // and ends in the error branch.
      if (a.contains(QLatin1Char('=')))
        value = a.mid(a.indexOf(QLatin1Char('=')) + 1);
      else if (i + 1 < args.size())
        value = args[++i];
      if (value == QLatin1String("on")) {
        cli.autostart = true;
      } else if (value == QLatin1String("off")) {
        cli.autostart = false;
      } else {
        cli.error = QStringLiteral("--autostart takes on or off");
        return cli;
      }
    }
  }
  return cli;
}

CommandLine parseCommandLine(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  return parseCommandLine(args);
}

QString usageText() {
  return QStringLiteral(
      "Usage: lunobe [--hidden] [--autostart on|off]\n"
      "  --hidden            start in the system tray without showing the main window\n"
      "  --autostart on|off  start Lunobe (hidden) when you log in, or stop doing so\n"
      "  --version           print the version\n"
      "  --help              print this help\n");
}

std::optional<int> runCommandLineTask(const CommandLine& cli, int argc, char** argv, const char* version) {
  // Errors come first: "--help --autostart=maybe" prints the error and returns 2.
  if (!cli.error.isEmpty()) {
    std::fprintf(stderr, "lunobe: %s\n%s", qPrintable(cli.error), qPrintable(usageText()));
    return 2;
  }
  if (cli.help) {
    std::fputs(qPrintable(usageText()), stdout);
    return 0;
  }
  if (cli.version) {
    std::printf("Lunobe %s\n", version);
    return 0;
  }
  // Tests presence, not the value: "off" holds false and still goes on to setAutostart.
  if (!cli.autostart) return std::nullopt;
  // The program's own path is needed; a display is not.
  QCoreApplication app(argc, argv);
  QString error;
  if (!setAutostart(*cli.autostart, &error)) {
    std::fprintf(stderr, "lunobe: %s\n", qPrintable(error));
    return 1;
  }
  std::printf("%s %s\n", *cli.autostart ? "autostart on:" : "autostart off:", qPrintable(autostartEntryPath()));
  return 0;
}

}  // namespace lunobe
