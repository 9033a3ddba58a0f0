#pragma once
// What the main window's shell shows that is derived from the main root and
// the window size: layout switches, the top bar caption and title, the avatar
// letter, the weather chip texts and the navigation entries.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "json.h"
#include "main_root.h"
#include "page_registry.h"

namespace lunobe {

// Window width at which (and below which) the sidebar becomes a bottom bar.
constexpr int kNarrowWidth = 900;
// Window width at which (and below which) the sidebar is slimmer.
constexpr int kSlimSidebarWidth = 1220;
// The wide layout is never laid out narrower than this.
constexpr int kMinLayoutWidth = 1080;

bool shellNarrow(qreal windowWidth, bool coarsePointer);
int shellSidebarWidth(qreal windowWidth);
qreal shellLayoutWidth(qreal windowWidth, bool narrow);
// Whiteboards, workflows and music manage their own space; the rest scroll.
bool shellPageScrolls(const QString& pageId);
// "{NAME} / {label}" in upper case.
QString shellCaption(const QString& displayName, const QString& pageLabel);
// The first character (a whole code point) of a name.
QString shellAvatarLetter(const QString& displayName);

// The window widths at which layouts change, for views that have no ShellModel.
class WindowLayout : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(int narrowWidth READ narrowWidth CONSTANT)
 public:
  using QObject::QObject;
  static int narrowWidth() { return kNarrowWidth; }
};

// The top bar's weather chip, as the weather control says it.
struct WeatherChip {
  bool shown = false;
  QString text;  // "{condition} {temperature}°"
  QString place;
  QString tooltip;
  bool operator==(const WeatherChip&) const = default;
};

class ShellModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(lunobe::MainRoot* root READ root WRITE setRoot NOTIFY rootChanged)
  Q_PROPERTY(qreal windowWidth READ windowWidth WRITE setWindowWidth NOTIFY layoutChanged)
  Q_PROPERTY(bool coarsePointer READ coarsePointer WRITE setCoarsePointer NOTIFY layoutChanged)
  Q_PROPERTY(bool narrow READ narrow NOTIFY layoutChanged)
  Q_PROPERTY(int sidebarWidth READ sidebarWidth NOTIFY layoutChanged)
  Q_PROPERTY(qreal layoutWidth READ layoutWidth NOTIFY layoutChanged)
  Q_PROPERTY(int topBarHeight READ topBarHeight NOTIFY layoutChanged)
  Q_PROPERTY(int bottomBarHeight READ bottomBarHeight CONSTANT)
  // Navigation entries as {id, label, icon}: the list pages, and all of them
  // (settings included) for the narrow bottom bar.
  Q_PROPERTY(QVariantList pages READ pages CONSTANT)
  Q_PROPERTY(QVariantList allPages READ allPages CONSTANT)
  Q_PROPERTY(QVariantMap settingsPage READ settingsPage CONSTANT)
  Q_PROPERTY(QString makerCredit READ makerCredit CONSTANT)
  Q_PROPERTY(QString caption READ caption NOTIFY textsChanged)
  Q_PROPERTY(QString title READ title NOTIFY textsChanged)
  Q_PROPERTY(QString avatarLetter READ avatarLetter NOTIFY textsChanged)
  Q_PROPERTY(bool pageScrolls READ pageScrolls NOTIFY textsChanged)
  Q_PROPERTY(bool weatherShown READ weatherShown NOTIFY weatherChanged)
  Q_PROPERTY(QString weatherText READ weatherText NOTIFY weatherChanged)
  Q_PROPERTY(QString weatherPlace READ weatherPlace NOTIFY weatherChanged)
  Q_PROPERTY(QString weatherTooltip READ weatherTooltip NOTIFY weatherChanged)

 public:
  using QObject::QObject;

  MainRoot* root() const { return root_; }
  void setRoot(MainRoot* root);
  qreal windowWidth() const { return width_; }
  void setWindowWidth(qreal w);
  bool coarsePointer() const { return coarse_; }
  void setCoarsePointer(bool c);

  bool narrow() const { return shellNarrow(width_, coarse_); }
  int sidebarWidth() const { return shellSidebarWidth(width_); }
  qreal layoutWidth() const { return shellLayoutWidth(width_, narrow()); }
  int topBarHeight() const { return narrow() ? 58 : 76; }
  int bottomBarHeight() const { return 70; }
  QVariantList pages() const;
  QVariantList allPages() const;
  QVariantMap settingsPage() const;

  static QString makerCredit();
  QString caption() const;
  QString title() const;
  QString avatarLetter() const;
  bool pageScrolls() const;

  bool weatherShown() const { return chip_.shown; }
  QString weatherText() const { return chip_.text; }
  QString weatherPlace() const { return chip_.place; }
  QString weatherTooltip() const { return chip_.tooltip; }

 signals:
  void rootChanged();
  void layoutChanged();
  void textsChanged();
  void weatherChanged();

 private:
  void updateWeather();
  void followWeather();

  QPointer<MainRoot> root_;
  QPointer<media::WeatherControl> weather_;
  qreal width_ = 1280;
  bool coarse_ = false;
  WeatherChip chip_;
};

}  // namespace lunobe
