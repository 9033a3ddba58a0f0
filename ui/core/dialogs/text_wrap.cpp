#include "text_wrap.h"

namespace lunobe {
namespace {

// Characters between which a line may break without a space.
bool breaksAnywhere(char32_t c) {
  switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
      return true;
    default:
      return false;
  }
}

}  // namespace

QString keepEndTogether(const QString& text) {
  // The last character that is a letter (closing punctuation stays with it anyway).
  qsizetype end = text.size();
  while (end > 0 && !QChar::isLetterOrNumber(text.at(end - 1).unicode()) && !text.at(end - 1).isSurrogate()) --end;
  if (end == 0) return text;
  auto codePointBefore = [&text](qsizetype at, qsizetype* start) -> char32_t {
    if (at >= 2 && text.at(at - 1).isLowSurrogate() && text.at(at - 2).isHighSurrogate()) {
      *start = at - 2;
      return QChar::surrogateToUcs4(text.at(at - 2), text.at(at - 1));
    }
    *start = at - 1;
    return text.at(at - 1).unicode();
  };
  qsizetype lastStart = 0, prevStart = 0;
  const char32_t last = codePointBefore(end, &lastStart);
  if (lastStart == 0) return text;
  const char32_t prev = codePointBefore(lastStart, &prevStart);
  if (!breaksAnywhere(last) || !breaksAnywhere(prev)) return text;
  if (text.at(lastStart - 1) == QChar(0x2060)) return text;
  return text.left(lastStart) + QChar(0x2060) + text.mid(lastStart);
}

}  // namespace lunobe
