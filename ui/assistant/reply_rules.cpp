/*
 * Turns the to-do list, focus record and weather snapshot into the assistant's replies and the
 * short texts of its page. A question goes through keyword rules in a fixed order, and the first
 * group with a match decides the reply. The reply and the page's labels share the same small
 * readers for open to-dos, weather and focus state, so both judge the data alike. Nothing is kept
 * between calls.
 */
#include "reply_rules.h"

#include <cmath>
#include <initializer_list>

#include "records.h"

namespace lunobe::assistant {
namespace {

// Plain substring search with no word boundaries. The words carry no length, so each must be
// nul-terminated.
bool containsAny(const QString& text, std::initializer_list<const char16_t*> words,
                 Qt::CaseSensitivity cs = Qt::CaseSensitive) {
  for (const char16_t* w : words)
    if (text.contains(QString::fromUtf16(w), cs)) return true;
  return false;
}

bool isOpen(const RecordValue& todo) { return !todo.truthy("completed"); }

// Math.round, written the way JavaScript writes the number.
QString rounded(double v) { return qs(jsString(Json(std::floor(v + 0.5)))); }

// A field that is absent, not a number or not finite gives the fallback, so callers can round the
// result without further checks.
double numberField(const Json& map, const char* key, double fallback) {
  const Json* v = field(map, key);
  return v && isFiniteNumber(*v) ? v->get<double>() : fallback;
}

}  // namespace

int openTodoCount(const RecordList& todos) {
  int n = 0;
  for (const RecordValue& t : todos) n += isOpen(t);
  return n;
}

// The limit is tested before adding, so a limit of 0 gives an empty list.
QStringList openTodoTitles(const RecordList& todos, int limit) {
  QStringList titles;
  for (const RecordValue& t : todos) {
    if (titles.size() >= limit) break;
    if (isOpen(t)) titles << textOf(t, "title");
  }
  return titles;
}

bool hasWeatherSnapshot(const Json& weather) {
  const Json* t = field(weather, "temperature");
  return t && isFiniteNumber(*t);
}

// Callers check hasWeatherSnapshot first; otherwise a missing temperature would read as 0. Without
// an apparent temperature the real one is used, so 21.4 alone gives 21 twice. Humidity is written
// as stored, not rounded.
QString weatherSentence(const Json& w) {
  const double temperature = numberField(w, "temperature", 0);
  const Json* humidity = field(w, "humidity");
  return textOf(w, "label") + QStringLiteral("现在") + textOf(w, "condition") + QStringLiteral("，") +
         rounded(temperature) + QStringLiteral("度，体感") +
         rounded(numberField(w, "apparentTemperature", temperature)) + QStringLiteral("度，湿度") +
         (humidity ? qs(jsString(*humidity)) : QStringLiteral("0")) + QStringLiteral("%。");
}

// Order matters: "今天天气" holds words of both the weather and the to-do group and gets the weather.
QString replyTo(const QString& q, const ReplyInputs& in) {
  if (containsAny(q, {u"天气", u"温度"})) {
    if (hasWeatherSnapshot(in.weather)) return weatherSentence(in.weather);
    return QStringLiteral("天气还没有连接。你可以先在设置里开启实时天气并选择位置。");
  }
  if (containsAny(q, {u"待办", u"今天", u"任务"})) {
    const int count = openTodoCount(in.todos);
    if (count == 0) return QStringLiteral("今天的待办已经全部完成，可以安心休息一下。");
    // The count covers all open to-dos, the titles only the first three. Both go into one arg()
    // call, so a "%1" inside a title is not replaced.
    return QStringLiteral("今天还有 %1 项待办。优先看这几项：%2。")
        .arg(QString::number(count), openTodoTitles(in.todos, 3).join(QStringLiteral("、")));
  }
  if (containsAny(q, {u"专注", u"番茄", u"计时"})) {
    // The reply quotes the button text from focusButtonLabel; change the two together.
    if (!focusRunning(in.focus)) return QStringLiteral("我已经为你准备好专注计时，点击下方“开始专注”即可开始。");
    // Any mode other than "focus" is reported as a break.
    const bool focusPhase = textOf(in.focus, "mode") == QLatin1String("focus");
    return QStringLiteral("专注计时正在进行。当前阶段是%1。")
        .arg(focusPhase ? QStringLiteral("专注") : QStringLiteral("休息"));
  }
  if (containsAny(q, {u"你好", u"在吗"}) || q.contains(QLatin1String("hello"), Qt::CaseInsensitive))
    return QStringLiteral("我在。%1已就绪，今天也会安静地协助你。").arg(in.assistantName);
  // The product's own name, not the display name.
  return QStringLiteral(
      "这是本地助手原型。目前我能读取Lunobe里的待办、专注状态与实时天气；接入模型 API 后，就能继续处理更开放的问题。");
}

bool focusRunning(const Json& focus) { return truthyField(focus, "running"); }

QString focusButtonLabel(const Json& focus) {
  return focusRunning(focus) ? QStringLiteral("暂停专注") : QStringLiteral("开始专注");
}

QString focusButtonIcon(const Json& focus) {
  return focusRunning(focus) ? QStringLiteral("pause") : QStringLiteral("timer");
}

QString assistantNameOf(const Json& settings) {
  // Trimmed first, so a name of blanks alone also gives the default.
  QString name = jsTrim(textOf(settings, "assistantName"));
  return name.isEmpty() ? QString::fromUtf16(kDefaultAssistantName) : name;
}

QString panelTodoLine(int openCount) { return QStringLiteral("%1 项待办仍在进行").arg(openCount); }

QString panelWeatherLine(const Json& weather) {
  // This check guarantees a finite temperature, so the fallback 0 below is not reached.
  if (!hasWeatherSnapshot(weather)) return QStringLiteral("天气链路待连接");
  return textOf(weather, "condition") + QStringLiteral(" · ") + rounded(numberField(weather, "temperature", 0)) +
         QStringLiteral("°");
}

QString panelFocusLine(const Json& focus) {
  return focusRunning(focus) ? QStringLiteral("专注计时运行中") : QStringLiteral("专注计时待命");
}

}  // namespace lunobe::assistant
