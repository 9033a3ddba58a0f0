#pragma once
// The Markdown reader: a small, line-based subset. Every line becomes exactly
// one block and inline forms never nest, so reading is a single pass over the
// text, linear in its length whatever it holds (unclosed brackets, deep
// quotes), with no recursion. Pieces point into the text instead of copying
// it, so a long note costs two flat arrays; a view takes a piece's text when
// it shows it.
#include <QString>
#include <QStringView>

#include <vector>

namespace lunobe::knowledge {

enum class BlockKind : quint8 {
  LineBreak,  // a blank line: one empty line of height, no pieces
  Heading1,
  Heading2,
  Heading3,
  Bullet,    // drawn with kBulletMarker before its pieces
  Numbered,  // indented like a bullet; the number stays in the text
  Quote,
  Paragraph,
};

enum class PieceKind : quint8 {
  Plain,
  Bold,
  Strike,
  Code,
  Link,  // a wiki link; its text is the title, untrimmed
};

// What a piece shows (markers left out), as a range of the text it came from.
struct Piece {
  PieceKind kind = PieceKind::Plain;
  qsizetype from = 0;
  qsizetype length = 0;
  bool operator==(const Piece&) const = default;
};

struct Block {
  BlockKind kind = BlockKind::Paragraph;
  qsizetype firstPiece = 0;  // into MarkdownDocument::pieces
  qsizetype pieceCount = 0;
};

struct MarkdownDocument {
  QString text;
  std::vector<Block> blocks;
  std::vector<Piece> pieces;

  QStringView pieceText(const Piece& p) const { return QStringView(text).mid(p.from, p.length); }
  const Piece* begin(const Block& b) const { return pieces.data() + b.firstPiece; }
  const Piece* end(const Block& b) const { return pieces.data() + b.firstPiece + b.pieceCount; }
};

// U+2022 and a blank, shown before a bullet row's pieces.
inline constexpr char16_t kBulletMarker[] = u"\u2022 ";

// The pieces of one line of text, appended to `out`, as ranges of `text`
// shifted by `offset`.
void formatInline(QStringView text, qsizetype offset, std::vector<Piece>& out);

// The blocks of a note's text: lines split at each line feed, a carriage return
// right before it dropped.
MarkdownDocument readMarkdown(QString content);

}  // namespace lunobe::knowledge
