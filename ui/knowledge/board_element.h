#pragma once
// Whiteboard elements: what a stored element means for drawing and hit
// testing, read once per element and kept beside its stored value.
//
// Elements are immutable once read and shared by pointer: the board, its undo
// steps and the painter's caches hold the same elements, so a step copies a
// list of pointers, not the points of every stroke. An element's stored value
// is kept exactly as it came (foreign fields and values included) and written
// back unchanged unless the user changes that element.
#include <QColor>
#include <QPointF>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json.h"

namespace lunobe::knowledge {

inline constexpr int kCanvasWidth = 1200;
inline constexpr int kCanvasHeight = 720;
inline constexpr char kElementColor[] = "#a99cff";
inline constexpr double kElementStrokeWidth = 3;

enum class ElementKind : unsigned char { Path, Rect, Ellipse, Arrow, Text, Foreign };

// The kind named by a stored `type`; Foreign for anything else.
ElementKind elementKindOf(const Json& type);
const char* elementTypeName(ElementKind kind);

// An axis-aligned box; width and height are never negative.
struct Box {
  double left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
};

struct BoardElement {
  // The element as stored or as made here. It may point into a larger stored
  // value that it keeps alive.
  std::shared_ptr<const Json> json;
  std::string id;
  ElementKind kind = ElementKind::Foreign;
  // x and y are finite numbers and the kind is known: the element is drawn
  // and can be hit. Anything else is kept as stored and ignored.
  bool placed = false;
  double x = 0, y = 0, width = 0, height = 0;
  QColor color;
  double strokeWidth = kElementStrokeWidth;
  // The points of a path that are points (two finite numbers); others are
  // left out of drawing and of the box.
  std::vector<QPointF> points;
  QString text;  // as drawn: white space and line breaks as single spaces
  Box box;       // meaningful when placed
};
using ElementPtr = std::shared_ptr<const BoardElement>;
using ElementList = std::vector<ElementPtr>;

// Reads one stored element. Never throws; anything that is not an element
// reads as a Foreign element that is kept and ignored.
BoardElement readElement(std::shared_ptr<const Json> json);
ElementPtr sharedElement(std::shared_ptr<const Json> json);
ElementPtr sharedElement(Json json);

// The element box: for a path with points, the smallest box holding them;
// for any other element the box of (x, y) and the signed size.
Box elementBox(const BoardElement& e);

// The box a hit test accepts: widened to at least 20 by 20, grown by 14 on
// every side; edges belong to it.
bool hitsBox(const Box& box, QPointF p);
// The topmost placed element whose box the point hits; -1 when none.
int hitTest(const ElementList& elements, QPointF p);
int indexOfId(const ElementList& elements, std::string_view id);

// The dashed mark around a selected element.
Box selectionMarkBox(const Box& box);

// A stored element moved by (dx, dy): x, y and every point's x and y that are
// numbers; everything else as it was.
Json movedElement(const Json& element, double dx, double dy);

// New elements as the page makes them: the colour and width every element
// gets, the press point, a 0 by 0 size (shapes), the press point as the only
// point (paths).
Json newShapeElement(ElementKind kind, std::string id, QPointF at);
Json newTextElement(std::string id, QPointF at, const std::string& text);

// The element being drawn: the pointer moves change it in place; it becomes
// a stored element only on release.
class DrawnElement {
 public:
  DrawnElement(ElementKind kind, std::string id, QPointF at);
  void dragTo(QPointF p);
  const BoardElement& element() const { return e_; }
  Json toJson() const;

 private:
  BoardElement e_;
};

}  // namespace lunobe::knowledge
