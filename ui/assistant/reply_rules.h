#pragma once
// The assistant's fixed answers and the texts of its page that are assembled
// from the workspace: pure functions over the to-do list, the focus record, the
// weather snapshot and the settings.
#include <QString>
#include <QStringList>

#include "json.h"
#include "record_list.h"

namespace lunobe::assistant {

inline constexpr char16_t kGreeting[] = u"系统已就绪。你可以问我今天的待办、天气，或让我开始专注。";
inline constexpr char16_t kOverviewQuestion[] = u"今天的待办";
inline constexpr char16_t kNoRecognitionText[] = u"当前系统没有提供语音识别能力，你仍然可以使用文字输入和语音播报。";
inline constexpr char16_t kDefaultAssistantName[] = u"贾维斯";
inline constexpr int kAssistantNameLimit = 16;  // UTF-16 code units

// What the rules read; the page fills it from its inputs.
struct ReplyInputs {
  const RecordList& todos;  // the to-do list (repaired)
  const Json& focus;    // the focus record (repaired)
  const Json& weather;  // the weather snapshot, or null
  QString assistantName;
};

// Open to-dos: every to-do that is not completed, whatever its date, in list order.
int openTodoCount(const RecordList& todos);
QStringList openTodoTitles(const RecordList& todos, int limit);

// A weather snapshot the rules can read: a map with a numeric temperature.
// Anything else stored under the key counts as no snapshot.
bool hasWeatherSnapshot(const Json& weather);
// "{label}现在{condition}，{t}度，体感{a}度，湿度{h}%。"
QString weatherSentence(const Json& weather);

// The answer to a question (already trimmed and not empty): the first of the
// four rules whose words the question contains, else the default answer.
QString replyTo(const QString& question, const ReplyInputs& in);

// The quick focus button: "暂停专注" with icon pause while the timer runs.
bool focusRunning(const Json& focus);
QString focusButtonLabel(const Json& focus);
QString focusButtonIcon(const Json& focus);

// The assistant's name from the settings record (its default when blank).
QString assistantNameOf(const Json& settings);

// The camera view's panel lines.
QString panelTodoLine(int openCount);  // "{count} 项待办仍在进行"
QString panelWeatherLine(const Json& weather);  // "{condition} · {t}°" or "天气链路待连接"
QString panelFocusLine(const Json& focus);      // "专注计时运行中" or "专注计时待命"

}  // namespace lunobe::assistant
