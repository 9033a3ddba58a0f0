#pragma once
// A main root on an in-memory store with the knowledge pages attached, a
// fixed clock, and the to-do rules placing to-dos on days.
#include <QAbstractItemModelTester>
#include <QCoreApplication>

#include <memory>

#include "clock.h"
#include "knowledge_root.h"
#include "main_root.h"
#include "persisted_value.h"
#include "records.h"
#include "store.h"
#include "test_support.h"
#include "todo_rules.h"

namespace lunobe::test {

inline Json J(const char* text) { return *tryParse(text); }

inline knowledge::TodoCalendar todoCalendar() {
  return {[](const RecordValue& t) { return tasks::todoCalendarDate(t); },
          [](const RecordValue& t) { return tasks::todoCalendarTime(t); }};
}

// Local time at UTC+8, Monday 2025-05-12 09:40.
inline QTimeZone zone8() { return QTimeZone(8 * 3600); }
inline qint64 at(int y, int mo, int d, int h, int mi) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi), zone8()).toMSecsSinceEpoch();
}

// Lets queued work (store notifications) run; no waiting on time.
inline void settle() {
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

struct KnowledgeFixture {
  FixedClock clock{at(2025, 5, 12, 9, 40), zone8()};
  ScopedClock scoped{clock};
  Store store;
  std::unique_ptr<MainRoot> root;
  knowledge::KnowledgeRoot* knowledge = nullptr;

  // `notes`, `diaries` and `todos` are written before the root reads them.
  explicit KnowledgeFixture(const Json* notes = nullptr, const Json* diaries = nullptr, const Json* todos = nullptr) {
    if (notes) store.write("lunobe-notes-v2", *notes, nullptr);
    if (diaries) store.write("lunobe-diaries-v2", *diaries, nullptr);
    if (todos) store.write("lunobe-todos-v2", *todos, nullptr);
    root = std::make_unique<MainRoot>(store, nullptr, false);
    knowledge = knowledge::attachKnowledge(root.get(), todoCalendar());
  }
  knowledge::NotesPage* notes() const { return knowledge->notes(); }
  knowledge::DiaryPage* diary() const { return knowledge->diary(); }
  // What the store holds once the page has written its latest copy.
  const Json& storedNotes() const {
    notes()->flush();
    return root->area(Notes)->value();
  }
  const Json& storedDiaries() const { return root->area(Diaries)->value(); }
  const Json& storedTodos() const { return root->area(Todos)->value(); }
  // Another window writes a key; this root follows on a later turn.
  void writeFromElsewhere(const char* key, const Json& value) {
    store.write(key, value, &store);
    settle();
  }
};

}  // namespace lunobe::test
