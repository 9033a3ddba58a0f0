#pragma once
// Notes and the diary, as the app and the tests attach them to a main root.
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "diary.h"
#include "diary_page.h"
#include "notes_page.h"

namespace lunobe {
class MainRoot;
}

namespace lunobe::knowledge {

// What the knowledge pages add to the main window's root (nothing in
// floating mode): the notes page and the diary page.
class KnowledgeRoot : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Attached to each main root.")
  Q_PROPERTY(lunobe::knowledge::NotesPage* notes READ notes CONSTANT)
  Q_PROPERTY(lunobe::knowledge::DiaryPage* diary READ diary CONSTANT)

 public:
  KnowledgeRoot(MainRoot* root, TodoCalendar calendar);

  static KnowledgeRoot* of(const MainRoot& root);

  NotesPage* notes() const { return notes_; }
  DiaryPage* diary() const { return diary_; }

 private:
  QPointer<NotesPage> notes_;
  QPointer<DiaryPage> diary_;
};

// Registers the knowledge pages' main-root part and the views of the notes
// and diary pages. `calendar` places to-dos on days (the to-do rules). Call
// once at start, after the core roots are defined.
void defineKnowledge(TodoCalendar calendar);

// Attaches the knowledge pages to a main root.
KnowledgeRoot* attachKnowledge(MainRoot* root, TodoCalendar calendar);

}  // namespace lunobe::knowledge
