#pragma once
// Keeps the row that takes the keyboard focus on screen in a list that makes
// rows only for what it shows: the row comes into view, the list makes the
// next ones, and Tab goes on to them. Its rows are kept stacked in the order
// they are shown, which is the order Tab and Shift+Tab go through them. A
// press of the mouse does not scroll.
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace lunobe {

class FocusKeptInView : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The list (a Flickable: its contentItem, which it keeps, holds the rows).
  Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
  // Room kept free above and below the focused row.
  Q_PROPERTY(qreal margin MEMBER margin_ NOTIFY marginChanged)

 public:
  explicit FocusKeptInView(QObject* parent = nullptr);

  QQuickItem* view() const { return view_; }
  void setView(QQuickItem* view);

 signals:
  void viewChanged();
  void marginChanged();

 private:
  void followWindow(QQuickWindow* window);
  void followContent();
  void focusMoved();
  void restack();
  QQuickItem* content() const;

  QPointer<QQuickItem> view_;
  QPointer<QQuickWindow> window_;
  QPointer<QQuickItem> content_;
  QMetaObject::Connection windowLink_, focusLink_, rowsLink_;
  qreal margin_ = 8;
  bool restackPending_ = false;
};

}  // namespace lunobe
