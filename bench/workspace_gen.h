#pragma once
// Generated workspaces of a chosen size, for benchmarks.
#include <QDate>
#include <QFile>
#include <QString>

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

// A snapshot file holding these to-dos (the other areas take their seeds), as
// the host reads "state.json" at start.
inline bool writeTodoSnapshot(const QString& path, const Json& todos) {
  Json state = Json::object();
  state["version"] = 7;
  state["todos"] = todos;
  state["settings"] = Json{{"showOnboarding", false}};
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

}  // namespace lunobe::bench
