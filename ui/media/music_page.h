#pragma once
// The music page of the main window: its visual mode and palette (stored),
// the immersive full screen, the playlist rail and the track list (list
// models changed by row), manage mode and the playlist dialogs, and the
// texts the page assembles from values. Page state starts afresh each time
// the page opens; the player's state is the root's MusicControl.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>
#include <optional>

#include "json.h"
#include "music_control.h"
#include "row_list_model.h"

namespace lunobe {
class MainRoot;
class PersistedValue;
}  // namespace lunobe

namespace lunobe::media {

struct MusicTone {
  const char* id;
  const char* name;
  const char* a;
  const char* b;
  const char* c;
};
// aurora, midnight, sunset, forest.
const std::array<MusicTone, 4>& musicTones();
// The palette of a stored value; an unknown one is aurora.
const MusicTone& musicTone(const Json& stored);
// The visual mode of a stored value: "pure", or anything else "sculpture".
QString musicVisualMode(const Json& stored);

// A row of the track list: a library track, numbered by its place in the
// list; `inPlaylist` tells the manage list whether the active playlist holds it.
struct TrackRow {
  QString id;
  QString title;
  QString artist;
  QString durationText;
  QString number;
  QColor color;
  bool inPlaylist = false;
  const QString& key() const { return id; }
  bool operator==(const TrackRow&) const = default;
  static const RoleTable<TrackRow>& roles();
};
using TrackModel = RowListModel<TrackRow>;

struct PlaylistRow {
  QString id;
  QString name;
  QString countText;
  bool active = false;
  const QString& key() const { return id; }
  bool operator==(const PlaylistRow&) const = default;
  static const RoleTable<PlaylistRow>& roles();
};
using PlaylistModel = RowListModel<PlaylistRow>;

// The rows of the list the page shows: the visible list, or in manage mode
// every library track with its membership of the active playlist.
std::vector<TrackRow> trackRows(const MusicState& s, bool manage);
std::vector<PlaylistRow> playlistRows(const MusicState& s);
// "01", "02", … (at least two digits).
QString trackNumber(int position);

class MusicPage : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(MusicPageModel)  // MusicPage is the page's view
  QML_UNCREATABLE("Attached to the main root.")
  Q_PROPERTY(lunobe::media::MusicControl* music READ music CONSTANT)
  Q_PROPERTY(QString visualMode READ visualMode NOTIFY lookChanged)
  Q_PROPERTY(bool pure READ pure NOTIFY lookChanged)
  Q_PROPERTY(QString toneId READ toneId NOTIFY lookChanged)
  Q_PROPERTY(QString toneName READ toneName NOTIFY lookChanged)
  Q_PROPERTY(QColor toneA READ toneA NOTIFY lookChanged)
  Q_PROPERTY(QColor toneB READ toneB NOTIFY lookChanged)
  Q_PROPERTY(QColor toneC READ toneC NOTIFY lookChanged)
  // {id, name, a, b, c, accessibleName} of the four palettes.
  Q_PROPERTY(QVariantList tones READ tones CONSTANT)
  Q_PROPERTY(bool immersive READ immersive NOTIFY immersiveChanged)
  Q_PROPERTY(QString fullScreenTip READ fullScreenTip NOTIFY immersiveChanged)
  Q_PROPERTY(bool mobile READ mobile CONSTANT)
  Q_PROPERTY(bool manageMode READ manageMode NOTIFY listChanged)
  Q_PROPERTY(bool playlistActive READ playlistActive NOTIFY listChanged)
  Q_PROPERTY(QString activeName READ activeName NOTIFY listChanged)
  Q_PROPERTY(QString manageButtonText READ manageButtonText NOTIFY listChanged)
  Q_PROPERTY(QString manageHeading READ manageHeading NOTIFY listChanged)
  Q_PROPERTY(bool listEmpty READ listEmpty NOTIFY listChanged)
  Q_PROPERTY(QString libraryCountText READ libraryCountText NOTIFY listChanged)
  Q_PROPERTY(QObject* tracks READ tracks CONSTANT)
  Q_PROPERTY(QObject* playlists READ playlists CONSTANT)
  Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY namesChanged)
  Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
  Q_PROPERTY(QString removeTip READ removeTip NOTIFY namesChanged)
  Q_PROPERTY(QString upperName READ upperName NOTIFY namesChanged)
  Q_PROPERTY(QString layerCaption READ layerCaption NOTIFY lookChanged)
  Q_PROPERTY(QString flowCaption READ flowCaption NOTIFY lookChanged)
  Q_PROPERTY(bool createOpen READ createOpen NOTIFY dialogChanged)
  // The fields of the create-playlist form.
  Q_PROPERTY(QVariantList createFields READ createFields CONSTANT)
  Q_PROPERTY(bool deleteOpen READ deleteOpen NOTIFY dialogChanged)
  Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY dialogChanged)

 public:
  MusicPage(MainRoot* root, MusicControl* music);
  ~MusicPage() override;

  MusicControl* music() const { return music_; }
  QString visualMode() const;
  bool pure() const { return visualMode() == QLatin1String("pure"); }
  QString toneId() const;
  QString toneName() const;
  QColor toneA() const;
  QColor toneB() const;
  QColor toneC() const;
  QVariantList tones() const;
  bool immersive() const { return immersive_; }
  QString fullScreenTip() const;
  bool mobile() const;
  bool manageMode() const { return manage_; }
  bool playlistActive() const;
  QString activeName() const;
  QString manageButtonText() const;
  QString manageHeading() const;
  bool listEmpty() const { return tracks_->size() == 0; }
  QString libraryCountText() const;
  QObject* tracks() const { return tracks_.get(); }
  QObject* playlists() const { return playlists_.get(); }
  const TrackModel& trackModel() const { return *tracks_; }
  const PlaylistModel& playlistModel() const { return *playlists_; }
  QString emptyTitle() const;
  QString emptyText() const;
  QString removeTip() const;
  QString upperName() const;
  QString layerCaption() const;
  QString flowCaption() const;
  bool createOpen() const { return createOpen_; }
  QVariantList createFields() const;
  bool deleteOpen() const { return pendingDelete_.has_value(); }
  QString deleteTitle() const;
  bool isOpen() const { return open_; }

  // The page is shown: fresh page state; the lists follow the library.
  Q_INVOKABLE void open();
  // The page is left: its state goes, the immersive marker with it.
  Q_INVOKABLE void close();
  Q_INVOKABLE void setVisualMode(const QString& mode);
  Q_INVOKABLE void setTone(const QString& id);
  // The round button: into or out of the immersive view, flipping the
  // window's full screen.
  Q_INVOKABLE void toggleImmersive();
  // Escape: out of the immersive view and of full screen.
  Q_INVOKABLE void leaveImmersive();
  // "全部音乐" ("all") or a playlist; leaves manage mode.
  Q_INVOKABLE void selectPlaylist(const QString& id);
  Q_INVOKABLE void toggleManage();
  Q_INVOKABLE void openCreate();
  Q_INVOKABLE void cancelCreate();
  Q_INVOKABLE void submitCreate(const QString& name);
  Q_INVOKABLE void askDeletePlaylist(const QString& id);
  Q_INVOKABLE void cancelDeletePlaylist();
  Q_INVOKABLE void confirmDeletePlaylist();
  // The primary add action: the host's file-open dialog.
  Q_INVOKABLE void addMusic();

 signals:
  void lookChanged();
  void immersiveChanged();
  void listChanged();
  void namesChanged();
  void dialogChanged();

 private:
  void rebuild();
  void setImmersiveState(bool on);

  QPointer<MainRoot> root_;
  QPointer<MusicControl> music_;
  std::unique_ptr<PersistedValue> mode_;
  std::unique_ptr<PersistedValue> tone_;
  std::unique_ptr<TrackModel> tracks_;
  std::unique_ptr<PlaylistModel> playlists_;
  bool open_ = false;
  bool immersive_ = false;
  bool manage_ = false;
  bool createOpen_ = false;
  std::optional<QString> pendingDelete_;
};

}  // namespace lunobe::media
