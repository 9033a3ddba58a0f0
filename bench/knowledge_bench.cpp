// Notes at a hundred times the seed data and more: a keystroke in the title
// (with the links it rewrites), search as the user types, backlinks and
// suggestions, and reading a 1 MB note; each beside the seed workspace.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>

#include "markdown.h"
#include "notes.h"
#include "records.h"
#include "workspace_gen.h"

using namespace lunobe;
using namespace lunobe::knowledge;

namespace {

Json notesOf(int n) { return n == 3 ? seedNotes() : bench::makeNotes(n); }

// A keystroke in the title field and its undo, alternately. In the generated
// workspace every note links to the first twelve, so "linked by all" rewrites
// the text of every other note on each keystroke, and "linked by none" only
// renames.
void titleKeystroke(benchmark::State& state, bool linkedByAll) {
  const int n = static_cast<int>(state.range(0));
  NotesBook book(notesOf(n));
  const int row = n == 3 ? (linkedByAll ? 0 : 2) : (linkedByAll ? 3 : n / 2);
  const std::string base = book.title(row);
  size_t rewritten = 0;
  bool typed = false;
  for (auto _ : state) {
    typed = !typed;
    rewritten += book.renameNote(row, typed ? base + "字" : base).size();
  }
  state.counters["notes_rewritten_per_key"] = static_cast<double>(rewritten) / state.iterations();
}
void BM_TitleKeystroke_LinkedByNone(benchmark::State& state) { titleKeystroke(state, false); }
void BM_TitleKeystroke_LinkedByAll(benchmark::State& state) { titleKeystroke(state, true); }
BENCHMARK(BM_TitleKeystroke_LinkedByNone)->Arg(3)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TitleKeystroke_LinkedByAll)->Arg(3)->Arg(10000)->Unit(benchmark::kMicrosecond);

// What handing the whole list on costs in today's value model: one copy of it.
void BM_NotesListCopy(benchmark::State& state) {
  NotesBook book(notesOf(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    Json copy = book.notes();
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_NotesListCopy)->Arg(3)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A keystroke in the text of one note: its links and spans renewed.
void BM_ContentKeystroke(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  NotesBook book(notesOf(n));
  const std::string base = book.content(1);
  bool typed = false;
  for (auto _ : state) {
    typed = !typed;
    book.setContent(1, typed ? base + "字" : base);
    benchmark::DoNotOptimize(book.backlinks(1));
  }
}
BENCHMARK(BM_ContentKeystroke)->Arg(3)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Backlinks(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  NotesBook book(notesOf(n));
  size_t count = 0;
  for (auto _ : state) count = book.backlinks(n == 3 ? 0 : 3).size();
  state.counters["backlinks"] = static_cast<double>(count);
}
BENCHMARK(BM_Backlinks)->Arg(3)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Suggestions(benchmark::State& state) {
  NotesBook book(notesOf(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(book.suggestions(0, QStringLiteral("记 99")));
}
BENCHMARK(BM_Suggestions)->Arg(3)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Typing a search text one character at a time, then clearing it and typing
// it again: the time per keystroke (each first character scans every note).
void BM_SearchKeystroke(benchmark::State& state) {
  NotesBook book(notesOf(static_cast<int>(state.range(0))));
  const QString text = QStringLiteral("链接到 [[笔记 7]]");
  book.searchMatches(text);  // the lower-cased texts, made once
  int len = 0;
  for (auto _ : state) {
    len = len % static_cast<int>(text.size()) + 1;
    benchmark::DoNotOptimize(book.searchMatches(text.left(len)));
  }
}
BENCHMARK(BM_SearchKeystroke)->Arg(3)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A search text that shares nothing with the previous one: every note scanned.
void BM_SearchKeystroke_Unrelated(benchmark::State& state) {
  NotesBook book(notesOf(static_cast<int>(state.range(0))));
  const QString texts[] = {QStringLiteral("不存在"), QStringLiteral("笔记 9999")};
  book.searchMatches(texts[0]);
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(book.searchMatches(texts[++i % 2]));
}
BENCHMARK(BM_SearchKeystroke_Unrelated)->Arg(3)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The first search after the list arrived: every note's text lower-cased once.
void BM_SearchFirst(benchmark::State& state) {
  const Json notes = notesOf(static_cast<int>(state.range(0)));
  std::unique_ptr<NotesBook> book;
  for (auto _ : state) {
    state.PauseTiming();
    book.reset();  // neither making nor dropping the book is timed
    book = std::make_unique<NotesBook>(notes);
    state.ResumeTiming();
    benchmark::DoNotOptimize(book->searchMatches(QStringLiteral("笔")));
  }
}
BENCHMARK(BM_SearchFirst)->Arg(3)->Arg(10000)->Unit(benchmark::kMillisecond);

// Replacing the whole list (a loaded snapshot): what is known of each row made anew.
void BM_SetNotes(benchmark::State& state) {
  const Json notes = notesOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    NotesBook book(notes);
    benchmark::DoNotOptimize(book.size());
  }
}
BENCHMARK(BM_SetNotes)->Arg(3)->Arg(10000)->Unit(benchmark::kMillisecond);

// Reading a note: the seed note, and about 1 MB of note text (from the stored
// UTF-8 to blocks and pieces).
void BM_ReadMarkdown(benchmark::State& state) {
  std::string content = noteText(seedNotes()[0], "content");
  if (state.range(0) > 1) {
    const std::string chunk =
        "## 小标题\n- 列表项 [[笔记 3]] 与 **重点**\n10. 编号的一行\n> 引用里的 `代码`\n\n"
        "一段普通的文字，带一个 [[链接]] 和 ~~删除线~~，还有 *单星号*。\n";
    content.clear();
    while (content.size() < static_cast<size_t>(state.range(0))) content += chunk;
  }
  for (auto _ : state) benchmark::DoNotOptimize(readMarkdown(QString::fromStdString(content)));
  state.counters["bytes"] = static_cast<double>(content.size());
}
BENCHMARK(BM_ReadMarkdown)->Arg(1)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
