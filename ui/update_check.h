// Running the update check from a page: where the manifest is read from, the check in flight and
// what it leaves beside its button. What the manifest says and what a check concludes are decided
// in workspace/update_check.h; the network is the host's.
#pragma once

#include "host/command.h"
#include "workspace/update_check.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace lobewright {

class InterfaceContext;
class SystemServices;

// Where the manifest is published and where the download page is (settings of the build).
struct UpdateAddresses {
  std::string manifest;
  std::string download;
};
UpdateAddresses defaultUpdateAddresses();

class ManifestSource {
 public:
  virtual ~ManifestSource() = default;
  // Calls `done` once, later, from the event loop.
  virtual void fetch(std::function<void(ManifestResult)> done) = 0;
};

// One GET of the manifest through the system's network, asking past every cache on the way so
// that a newly published version is seen at once.
class FetchedManifest : public ManifestSource {
 public:
  FetchedManifest(SystemServices& system, std::string manifest);
  void fetch(std::function<void(ManifestResult)> done) override;

 private:
  SystemServices& system_;
  std::string manifest_;
};

class UpdateChecker : public QObject {
  Q_OBJECT

 public:
  UpdateChecker(HostConnection& host, InterfaceContext& context, ManifestSource& source,
                QObject* parent = nullptr);

  // Runs one check of the current version; `done` receives the result. A check asked for while
  // another runs is refused (skipped).
  void check(UpdateTrigger trigger, const std::string& currentVersion,
             std::function<void(UpdateCheckResult)> done = {});

  bool busy() const { return busy_; }
  const std::optional<UpdateFeedback>& feedback() const { return feedback_; }

 signals:
  void busyChanged(bool busy);
  void feedbackChanged();
  // The update window could not be opened: the page shows the notice itself. `ignored` is
  // whether the user already asked not to be reminded of this version.
  void inPageNoticeRequested(const QString& version, bool ignored);

 private:
  void finish(UpdateTrigger trigger, const std::string& currentVersion,
              const ManifestResult& manifest, const std::function<void(UpdateCheckResult)>& done);
  void setBusy(bool busy);
  void setFeedback(std::optional<UpdateFeedback> feedback);

  HostConnection& host_;
  InterfaceContext& context_;
  ManifestSource& source_;
  bool busy_ = false;
  std::optional<UpdateFeedback> feedback_;
};

// Stores the notice's choice, then asks the host to open the download page; true when it opened.
bool goToDownloadSite(UpdateNoticeState& notice, HostConnection& host,
                      const std::string& downloadAddress);

}  // namespace lobewright
