// Finding out whether a newer version is published: the manifest on the maker's website, the
// check run at start-up and on demand, the version the user chose not to hear about again, and
// the state of the notice that offers the download.
#pragma once

#include "host/command.h"
#include "i18n/dictionary.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QNetworkAccessManager;

namespace lobewright {

class InterfaceContext;
class UserStore;

inline constexpr std::string_view kIgnoredUpdateVersionKey = "lobewright-ignored-update-version";

// Where the manifest is published and where the download page is (settings of the build).
struct UpdateAddresses {
  QUrl manifest;
  std::string download;
};
UpdateAddresses defaultUpdateAddresses();

// The published version (trimmed), or an error message when the manifest could not be read.
// Neither set: the manifest had no usable version.
struct ManifestResult {
  std::optional<std::string> version;
  std::optional<std::string> error;
};

// A manifest document's content: its trimmed string field `version` when not empty.
ManifestResult parseManifest(const QByteArray& document);

class ManifestSource {
 public:
  virtual ~ManifestSource() = default;
  // Calls `done` once, later, from the event loop.
  virtual void fetch(std::function<void(ManifestResult)> done) = 0;
};

// One GET of the manifest address, with the query `t` set to the time in milliseconds and no
// caching on the way, so that a newly published version is seen at once.
class HttpManifestSource : public QObject, public ManifestSource {
  Q_OBJECT

 public:
  HttpManifestSource(QNetworkAccessManager& network, QUrl manifest, QObject* parent = nullptr);
  void fetch(std::function<void(ManifestResult)> done) override;

 private:
  QNetworkAccessManager& network_;
  QUrl manifest_;
};

// The stored ignored version, trimmed ("" when none or when the store cannot be read).
std::string ignoredUpdateVersion(const UserStore& store);
// Stores the version trimmed; an empty one removes the key.
void setIgnoredUpdateVersion(UserStore& store, std::string_view version);

enum class UpdateTrigger { manual, startup };
enum class UpdateOutcome { skipped, error, update, current };
enum class FeedbackTone { error, neutral };

struct UpdateCheckResult {
  UpdateOutcome outcome;
  std::optional<std::string> version;  // the published version when one was read
};

// The line a manual check leaves beside its button: a dictionary key and its tone.
struct UpdateFeedback {
  FeedbackTone tone;
  std::string key;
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

// The notice offering a newer version, shown in the update window or over a page.
class UpdateNoticeState {
 public:
  UpdateNoticeState(UserStore& store, std::string version);

  const std::string& version() const { return version_; }
  // The "Don't remind me again" box.
  bool ignored() const { return ignored_; }

  // A new version to show (the update window being reopened); the box is read again.
  void setVersion(std::string version);
  // Ticking stores this version as the ignored one; unticking removes it when it is the one
  // stored.
  void setIgnored(bool ignored);
  // Stores the box's choice, then asks the host to open the download page; true when it opened.
  bool goToSite(HostConnection& host, const std::string& downloadAddress);

 private:
  UserStore& store_;
  std::string version_;
  bool ignored_ = false;
};

}  // namespace lobewright
