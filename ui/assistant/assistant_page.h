#pragma once
// The assistant page's model: the conversation, asking by the reply rules,
// speaking the answers, the voice button, the quick actions, the core's state
// (idle, listening, speaking), the in-window full screen and the camera view.
// Page state lives while the page is shown; leaving the page drops it and
// stops camera, recognition and speech.
#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

#include "camera_view.h"
#include "json.h"
#include "record_list.h"

namespace lunobe {
class MainRoot;
class PersistedValue;
}  // namespace lunobe

namespace lunobe::assistant {

class SpeechEngine;
class SpeechOutput;
class SpeechRecognizer;

class MessageModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Part of the assistant page.")
 public:
  enum Role { IdRole = Qt::UserRole + 1, RoleRole, TextRole, SpeakerRole, MineRole };
  struct Message {
    double id = 0;
    bool user = false;
    QString text;
  };
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  const std::vector<Message>& messages() const { return rows_; }
  void append(std::vector<Message> messages);
  void clear();
  void reset(std::vector<Message> messages);
  // The name shown over the assistant's messages.
  void setAssistantName(const QString& name);

 private:
  std::vector<Message> rows_;
  QString assistantName_;
};

class AssistantPage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Attached to the main root.")
  Q_PROPERTY(QString assistantName READ assistantName NOTIFY nameChanged)
  Q_PROPERTY(QString conversationTitle READ conversationTitle NOTIFY nameChanged)
  Q_PROPERTY(QString inputPlaceholder READ inputPlaceholder NOTIFY nameChanged)
  Q_PROPERTY(lunobe::assistant::MessageModel* messages READ messages CONSTANT)
  Q_PROPERTY(QString input READ input WRITE setInput NOTIFY inputChanged)
  Q_PROPERTY(bool listening READ listening NOTIFY coreStateChanged)
  Q_PROPERTY(bool speaking READ speaking NOTIFY coreStateChanged)
  // "idle", "listening" or "speaking"; listening wins over speaking.
  Q_PROPERTY(QString coreState READ coreState NOTIFY coreStateChanged)
  // "LISTENING", "RESPONDING" or "SYSTEM READY".
  Q_PROPERTY(QString statusCaption READ statusCaption NOTIFY coreStateChanged)
  // The bars of the wave move only while listening or speaking.
  Q_PROPERTY(bool waveMoving READ waveMoving NOTIFY coreStateChanged)
  Q_PROPERTY(bool fullScreen READ fullScreen WRITE setFullScreen NOTIFY fullScreenChanged)
  Q_PROPERTY(QString fullScreenIcon READ fullScreenIcon NOTIFY fullScreenChanged)
  Q_PROPERTY(QString fullScreenToolTip READ fullScreenToolTip NOTIFY fullScreenChanged)
  Q_PROPERTY(QString focusLabel READ focusLabel NOTIFY workspaceChanged)
  Q_PROPERTY(QString focusIcon READ focusIcon NOTIFY workspaceChanged)
  // What the page says about speech output ("" while answers are spoken).
  Q_PROPERTY(QString speechNotice READ speechNotice NOTIFY speechNoticeChanged)
  Q_PROPERTY(lunobe::assistant::CameraView* camera READ camera CONSTANT)
  Q_PROPERTY(QString panelTodoLine READ panelTodoLine NOTIFY workspaceChanged)
  Q_PROPERTY(QString panelWeatherLine READ panelWeatherLine NOTIFY workspaceChanged)
  Q_PROPERTY(QString panelFocusLine READ panelFocusLine NOTIFY workspaceChanged)

 public:
  // The page reads the root's to-dos, focus record, settings and weather
  // snapshot; `toggleFocus` is the focus timer's start/pause/hand-over.
  AssistantPage(MainRoot* root, std::function<void()> toggleFocus, QObject* parent = nullptr);
  ~AssistantPage() override;

  // Seams (tests): the speech engine (default: the process's), the recognizer
  // (default: none on this platform).
  void setSpeechEngine(SpeechEngine* engine);
  void setRecognizer(SpeechRecognizer* recognizer);

  QString assistantName() const;
  QString conversationTitle() const { return QStringLiteral("与 %1 对话").arg(assistantName()); }
  QString inputPlaceholder() const { return QStringLiteral("问%1关于今天的安排…").arg(assistantName()); }
  MessageModel* messages() { return &messages_; }
  QString input() const { return input_; }
  void setInput(const QString& text);
  bool listening() const { return listening_; }
  bool speaking() const;
  QString coreState() const;
  QString statusCaption() const;
  bool waveMoving() const { return listening() || speaking(); }
  bool fullScreen() const { return fullScreen_; }
  void setFullScreen(bool on);
  QString fullScreenIcon() const { return fullScreen_ ? QStringLiteral("close") : QStringLiteral("fullscreen"); }
  QString fullScreenToolTip() const {
    return fullScreen_ ? QStringLiteral("退出全屏") : QStringLiteral("智能助手全屏");
  }
  QString focusLabel() const;
  QString focusIcon() const;
  QString speechNotice() const;
  CameraView* camera() { return &camera_; }
  QString panelTodoLine() const;
  QString panelWeatherLine() const;
  QString panelFocusLine() const;

  // The page is shown: fresh page state, the speech engine warms up.
  Q_INVOKABLE void open();
  // The page is left: camera, recognition and speech stop; state is dropped.
  Q_INVOKABLE void close();
  // Asks a question (send button, recognition, "今日概览").
  Q_INVOKABLE void ask(const QString& question);
  // Submits the input row.
  Q_INVOKABLE void send() { ask(input_); }
  Q_INVOKABLE void clearConversation();
  // The voice button.
  Q_INVOKABLE void voice();
  // Quick actions.
  Q_INVOKABLE void toggleFocus();
  Q_INVOKABLE void overview();
  Q_INVOKABLE void openVision() { camera_.start(); }
  Q_INVOKABLE void toggleFullScreen() { setFullScreen(!fullScreen_); }
  // Escape.
  Q_INVOKABLE void leaveFullScreen() { setFullScreen(false); }
  // The name field: typing writes the name at once (cut to 16 UTF-16 units);
  // leaving trims it and puts back the default when empty. Both return the
  // text the field should show.
  Q_INVOKABLE QString editName(const QString& text);
  Q_INVOKABLE QString finishName(const QString& text);

  SpeechOutput* speech() const { return speech_.get(); }

 signals:
  void nameChanged();
  void inputChanged();
  void coreStateChanged();
  void fullScreenChanged();
  void workspaceChanged();
  void speechNoticeChanged();

 private:
  void speak(const QString& text);
  void setListening(bool on);
  void writeName(const QString& name);
  const RecordList& todos() const;
  const Json& focusRecord() const;
  const Json& settings() const;
  const Json& weather() const;

  MainRoot* root_;
  std::function<void()> toggleFocus_;
  PersistedValue* weather_ = nullptr;
  MessageModel messages_;
  QString input_;
  bool listening_ = false;
  bool fullScreen_ = false;
  QString lastName_;
  std::unique_ptr<SpeechOutput> speech_;
  SpeechEngine* engine_ = nullptr;
  bool engineChosen_ = false;
  QPointer<SpeechRecognizer> recognizer_;
  CameraView camera_;
};

}  // namespace lunobe::assistant
