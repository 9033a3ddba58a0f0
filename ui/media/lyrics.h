#pragma once
// Time-synced lyrics: LRC parsing, the text encodings found in the wild, the
// lyrics file beside a track, and a loader that keeps the file work off the
// UI thread.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <vector>

namespace lunobe::media {

struct LyricLine {
  double time = 0;  // seconds
  QString text;
  bool operator==(const LyricLine&) const = default;
};
using Lyrics = std::vector<LyricLine>;

// Lines with a time tag ([minutes:seconds] or [minutes:seconds.fraction]),
// sorted by time. Only the first tag of a line counts; everything after it,
// trimmed, is the text. Lines without a tag are dropped.
Lyrics parseLrc(const QString& text);

// UTF-8 when the bytes are valid UTF-8 (a leading BOM is skipped), otherwise
// GB18030, which is what most Chinese lyrics files that are not UTF-8 use.
QString decodeLyricsText(const QByteArray& bytes);

// Only this much of a lyrics file is read: real files are a few kilobytes,
// and a huge or binary file must not cost seconds or hundreds of megabytes.
inline constexpr qint64 kLyricsReadLimit = 2 * 1024 * 1024;
// Reads, decodes and parses a file (no lines when it cannot be read). Blocks
// on the disk: call it off the UI thread (LyricsLoader does).
Lyrics readLyricsFile(const QString& path);

// The lyrics file that sits beside a track file under the same base name
// (".lrc", or ".LRC"), when `accept` takes it (it exists and may be read);
// otherwise an empty text.
QString lyricsFileBeside(const QString& trackPath, const std::function<bool(const QString&)>& accept);

// The index of the last line whose time is at or before the position, or -1.
int currentLyricIndex(const Lyrics& lines, double position);

// The two lines the lyrics display shows at a position.
struct LyricsDisplay {
  QString current;
  QString next;
};
LyricsDisplay lyricsDisplay(const Lyrics& lines, double position, const QString& displayName);

// Loads lyrics files on a worker thread; only the latest request is
// delivered, on the thread the loader lives in.
class LyricsLoader : public QObject {
  Q_OBJECT
 public:
  explicit LyricsLoader(QObject* parent = nullptr);
  ~LyricsLoader() override;
  // Starts reading a file; an earlier request still running is dropped.
  void load(const QString& path);
  // Drops any request still running.
  void cancel() {
    ++generation_;
    busy_ = false;
  }
  bool busy() const { return busy_; }

 signals:
  void loaded(const QString& path, const lunobe::media::Lyrics& lines);

 private:
  QThreadPool pool_;
  quint64 generation_ = 0;
  bool busy_ = false;
};

}  // namespace lunobe::media
