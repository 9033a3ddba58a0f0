/*
 * Turns the attached player's state into display values for QML and keeps no copy of them, so each
 * getter computes its result when it is read. Replacing the player moves the signal connections
 * first and then announces all values as changed; later player signals are passed on under the
 * view's own, coarser signals. With no player attached, or after it is destroyed, the getters
 * return fixed fallbacks such as an empty title, 00:00 or the loop mode.
 */
#include "music_view.h"

#include <algorithm>
#include <cmath>

#include "records.h"

namespace lunobe::media {
namespace {

// Accepts null because a field lookup may find nothing; a non-number, NaN or infinity also gives
// the fallback, so it can't reach a slider range.
double finiteOr(const Json* v, double fallback) {
  if (!v || !v->is_number()) return fallback;
  const double d = v->get<double>();
  return std::isfinite(d) ? d : fallback;
}

}  // namespace

MusicView::MusicView(QObject* parent) : QObject(parent) {}

void MusicView::setMusic(MusicControl* music) {
  if (music == music_) return;
  // Drops every connection from the old player to this view, which would otherwise keep announcing
  // changes. The pointer is already null if that player was destroyed.
  if (music_) disconnect(music_, nullptr, this, nullptr);
  music_ = music;
  if (music_) {
    connect(music_, &MusicControl::currentChanged, this, &MusicView::trackChanged);
    // A library change can alter the current track's fields, or which track is the fallback when
    // the current id names none.
    connect(music_, &MusicControl::libraryChanged, this, &MusicView::trackChanged);
    connect(music_, &MusicControl::durationChanged, this, &MusicView::trackChanged);
    // The duration also caps the slider position and is part of the progress label, so both must
    // be read again.
    connect(music_, &MusicControl::durationChanged, this, &MusicView::progressChanged);
    connect(music_, &MusicControl::progressChanged, this, &MusicView::progressChanged);
    connect(music_, &MusicControl::playingChanged, this, &MusicView::playingChanged);
    connect(music_, &MusicControl::playModeChanged, this, &MusicView::modeChanged);
    connect(music_, &MusicControl::volumeChanged, this, &MusicView::volumeChanged);
  }
  emit musicChanged();
  emit trackChanged();
  emit progressChanged();
  emit playingChanged();
  emit modeChanged();
  emit volumeChanged();
}

namespace {
QString textOf(const Json* t, const char* name) {
  const Json* v = t ? field(*t, name) : nullptr;
  return v && v->is_string() ? qs(*v) : QString();
}
}  // namespace

bool MusicView::hasTrack() const { return music_ && music_->hasTrack(); }

QString MusicView::trackId() const { return music_ ? music_->currentTrackIdText() : QString(); }

QString MusicView::title() const {
  if (!music_) return {};
  // The local state shares ownership of the track list, so the track pointer taken from it stays
  // valid until the text is copied out.
  const MusicState s = music_->state();
  return textOf(currentTrackOf(s), "title");
}

QString MusicView::artist() const {
  if (!music_) return {};
  const MusicState s = music_->state();
  return textOf(currentTrackOf(s), "artist");
}

QColor MusicView::color() const {
  if (!music_) return {};
  const MusicState s = music_->state();
  QColor c(textOf(currentTrackOf(s), "color"));
  // A missing or unreadable colour, or no track at all, falls back to the first palette colour.
  return c.isValid() ? c : QColor(QLatin1String(kTrackPalette[0]));
}

QString MusicView::elapsedText() const { return music_ ? music_->progressText() : QStringLiteral("00:00"); }
QString MusicView::totalText() const { return music_ ? music_->durationText() : QStringLiteral("00:00"); }
QString MusicView::progressLabel() const { return elapsedText() + QStringLiteral(" / ") + totalText(); }

// At least 1, so the slider never has an empty range while the duration is 0.
double MusicView::sliderMax() const { return std::max(music_ ? music_->duration() : 0.0, 1.0); }

double MusicView::sliderValue() const {
  const double p = music_ ? music_->progress() : 0;
  // A position of 12 with no known duration shows as 1, the end of the range.
  return std::clamp(p, 0.0, sliderMax());
}

double MusicView::stageSliderMax() const {
  if (!music_) return 1;
  const MusicState s = music_->state();
  const Json* t = currentTrackOf(s);
  const double reported = finiteOr(&s.duration, 0);
  const double own = t ? finiteOr(field(*t, "duration"), 0) : 0;
  // With 0 reported so far and 215 stored in the track, the range already ends at 215.
  return std::max({reported, own, 1.0});
}

bool MusicView::playing() const { return music_ && music_->playing(); }
QString MusicView::playTip() const { return playing() ? QStringLiteral("暂停") : QStringLiteral("播放"); }
QString MusicView::playIcon() const { return playing() ? QStringLiteral("pause") : QStringLiteral("play"); }
QString MusicView::playMode() const { return music_ ? music_->playMode() : QStringLiteral("loop"); }

QVariantList MusicView::modes() const {
  QVariantList out;
  for (const char* m : {"loop", "repeat-one", "shuffle"})
    out << QVariantMap{{QStringLiteral("mode"), QLatin1String(m)},
                       {QStringLiteral("label"), playModeLabel(m)},
                       {QStringLiteral("icon"), playModeIcon(m)},
                       {QStringLiteral("floatingName"), QStringLiteral("悬浮窗") + playModeLabel(m)}};
  return out;
}

// An unknown stored mode shows as the first one.
QString MusicView::modeLabel() const { return playModeLabel(ss(playMode())); }
QString MusicView::modeIcon() const { return playModeIcon(ss(playMode())); }
QString MusicView::modeTip() const { return modeLabel() + QStringLiteral(" · 点击切换"); }
QString MusicView::modeAccessibleName() const { return modeLabel() + QStringLiteral("，点击切换播放模式"); }

// The same default as a fresh music state; the text below repeats it as 68.
double MusicView::volume() const { return music_ ? music_->volume() : 0.68; }
QString MusicView::volumeText() const {
  return QString::number(music_ ? music_->volumePercent() : 68) + QLatin1Char('%');
}

}  // namespace lunobe::media
