#pragma once
// The one painter of whiteboard elements: the canvas on screen, the list's
// thumbnails and the exported picture all come from it.
#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <string>
#include <string_view>

#include "board_element.h"

namespace lunobe::knowledge {

inline constexpr char kSelectionColor[] = "#8f7cff";

// Paints one element in canvas units (the painter may be scaled).
void paintElement(QPainter& p, const BoardElement& e);
// The dashed selection mark of an element box.
void paintSelectionMark(QPainter& p, const Box& box);
// Every element in list order, the selected one followed by its mark, then
// the element being drawn (if any) on top.
void paintElements(QPainter& p, const ElementList& elements, std::string_view selectedId,
                   const BoardElement* drawing = nullptr);

// The 1200 × 720 canvas bitmap, transparent where nothing is drawn.
QImage paintBoard(const ElementList& elements, std::string_view selectedId = {}, const BoardElement* drawing = nullptr);
// The 120 × 72 thumbnail: the painter at a tenth of the size, no mark.
QImage paintThumbnail(const ElementList& elements);
// PNG bytes of a bitmap.
QByteArray encodePng(const QImage& image);

// The canvas bitmap on screen, repainted on every change without redrawing
// what did not change: while one element is moved, the elements below and
// above it are kept as two layers; while an element is drawn, the board
// under it is kept whole. A frame equals paintBoard of the same input (the
// layers blend in a different order, which may round an edge pixel by one).
class BoardRenderer {
 public:
  const QImage& render(const ElementList& elements, std::string_view selectedId, const BoardElement* drawing = nullptr);
  // Forget every layer (another board, a theme change of the device).
  void reset();
  // How the last frame was made (tests, benchmarks).
  enum class Path { Full, Layered, Board };
  Path lastPath() const { return last_; }

 private:
  void paintRange(QImage& into, size_t from, size_t to, bool clear);
  bool sameExcept(const ElementList& elements, size_t& changed) const;

  ElementList elements_;
  std::string selected_;
  QImage board_;  // all elements with the mark, when valid
  bool boardValid_ = false;
  QImage below_, above_;  // layers around the element at `layer_`
  long layer_ = -1;
  QImage frame_;
  Path last_ = Path::Full;
};

}  // namespace lunobe::knowledge
