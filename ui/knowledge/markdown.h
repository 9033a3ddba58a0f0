#pragma once
// The Markdown reader: a small, line-based subset. Every line becomes exactly
// one block and inline forms never nest, so reading is a single pass over the
// text, linear in its length whatever it holds (unclosed brackets, deep
// quotes), with no recursion.
#include <QList>
#include <QString>
#include <QStringView>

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
  Link,  // a wiki link; `text` is its title, untrimmed
};

struct Piece {
  PieceKind kind = PieceKind::Plain;
  QString text;  // what is shown (without markers)
  bool operator==(const Piece&) const = default;
};

struct Block {
  BlockKind kind = BlockKind::Paragraph;
  QList<Piece> pieces;
  bool operator==(const Block&) const = default;
};

// U+2022 and a blank, shown before a bullet row's pieces.
inline constexpr char16_t kBulletMarker[] = u"\u2022 ";

// The pieces of one line of text.
QList<Piece> formatInline(QStringView text);

// The blocks of a note's text: lines split at each line feed, a carriage return
// right before it dropped.
QList<Block> readMarkdown(QStringView content);

}  // namespace lunobe::knowledge
