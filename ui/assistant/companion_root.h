#pragma once
// The desktop companion window's root: its settings and to-dos from the store,
// the mood on its 8 s timer, the press that is a click or a window drag, the
// card with its reply, today's to-dos and the chat.
#include <QAbstractListModel>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <string>

#include "companion_rules.h"
#include "record_facts.h"
#include "theme_root.h"

namespace lunobe::assistant {

// At most the first five of today's to-dos, changed by row.
class CompanionTodoModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Part of the companion root.")
 public:
  enum Role { IdRole = Qt::UserRole + 1, TitleRole, TimeRole, DoneRole };
  struct Row {
    double id = 0;
    QString title, time;
    bool done = false;
    bool operator==(const Row&) const = default;
  };
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  void setRows(std::vector<Row> rows);
  const std::vector<Row>& rows() const { return rows_; }
  // A row's check box: the root flips that to-do.
  Q_INVOKABLE void toggle(double id) { emit toggleRequested(id); }

 signals:
  void toggleRequested(double id);

 private:
  std::vector<Row> rows_;
};

class CompanionRoot : public lunobe::ThemeRoot {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the host for its window.")
  Q_PROPERTY(QString companionName READ companionName NOTIFY settingsChanged)
  Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
  Q_PROPERTY(int windowWidth READ windowWidth NOTIFY expandedChanged)
  Q_PROPERTY(int windowHeight READ windowHeight NOTIFY expandedChanged)
  Q_PROPERTY(QString characterName READ characterName NOTIFY expandedChanged)
  Q_PROPERTY(QString characterToolTip READ characterToolTip CONSTANT)
  Q_PROPERTY(QString mood READ moodText NOTIFY moodChanged)
  Q_PROPERTY(QString emote READ emote NOTIFY moodChanged)
  Q_PROPERTY(bool pressed READ pressed NOTIFY pressedChanged)
  Q_PROPERTY(QString reply READ reply NOTIFY replyChanged)
  Q_PROPERTY(QString cardName READ cardName NOTIFY settingsChanged)
  Q_PROPERTY(QString chatPlaceholder READ chatPlaceholder NOTIFY settingsChanged)
  Q_PROPERTY(QString todayCaption READ todayCaption NOTIFY todayChanged)
  Q_PROPERTY(bool todayEmpty READ todayEmpty NOTIFY todayChanged)
  Q_PROPERTY(lunobe::assistant::CompanionTodoModel* todayTodos READ todayModel CONSTANT)
  // The card's fixed texts.
  Q_PROPERTY(QString cardCaption READ cardCaption CONSTANT)
  Q_PROPERTY(QString closeToolTip READ closeToolTip CONSTANT)
  Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
  Q_PROPERTY(QString sendName READ sendName CONSTANT)
  Q_PROPERTY(QString footerButton READ footerButton CONSTANT)
  Q_PROPERTY(QString footerNote READ footerNote CONSTANT)

 public:
  CompanionRoot(Store& store, HostBridge* bridge, QObject* parent = nullptr);

  QString companionName() const;
  bool expanded() const { return expanded_; }
  int windowWidth() const { return (expanded_ ? kCompanionExpanded : kCompanionCompact).width(); }
  int windowHeight() const { return (expanded_ ? kCompanionExpanded : kCompanionCompact).height(); }
  QString characterName() const;
  QString characterToolTip() const { return QStringLiteral("单击互动 · 按住拖动"); }
  Mood mood() const { return mood_; }
  QString moodText() const { return moodName(mood_); }
  QString emote() const { return moodEmote(mood_); }
  bool pressed() const { return press_.pressed(); }
  QString reply() const { return reply_; }
  QString cardName() const { return companionName() + QStringLiteral("的今日卡片"); }
  QString chatPlaceholder() const { return QStringLiteral("和%1说句话…").arg(companionName()); }
  QString todayCaption() const { return QStringLiteral("今天 · %1 项未完成").arg(openToday_); }
  bool todayEmpty() const { return today_.rowCount() == 0; }
  CompanionTodoModel* todayModel() { return &today_; }
  QString cardCaption() const { return QStringLiteral("YOUR DESKTOP FRIEND"); }
  QString closeToolTip() const { return QStringLiteral("关闭桌宠"); }
  QString emptyText() const { return QStringLiteral("今天还没有安排，给自己留一点自由时间。"); }
  QString sendName() const { return QStringLiteral("发送"); }
  // The product's own name, as on the main window's tray entry.
  QString footerButton() const { return QStringLiteral("打开Lunobe"); }
  QString footerNote() const { return QStringLiteral("按住人物拖动 · 始终置顶"); }
  int openToday() const { return openToday_; }

  // The press on the character, in any fixed coordinates (pixels).
  Q_INVOKABLE void pointerDown(double x, double y);
  Q_INVOKABLE void pointerMove(double x, double y);
  Q_INVOKABLE void pointerUp();
  Q_INVOKABLE void pointerCancel();
  // A click: opens or closes the card.
  Q_INVOKABLE void toggleCard();
  // Submits the chat field; returns the field's new text (cleared when sent).
  Q_INVOKABLE QString chat(const QString& text);
  Q_INVOKABLE void toggleTodo(double id);
  // The card's close button: hides the window; the setting stays as it is.
  Q_INVOKABLE void closeWindow();
  Q_INVOKABLE void openMain();

  // Seams: the mood draw (0..3) and the timer (tests fire it by hand).
  void setRandom(std::function<int()> draw) { draw_ = std::move(draw); }
  QTimer& moodTimer() { return moodTimer_; }
  void moodTick();

 signals:
  void settingsChanged();
  void expandedChanged();
  void moodChanged();
  void pressedChanged();
  void replyChanged();
  void todayChanged();

 private:
  void setMood(Mood m);
  void setReply(const QString& r);
  void rebuildToday();

  std::unique_ptr<PersistedValue> settings_, todos_;
  RecordFacts<std::string_view> planDates_;
  CompanionTodoModel today_;
  std::string todayKey_;
  int openToday_ = 0;
  bool expanded_ = false;
  Mood mood_ = Mood::idle;
  QString reply_ = QString::fromUtf16(kCompanionFirstReply);
  PressTracker press_;
  QTimer moodTimer_;
  std::function<int()> draw_;
};

}  // namespace lunobe::assistant
