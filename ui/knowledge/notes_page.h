#pragma once
// The notes page of the main window: the tree of folders and notes with its
// search and collapsed folders, the open note (path line, title, text, the
// updated label), reading mode, the link query and its suggestions, the
// relations strip, export, the dialogs and the relation graph's opening.
// Everything the page shows is assembled here; the view only draws it and
// hands back what the user typed. Changes go to the main root's notes list,
// as a copy made on a worker and written as soon as it is ready.
#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QSet>

#include <memory>
#include <optional>

#include "markdown_view.h"
#include "note_graph.h"
#include "notes.h"
#include "notes_tree.h"
#include "row_list_model.h"

namespace lunobe {
class MainRoot;
class PersistedValue;
class Store;
}  // namespace lunobe

namespace lunobe::knowledge {

// A chip of the relations strip or a row of the suggestions: a note's title,
// with its folder and row in the list where it names one.
struct NoteChip {
  QString title;
  QString folder;
  int row = -1;  // the note's row in the list; -1 for an outgoing link
  QString keyText;
  bool link = false;  // an outgoing link (shown with the link icon)

  const QString& key() const { return keyText; }
  bool operator==(const NoteChip&) const = default;
  static const RoleTable<NoteChip>& roles();
};

class NotesPage : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(NotesPageModel)  // NotesPage is the page's view
  QML_UNCREATABLE("Attached to the main root.")
  Q_PROPERTY(QAbstractListModel* tree READ tree CONSTANT)
  Q_PROPERTY(QAbstractListModel* outgoing READ outgoing CONSTANT)
  Q_PROPERTY(QAbstractListModel* backlinks READ backlinks CONSTANT)
  Q_PROPERTY(QAbstractListModel* suggestions READ suggestions CONSTANT)
  Q_PROPERTY(lunobe::knowledge::MarkdownModel* reader READ reader CONSTANT)
  Q_PROPERTY(lunobe::knowledge::NoteGraph* graph READ graph CONSTANT)

  Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
  Q_PROPERTY(int noteCount READ noteCount NOTIFY notesChanged)
  Q_PROPERTY(QString graphButtonCount READ graphButtonCount NOTIFY notesChanged)
  Q_PROPERTY(QStringList folders READ folders NOTIFY notesChanged)

  // The open note.
  Q_PROPERTY(bool hasNote READ hasNote NOTIFY currentChanged)
  Q_PROPERTY(QString title READ title NOTIFY currentChanged)
  Q_PROPERTY(QString folder READ folder NOTIFY currentChanged)
  Q_PROPERTY(int folderIndex READ folderIndex NOTIFY currentChanged)
  Q_PROPERTY(QString content READ content NOTIFY currentChanged)
  Q_PROPERTY(QString updated READ updated NOTIFY currentChanged)

  Q_PROPERTY(bool readingMode READ readingMode WRITE setReadingMode NOTIFY readingModeChanged)
  // Shown while editing, with an open link query and at least one match.
  Q_PROPERTY(bool suggestionsShown READ suggestionsShown NOTIFY linkQueryChanged)
  Q_PROPERTY(bool graphOpen READ graphOpen NOTIFY graphOpenChanged)
  // Where the last export went ("" before the first, or after a failure).
  Q_PROPERTY(QString exportNotice READ exportNotice NOTIFY exportNoticeChanged)

  // The open dialog: "", "newFolder", "renameFolder", "removeFolder", "deleteNote", "link".
  Q_PROPERTY(QString dialog READ dialog NOTIFY dialogChanged)
  Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY dialogChanged)
  Q_PROPERTY(QString dialogDescription READ dialogDescription NOTIFY dialogChanged)
  Q_PROPERTY(QString dialogConfirmLabel READ dialogConfirmLabel NOTIFY dialogChanged)
  Q_PROPERTY(QVariantList dialogFields READ dialogFields NOTIFY dialogChanged)
  Q_PROPERTY(bool dialogConfirms READ dialogConfirms NOTIFY dialogChanged)

 public:
  explicit NotesPage(MainRoot* root);
  ~NotesPage() override;

  QAbstractListModel* tree() const { return tree_.get(); }
  QAbstractListModel* outgoing() const { return outgoing_.get(); }
  QAbstractListModel* backlinks() const { return backlinks_.get(); }
  QAbstractListModel* suggestions() const { return suggestions_.get(); }
  const NoteTreeModel& treeRows() const { return *tree_; }
  const RowListModel<NoteChip>& outgoingRows() const { return *outgoing_; }
  const RowListModel<NoteChip>& backlinkRows() const { return *backlinks_; }
  const RowListModel<NoteChip>& suggestionRows() const { return *suggestions_; }
  MarkdownModel* reader() const { return reader_.get(); }
  NoteGraph* graph() const { return graph_; }
  const NotesBook& book() const { return book_; }

  QString searchText() const { return search_; }
  void setSearchText(const QString& text);
  int noteCount() const { return book_.size(); }
  QString graphButtonCount() const;
  QStringList folders() const { return book_.folders(); }

  bool hasNote() const { return current_ >= 0; }
  int currentRow() const { return current_; }
  QString title() const;
  QString folder() const;
  int folderIndex() const;
  QString content() const;
  QString updated() const;

  bool readingMode() const { return reading_; }
  void setReadingMode(bool on);
  bool suggestionsShown() const;
  bool hasLinkQuery() const { return query_.has_value(); }
  bool graphOpen() const { return graphOpen_; }
  QString exportNotice() const { return exportNotice_; }

  QString dialog() const { return dialog_; }
  QString dialogTitle() const;
  QString dialogDescription() const;
  QString dialogConfirmLabel() const;
  QVariantList dialogFields() const;
  bool dialogConfirms() const { return dialog_ == u"removeFolder" || dialog_ == u"deleteNote"; }

  // Writes a copy of the list still being made for the store (quit, tests).
  void flush();

  // The page is shown: fresh view state.
  Q_INVOKABLE void open();
  Q_INVOKABLE void close();

  // Selects the note of this row without changing the reading mode.
  Q_INVOKABLE void selectRow(int row);
  Q_INVOKABLE void selectId(double id);
  Q_INVOKABLE void toggleFolder(const QString& folder);
  Q_INVOKABLE void createNote();
  Q_INVOKABLE void renameNote(const QString& title);
  // False when the text is what the note holds already.
  Q_INVOKABLE bool setContent(const QString& text);
  Q_INVOKABLE void moveNote(const QString& folder);
  Q_INVOKABLE void openLink(const QString& title);
  Q_INVOKABLE void openGraph();
  Q_INVOKABLE void closeGraph();
  // The graph's choice (a row of the list): select that note and close the graph.
  Q_INVOKABLE void selectFromGraph(int row);
  Q_INVOKABLE QString exportMarkdown();

  // The selection wrap: `prefix` before and `suffix` after [start, end). Does
  // nothing in reading mode. The editor is asked to select afterwards.
  Q_INVOKABLE void wrapSelection(const QString& prefix, const QString& suffix, int start, int end);
  // The toolbar's buttons by name: "bold", "italic", "strike", "list", "code".
  Q_INVOKABLE void format(const QString& button, int start, int end);
  // Recomputes the link query from the text before the caret.
  Q_INVOKABLE void trackCaret(int caret);
  Q_INVOKABLE void chooseSuggestion(const QString& title, int start, int end);

  // Dialogs.
  Q_INVOKABLE void openNewFolder();
  Q_INVOKABLE void openRenameFolder(const QString& folder);
  Q_INVOKABLE void openRemoveFolder(const QString& folder);
  Q_INVOKABLE void openDeleteNote();
  Q_INVOKABLE void openLinkDialog(int start, int end);
  // The dialog's submitted values; false when refused (the dialog stays open).
  Q_INVOKABLE bool submitDialog(const QVariantMap& values);
  Q_INVOKABLE void closeDialog();

 signals:
  void searchTextChanged();
  void notesChanged();
  void currentChanged();
  void readingModeChanged();
  void linkQueryChanged();
  void graphOpenChanged();
  void exportNoticeChanged();
  void dialogChanged();
  // The editor shows a new text (another note, or a change it did not type).
  void editorReload();
  // The editor focuses and selects [start, end) on the next frame.
  void editorSelect(int start, int end);

 private:
  PersistedValue* notesValue() const;
  PersistedValue* selectedValue() const;
  void loadFromStore();
  // Hands the list to the store. `structural`: rows came, went or moved
  // folder, so what is kept of each row's texts is made anew.
  void storeNotes(bool structural = true);
  // Before the list changes or is replaced: waits for the copy being made
  // (it reads the list) and writes it, or drops it (`write` false).
  void settleCopy(bool write = true);
  void copyMade();
  void writeCopy();
  void updateGraph();
  void refresh(bool reloadEditor);
  void refreshTree();
  void refreshRelations();
  // The backlinks anew, unless the same notes link here as before.
  void refreshBacklinks(bool force);
  struct NoteStrings {
    QString title, folder, key;
  };
  // Each note's title, folder and id as the tree shows them, made once.
  const std::vector<NoteStrings>& strings();
  void refreshSuggestions();
  void refreshReader();
  void select(int row);
  void applyEdit(const QString& content, int start, int end);
  void setQuery(std::optional<QString> q);
  void setDialog(const QString& kind, const QString& folder = {});

  MainRoot* root_;
  QPointer<PersistedValue> notesArea_;
  Store* store_ = nullptr;
  std::string notesKey_ = "lunobe-notes-v2";
  QThreadPool copier_;  // makes the store's copies one at a time
  QFutureWatcher<std::shared_ptr<const Json>> copy_;
  bool copyWanted_ = false;  // the copy made or being made is still to be written
  // What the store held when the copy was asked for (not kept alive: the
  // list it was is released off the UI thread).
  std::weak_ptr<const Json> base_;
  int quitHook_ = 0;
  NotesBook book_;
  std::unique_ptr<NoteTreeModel> tree_;
  std::unique_ptr<RowListModel<NoteChip>> outgoing_, backlinks_, suggestions_;
  std::unique_ptr<MarkdownModel> reader_;
  QPointer<NoteGraph> graph_;
  int current_ = -1;
  QString search_;
  QSet<QString> collapsed_;
  bool reading_ = false;
  std::optional<QString> query_;
  bool graphOpen_ = false;
  QString exportNotice_;
  QString dialog_;
  QString dialogFolder_;
  QVariantList linkOptions_;
  bool writing_ = false;
  int linkStart_ = 0, linkEnd_ = 0;
  std::vector<NoteStrings> strings_;
  bool stringsKnown_ = false;
  // The tree's rows were made from the notes as they are (their folders and
  // places): a new tree can be matched to the shown one by place.
  bool treeInPlace_ = false;
  std::vector<int> backlinkRows_;
  QString readerSource_;
  bool readerKnown_ = false;
};

}  // namespace lunobe::knowledge
