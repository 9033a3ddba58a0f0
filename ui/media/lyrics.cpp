/*
 * Turns the bytes of a lyrics file into lines sorted by time and finds the lines that belong to a
 * playing position. A load runs on the pool's one thread, through reading, decoding and parsing,
 * and its result is posted back to the loader's thread. generation_ and busy_ are touched on that
 * thread alone and have no lock, so load() and cancel() must be called there.
 */
#include "lyrics.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

#include "json.h"
#include "music_rules.h"

namespace lunobe::media {
namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Digits from `i`; returns the index after them.
qsizetype digits(QStringView s, qsizetype i) {
  while (i < s.size() && isDigit(s[i])) ++i;
  return i;
}

// The first time tag of a line: its time and where the text after it starts.
bool firstTag(QStringView line, double* time, qsizetype* textStart) {
  // A bracket that is not a time tag is passed over: "[ar:X][01:02.5]Hi" fails at "ar" and then
  // gives 62.5 seconds and the text "Hi".
  for (qsizetype open = line.indexOf(QLatin1Char('[')); open >= 0; open = line.indexOf(QLatin1Char('['), open + 1)) {
    const qsizetype minutesEnd = digits(line, open + 1);
    if (minutesEnd == open + 1 || minutesEnd >= line.size() || line[minutesEnd] != QLatin1Char(':')) continue;
    const qsizetype secondsStart = minutesEnd + 1;
    qsizetype end = digits(line, secondsStart);
    if (end == secondsStart) continue;
    if (end < line.size() && line[end] == QLatin1Char('.')) {
      const qsizetype fractionEnd = digits(line, end + 1);
      if (fractionEnd == end + 1) continue;
      end = fractionEnd;
    }
    if (end >= line.size() || line[end] != QLatin1Char(']')) continue;
    const double minutes = line.mid(open + 1, minutesEnd - open - 1).toDouble();
    const double seconds = line.mid(secondsStart, end - secondsStart).toDouble();
    *time = minutes * 60 + seconds;
    *textStart = end + 1;
    return true;
  }
  return false;
}

}  // namespace

Lyrics parseLrc(const QString& text) {
  Lyrics out;
  const QStringView all(text);
  qsizetype start = 0;
  while (start <= all.size()) {
    qsizetype end = all.indexOf(QLatin1Char('\n'), start);
    if (end < 0) end = all.size();
    QStringView line = all.mid(start, end - start);
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    double time = 0;
    qsizetype textStart = 0;
    // A second tag stays in the text: "[00:10][00:20]Hi" becomes one line at 10 seconds reading
    // "[00:20]Hi".
    if (firstTag(line, &time, &textStart)) out.push_back({time, jsTrim(line.mid(textStart).toString())});
    start = end + 1;
  }
  // Lines with equal times keep their file order; currentLyricIndex needs the sorting for its
  // binary search.
  std::stable_sort(out.begin(), out.end(), [](const LyricLine& a, const LyricLine& b) { return a.time < b.time; });
  return out;
}

QString decodeLyricsText(const QByteArray& bytes) {
  // Stateless makes a character cut off at the end count as an error instead of being held for a
  // next call.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  QStringDecoder gb("GB18030", QStringConverter::Flag::Stateless);
  if (!gb.isValid()) return text;  // no GB18030 in this Qt: replacement characters it is
  return gb.decode(bytes);
}

Lyrics readLyricsFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray bytes = f.read(kLyricsReadLimit);
  if (f.size() > kLyricsReadLimit) {
    // Cut at the last line break, so no half line or half character is read.
    const qsizetype lastBreak = bytes.lastIndexOf('\n');
    // Half a UTF-8 character at the cut would count as an error and send the whole text to the
    // GB18030 decoder.
    if (lastBreak >= 0) bytes.truncate(lastBreak);
  }
  return parseLrc(decodeLyricsText(bytes));
}

QString lyricsFileBeside(const QString& trackPath, const std::function<bool(const QString&)>& accept) {
  if (trackPath.isEmpty()) return {};
  // With no separator the result is -1, so left(0) gives an empty folder part.
  const qsizetype slash = std::max(trackPath.lastIndexOf(QLatin1Char('/')), trackPath.lastIndexOf(QLatin1Char('\\')));
  const QString base = trackPath.left(slash + 1) + titleFromFileName(trackPath);
  for (const char* ext : {".lrc", ".LRC"}) {
    const QString candidate = base + QLatin1String(ext);
    if (candidate == trackPath) continue;
    if (accept ? accept(candidate) : QFileInfo(candidate).isFile()) return candidate;
  }
  return {};
}

int currentLyricIndex(const Lyrics& lines, double position) {
  // Finds the first line later than the position: for times 1, 5, 5, 9 and position 5 that is
  // index 3, so the answer is 2. No lines, or a position before the first, gives -1.
  auto after =
      std::upper_bound(lines.begin(), lines.end(), position, [](double p, const LyricLine& l) { return p < l.time; });
  return static_cast<int>(after - lines.begin()) - 1;
}

LyricsDisplay lyricsDisplay(const Lyrics& lines, double position, const QString& displayName) {
  const int i = currentLyricIndex(lines, position);
  const QString ambience = displayName.toUpper() + QStringLiteral(" · LOCAL AMBIENCE");
  if (i < 0) return {QStringLiteral("让声音把注意力带回此刻"), ambience};
  const auto next = static_cast<size_t>(i) + 1;
  return {lines[static_cast<size_t>(i)].text, next < lines.size() ? lines[next].text : ambience};
}

LyricsLoader::LyricsLoader(QObject* parent) : QObject(parent) { pool_.setMaxThreadCount(1); }

LyricsLoader::~LyricsLoader() {
  ++generation_;
  pool_.waitForDone();
}

void LyricsLoader::load(const QString& path) {
  const quint64 generation = ++generation_;
  busy_ = true;
  // The destructor waits for the pool, so the worker never outlives `this`;
  // a delivery queued behind a destroyed loader is dropped by Qt.
  (void)QtConcurrent::run(&pool_, [this, generation, path] {
    Lyrics lines = readLyricsFile(path);
    QMetaObject::invokeMethod(
        this,
        [this, generation, path, lines = std::move(lines)] {
          // An outdated result leaves busy_ alone, since the flag then belongs to the newer load
          // or was cleared by cancel().
          if (generation != generation_) return;
          // Cleared before the signal, so a slot that calls load() again keeps its own busy_ =
          // true.
          busy_ = false;
          emit loaded(path, lines);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace lunobe::media
