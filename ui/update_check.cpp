#include "ui/update_check.h"

#include "base/json_writer.h"
#include "base/text.h"
#include "ui/aux_windows.h"
#include "ui/interface_context.h"
#include "ui/user_store.h"
#include "ui/version.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrlQuery>
#include <QtGlobal>

#include <utility>

namespace lobewright {

namespace {

// A request that hangs must not leave the check busy for ever.
constexpr int kManifestTimeoutMs = 15000;
constexpr qint64 kMaxManifestBytes = 64 * 1024;

}  // namespace

UpdateAddresses defaultUpdateAddresses() {
  return {QUrl(QStringLiteral(LOBEWRIGHT_UPDATE_MANIFEST_URL)), LOBEWRIGHT_DOWNLOAD_URL};
}

ManifestResult parseManifest(const QByteArray& document) {
  const JsonValue manifest = JsonValue::parse(document.begin(), document.end(), nullptr, false);
  if (manifest.is_discarded()) return {std::nullopt, "Update manifest is not valid JSON."};
  if (!manifest.is_object()) return {};
  const auto field = manifest.find("version");
  if (field == manifest.end() || !field->is_string()) return {};
  std::string version(trimSpace(field->get<std::string>()));
  if (version.empty()) return {};
  return {std::move(version), std::nullopt};
}

HttpManifestSource::HttpManifestSource(QNetworkAccessManager& network, QUrl manifest,
                                       QObject* parent)
    : QObject(parent), network_(network), manifest_(std::move(manifest)) {}

void HttpManifestSource::fetch(std::function<void(ManifestResult)> done) {
  QUrl address = manifest_;
  QUrlQuery query(address);
  query.addQueryItem(QStringLiteral("t"), QString::number(QDateTime::currentMSecsSinceEpoch()));
  address.setQuery(query);

  QNetworkRequest request(address);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  request.setRawHeader("Cache-Control", "no-cache");
  request.setRawHeader("Pragma", "no-cache");
  request.setTransferTimeout(kManifestTimeoutMs);

  QNetworkReply* reply = network_.get(request);
  // Owned here, so a source that goes away aborts its request instead of calling back.
  reply->setParent(this);
  // A manifest is a few bytes; anything large is not one and is not buffered.
  connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
    if (received > kMaxManifestBytes) reply->abort();
  });
  connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
      done({std::nullopt,
            "Update manifest request failed with status " + std::to_string(status.toInt()) + "."});
    } else if (reply->error() != QNetworkReply::NoError) {
      done({std::nullopt, reply->errorString().toStdString()});
    } else {
      done(parseManifest(reply->readAll()));
    }
  });
}

std::string ignoredUpdateVersion(const UserStore& store) {
  return std::string(trimSpace(store.value(kIgnoredUpdateVersionKey).value_or("")));
}

void setIgnoredUpdateVersion(UserStore& store, std::string_view version) {
  const std::string text(trimSpace(version));
  if (text.empty()) {
    store.remove(kIgnoredUpdateVersionKey);
  } else {
    store.setValue(kIgnoredUpdateVersionKey, text);
  }
}

UpdateChecker::UpdateChecker(HostConnection& host, InterfaceContext& context,
                             ManifestSource& source, QObject* parent)
    : QObject(parent), host_(host), context_(context), source_(source) {}

void UpdateChecker::check(UpdateTrigger trigger, const std::string& currentVersion,
                          std::function<void(UpdateCheckResult)> done) {
  if (busy_ || currentVersion.empty() || currentVersion == "...") {
    if (done) done({UpdateOutcome::skipped, std::nullopt});
    return;
  }
  if (trigger == UpdateTrigger::manual) setFeedback(std::nullopt);
  setBusy(true);
  // The page may be gone when the answer arrives.
  source_.fetch([self = QPointer<UpdateChecker>(this), trigger, currentVersion,
                 done = std::move(done)](ManifestResult manifest) {
    if (self) self->finish(trigger, currentVersion, manifest, done);
  });
}

void UpdateChecker::finish(UpdateTrigger trigger, const std::string& currentVersion,
                           const ManifestResult& manifest,
                           const std::function<void(UpdateCheckResult)>& done) {
  const bool manual = trigger == UpdateTrigger::manual;
  UpdateCheckResult result{UpdateOutcome::error, manifest.version};
  if (manifest.error) {
    qWarning("Update check failed.");
    qInfo("%s", manifest.error->c_str());
    if (manual) setFeedback(UpdateFeedback{FeedbackTone::error, "updateCheckError"});
  } else if (!manifest.version) {
    if (manual) setFeedback(UpdateFeedback{FeedbackTone::error, "updateVersionReadError"});
  } else if (compareVersions(*manifest.version, currentVersion) > 0) {
    result.outcome = UpdateOutcome::update;
    const std::string& published = *manifest.version;
    const std::string ignored = ignoredUpdateVersion(context_.store());
    if (manual || published != ignored) {
      if (!openAuxWindow(host_, "update", context_.language(), published)) {
        emit inPageNoticeRequested(QString::fromStdString(published), ignored == published);
      }
    }
  } else {
    result.outcome = UpdateOutcome::current;
    if (manual) setFeedback(UpdateFeedback{FeedbackTone::neutral, "updateAlreadyLatest"});
  }
  setBusy(false);
  if (done) done(result);
}

void UpdateChecker::setBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  emit busyChanged(busy);
}

void UpdateChecker::setFeedback(std::optional<UpdateFeedback> feedback) {
  feedback_ = std::move(feedback);
  emit feedbackChanged();
}

UpdateNoticeState::UpdateNoticeState(UserStore& store, std::string version) : store_(store) {
  setVersion(std::move(version));
}

void UpdateNoticeState::setVersion(std::string version) {
  version_ = std::move(version);
  ignored_ = !version_.empty() && ignoredUpdateVersion(store_) == trimSpace(version_);
}

void UpdateNoticeState::setIgnored(bool ignored) {
  ignored_ = ignored;
  if (ignored) {
    setIgnoredUpdateVersion(store_, version_);
  } else if (ignoredUpdateVersion(store_) == trimSpace(version_)) {
    setIgnoredUpdateVersion(store_, "");
  }
}

bool UpdateNoticeState::goToSite(HostConnection& host, const std::string& downloadAddress) {
  setIgnored(ignored_);
  const CommandAnswer answer = host.call(commands::kOpenExternalUrl, {{"url", downloadAddress}});
  return answer.ok() && answer.value == true;
}

}  // namespace lobewright
