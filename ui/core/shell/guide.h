#pragma once
// The first-run guide: five steps that introduce the workspace, the name
// typed on the first one, and the tick that stops it from showing at start.
// It changes nothing but the display name and that setting, through the
// main root. Its state starts over each time the root opens it.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>

#include "settings_options.h"

namespace lunobe {

class MainRoot;

struct GuidePoint {
  const char* icon;
  const char* text;
};
struct GuideStep {
  const char* caption;
  const char* title;  // the last step's is followed by the name
  const char* text;
  std::array<GuidePoint, 3> points;
  const char* picture;
};
constexpr int kGuideSteps = 5;
const std::array<GuideStep, kGuideSteps>& guideSteps();

constexpr int kGuideNameMax = 16;
// Window width at which (and below which) the card fills the window, and
// height at which (and below which) its header, footer and picture shrink.
constexpr int kGuideNarrowWidth = 900;
constexpr int kGuideLowHeight = 700;

// The name the guide uses: the typed one trimmed, or the current name.
QString guideEffectiveName(const QString& typed, const QString& currentName);
// The music picture's bars: 8 px plus (13 × i mod 36) px for bar i.
QVariantList guideBarHeights();
// Bar i of full height `full` at `phase` (0 to 1) of its 800 ms swing: full
// at the start of its cycle, 8 px half way; bar i runs 45 × i ms ahead.
qreal guideBarHeight(qreal full, int i, qreal phase);

class GuideModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Attached to the main root.")
  Q_PROPERTY(int step READ step NOTIFY stepChanged)
  Q_PROPERTY(int stepCount READ stepCount CONSTANT)
  Q_PROPERTY(bool doNotShowAgain READ doNotShowAgain WRITE setDoNotShowAgain NOTIFY doNotShowAgainChanged)
  // The text of the name field, and the name made of it.
  Q_PROPERTY(QString typedName READ typedName WRITE setTypedName NOTIFY nameChanged)
  Q_PROPERTY(int nameMax READ nameMax CONSTANT)
  Q_PROPERTY(QString effectiveName READ effectiveName NOTIFY nameChanged)
  Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY nameChanged)
  Q_PROPERTY(QString badgeLetter READ badgeLetter NOTIFY nameChanged)
  Q_PROPERTY(QString previewText READ previewText NOTIFY nameChanged)
  Q_PROPERTY(QString credit READ credit CONSTANT)
  // The current step.
  Q_PROPERTY(QString caption READ caption NOTIFY stepChanged)
  Q_PROPERTY(QString title READ title NOTIFY textsChanged)
  Q_PROPERTY(QString text READ text NOTIFY stepChanged)
  Q_PROPERTY(QVariantList points READ points NOTIFY stepChanged)
  Q_PROPERTY(QString picture READ picture NOTIFY stepChanged)
  Q_PROPERTY(bool nameStep READ nameStep NOTIFY stepChanged)
  Q_PROPERTY(bool lastStep READ lastStep NOTIFY stepChanged)
  Q_PROPERTY(bool backShown READ backShown NOTIFY stepChanged)
  Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY textsChanged)
  // One row per step: label is the dot's accessible name, current the step shown.
  Q_PROPERTY(lunobe::SettingsOptions* dots READ dots CONSTANT)
  Q_PROPERTY(QString dotsName READ dotsName NOTIFY stepChanged)
  Q_PROPERTY(QVariantList barHeights READ barHeights CONSTANT)
  // Layout from the window.
  Q_PROPERTY(qreal windowWidth READ windowWidth WRITE setWindowWidth NOTIFY layoutChanged)
  Q_PROPERTY(qreal windowHeight READ windowHeight WRITE setWindowHeight NOTIFY layoutChanged)
  Q_PROPERTY(bool coarsePointer READ coarsePointer WRITE setCoarsePointer NOTIFY layoutChanged)
  Q_PROPERTY(bool narrow READ narrow NOTIFY layoutChanged)
  Q_PROPERTY(bool low READ low NOTIFY layoutChanged)
  Q_PROPERTY(int headerHeight READ headerHeight NOTIFY layoutChanged)
  Q_PROPERTY(int footerHeight READ footerHeight NOTIFY layoutChanged)
  Q_PROPERTY(int pictureMinWidth READ pictureMinWidth NOTIFY layoutChanged)
  Q_PROPERTY(int titleSize READ titleSize NOTIFY layoutChanged)

 public:
  explicit GuideModel(MainRoot* root, QObject* parent = nullptr);

  int step() const { return step_; }
  static int stepCount() { return kGuideSteps; }
  bool doNotShowAgain() const { return tick_; }
  void setDoNotShowAgain(bool on);
  QString typedName() const { return typed_; }
  void setTypedName(const QString& text);
  static int nameMax() { return kGuideNameMax; }
  QString effectiveName() const;
  QString headerTitle() const;
  QString badgeLetter() const;
  QString previewText() const;
  static QString credit();
  QString caption() const;
  QString title() const;
  QString text() const;
  QVariantList points() const;
  QString picture() const;
  bool nameStep() const { return step_ == 0; }
  bool lastStep() const { return step_ == kGuideSteps - 1; }
  bool backShown() const { return step_ > 0; }
  QString primaryLabel() const;
  SettingsOptions* dots() const { return dots_; }
  QString dotsName() const;
  static QVariantList barHeights() { return guideBarHeights(); }

  qreal windowWidth() const { return width_; }
  void setWindowWidth(qreal w);
  qreal windowHeight() const { return height_; }
  void setWindowHeight(qreal h);
  bool coarsePointer() const { return coarse_; }
  void setCoarsePointer(bool c);
  bool narrow() const { return coarse_ || width_ <= kGuideNarrowWidth; }
  bool low() const { return height_ <= kGuideLowHeight; }
  int headerHeight() const { return low() ? 54 : 62; }
  int footerHeight() const { return low() ? 66 : 78; }
  int pictureMinWidth() const { return low() ? 300 : 360; }
  int titleSize() const;

  // Back to step 1, the tick cleared, the current name in the field.
  Q_INVOKABLE void reset();
  // Shows another step (a dot, "上一步", "下一步"); leaving step 1 commits the name.
  Q_INVOKABLE void goTo(int step);
  Q_INVOKABLE void back();
  // The main button: the next step, or finishing on the last.
  Q_INVOKABLE void primary();
  // Commits the name and closes, honouring the tick (also the header's close).
  Q_INVOKABLE void finish();

 signals:
  void stepChanged();
  void textsChanged();
  void nameChanged();
  void doNotShowAgainChanged();
  void layoutChanged();

 private:
  void commitName();
  void updateDots();
  QString currentName() const;

  QPointer<MainRoot> root_;
  SettingsOptions* dots_;
  int step_ = 0;
  bool tick_ = false;
  QString typed_;
  qreal width_ = 1280;
  qreal height_ = 800;
  bool coarse_ = false;
};

}  // namespace lunobe
