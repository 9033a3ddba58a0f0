/*
 * Turns stored element JSON into values ready for drawing and hit testing, and produces the JSON
 * for new and moved elements. Reading is tolerant: unusable values get defaults, and an element
 * that cannot be placed keeps its JSON but is passed over by the hit test. The box computed on
 * reading serves pointer hits and the selection mark alike. An element being drawn is kept as
 * plain values during the drag and becomes JSON at the end. Moving works on the JSON itself, so
 * fields unknown here survive.
 */
#include "board_element.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lunobe::knowledge {
namespace {

// The upper limit for a stored strokeWidth: 5000 is read as 2000.
constexpr double kMaxStrokeWidth = 2000;

// Accepts null, so the result of field() can be passed straight in. Infinite and NaN values are
// refused because they would spoil the box arithmetic.
bool finiteNumber(const Json* v) { return v && v->is_number() && std::isfinite(v->get<double>()); }

double numberOr(const Json& map, const char* key, double fallback) {
  const Json* v = field(map, key);
  return finiteNumber(v) ? v->get<double>() : fallback;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Colours as a canvas reads them: #rgb, #rgba, #rrggbb, #rrggbbaa (alpha
// last, unlike Qt's own #aarrggbb) and the named colours.
QColor readColor(const Json* v) {
  // Whatever cannot be read as a colour ends as kElementColor, so the result is usable for
  // painting.
  if (!v || !v->is_string()) return QColor(kElementColor);
  const std::string& s = v->get_ref<const std::string&>();
  if (!s.empty() && s[0] == '#') {
    const size_t n = s.size() - 1;
    int d[8] = {};
    if (n != 3 && n != 4 && n != 6 && n != 8) return QColor(kElementColor);
    for (size_t i = 0; i < n; ++i)
      if ((d[i] = hexDigit(s[i + 1])) < 0) return QColor(kElementColor);
    // One digit stands for two equal ones, and 17 times the digit gives that: in #f80, f is 15 *
    // 17 = 255 and 8 is 8 * 17 = 136. Without an alpha digit the colour is opaque.
    if (n <= 4) return QColor(d[0] * 17, d[1] * 17, d[2] * 17, n == 4 ? d[3] * 17 : 255);
    return QColor(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], n == 8 ? d[6] * 16 + d[7] : 255);
  }
  QColor named = QColor::fromString(QString::fromStdString(s).trimmed().toLower());
  return named.isValid() ? named : QColor(kElementColor);
}

// Line breaks and tabs turn into one space each, so "\r\n" gives two. This affects the drawn text
// alone; the JSON keeps the original.
QString drawnText(const Json* v) {
  if (!v || !v->is_string()) return {};
  QString t = QString::fromStdString(v->get<std::string>());
  for (QChar& c : t)
    if (c == u'\n' || c == u'\r' || c == u'\t' || c == u'\f' || c == u'\v') c = u' ';
  return t;
}

}  // namespace

ElementKind elementKindOf(const Json& type) {
  if (!type.is_string()) return ElementKind::Foreign;
  const std::string& t = type.get_ref<const std::string&>();
  if (t == "path") return ElementKind::Path;
  if (t == "rect") return ElementKind::Rect;
  if (t == "ellipse") return ElementKind::Ellipse;
  if (t == "arrow") return ElementKind::Arrow;
  if (t == "text") return ElementKind::Text;
  return ElementKind::Foreign;
}

const char* elementTypeName(ElementKind kind) {
  switch (kind) {
    case ElementKind::Path:
      return "path";
    case ElementKind::Rect:
      return "rect";
    case ElementKind::Ellipse:
      return "ellipse";
    case ElementKind::Arrow:
      return "arrow";
    case ElementKind::Text:
      return "text";
    case ElementKind::Foreign:
      break;
  }
  return "";
}

// Makes the sizes positive: x = 100 with width = -30 gives left 70 and width 30. A path is
// measured by its points, but one without points falls back to its position and size.
Box elementBox(const BoardElement& e) {
  if (e.kind == ElementKind::Path && !e.points.empty()) {
    double l = e.points[0].x(), r = l, t = e.points[0].y(), b = t;
    for (const QPointF& p : e.points) {
      l = std::min(l, p.x());
      r = std::max(r, p.x());
      t = std::min(t, p.y());
      b = std::max(b, p.y());
    }
    return {l, t, r - l, b - t};
  }
  return {std::min(e.x, e.x + e.width), std::min(e.y, e.y + e.height), std::abs(e.width), std::abs(e.height)};
}

// The JSON is kept whatever it contains, so an element of an unknown type or without a usable
// position is still written back as it was.
BoardElement readElement(std::shared_ptr<const Json> json) {
  BoardElement e;
  e.json = std::move(json);
  const Json& j = e.json ? *e.json : Json();
  if (!j.is_object()) return e;
  if (const Json* id = field(j, "id"); id && id->is_string()) e.id = id->get<std::string>();
  if (auto t = j.find("type"); t != j.end()) e.kind = elementKindOf(*t);
  const Json* x = field(j, "x");
  const Json* y = field(j, "y");
  e.placed = e.kind != ElementKind::Foreign && finiteNumber(x) && finiteNumber(y);
  if (!e.placed) return e;
  e.x = x->get<double>();
  e.y = y->get<double>();
  // Missing (or unusable) sizes count as 0.
  e.width = numberOr(j, "width", 0);
  e.height = numberOr(j, "height", 0);
  e.color = readColor(field(j, "color"));
  const double w = numberOr(j, "strokeWidth", kElementStrokeWidth);
  // Zero and negative widths get the default too, not just missing ones.
  e.strokeWidth = w > 0 ? std::min(w, kMaxStrokeWidth) : kElementStrokeWidth;
  if (e.kind == ElementKind::Path) {
    if (const Json* pts = field(j, "points"); pts && pts->is_array()) {
      e.points.reserve(pts->size());
      for (const Json& p : *pts) {
        const Json* px = field(p, "x");
        const Json* py = field(p, "y");
        // An unusable point is left out on its own; the rest of the path stays.
        if (finiteNumber(px) && finiteNumber(py)) e.points.emplace_back(px->get<double>(), py->get<double>());
      }
    }
  } else if (e.kind == ElementKind::Text) {
    e.text = drawnText(field(j, "text"));
  }
  // Comes after the sizes and points, which it is computed from.
  e.box = elementBox(e);
  // A box too large for doubles (1e308 + 1e308) cannot be hit or marked.
  if (!std::isfinite(e.box.left + e.box.width) || !std::isfinite(e.box.top + e.box.height)) e.placed = false;
  return e;
}

ElementPtr sharedElement(std::shared_ptr<const Json> json) {
  return std::make_shared<const BoardElement>(readElement(std::move(json)));
}

ElementPtr sharedElement(Json json) { return sharedElement(std::make_shared<const Json>(std::move(json))); }

// The box gets a margin of 14 and counts as at least 20 wide and high, so thin lines can be hit.
// With left 100 and width 4, x from 86 to 134 is a hit; the minimum size extends to the right and
// down.
bool hitsBox(const Box& b, QPointF p) {
  return b.left - 14 <= p.x() && p.x() <= b.left + std::max(b.width, 20.0) + 14 && b.top - 14 <= p.y() &&
         p.y() <= b.top + std::max(b.height, 20.0) + 14;
}

// Searches from the end, so where elements overlap the one added last is found.
int hitTest(const ElementList& elements, QPointF p) {
  for (int i = static_cast<int>(elements.size()) - 1; i >= 0; --i) {
    const BoardElement& e = *elements[static_cast<size_t>(i)];
    if (e.placed && hitsBox(e.box, p)) return i;
  }
  return -1;
}

int indexOfId(const ElementList& elements, std::string_view id) {
  // Elements without an id carry an empty one, so a search for it would match an unrelated
  // element.
  if (id.empty()) return -1;
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i]->id == id) return static_cast<int>(i);
  return -1;
}

// Uses the same minimum of 20 as hitsBox, with a margin of 8: left 100 and width 4 give a mark
// from 92 that is 36 wide.
Box selectionMarkBox(const Box& b) {
  return {b.left - 8, b.top - 8, std::max(b.width, 20.0) + 16, std::max(b.height, 20.0) + 16};
}

// Shifts the position and the points of a path; width and height are relative to the position and
// stay. A coordinate that is missing or not a number is left alone, not created.
Json movedElement(const Json& element, double dx, double dy) {
  Json out = element;
  auto shift = [](Json& map, const char* key, double d) {
    if (!map.is_object()) return;
    auto it = map.find(key);
    if (it != map.end() && it->is_number()) *it = it->get<double>() + d;
  };
  shift(out, "x", dx);
  shift(out, "y", dy);
  if (out.is_object())
    if (auto pts = out.find("points"); pts != out.end() && pts->is_array())
      for (Json& p : *pts) {
        shift(p, "x", dx);
        shift(p, "y", dy);
      }
  return out;
}

Json newShapeElement(ElementKind kind, std::string id, QPointF at) {
  Json e{{"id", std::move(id)},
         {"type", elementTypeName(kind)},
         {"x", at.x()},
         {"y", at.y()},
         {"width", 0},
         {"height", 0},
         {"color", kElementColor},
         {"strokeWidth", kElementStrokeWidth}};
  // A path starts with the pressed point, so it has one even if the pointer does not move.
  if (kind == ElementKind::Path) e["points"] = Json::array({Json{{"x", at.x()}, {"y", at.y()}}});
  return e;
}

// Carries no width or height. readElement counts them as 0, and the minimum size in hitsBox keeps
// the text clickable.
Json newTextElement(std::string id, QPointF at, const std::string& text) {
  return Json{{"id", std::move(id)}, {"type", "text"},         {"x", at.x()},
              {"y", at.y()},         {"color", kElementColor}, {"strokeWidth", kElementStrokeWidth},
              {"text", text}};
}

// Fills in directly what readElement would otherwise get from JSON, so the element can be painted
// before it has any.
DrawnElement::DrawnElement(ElementKind kind, std::string id, QPointF at) {
  e_.id = std::move(id);
  e_.kind = kind;
  e_.placed = true;
  e_.x = at.x();
  e_.y = at.y();
  e_.color = QColor(kElementColor);
  e_.strokeWidth = kElementStrokeWidth;
  if (kind == ElementKind::Path) e_.points.push_back(at);
  e_.box = elementBox(e_);
}

void DrawnElement::dragTo(QPointF p) {
  if (e_.kind == ElementKind::Path) {
    e_.points.push_back(p);
    // The path's box grows by the new point instead of going through the earlier ones again. The
    // right and bottom edges have to be taken before left and top change: with left 10, width 5
    // and a point at 4, the right edge stays 15 and the width becomes 11.
    const double r = std::max(e_.box.left + e_.box.width, p.x()), b = std::max(e_.box.top + e_.box.height, p.y());
    e_.box.left = std::min(e_.box.left, p.x());
    e_.box.top = std::min(e_.box.top, p.y());
    e_.box.width = r - e_.box.left;
    e_.box.height = b - e_.box.top;
    return;
  }
  // Position stays at the pressed point and the sizes may be negative, which keeps the direction
  // of an arrow; elementBox evens them out for the box.
  e_.width = p.x() - e_.x;
  e_.height = p.y() - e_.y;
  e_.box = elementBox(e_);
}

Json DrawnElement::toJson() const {
  Json j = newShapeElement(e_.kind, e_.id, QPointF(e_.x, e_.y));
  // For a path the list replaces the single starting point, which is also its first entry, and
  // width and height stay 0.
  if (e_.kind == ElementKind::Path) {
    Json pts = Json::array();
    pts.get_ref<Json::array_t&>().reserve(e_.points.size());
    for (const QPointF& p : e_.points) pts.push_back(Json{{"x", p.x()}, {"y", p.y()}});
    j["points"] = std::move(pts);
  } else {
    j["width"] = e_.width;
    j["height"] = e_.height;
  }
  return j;
}

}  // namespace lunobe::knowledge
