/*
 * Runs each weather operation as a WeatherCall that owns what it needs: the reply or position
 * source and the deadline timer are its children and go with it. A request passes through get(),
 * which sorts the result into an Answer and lets the operation's reader turn that into an outcome.
 * Positions come from signals of the platform source instead. Both paths, and the early failures,
 * end in finish(), which delivers on a later event loop turn, so a caller holds the call before
 * its callback runs.
 */
#include "weather_client.h"

#include <QGeoPositionInfoSource>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <memory>

#include "clock.h"
#include "records.h"

namespace lunobe::media {

WeatherCall::WeatherCall(Callback done, QObject* parent) : QObject(parent), done_(std::move(done)) {}

WeatherCall::~WeatherCall() = default;

// The abort step runs only while no outcome is set. Once finish() has queued one, cancelled_ alone
// makes the delivery drop it.
void WeatherCall::cancel() {
  if (cancelled_) return;
  cancelled_ = true;
  if (!settled_ && abort_) abort_();
  deleteLater();
}

void WeatherCall::finish(const WeatherOutcome& outcome) {
  // Several sources may report on one call, for example a position that arrives just after the
  // deadline; the later one stops here.
  if (settled_ || cancelled_) return;
  settled_ = true;
  // With the call as context object, Qt drops the queued step if the call is destroyed first.
  QMetaObject::invokeMethod(
      this,
      [this, outcome] {
        if (cancelled_) return;
        cancelled_ = true;  // answered: nothing more to cancel
        // Moved to a local so that the callback stays alive even if running it leads to the call's
        // deletion.
        Callback done = std::move(done_);
        deleteLater();
        if (done) done(outcome);
      },
      Qt::QueuedConnection);
}

namespace {

Json locationOf(const QGeoPositionInfo& info) {
  Json loc = Json::object();
  loc["label"] = ss(weather_text::currentPosition);
  loc["latitude"] = info.coordinate().latitude();
  loc["longitude"] = info.coordinate().longitude();
  return loc;
}

}  // namespace

WeatherClient::WeatherClient(WeatherClientOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {}

WeatherClient::~WeatherClient() = default;

QNetworkAccessManager* WeatherClient::network() {
  // Made with the first request, so start-up does not pay for it.
  if (!network_) network_ = new QNetworkAccessManager(this);
  return network_;
}

// The handlers share one State, and the finished handler turns it into an Answer. Aborting a reply
// also emits finished, so the time-out and the size limit end there too and read runs once for
// each request that is not cancelled.
QPointer<WeatherCall> WeatherClient::get(const QUrl& url, WeatherCall::Callback done,
                                         std::function<WeatherOutcome(const Answer&)> read) {
  auto* call = new WeatherCall(std::move(done), this);
  QNetworkRequest request(url);
  request.setRawHeader("Accept", "application/json");
  QNetworkReply* reply = network()->get(request);
  reply->setParent(call);

  struct State {
    QByteArray body;
    bool tooLarge = false;
    bool timedOut = false;
  };
  auto state = std::make_shared<State>();
  const qint64 limit = options_.maxAnswerBytes;

  auto* deadline = new QTimer(call);
  deadline->setSingleShot(true);
  connect(deadline, &QTimer::timeout, call, [state, reply] {
    state->timedOut = true;
    reply->abort();
  });
  // A declared length over the limit stops the request before the body is gathered. Without a
  // declared length, known stays false and the byte count in the next handler decides.
  connect(reply, &QNetworkReply::metaDataChanged, call, [state, reply, limit] {
    bool known = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && length > limit) {
      state->tooLarge = true;
      reply->abort();
    }
  });
  connect(reply, &QIODevice::readyRead, call, [state, reply, limit] {
    if (state->tooLarge) return;
    state->body += reply->readAll();
    if (state->body.size() > limit) {
      state->tooLarge = true;
      state->body.clear();
      reply->abort();
    }
  });
  connect(reply, &QNetworkReply::finished, call, [call, state, reply, deadline, limit, read = std::move(read)] {
    deadline->stop();
    // Bytes that no readyRead announced are taken here and count towards the limit as well. An
    // aborted reply is closed, so it is not read.
    if (!state->tooLarge && !state->timedOut) {
      state->body += reply->readAll();
      if (state->body.size() > limit) state->tooLarge = true;
    }
    Answer a;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    a.status = status.isValid() ? status.toInt() : 0;
    // The order matters. An aborted reply also reports an error, so the two flags come first; Qt
    // reports an error for a 404 too, so the status comes before error(). A 404 thus gives Status,
    // while a 200 whose connection breaks midway gives Transport with Qt's text.
    if (state->timedOut) {
      a.kind = Answer::TimedOut;
    } else if (state->tooLarge) {
      a.kind = Answer::TooLarge;
    } else if (a.status > 0 && (a.status < 200 || a.status > 299)) {
      a.kind = Answer::Status;
    } else if (reply->error() != QNetworkReply::NoError || a.status == 0) {
      a.kind = Answer::Transport;
      a.error = reply->errorString();
    } else {
      a.kind = Answer::Body;
      a.body = std::move(state->body);
    }
    call->finish(read(a));
  });
  // Disconnecting first keeps abort() from running the finished handler, which would call read for
  // an answer nobody waits for.
  call->setAbort([call, reply] {
    QObject::disconnect(reply, nullptr, call, nullptr);
    reply->abort();
  });
  deadline->start(options_.requestTimeoutMs);
  return call;
}

QPointer<WeatherCall> WeatherClient::searchPlace(const QString& text, WeatherCall::Callback done) {
  std::optional<QString> name = searchName(text);
  if (!name) {
    auto* call = new WeatherCall(std::move(done), this);
    call->finish(WeatherOutcome::failure(weather_text::tooShort));
    return call;
  }
  return get(geocodingUrl(options_.hosts.geocoding, *name), std::move(done), [](const Answer& a) {
    switch (a.kind) {
      case Answer::Body:
        return readGeocodingAnswer(std::string_view(a.body.constData(), size_t(a.body.size())));
      case Answer::Transport:
        return WeatherOutcome::failure(a.error);
      default:
        return WeatherOutcome::failure(weather_text::searchUnavailable);
    }
  });
}

QPointer<WeatherCall> WeatherClient::fetchCurrent(const Json& location, WeatherCall::Callback done) {
  const Json* lat = field(location, "latitude");
  const Json* lon = field(location, "longitude");
  // Missing or non-finite coordinates fail without a request, still through finish() so that the
  // answer comes later as usual.
  if (!lat || !lon || !isFiniteNumber(*lat) || !isFiniteNumber(*lon)) {
    auto* call = new WeatherCall(std::move(done), this);
    call->finish(WeatherOutcome::failure(weather_text::forecastUnavailable));
    return call;
  }
  const QUrl url = forecastUrl(options_.hosts.forecast, lat->get<double>(), lon->get<double>());
  // The location is captured by value: its label goes into the snapshot when the answer arrives,
  // and the caller's object may have changed or gone by then.
  return get(url, std::move(done), [location](const Answer& a) {
    switch (a.kind) {
      case Answer::Body:
        return readForecastAnswer(std::string_view(a.body.constData(), size_t(a.body.size())), location, nowIso());
      case Answer::Transport:
        return WeatherOutcome::failure(a.error);
      case Answer::TooLarge:
        return WeatherOutcome::failure(weather_text::badForecast);
      default:
        return WeatherOutcome::failure(weather_text::forecastUnavailable);
    }
  });
}

// Without a source the call fails, a recent known position answers it, and otherwise one update is
// requested with a timer beside it.
QPointer<WeatherCall> WeatherClient::currentPosition(WeatherCall::Callback done) {
  auto* call = new WeatherCall(std::move(done), this);
  QGeoPositionInfoSource* source =
      options_.positionSource ? options_.positionSource(call) : QGeoPositionInfoSource::createDefaultSource(call);
  if (!source) {
    call->finish(WeatherOutcome::failure(weather_text::noPositioning));
    return call;
  }
  source->setParent(call);
  // Coarse is enough for the weather, and quicker.
  source->setPreferredPositioningMethods(QGeoPositionInfoSource::NonSatellitePositioningMethods);

  const QGeoPositionInfo last = source->lastKnownPosition();
  if (last.isValid() && last.timestamp().isValid()) {
    const qint64 age = Clock::get().nowMs() - last.timestamp().toMSecsSinceEpoch();
    // A position stamped later than the clock has a negative age and is not used. With the default
    // of 1800000 ms, one from 29 minutes ago is taken and one from 31 minutes ago leads to a new
    // request.
    if (age >= 0 && age <= options_.positionMaxAgeMs) {
      call->finish(WeatherOutcome::success(locationOf(last)));
      return call;
    }
  }

  connect(source, &QGeoPositionInfoSource::positionUpdated, call, [call](const QGeoPositionInfo& info) {
    call->finish(info.isValid() ? WeatherOutcome::success(locationOf(info))
                                : WeatherOutcome::failure(weather_text::positionFailed));
  });
  connect(source, &QGeoPositionInfoSource::errorOccurred, call, [call](QGeoPositionInfoSource::Error e) {
    if (e != QGeoPositionInfoSource::NoError) call->finish(WeatherOutcome::failure(weather_text::positionFailed));
  });
  // Some sources never answer at all; the request ends at its time-out.
  auto* deadline = new QTimer(call);
  deadline->setSingleShot(true);
  connect(deadline, &QTimer::timeout, call,
          [call] { call->finish(WeatherOutcome::failure(weather_text::positionFailed)); });
  call->setAbort([source] { source->stopUpdates(); });
  deadline->start(options_.positionTimeoutMs);
  // This comes last because a source may report during the call, and the handlers and the abort
  // step must be in place by then.
  source->requestUpdate(options_.positionTimeoutMs);
  return call;
}

}  // namespace lunobe::media
