/*
 * Keeps the assistant's conversation as a list model and ties it to the main root's persisted
 * records, speech output and an optional recognizer. A question, whether typed, recognized or sent
 * by a quick action, runs through ask(), which builds the answer from the current records, appends
 * both messages and speaks the answer. Changes to those records come back as signals that refresh
 * the labels derived from them. The speech output is created by the first speak(), so open() calls
 * it with empty text, and close() stops the devices and puts the greeting back.
 */
#include "assistant_page.h"

#include "clock.h"
#include "main_root.h"
#include "persisted_value.h"
#include "records.h"
#include "recognition.h"
#include "reply_rules.h"
#include "speech.h"

namespace lunobe::assistant {

// The speaker's name is looked up here and not stored in the message, so a rename also applies to
// messages already in the list.
QVariant MessageModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const Message& m = rows_[size_t(index.row())];
  switch (role) {
    case IdRole:
      return m.id;
    case RoleRole:
      return m.user ? QStringLiteral("user") : QStringLiteral("assistant");
    case Qt::DisplayRole:
    case TextRole:
      return m.text;
    case SpeakerRole:
      return m.user ? QStringLiteral("我") : assistantName_;
    case MineRole:
      return m.user;
    default:
      return {};
  }
}

QHash<int, QByteArray> MessageModel::roleNames() const {
  return {{IdRole, "messageId"}, {RoleRole, "role"}, {TextRole, "text"}, {SpeakerRole, "speaker"}, {MineRole, "mine"}};
}

void MessageModel::append(std::vector<Message> messages) {
  if (messages.empty()) return;
  // The last row is inclusive: with 1 row present and 2 appended, this announces rows 1 to 2. An
  // empty list would give a last row before the first, hence the early return.
  beginInsertRows({}, int(rows_.size()), int(rows_.size() + messages.size()) - 1);
  for (Message& m : messages) rows_.push_back(std::move(m));
  endInsertRows();
}

void MessageModel::clear() {
  if (rows_.empty()) return;
  beginRemoveRows({}, 0, int(rows_.size()) - 1);
  rows_.clear();
  endRemoveRows();
}

// Views see this as a removal followed by an insertion, not as a model reset.
void MessageModel::reset(std::vector<Message> messages) {
  clear();
  append(std::move(messages));
}

void MessageModel::setAssistantName(const QString& name) {
  if (name == assistantName_) return;
  assistantName_ = name;
  if (!rows_.empty()) emit dataChanged(index(0), index(int(rows_.size()) - 1), {SpeakerRole});
}

namespace {
std::vector<MessageModel::Message> greeting() { return {{1, false, QString::fromUtf16(kGreeting)}}; }
}  // namespace

AssistantPage::AssistantPage(MainRoot* root, std::function<void()> toggleFocus, QObject* parent)
    : QObject(parent), root_(root), toggleFocus_(std::move(toggleFocus)), camera_(this) {
  // May be null, so the connection below and weather() both check it.
  weather_ = root_->persisted("lunobe-weather-cache-v1");
  auto workspace = [this] { emit workspaceChanged(); };
  connect(root_->area(Todos), &PersistedValue::changed, this, workspace);
  connect(root_->area(Focus), &PersistedValue::changed, this, workspace);
  if (weather_) connect(weather_, &PersistedValue::changed, this, workspace);
  // This fires for a change to any setting; comparing with the last name keeps the others from
  // signalling a rename.
  connect(root_->area(Settings), &PersistedValue::changed, this, [this] {
    const QString name = assistantName();
    if (name == lastName_) return;
    lastName_ = name;
    messages_.setAssistantName(name);
    emit nameChanged();
  });
  lastName_ = assistantName();
  messages_.setAssistantName(lastName_);
  messages_.reset(greeting());
}

AssistantPage::~AssistantPage() {
  // The camera view releases itself; speech and recognition stop here.
  if (recognizer_ && listening_) recognizer_->stop();
  if (speech_) speech_->cancel();
}

const RecordList& AssistantPage::todos() const { return root_->area(Todos)->records(); }
const Json& AssistantPage::focusRecord() const { return root_->area(Focus)->value(); }
const Json& AssistantPage::settings() const { return root_->area(Settings)->value(); }
const Json& AssistantPage::weather() const {
  // Static, because the function returns a reference that must outlive the call.
  static const Json none;
  return weather_ ? weather_->value() : none;
}

void AssistantPage::setSpeechEngine(SpeechEngine* engine) {
  if (speech_) speech_->cancel();
  speech_.reset();
  engine_ = engine;
  // Records that a choice was made even when the engine is null; otherwise speak() would fall back
  // to the shared one.
  engineChosen_ = true;
}

void AssistantPage::setRecognizer(SpeechRecognizer* recognizer) {
  if (recognizer_) recognizer_->disconnect(this);
  recognizer_ = recognizer;
  if (!recognizer_) return;
  connect(recognizer_, &SpeechRecognizer::recognized, this, [this](const QString& text) {
    // Text that arrives after listening has ended, for example after close(), is dropped.
    if (listening_) ask(text);
  });
  connect(recognizer_, &SpeechRecognizer::ended, this, [this] { setListening(false); });
}

QString AssistantPage::assistantName() const { return assistantNameOf(settings()); }

void AssistantPage::setInput(const QString& text) {
  if (text == input_) return;
  input_ = text;
  emit inputChanged();
}

bool AssistantPage::speaking() const { return speech_ && speech_->speaking(); }

QString AssistantPage::coreState() const {
  if (listening_) return QStringLiteral("listening");
  if (speaking()) return QStringLiteral("speaking");
  return QStringLiteral("idle");
}

QString AssistantPage::statusCaption() const {
  if (listening_) return QStringLiteral("LISTENING");
  if (speaking()) return QStringLiteral("RESPONDING");
  return QStringLiteral("SYSTEM READY");
}

void AssistantPage::setFullScreen(bool on) {
  if (on == fullScreen_) return;
  fullScreen_ = on;
  emit fullScreenChanged();
}

QString AssistantPage::focusLabel() const { return focusButtonLabel(focusRecord()); }
QString AssistantPage::focusIcon() const { return focusButtonIcon(focusRecord()); }
QString AssistantPage::panelTodoLine() const { return assistant::panelTodoLine(root_->openTodoCount()); }
QString AssistantPage::panelWeatherLine() const { return assistant::panelWeatherLine(weather()); }
QString AssistantPage::panelFocusLine() const { return assistant::panelFocusLine(focusRecord()); }

QString AssistantPage::speechNotice() const {
  // Before the page first speaks, the engine has not been asked for.
  return speech_ ? speech_->notice() : QString();
}

void AssistantPage::open() {
  messages_.reset(greeting());
  setInput({});
  setFullScreen(false);
  // Warm the engine up now: its start takes seconds.
  speak(QString());
}

void AssistantPage::close() {
  camera_.stop();
  if (recognizer_ && listening_) recognizer_->stop();
  // Set here too, so the state does not depend on the recognizer reporting its end.
  setListening(false);
  if (speech_) speech_->cancel();
  setFullScreen(false);
  // Page state lives only while the page is shown.
  messages_.reset(greeting());
  setInput({});
}

void AssistantPage::ask(const QString& question) {
  const QString q = jsTrim(question);
  if (q.isEmpty()) return;
  const QString answer = replyTo(q, {todos(), focusRecord(), weather(), assistantName()});
  // The answer takes the next id: a question at 1000 ms gets 1000 and its answer 1001.
  const double id = static_cast<double>(Clock::get().nowMs());
  messages_.append({{id, true, q}, {id + 1, false, answer}});
  setInput({});
  speak(answer);
}

void AssistantPage::clearConversation() { messages_.clear(); }

void AssistantPage::voice() {
  if (!recognizer_) {
    const QString text = QString::fromUtf16(kNoRecognitionText);
    messages_.append({{static_cast<double>(Clock::get().nowMs()), false, text}});
    speak(text);
    return;
  }
  // Every press starts a new recognition.
  recognizer_->stop();
  setListening(true);
  recognizer_->start();
}

void AssistantPage::toggleFocus() {
  // Calling an empty std::function would throw.
  if (toggleFocus_) toggleFocus_();
}

void AssistantPage::overview() { ask(QString::fromUtf16(kOverviewQuestion)); }

// Not trimmed, so a space typed between two words survives until the next letter.
QString AssistantPage::editName(const QString& text) {
  const QString cut = utf16Cut(text, kAssistantNameLimit);
  writeName(cut);
  return cut;
}

QString AssistantPage::finishName(const QString& text) {
  // Cut first, then trimmed: a space followed by 16 letters is cut to 16 units and ends as 15
  // letters.
  QString name = jsTrim(utf16Cut(text, kAssistantNameLimit));
  if (name.isEmpty()) name = QString::fromUtf16(kDefaultAssistantName);
  writeName(name);
  return name;
}

// Changes one key in a copy of the whole settings record, so the other settings are carried along.
// nameChanged is not emitted here; it follows from the record's changed signal, handled in the
// constructor.
void AssistantPage::writeName(const QString& name) {
  PersistedValue* s = root_->area(Settings);
  Json next = s->value();
  next["assistantName"] = ss(name);
  s->set(repairSettings(next));
}

void AssistantPage::speak(const QString& text) {
  if (!speech_) {
    SpeechEngine* engine = engineChosen_ ? engine_ : sharedSpeechEngine();
    speech_ = std::make_unique<SpeechOutput>(engine);
    connect(speech_.get(), &SpeechOutput::speakingChanged, this, &AssistantPage::coreStateChanged);
    connect(speech_.get(), &SpeechOutput::noticeChanged, this, &AssistantPage::speechNoticeChanged);
    // The notice was empty until now and from here on comes from the speech output, so bindings
    // must read it again.
    emit speechNoticeChanged();
  }
  if (!text.isEmpty()) speech_->speak(text);
}

// Repeated calls with the same value are silent, so close() and the recognizer's end can both call
// it.
void AssistantPage::setListening(bool on) {
  if (on == listening_) return;
  listening_ = on;
  emit coreStateChanged();
}

}  // namespace lunobe::assistant
