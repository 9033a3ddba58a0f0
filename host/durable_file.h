#pragma once
// The few file operations whose durability matters, one function each with a
// Windows and a POSIX branch. Each returns an empty string on success and the
// system's description of the failure otherwise.
#include <QByteArray>
#include <QString>

#include <optional>

namespace lunobe {

// Creates the folder with every missing parent.
QString makeDirectories(const QString& dir);

// Creates or truncates `path`, writes `bytes` and forces them to the disk;
// with `modifiedMs`, the file's modification time is set to it. Only a
// regular file is written: a FIFO or a folder in its place fails at once.
QString writeFileDurably(const QString& path, const QByteArray& bytes, std::optional<qint64> modifiedMs = {});

// Moves `from` over `to` in one step: `to` names either the old or the new file
// at every instant, never nothing. On POSIX the folder entry is synced as well.
QString replaceFile(const QString& from, const QString& to);

// Writes `bytes` beside `path` as `tmpPath`, then replaces `path` with it.
QString replaceFileContents(const QString& path, const QString& tmpPath, const QByteArray& bytes,
                            std::optional<qint64> modifiedMs = {});

}  // namespace lunobe
