#pragma once
// Generated workspaces of a chosen size, for benchmarks.
#include <QDate>
#include <QFile>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "json.h"

namespace lunobe::bench {

inline Json makeTodos(int n) {
  Json list = Json::array();
  for (int i = 0; i < n; ++i) {
    list.push_back(Json{{"id", 1700000000000LL + i},
                        {"title", "待办事项 " + std::to_string(i)},
                        {"description", "一段不太长的说明文字，用来接近真实的内容"},
                        {"priority", i % 3 ? "medium" : "high"},
                        {"planDate", "2026-12-18"},
                        {"time", "18:00"},
                        {"status", "action"},
                        {"followUpSent", false},
                        {"reminderSent", false},
                        {"completed", i % 4 == 0}});
  }
  return list;
}

// A to-do list of `n` items of every kind around `today` (YYYY-MM-DD), ids
// 1…n, the same list for the same arguments. About `openShare` of them are
// open; of the open ones three in four are the user's own (planned from a week
// before to a month after today, one in three with a reminder) and one in four
// wait on someone (four in five with a follow-up time); the completed ones
// carry their completion instant.
inline Json makeMixedTodos(int n, double openShare, const std::string& today) {
  const QDate day = QDate::fromString(QString::fromStdString(today), QStringLiteral("yyyy-MM-dd"));
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % bound;
  };
  auto key = [](const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")).toStdString(); };
  auto hhmm = [](uint32_t h, uint32_t m) {
    char b[6];
    std::snprintf(b, sizeof b, "%02u:%02u", h % 24, m % 60);
    return std::string(b);
  };
  static const char* priorities[] = {"high", "medium", "low"};
  static const char* people[] = {"客户", "同事小陈", "财务", "设计组", "王老师"};
  const uint32_t openPerMille = uint32_t(openShare * 1000 + 0.5);
  Json list = Json::array();
  for (int i = 0; i < n; ++i) {
    const bool open = next(1000) < openPerMille;
    const bool waiting = next(4) == 0;
    const QDate plan = day.addDays(int(next(38)) - 7);
    Json t = Json::object();
    t["id"] = i + 1;
    t["title"] = "待办事项 " + std::to_string(i + 1);
    t["description"] = next(3) ? "一段不太长的说明文字，用来接近真实的内容" : "";
    t["priority"] = priorities[next(3)];
    t["planDate"] = key(plan);
    t["time"] = hhmm(8 + next(13), next(4) * 15);
    t["status"] = waiting ? "waiting" : "action";
    if (waiting && next(5)) t["waitingOn"] = people[next(5)];
    if (waiting && next(5)) t["followUpAt"] = key(day.addDays(int(next(20)) - 5)) + "T" + hhmm(9 + next(9), 0);
    t["followUpSent"] = false;
    if (!waiting && next(3) == 0) t["reminder"] = key(plan) + "T" + hhmm(7 + next(12), 30);
    t["reminderSent"] = false;
    t["completed"] = !open;
    if (!open) t["completedAt"] = key(plan) + "T10:00:00.000Z";
    list.push_back(std::move(t));
  }
  return list;
}

// A snapshot file holding these to-dos (null: the seeds; the other areas take
// theirs), as the host reads "state.json" at start. No guide, no pop-ups for
// the generated reminders that fall due.
inline bool writeTodoSnapshot(const QString& path, const Json& todos) {
  Json state = Json::object();
  state["version"] = 7;
  if (!todos.is_null()) state["todos"] = todos;
  state["settings"] = Json{{"showOnboarding", false}, {"notifications", false}};
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const std::string text = stringify(state);
  return f.write(text.data(), qint64(text.size())) == qint64(text.size());
}

inline Json makeNotes(int n) {
  Json list = Json::array();
  std::string body;
  for (int k = 0; k < 12; ++k) body += "这是一行笔记内容，链接到 [[笔记 " + std::to_string(k) + "]]。\n";
  for (int i = 0; i < n; ++i)
    list.push_back(Json{{"id", 1700000000000LL + i},
                        {"title", "笔记 " + std::to_string(i)},
                        {"folder", "思考"},
                        {"content", body},
                        {"updated", "刚刚"}});
  return list;
}

// Boards whose pen strokes hold `points` points in all.
inline Json makeBoards(int boards, int points) {
  Json list = Json::array();
  int perBoard = points / boards;
  for (int b = 0; b < boards; ++b) {
    Json elements = Json::array();
    for (int s = 0; s < perBoard / 200; ++s) {
      Json pts = Json::array();
      for (int p = 0; p < 200; ++p) pts.push_back(Json{{"x", 100.5 + p * 1.25}, {"y", 200.25 + (p % 17) * 3.5}});
      elements.push_back(Json{{"id", "element-" + std::to_string(b) + "-" + std::to_string(s)},
                              {"type", "pen"},
                              {"color", "#8d7cf8"},
                              {"size", 3},
                              {"points", pts}});
    }
    list.push_back(Json{{"id", "board-" + std::to_string(b)},
                        {"title", "白板 " + std::to_string(b)},
                        {"elements", elements},
                        {"updatedAt", "2026-12-18T10:00:00.000Z"}});
  }
  return list;
}

// About `bytes` of board text.
inline Json makeBoardListOfSize(size_t bytes) {
  int points = static_cast<int>(bytes / 22);
  return makeBoards(1, points);
}

// One board of 500 smooth strokes of 200 points spread over the canvas, then
// rectangles, ellipses, arrows and texts up to 5,000 elements.
inline Json makeLargeBoards() {
  Json elements = Json::array();
  auto base = [](int i, const char* type, double x, double y) {
    return Json{{"id", "element-bench-" + std::to_string(i)}, {"type", type}, {"x", x}, {"y", y}};
  };
  for (int s = 0; s < 500; ++s) {
    const double ox = 40 + (s % 25) * 45, oy = 40 + (s / 25) * 33;
    Json pts = Json::array();
    for (int p = 0; p < 200; ++p)
      pts.push_back(
          Json{{"x", ox + p * 0.9 + 12 * std::sin(p * 0.11 + s)}, {"y", oy + 14 * std::sin(p * 0.07 + s * 0.3)}});
    Json e = base(s, "path", ox, oy);
    e["width"] = 0;
    e["height"] = 0;
    e["color"] = "#a99cff";
    e["strokeWidth"] = 3;
    e["points"] = std::move(pts);
    elements.push_back(std::move(e));
  }
  const char* kinds[] = {"rect", "ellipse", "arrow", "text"};
  for (int i = 500; i < 5000; ++i) {
    const double x = 20 + (i * 37) % 1100, y = 20 + (i * 53) % 660;
    Json e = base(i, kinds[i % 4], x, y);
    e["color"] = "#a99cff";
    e["strokeWidth"] = 3;
    if (i % 4 == 3) {
      e["text"] = "想法 " + std::to_string(i);
    } else {
      e["width"] = 20 + i % 90;
      e["height"] = (i % 2 ? -1 : 1) * (15 + i % 60);
    }
    elements.push_back(std::move(e));
  }
  return Json::array({Json{{"id", "board-large"},
                           {"title", "大白板"},
                           {"elements", std::move(elements)},
                           {"updatedAt", "2026-12-18T10:00:00.000Z"}}});
}

// 500 nodes on a 25 × 20 grid, a default route from each to the next and a
// plain branch from every third, about 660 edges.
inline Json makeLargeWorkflows() {
  Json nodes = Json::array(), edges = Json::array();
  const char* types[] = {"步骤", "判断", "备注", "步骤"};
  for (int i = 0; i < 500; ++i)
    nodes.push_back(Json{{"id", "node-" + std::to_string(i)},
                         {"type", i == 0     ? "开始"
                                  : i == 499 ? "结束"
                                             : types[i % 4]},
                         {"title", "节点 " + std::to_string(i)},
                         {"note", "一段说明"},
                         {"x", 1 + (i % 25) * 3.5},
                         {"y", 5 + (i / 25) * 4.5}});
  for (int i = 0; i + 1 < 500; ++i) {
    edges.push_back(Json{{"id", "edge-" + std::to_string(i)},
                         {"source", "node-" + std::to_string(i)},
                         {"target", "node-" + std::to_string(i + 1)},
                         {"isDefault", true}});
    if (i % 3 == 0 && i + 7 < 500)
      edges.push_back(Json{{"id", "edge-b" + std::to_string(i)},
                           {"source", "node-" + std::to_string(i)},
                           {"target", "node-" + std::to_string(i + 7)}});
  }
  return Json::array({Json{{"id", "workflow-large"},
                           {"title", "大流程"},
                           {"nodes", std::move(nodes)},
                           {"edges", std::move(edges)},
                           {"updatedAt", "2026-12-18T10:00:00.000Z"}}});
}

}  // namespace lunobe::bench
