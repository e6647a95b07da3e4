/*
 * Fetches the manifest through the system's network and runs one update check at a time. check
 * marks the checker busy and asks its ManifestSource; finish applies decideUpdate's decision,
 * opening the update window or asking the page for an in-page notice, then clears busy and
 * reports. Busy and feedback changes are announced by signal.
 */
#include "ui/update_check.h"

#include "host/platform.h"
#include "ui/aux_windows.h"
#include "ui/interface_context.h"

#include <QDateTime>
#include <QPointer>
#include <QtGlobal>

#include <utility>

namespace lobewright {

UpdateAddresses defaultUpdateAddresses() {
  return {LOBEWRIGHT_UPDATE_MANIFEST_URL, LOBEWRIGHT_DOWNLOAD_URL};
}

FetchedManifest::FetchedManifest(SystemServices& system, std::string manifest)
    : system_(system), manifest_(std::move(manifest)) {}

void FetchedManifest::fetch(std::function<void(ManifestResult)> done) {
  // The current time in milliseconds goes into the address, alongside no-cache headers and cache
  // bypass.
  FetchRequest request{
      .url = manifestAddress(manifest_, QDateTime::currentMSecsSinceEpoch()),
      .headers = {{"Cache-Control", "no-cache"}, {"Pragma", "no-cache"}},
      .bypassCaches = true,
      .timeoutMs = kManifestTimeoutMs,
      .maxBytes = kMaxManifestBytes,
  };
  system_.fetch(request, [done = std::move(done)](FetchAnswer answer) {
    done(readManifestAnswer(answer.status, answer.failure, answer.body));
  });
}

UpdateChecker::UpdateChecker(HostConnection& host, InterfaceContext& context,
                             ManifestSource& source, QObject* parent)
    : QObject(parent), host_(host), context_(context), source_(source) {}

void UpdateChecker::check(UpdateTrigger trigger, const std::string& currentVersion,
                          std::function<void(UpdateCheckResult)> done) {
  // A refused check answers at once, inside this call; an accepted one answers later from the
  // event loop.
  if (busy_ || !hasCheckableVersion(currentVersion)) {
    if (done) done({UpdateOutcome::skipped, std::nullopt});
    return;
  }
  // Only a manual check clears old feedback; an automatic one leaves it until its own result.
  if (trigger == UpdateTrigger::manual) setFeedback(std::nullopt);
  setBusy(true);
  // The page may be gone when the answer arrives.
  source_.fetch([self = QPointer<UpdateChecker>(this), trigger, currentVersion,
                 done = std::move(done)](ManifestResult manifest) {
    // If the checker is gone, done is never called.
    if (self) self->finish(trigger, currentVersion, manifest, done);
  });
}

void UpdateChecker::finish(UpdateTrigger trigger, const std::string& currentVersion,
                           const ManifestResult& manifest,
                           const std::function<void(UpdateCheckResult)>& done) {
  // A failure is only logged here; decideUpdate still receives the result and decides what to
  // show.
  if (manifest.error) {
    qWarning("Update check failed.");
    qInfo("%s", manifest.error->c_str());
  }
  const UpdateDecision decision =
      decideUpdate(trigger, currentVersion, manifest, ignoredUpdateVersion(context_.store()));
  if (decision.feedback) setFeedback(decision.feedback);
  if (decision.announce) {
    const std::string& published = *decision.result.version;
    if (!openAuxWindow(host_, kUpdateWindow, context_.language(), published)) {
      emit inPageNoticeRequested(QString::fromStdString(published), decision.ignored);
    }
  }
  // Busy clears before done runs, so done may start another check.
  setBusy(false);
  if (done) done(decision.result);
}

void UpdateChecker::setBusy(bool busy) {
  // Signals only on a real change.
  if (busy_ == busy) return;
  busy_ = busy;
  emit busyChanged(busy);
}

void UpdateChecker::setFeedback(std::optional<UpdateFeedback> feedback) {
  feedback_ = std::move(feedback);
  emit feedbackChanged();
}

bool goToDownloadSite(UpdateNoticeState& notice, HostConnection& host,
                      const std::string& downloadAddress) {
  // The choice is stored even when the page then fails to open.
  notice.keepChoice();
  const CommandAnswer answer = host.call(commands::kOpenExternalUrl, {{"url", downloadAddress}});
  // Anything but an ok answer whose value equals true counts as failure.
  return answer.ok() && answer.value == true;
}

}  // namespace lobewright
