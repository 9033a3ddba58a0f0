#pragma once
// The few file operations whose durability matters, one function each with a
// Windows and a POSIX branch. Each returns an empty string on success and the
// system's description of the failure otherwise.
#include <QByteArray>
#include <QString>

namespace lunobe {

// Creates the folder with every missing parent.
QString makeDirectories(const QString& dir);

// Creates or truncates `path`, writes `bytes` and forces them to the disk.
QString writeFileDurably(const QString& path, const QByteArray& bytes);

// Moves `from` over `to` in one step: `to` names either the old or the new file
// at every instant, never nothing. On POSIX the folder entry is synced as well.
QString replaceFile(const QString& from, const QString& to);

// Writes `bytes` beside `path` as `tmpPath`, then replaces `path` with it.
QString replaceFileContents(const QString& path, const QString& tmpPath, const QByteArray& bytes);

}  // namespace lunobe
