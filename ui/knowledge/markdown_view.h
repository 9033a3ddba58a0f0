#pragma once
// Reading mode: the reader's blocks as rows of a list model (shown by a
// ListView, so only the rows on screen are made), and the item that lays
// out and paints one row's inline pieces with their looks.
//
// A block longer than a few thousand characters is shown as several rows,
// cut between pieces or inside a long one, so a note of one huge line still
// makes only the rows on screen. A long note is read in two parts: its first
// lines at once, for the first frame, the rest on a worker, whose rows are
// appended when they are ready.
#include <QAbstractListModel>
#include <QColor>
#include <QFutureWatcher>
#include <QFont>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

#include "gui_painted_item.h"
#include "markdown.h"

namespace lunobe::knowledge {

class MarkdownModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the notes page.")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role { Kind = Qt::UserRole + 1, First, Last, Text, Document };
  // The longest run of characters one row shows.
  static constexpr qsizetype kRowChars = 2000;
  // What is read before the first frame: about this many characters, up to
  // the end of a line.
  static constexpr qsizetype kFirstChars = 24000;

  struct Row {
    BlockKind kind = BlockKind::Paragraph;
    qsizetype firstPiece = 0;  // into pieces()
    qsizetype pieceCount = 0;
    bool first = true;  // the block's first row (takes the space above)
    bool last = true;   // its last row (takes the space below)
  };

  explicit MarkdownModel(QObject* parent = nullptr);
  ~MarkdownModel() override;

  // Reads the text anew (the reader keeps nothing between renderings).
  void setContent(const QString& content);
  void clear();
  // True until the rest of a long note has been read and taken (the worker
  // may be done before the event that hands its rows over).
  bool reading() const { return watched_ == generation_; }
  // Waits for the rest (tests, benchmarks).
  void waitForRows();

  int count() const { return static_cast<int>(rows_.size()); }
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count(); }
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  const Row& row(int i) const { return rows_[static_cast<size_t>(i)]; }
  const std::vector<Piece>& pieces() const { return pieces_; }
  const QString& text() const { return doc_.text; }
  // What a row says, for the accessibility interface: its pieces' text (and
  // the bullet before a bullet row's).
  Q_INVOKABLE QString rowText(int row) const;
  // "h1", "h2", "h3", "bullet", "numbered", "quote", "paragraph", "break".
  static QString kindName(BlockKind k);
  // A wiki link of the reader was pressed.
  Q_INVOKABLE void activate(const QString& title) { emit linkActivated(title); }

 signals:
  void countChanged();
  void linkActivated(const QString& title);

 private:
  // The rows of a read part, its pieces shifted by `offset` into the text.
  static void appendRows(const MarkdownDocument& part, qsizetype offset, std::vector<Piece>& pieces,
                         std::vector<Row>& rows);
  void restArrived();

  MarkdownDocument doc_;
  std::vector<Piece> pieces_;
  std::vector<Row> rows_;
  QFutureWatcher<MarkdownDocument> watcher_;
  qsizetype restOffset_ = 0;
  int generation_ = 0, watched_ = -1;
};

// One row of the reader: its pieces laid out in lines and painted, the looks
// of its block kind applied. Wiki links are reported as rectangles for the
// view to put buttons on.
class MarkdownRowItem : public lunobe::GuiPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(lunobe::knowledge::MarkdownModel* model READ model WRITE setModel NOTIFY modelChanged)
  Q_PROPERTY(int row READ row WRITE setRow NOTIFY rowChanged)
  Q_PROPERTY(int pixelSize READ pixelSize WRITE setPixelSize NOTIFY looksChanged)
  Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY looksChanged)
  Q_PROPERTY(QString codeFontFamily READ codeFontFamily WRITE setCodeFontFamily NOTIFY looksChanged)
  Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY looksChanged)
  Q_PROPERTY(QColor mutedColor READ mutedColor WRITE setMutedColor NOTIFY looksChanged)
  Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY looksChanged)
  Q_PROPERTY(QColor accentBrightColor READ accentBrightColor WRITE setAccentBrightColor NOTIFY looksChanged)
  Q_PROPERTY(QColor accentSoftColor READ accentSoftColor WRITE setAccentSoftColor NOTIFY looksChanged)
  Q_PROPERTY(QColor raisedColor READ raisedColor WRITE setRaisedColor NOTIFY looksChanged)
  // [{x, y, width, height, title}] of every wiki link button, in item coordinates.
  Q_PROPERTY(QVariantList links READ links NOTIFY laidOut)
  Q_PROPERTY(QString accessibleText READ accessibleText NOTIFY laidOut)

 public:
  explicit MarkdownRowItem(QQuickItem* parent = nullptr);

  MarkdownModel* model() const { return model_; }
  void setModel(MarkdownModel* m);
  int row() const { return row_; }
  void setRow(int r);
  int pixelSize() const { return pixelSize_; }
  void setPixelSize(int px);
  QString fontFamily() const { return family_; }
  void setFontFamily(const QString& f);
  QString codeFontFamily() const { return codeFamily_; }
  void setCodeFontFamily(const QString& f);
  QColor textColor() const { return textColor_; }
  QColor mutedColor() const { return mutedColor_; }
  QColor accentColor() const { return accentColor_; }
  QColor accentBrightColor() const { return accentBrightColor_; }
  QColor accentSoftColor() const { return accentSoftColor_; }
  QColor raisedColor() const { return raisedColor_; }
  void setTextColor(const QColor& c);
  void setMutedColor(const QColor& c);
  void setAccentColor(const QColor& c);
  void setAccentBrightColor(const QColor& c);
  void setAccentSoftColor(const QColor& c);
  void setRaisedColor(const QColor& c);
  QVariantList links() const;
  QString accessibleText() const;

  // Laid-out runs, for tests: one per piece fragment on a line.
  struct Run {
    PieceKind kind = PieceKind::Plain;
    qsizetype from = 0, length = 0;    // into the model's text
    QRectF box;                        // the piece's box on its line (its pill for code and links)
    bool opens = true, closes = true;  // the piece starts / ends in this run
    int line = 0;
    qsizetype piece = -1;  // into the model's pieces; -1 for the bullet
  };
  const std::vector<Run>& runs() const { return runs_; }
  int lineCount() const { return lines_; }

 signals:
  void modelChanged();
  void rowChanged();
  void looksChanged();
  void laidOut();

 protected:
  void paint(QPainter* painter) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  void relayout();
  QFont fontFor(PieceKind kind) const;

  QPointer<MarkdownModel> model_;
  int row_ = -1;
  int pixelSize_ = 11;
  QString family_;
  QString codeFamily_ = QStringLiteral("monospace");
  QColor textColor_ = Qt::white, mutedColor_ = Qt::gray, accentColor_ = Qt::blue, accentBrightColor_ = Qt::blue,
         accentSoftColor_ = Qt::transparent, raisedColor_ = Qt::darkGray;

  // Layout of the current row at the current width.
  std::vector<Run> runs_;
  int lines_ = 0;
  qreal lineHeight_ = 0;
  qreal top_ = 0;         // space above the text (margins, padding)
  qreal left_ = 0;        // left inset of the text
  qreal textHeight_ = 0;  // height of the lines
  qreal laidWidth_ = -1;
};

}  // namespace lunobe::knowledge
