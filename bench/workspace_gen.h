#pragma once
// Generated workspaces of a chosen size, for benchmarks.
#include <string>

#include "json.h"

namespace lunobe::bench {

inline Json makeTodos(int n) {
  Json list = Json::array();
  for (int i = 0; i < n; ++i) {
    list.push_back(Json{{"id", 1700000000000LL + i}, {"title", "待办事项 " + std::to_string(i)},
                        {"description", "一段不太长的说明文字，用来接近真实的内容"}, {"priority", i % 3 ? "medium" : "high"},
                        {"planDate", "2026-12-18"}, {"time", "18:00"}, {"status", "action"},
                        {"followUpSent", false}, {"reminderSent", false}, {"completed", i % 4 == 0}});
  }
  return list;
}

inline Json makeNotes(int n) {
  Json list = Json::array();
  std::string body;
  for (int k = 0; k < 12; ++k) body += "这是一行笔记内容，链接到 [[笔记 " + std::to_string(k) + "]]。\n";
  for (int i = 0; i < n; ++i)
    list.push_back(Json{{"id", 1700000000000LL + i}, {"title", "笔记 " + std::to_string(i)}, {"folder", "思考"},
                        {"content", body}, {"updated", "刚刚"}});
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
      elements.push_back(Json{{"id", "element-" + std::to_string(b) + "-" + std::to_string(s)}, {"type", "pen"},
                              {"color", "#8d7cf8"}, {"size", 3}, {"points", pts}});
    }
    list.push_back(Json{{"id", "board-" + std::to_string(b)}, {"title", "白板 " + std::to_string(b)},
                        {"elements", elements}, {"updatedAt", "2026-12-18T10:00:00.000Z"}});
  }
  return list;
}

// About `bytes` of board text.
inline Json makeBoardListOfSize(size_t bytes) {
  int points = static_cast<int>(bytes / 22);
  return makeBoards(1, points);
}

}  // namespace lunobe::bench
