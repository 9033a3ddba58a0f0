/*
 * Keeps the state of the music page and turns the player's library, playlists and stored look into
 * rows, colours and texts for the view. The player's change signals lead to rebuild(), which takes
 * one state from MusicControl, has the free functions build the rows and hands them to the two
 * list models. User actions set page flags, call MusicControl or write a stored value, and a
 * signal then makes the view read its properties again. Rows are filled only between open() and
 * close(), while the stored look can change at any time.
 */
#include "music_page.h"

#include <QDebug>

#include "host_bridge.h"
#include "main_root.h"
#include "records.h"
#include "stored_value.h"

namespace lunobe::media {
namespace {

// Ids are stored values; the views see them as text.
QString idText(const Json& record) {
  // A missing or null id becomes an empty string. Other values that are not strings go through
  // jsString, the same conversion holds() uses, so a track id and a playlist entry compare as
  // equal text.
  const Json* v = field(record, "id");
  if (!v || v->is_null()) return {};
  return v->is_string() ? qs(*v) : qs(jsString(*v));
}

// A linear scan that stops at the first match. A playlist whose trackIds is missing or not an
// array holds nothing.
bool holds(const Json& playlist, const QString& trackId) {
  const Json* ids = field(playlist, "trackIds");
  if (!ids || !ids->is_array()) return false;
  for (const Json& id : *ids)
    if ((id.is_string() ? qs(id) : qs(jsString(id))) == trackId) return true;
  return false;
}

}  // namespace

// The first entry doubles as the fallback of musicTone(), so the order matters. The array is
// static, which keeps the references handed out by musicTone() valid for later callers. Names hold
// Chinese text and must be read as UTF-8, while ids and colours are plain ASCII.
const std::array<MusicTone, 4>& musicTones() {
  static const std::array<MusicTone, 4> tones{{
      {"aurora", "极光", "#58e1c1", "#7666ff", "#d46fd8"},
      {"midnight", "深海", "#4d86ff", "#17265f", "#64c5e8"},
      {"sunset", "暮霞", "#ff8b68", "#a94e8d", "#56338e"},
      {"forest", "苔境", "#5dca92", "#1d6159", "#d0b46f"},
  }};
  return tones;
}

// There is a result for every input, so the colour getters use it without a check. setTone()
// relies on the same fallback to clean up an id before it is stored.
const MusicTone& musicTone(const Json& stored) {
  if (stored.is_string())
    for (const MusicTone& t : musicTones())
      if (stored.get<std::string>() == t.id) return t;
  return musicTones()[0];
}

QString musicVisualMode(const Json& stored) {
  return stored.is_string() && stored.get<std::string>() == "pure" ? QStringLiteral("pure")
                                                                   : QStringLiteral("sculpture");
}

// The strings are the role names under which the view reads a row, so a change here needs the same
// change in the delegates.
const RoleTable<TrackRow>& TrackRow::roles() {
  using R = const TrackRow&;
  static const RoleTable<TrackRow> r{{
      {"trackId", [](R row) { return QVariant(row.id); }},
      {"title", [](R row) { return QVariant(row.title); }},
      {"artist", [](R row) { return QVariant(row.artist); }},
      {"durationText", [](R row) { return QVariant(row.durationText); }},
      {"number", [](R row) { return QVariant(row.number); }},
      {"trackColor", [](R row) { return QVariant(row.color); }},
      {"inPlaylist", [](R row) { return QVariant(row.inPlaylist); }},
  }};
  return r;
}

const RoleTable<PlaylistRow>& PlaylistRow::roles() {
  using R = const PlaylistRow&;
  static const RoleTable<PlaylistRow> r{{
      {"playlistId", [](R row) { return QVariant(row.id); }},
      {"name", [](R row) { return QVariant(row.name); }},
      {"countText", [](R row) { return QVariant(row.countText); }},
      {"active", [](R row) { return QVariant(row.active); }},
  }};
  return r;
}

// Pads with zeros to two digits and never cuts: 7 gives "07", 123 stays "123".
QString trackNumber(int position) { return QStringLiteral("%1").arg(position, 2, 10, QLatin1Char('0')); }

std::vector<TrackRow> trackRows(const MusicState& s, bool manage) {
  const Json& tracks = s.trackList();
  std::vector<TrackRow> rows;
  if (!tracks.is_array()) return rows;
  const Json* playlist = playlistById(s.playlistList(), s.activePlaylist);
  // Shared by both branches below, which differ only in which tracks they pass and how they count
  // the position.
  auto rowOf = [&](const Json& t, int position) {
    TrackRow r;
    r.id = idText(t);
    r.title = textOf(t, "title");
    r.artist = textOf(t, "artist");
    const Json* d = field(t, "duration");
    // A track without a duration is formatted as one of length 0.
    r.durationText = qs(formatClockSafe(d ? *d : Json(0)));
    r.number = trackNumber(position);
    r.color = QColor(textOf(t, "color"));
    // A missing or unreadable colour text gives an invalid QColor, and the first palette colour
    // takes its place.
    if (!r.color.isValid()) r.color = QColor(QLatin1String(kTrackPalette[0]));
    // Outside manage mode this is false without a scan; in manage mode each library track costs
    // one pass over the playlist's ids.
    r.inPlaylist = manage && playlist && holds(*playlist, r.id);
    return r;
  };
  if (manage) {
    rows.reserve(tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) rows.push_back(rowOf(tracks[i], static_cast<int>(i) + 1));
    return rows;
  }
  // visibleList() gives indexes into the library, while the numbers count places in the shown
  // list. With indexes 4 and 1, tracks[4] is numbered "01" and tracks[1] "02".
  const std::vector<size_t> visible = visibleList(s);
  rows.reserve(visible.size());
  int position = 0;
  for (size_t i : visible) rows.push_back(rowOf(tracks[i], ++position));
  return rows;
}

std::vector<PlaylistRow> playlistRows(const MusicState& s) {
  std::vector<PlaylistRow> rows;
  const Json& list = s.playlistList();
  if (!list.is_array()) return rows;
  const QString active = s.activePlaylist.is_string() ? qs(s.activePlaylist) : QString();
  for (const Json& p : list) {
    PlaylistRow r;
    r.id = idText(p);
    r.name = textOf(p, "name");
    const Json* ids = field(p, "trackIds");
    // Counts the stored entries as they are, without looking them up in the library.
    r.countText = QString::number(ids && ids->is_array() ? ids->size() : 0);
    r.active = r.id == active;
    rows.push_back(std::move(r));
  }
  return rows;
}

// The root must not be null, since its store is used in the initialiser list. The two text keys
// name the stored values; under another key an earlier choice would no longer be found.
MusicPage::MusicPage(MainRoot* root, MusicControl* music)
    : QObject(root),
      root_(root),
      music_(music),
      mode_(persistArea(root->store(), this, "lunobe-music-immersive-mode")),
      tone_(persistArea(root->store(), this, "lunobe-music-ambient-tone")),
      tracks_(std::make_unique<TrackModel>()),
      playlists_(std::make_unique<PlaylistModel>()) {
  connect(mode_.get(), &PersistedValue::changed, this, &MusicPage::lookChanged);
  connect(tone_.get(), &PersistedValue::changed, this, &MusicPage::lookChanged);
  // The display name used in emptyTitle(), removeTip() and upperName() comes from the root, so a
  // settings change has to refresh those texts.
  connect(root, &MainRoot::settingsChanged, this, &MusicPage::namesChanged);
  connect(music_, &MusicControl::libraryChanged, this, &MusicPage::rebuild);
  connect(music_, &MusicControl::playlistsChanged, this, &MusicPage::rebuild);
}

// Defined here because the header only forward-declares PersistedValue, and unique_ptr needs the
// complete type to delete it.
MusicPage::~MusicPage() = default;

QString MusicPage::visualMode() const { return musicVisualMode(mode_->value()); }
QString MusicPage::toneId() const { return QLatin1String(musicTone(tone_->value()).id); }
QString MusicPage::toneName() const { return QString::fromUtf8(musicTone(tone_->value()).name); }
QColor MusicPage::toneA() const { return QColor(QLatin1String(musicTone(tone_->value()).a)); }
QColor MusicPage::toneB() const { return QColor(QLatin1String(musicTone(tone_->value()).b)); }
QColor MusicPage::toneC() const { return QColor(QLatin1String(musicTone(tone_->value()).c)); }

QVariantList MusicPage::tones() const {
  QVariantList out;
  for (const MusicTone& t : musicTones())
    out << QVariantMap{{QStringLiteral("id"), QLatin1String(t.id)},
                       {QStringLiteral("name"), QString::fromUtf8(t.name)},
                       {QStringLiteral("accessibleName"), QString::fromUtf8(t.name) + QStringLiteral("色调")},
                       {QStringLiteral("a"), QColor(QLatin1String(t.a))},
                       {QStringLiteral("b"), QColor(QLatin1String(t.b))},
                       {QStringLiteral("c"), QColor(QLatin1String(t.c))}};
  return out;
}

// The text is stored as given; musicVisualMode() sorts it out on reading, so anything but "pure"
// shows as "sculpture".
void MusicPage::setVisualMode(const QString& mode) { mode_->set(Json(ss(mode))); }

// The id passes through musicTone() first, so an unknown one is stored as "aurora" and not as the
// text received.
void MusicPage::setTone(const QString& id) { tone_->set(Json(musicTone(Json(ss(id))).id)); }

QString MusicPage::fullScreenTip() const {
  return immersive_ ? QStringLiteral("退出沉浸全屏") : QStringLiteral("进入氛围感全屏");
}

bool MusicPage::mobile() const { return root_ && root_->bridge() && root_->bridge()->mobilePlatform(); }

// The lookup decides, not the stored id alone: an id that matches no playlist counts as none
// active.
bool MusicPage::playlistActive() const {
  return music_ && playlistById(music_->state().playlistList(), music_->state().activePlaylist) != nullptr;
}

QString MusicPage::activeName() const {
  if (!music_) return QStringLiteral("全部音乐");
  const MusicState s = music_->state();
  const Json* p = playlistById(s.playlistList(), s.activePlaylist);
  return p ? textOf(*p, "name") : QStringLiteral("全部音乐");
}

QString MusicPage::manageButtonText() const { return manage_ ? QStringLiteral("完成") : QStringLiteral("管理歌曲"); }

QString MusicPage::manageHeading() const {
  return QStringLiteral("选择要放入“") + activeName() + QStringLiteral("”的音乐");
}

QString MusicPage::libraryCountText() const { return QString::number(music_ ? music_->trackCount() : 0); }

QString MusicPage::emptyTitle() const {
  return QStringLiteral("把喜欢的声音带进") + (root_ ? root_->displayName() : QStringLiteral("Lunobe"));
}

QString MusicPage::emptyText() const {
  return mobile() ? QStringLiteral("从手机选择音乐，文件会保存在当前设备，不上传到网络。")
                  : QStringLiteral("音乐只从你的电脑读取，不上传到网络。重新打开应用后仍会保留音乐路径。");
}

QString MusicPage::removeTip() const {
  return QStringLiteral("从") + (root_ ? root_->displayName() : QStringLiteral("Lunobe")) +
         QStringLiteral("音乐库移除（不会删除原文件）");
}

QString MusicPage::upperName() const { return root_ ? root_->displayName().toUpper() : QStringLiteral("LUNOBE"); }

QString MusicPage::layerCaption() const {
  return pure() ? QStringLiteral("AMBIENCE LAYER") : QStringLiteral("GRAPHIC LAYER");
}

QString MusicPage::flowCaption() const { return QStringLiteral("NOW FLOWING · ") + toneName(); }

QString MusicPage::deleteTitle() const {
  if (!pendingDelete_ || !music_) return {};
  const Json* p = playlistById(music_->state().playlistList(), Json(ss(*pendingDelete_)));
  return QStringLiteral("删除歌单“") + (p ? textOf(*p, "name") : QString()) + QStringLiteral("”？");
}

void MusicPage::open() {
  manage_ = false;
  createOpen_ = false;
  pendingDelete_.reset();
  setImmersiveState(false);
  // Must be set before rebuild(), which otherwise leaves the models untouched.
  open_ = true;
  rebuild();
  emit dialogChanged();
}

void MusicPage::close() {
  open_ = false;
  manage_ = false;
  createOpen_ = false;
  pendingDelete_.reset();
  setImmersiveState(false);
  // Nothing listens while the page is closed; the rows go with it.
  tracks_->setRows({});
  playlists_->setRows({});
  emit listChanged();
  emit dialogChanged();
}

void MusicPage::setImmersiveState(bool on) {
  // The root is told even when this page's flag already matches, so open() and close() reset its
  // marker in any case; only the signal depends on a real change.
  if (root_) root_->setImmersive(on);
  if (on == immersive_) return;
  immersive_ = on;
  emit immersiveChanged();
}

void MusicPage::toggleImmersive() {
  setImmersiveState(!immersive_);
  if (root_ && root_->bridge()) root_->bridge()->toggleFullScreen();
}

void MusicPage::leaveImmersive() {
  // Outside the immersive view nothing happens, so a window that is full screen for another reason
  // stays so.
  if (!immersive_) return;
  setImmersiveState(false);
  if (root_ && root_->bridge()) root_->bridge()->setFullScreen(false);
}

void MusicPage::selectPlaylist(const QString& id) {
  // Cleared before the control is called, so a rebuild started by its signals already builds the
  // plain list. The rebuild() below covers a choice that raises neither of the connected signals.
  manage_ = false;
  if (music_) music_->onSelectPlaylist(id);
  rebuild();
}

void MusicPage::toggleManage() {
  // Switching off always works; switching on needs an active playlist, so without one the flag
  // stays false.
  manage_ = !manage_ && playlistActive();
  rebuild();
}

QVariantList MusicPage::createFields() const {
  return {QVariantMap{{QStringLiteral("name"), QStringLiteral("name")},
                      {QStringLiteral("label"), QStringLiteral("歌单名称")},
                      {QStringLiteral("type"), QStringLiteral("text")},
                      {QStringLiteral("value"), QString()},
                      {QStringLiteral("placeholder"), QStringLiteral("例如：夜航、雨天、安静工作")},
                      {QStringLiteral("required"), true}}};
}

void MusicPage::openCreate() {
  createOpen_ = true;
  emit dialogChanged();
}

void MusicPage::cancelCreate() {
  if (!createOpen_) return;
  createOpen_ = false;
  emit dialogChanged();
}

void MusicPage::submitCreate(const QString& name) {
  if (music_) music_->onCreatePlaylist(name);
  cancelCreate();
}

void MusicPage::askDeletePlaylist(const QString& id) {
  // An id that matches no playlist opens no dialog.
  if (!music_ || !playlistById(music_->state().playlistList(), Json(ss(id)))) return;
  pendingDelete_ = id;
  emit dialogChanged();
}

void MusicPage::cancelDeletePlaylist() {
  if (!pendingDelete_) return;
  pendingDelete_.reset();
  emit dialogChanged();
}

void MusicPage::confirmDeletePlaylist() {
  if (!pendingDelete_) return;
  // Copied before the reset, which destroys the stored string. The request is cleared before the
  // deletion, so anything that reacts to it already sees deleteOpen() as false.
  const QString id = *pendingDelete_;
  pendingDelete_.reset();
  if (music_) music_->onDeletePlaylist(id);
  emit dialogChanged();
}

void MusicPage::addMusic() {
  if (music_) music_->onPickNative();
}

// Runs on every library or playlist change, even with the page closed. It then leaves the rows
// alone but still emits listChanged, because the active name and the library count are read from
// the player directly.
void MusicPage::rebuild() {
  if (!open_ || !music_) {
    emit listChanged();
    return;
  }
  // The manage check and both lists use this one state, so the membership marks and the active
  // playlist agree.
  const MusicState s = music_->state();
  // Manage mode needs an active playlist; deleting it ends the mode.
  if (manage_ && !playlistById(s.playlistList(), s.activePlaylist)) manage_ = false;
  tracks_->setRows(trackRows(s, manage_));
  playlists_->setRows(playlistRows(s));
  emit listChanged();
}

}  // namespace lunobe::media
