#pragma once
// Small platform services the views use: the user's downloads, and system
// notifications (the host installs the real notifier at start).
#include <QString>

#include <functional>
#include <string>

namespace lunobe {

// The folder that LUNOBE_HOME names (absolute, cleaned), which then holds
// all of Lunobe's files; empty when it is not set (tests, portable use).
QString lunobeHome();

// The folder the workspace's files live in, as the settings page shows it;
// the host names the real one at start. Without a host (tests, screenshots)
// it is the folder as the platform's users write it.
QString dataFolder();
void setDataFolder(const QString& folder);

// Where files "downloaded" by a view go: $LUNOBE_HOME/Downloads when that is
// set (tests, portable use), otherwise the user's Downloads folder.
QString downloadsDir();

// Writes text into the downloads folder under `name`, adding " (1)", " (2)" …
// before the extension when the name is taken; never overwrites. Returns the
// path written, or an empty string and `error` on failure.
QString saveTextAsFile(const QString& name, const std::string& text, QString* error = nullptr);

using Notifier = std::function<void(const QString& title, const QString& body)>;
void setNotifier(Notifier n);
// True when system notifications can be shown.
bool notificationsAvailable();
void showSystemNotification(const QString& title, const QString& body);

}  // namespace lunobe
