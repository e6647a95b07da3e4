/*
 * Tests the update check. FetchedManifest fetches a manifest over HTTP, either from a local
 * scripted server or through fake system services, and returns a ManifestResult holding a version
 * or an error. UpdateChecker compares that version with the current one and with the ignored
 * version in the store. It then opens the update window through the host, emits an in-page notice
 * when the host does not open it, or leaves feedback for manual checks. goToDownloadSite writes
 * the notice's ignore choice before asking the host to open the download address. ScriptedManifest
 * lets a test deliver the fetch result synchronously with answer(), and init() clears the store
 * file before each test.
 */
#include "ui/update_check.h"
#include "fakes.h"
#include "host/qt_platform.h"
#include "tests/host/fake_platform.h"
#include "tests/ui/store_folder.h"
#include "ui/interface_context.h"
#include "workspace/store_keys.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace lobewright {

namespace {

// Answers every request with one scripted response and keeps the request's head.
class ManifestServer : public QObject {
 public:
  // Each accepted socket is served from its readyRead signal; serve() replies only once the whole
  // request head has arrived.
  ManifestServer() {
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
      }
    });
  }

  // Listens on loopback with no port given, so the system picks a free port and manifestUrl()
  // reads it back.
  bool listen() { return server_.listen(QHostAddress::LocalHost); }
  void close() { server_.close(); }
  std::string manifestUrl() const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) +
           "/lobewright/update-manifest.json";
  }

  // Tests set status and body before fetching; lastRequest keeps the head of the most recent
  // request for inspection.
  int status = 200;
  QByteArray body;
  QByteArray lastRequest;

 private:
  void serve(QTcpSocket* socket) {
    buffer_ += socket->readAll();
    // Bytes build up in buffer_ across readyRead calls until the blank line that ends the head
    // arrives.
    if (!buffer_.contains("\r\n\r\n")) return;
    // exchange stores the head and empties buffer_ in one step, ready for the next request.
    lastRequest = std::exchange(buffer_, {});
    // Content-Length is taken from the body size, and "Connection: close" matches the disconnect
    // that follows.
    socket->write("HTTP/1.1 " + QByteArray::number(status) +
                  " Scripted\r\nContent-Type: application/json\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
  }

  QTcpServer server_;
  QByteArray buffer_;
};

// A result with a version and no error, as a successful fetch would report.
ManifestResult published(const std::string& version) {
  return {version, std::nullopt};
}

// One check's fetch through the program's own network door.
ManifestResult fetchFrom(ManifestServer& server) {
  // QtSystemServices needs a store file, so each fetch gets its own temporary one.
  const StoreFolder storeFolder;
  QtSystemServices system(storeFolder.file());
  FetchedManifest source(system, server.manifestUrl());
  std::optional<ManifestResult> result;
  source.fetch([&](ManifestResult r) { result = std::move(r); });
  // Waits up to ten seconds; on timeout it returns an error result, so the test fails on its
  // checks instead of hanging.
  if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000)) return {{}, "no answer"};
  return *result;
}

}  // namespace

class UpdateCheckTest : public QObject {
  Q_OBJECT

 private:
  StoreFolder storeFolder_;
  QString file() const { return storeFolder_.file(); }

 private slots:
  // Removing the store file clears any ignored version or language left by an earlier test.
  void init() { storeFolder_.clear(); }

  void fetchesAFreshManifest() {
    ManifestServer server;
    QVERIFY(server.listen());
    // The spaces around the version must be trimmed, giving "1.6.0".
    server.body = R"({"name": "Lobewright", "version": "  1.6.0 "})";
    const ManifestResult result = fetchFrom(server);
    QCOMPARE(result.error, std::optional<std::string>());
    QCOMPARE(result.version, std::optional<std::string>("1.6.0"));

    const QList<QByteArray> head = server.lastRequest.split('\n');
    QVERIFY2(head[0].startsWith("GET /lobewright/update-manifest.json?t="), head[0]);
    // Takes the text after "t=" up to the space before the protocol, so "GET /x?t=123 HTTP/1.1"
    // yields "123".
    const QByteArray time = head[0].mid(head[0].indexOf("t=") + 2).split(' ')[0];
    const qint64 sent = time.toLongLong();
    // The stamp is in milliseconds and must lie within a minute of now.
    QVERIFY(qAbs(sent - QDateTime::currentMSecsSinceEpoch()) < 60000);
    QVERIFY(server.lastRequest.contains("Cache-Control: no-cache"));
    QVERIFY(server.lastRequest.contains("Pragma: no-cache"));
  }

  void fetchedManifestAsksPastEveryCache() {
    FakeSystemServices system;
    FetchedManifest source(system, "https://example.org/lobewright/update-manifest.json");
    std::optional<ManifestResult> result;
    // Reading the clock before and after the call bounds the value the fetch puts into t=.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    source.fetch([&](ManifestResult r) { result = std::move(r); });
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    QCOMPARE(system.requests.size(), std::size_t(1));
    const FetchRequest& request = system.requests[0];
    const std::string prefix = "https://example.org/lobewright/update-manifest.json?t=";
    QVERIFY(request.url.starts_with(prefix));
    const qint64 sent = std::stoll(request.url.substr(prefix.size()));
    QVERIFY(sent >= before && sent <= after);
    const std::vector<std::pair<std::string, std::string>> headers = {{"Cache-Control", "no-cache"},
                                                                      {"Pragma", "no-cache"}};
    QVERIFY(request.headers == headers);
    QVERIFY(request.bypassCaches);
    QCOMPARE(request.timeoutMs, 15000);
    // The 64 KiB limit is what the oversized rows exceed: 70 KiB slightly, and 8 MiB by far,
    // arriving in many reads.
    QCOMPARE(request.maxBytes, std::size_t(64 * 1024));
    // The fake keeps the request pending until answer() is called.
    QVERIFY(!result);  // the answer comes later
    system.answer({404, "", "Not Found"});
    QVERIFY(result);
    QCOMPARE(result->error,
             std::optional<std::string>("Update manifest request failed with status 404."));
  }

  void oversizedManifestIsAbandoned_data() {
    QTest::addColumn<int>("kilobytes");
    QTest::newRow("just over, in one piece") << 70;
    QTest::newRow("large, streamed") << 8 * 1024;
  }

  void oversizedManifestIsAbandoned() {
    QFETCH(int, kilobytes);
    ManifestServer server;
    QVERIFY(server.listen());
    // The body is the padding plus a small JSON wrapper, so it always exceeds the chosen number of
    // kilobytes.
    server.body =
        "{\"version\": \"1.6.0\", \"notes\": \"" + QByteArray(kilobytes * 1024, 'x') + "\"}";
    const ManifestResult result = fetchFrom(server);
    QCOMPARE(result.version, std::optional<std::string>());
    QVERIFY(result.error.has_value());
  }

  void manifestFailures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");  // "*" for any error text, "" for none
    QTest::newRow("not found") << 404 << QByteArray("{}")
                               << "Update manifest request failed with status 404.";
    QTest::newRow("server error") << 503 << QByteArray(R"({"version":"9.0"})")
                                  << "Update manifest request failed with status 503.";
    QTest::newRow("not JSON") << 200 << QByteArray("<html>") << "*";
    // A 200 with an unusable version yields neither a version nor an error; the empty error column
    // states that.
    QTest::newRow("no version") << 200 << QByteArray(R"({"latest":"2.0"})") << "";
    QTest::newRow("empty version") << 200 << QByteArray(R"({"version":"   "})") << "";
    QTest::newRow("version not text") << 200 << QByteArray(R"({"version":2})") << "";
    QTest::newRow("not a record") << 200 << QByteArray(R"(["2.0"])") << "";
  }

  void manifestFailures() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    ManifestServer server;
    QVERIFY(server.listen());
    server.status = status;
    server.body = body;
    const ManifestResult result = fetchFrom(server);
    QCOMPARE(result.version, std::optional<std::string>());
    // Whether an error is present must match whether the error column is non-empty.
    QCOMPARE(result.error.has_value(), !error.isEmpty());
    if (error != u"*" && !error.isEmpty()) {
      QCOMPARE(QString::fromStdString(*result.error), error);
    }
  }

  void unreachableServerIsAnError() {
    ManifestServer server;
    QVERIFY(server.listen());
    // After close() nothing answers for the URL built from this server, so the fetch must end in
    // an error.
    server.close();
    QVERIFY(fetchFrom(server).error.has_value());
  }

  void manualCheckOutcomesAndFeedback_data() {
    QTest::addColumn<QString>("version");  // "!" for a failed fetch, "-" for no version
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("feedback");
    QTest::addColumn<bool>("errorTone");
    QTest::newRow("failure") << "!" << int(UpdateOutcome::error) << "updateCheckError" << true;
    QTest::newRow("no version") << "-" << int(UpdateOutcome::error) << "updateVersionReadError"
                                << true;
    QTest::newRow("same") << "1.5" << int(UpdateOutcome::current) << "updateAlreadyLatest" << false;
    QTest::newRow("older") << "1.4.2" << int(UpdateOutcome::current) << "updateAlreadyLatest"
                           << false;
    // 1.10 must count as newer than 1.5, which a plain text comparison would not give; the leading
    // "v" and the "-beta" suffix are accepted.
    QTest::newRow("newer") << "v1.10.0-beta" << int(UpdateOutcome::update) << "" << false;
  }

  void manualCheckOutcomesAndFeedback() {
    QFETCH(QString, version);
    QFETCH(int, outcome);
    QFETCH(QString, feedback);
    QFETCH(bool, errorTone);
    QtUserStore store(file());
    InterfaceContext context(store, std::string("en"), false);
    FakeHost host;
    ScriptedManifest manifest;
    UpdateChecker checker(host, context, manifest);
    // busyChanged fires once when the check starts and once when it ends, hence the count of 2
    // below.
    QSignalSpy busy(&checker, &UpdateChecker::busyChanged);
    std::optional<UpdateCheckResult> result;

    checker.check(UpdateTrigger::manual, "1.5.0", [&](UpdateCheckResult r) { result = r; });
    QVERIFY(checker.busy());
    QVERIFY(!result);
    // A second request while one runs does not start another fetch.
    checker.check(UpdateTrigger::manual, "1.5.0");
    QCOMPARE(manifest.fetches, 1);

    if (version == u"!") {
      // A failed fetch logs this warning; ignoreMessage makes the test expect it instead of
      // reporting it.
      QTest::ignoreMessage(QtWarningMsg, "Update check failed.");
      manifest.answer({std::nullopt, "Update manifest request failed with status 500."});
    } else {
      // ManifestResult{} has neither a version nor an error, which gives the error outcome with
      // the version-read feedback key.
      manifest.answer(version == u"-" ? ManifestResult{} : published(version.toStdString()));
    }
    QVERIFY(result);
    QCOMPARE(int(result->outcome), outcome);
    QVERIFY(!checker.busy());
    QCOMPARE(busy.count(), 2);
    QCOMPARE(checker.feedback().has_value(), !feedback.isEmpty());
    if (checker.feedback()) {
      QCOMPARE(QString::fromStdString(checker.feedback()->key), feedback);
      QCOMPARE(checker.feedback()->tone == FeedbackTone::error, errorTone);
    }
    // A newer version opens the update window with it, in the window's language.
    const auto opened = host.callsOf("open_aux_window");
    // Only the update outcome opens a window, so the expected count is 1 for that row and 0 for
    // the others.
    QCOMPARE(opened.size(), std::size_t(outcome == int(UpdateOutcome::update)));
    if (!opened.empty()) {
      // The version is passed on as published, prefix and suffix included, together with the
      // context's language.
      const JsonValue expected = {{"kind", "update"}, {"lang", "en"}, {"version", "v1.10.0-beta"}};
      QCOMPARE(opened[0].arguments, expected);
    }
  }

  void nothingToCheckWithoutAVersion() {
    QtUserStore store(file());
    InterfaceContext context(store, std::nullopt, false);
    FakeHost host;
    ScriptedManifest manifest;
    UpdateChecker checker(host, context, manifest);
    // An empty or unreadable current version is skipped before any fetch and leaves no feedback.
    for (const char* current : {"", "..."}) {
      std::optional<UpdateCheckResult> result;
      checker.check(UpdateTrigger::manual, current, [&](UpdateCheckResult r) { result = r; });
      QVERIFY(result);
      QCOMPARE(result->outcome, UpdateOutcome::skipped);
    }
    QCOMPARE(manifest.fetches, 0);
    QVERIFY(!checker.feedback());
  }

  void startupCheckHonoursTheIgnoredVersion() {
    QtUserStore store(file());
    // The stored version is trimmed, so " 1.6.0 " reads back as "1.6.0".
    setIgnoredUpdateVersion(store, " 1.6.0 ");
    QCOMPARE(ignoredUpdateVersion(store), std::string("1.6.0"));
    InterfaceContext context(store, std::nullopt, false);
    FakeHost host;
    ScriptedManifest manifest;
    UpdateChecker checker(host, context, manifest);
    QSignalSpy inPage(&checker, &UpdateChecker::inPageNoticeRequested);

    checker.check(UpdateTrigger::startup, "1.5.0");
    // Publishing exactly the ignored version makes a start-up check stay silent.
    manifest.answer(published("1.6.0"));
    QVERIFY(host.callsOf("open_aux_window").empty());
    QCOMPARE(inPage.count(), 0);
    QVERIFY(!checker.feedback());  // start-up checks never leave feedback

    // A later version than the ignored one is announced.
    checker.check(UpdateTrigger::startup, "1.5.0");
    manifest.answer(published("1.7.0"));
    QCOMPARE(host.callsOf("open_aux_window").size(), std::size_t(1));

    // The manual check announces even the ignored version; when the host cannot open the
    // window, the page shows the notice with the box ticked.
    host.answers["open_aux_window"] = CommandAnswer::failure("invalid_update_version");
    QTest::ignoreMessage(QtWarningMsg, "Unable to open Lobewright auxiliary window.");
    checker.check(UpdateTrigger::manual, "1.5.0");
    manifest.answer(published("1.6.0"));
    QCOMPARE(host.callsOf("open_aux_window").size(), std::size_t(2));
    QCOMPARE(inPage.count(), 1);
    QCOMPARE(inPage[0][0].toString(), QStringLiteral("1.6.0"));
    // The second signal argument is true here, for 1.6.0, the ignored version, and false below,
    // for 1.7.0.
    QCOMPARE(inPage[0][1].toBool(), true);

    // A host that answers something other than true has not opened it either.
    host.answers["open_aux_window"] = CommandAnswer::success(false);
    QTest::ignoreMessage(QtWarningMsg, "Unable to open Lobewright auxiliary window.");
    checker.check(UpdateTrigger::startup, "1.5.0");
    manifest.answer(published("1.7.0"));
    QCOMPARE(inPage.count(), 2);
    QCOMPARE(inPage[1][1].toBool(), false);
  }

  void checkerGoneBeforeTheAnswer() {
    QtUserStore store(file());
    InterfaceContext context(store, std::nullopt, false);
    FakeHost host;
    ScriptedManifest manifest;
    bool called = false;
    {
      UpdateChecker checker(host, context, manifest);
      checker.check(UpdateTrigger::startup, "1.5.0", [&](UpdateCheckResult) { called = true; });
    }
    manifest.answer(published("9.0"));
    QVERIFY(!called);
    QVERIFY(host.calls.empty());
  }

  void goingToTheSiteKeepsTheChoiceFirst() {
    QtUserStore store(file());
    UpdateNoticeState notice(store, "1.8.0");
    notice.setIgnored(true);
    // Removing the key after setIgnored shows that goToDownloadSite writes the notice's choice
    // again before opening the site.
    store.remove(kIgnoredUpdateVersionKey);  // another window's notice unticked meanwhile
    FakeHost host;
    QVERIFY(goToDownloadSite(notice, host, "https://example.org/lobewright/download/"));
    QCOMPARE(ignoredUpdateVersion(store), std::string("1.8.0"));
    QCOMPARE(host.calls.size(), std::size_t(1));
    QCOMPARE(host.calls[0].command, std::string("open_external_url"));
    QCOMPARE(host.calls[0].arguments,
             (JsonValue{{"url", "https://example.org/lobewright/download/"}}));
    // A failure answer or a false success makes goToDownloadSite return false.
    host.answers["open_external_url"] = CommandAnswer::failure("browser_open_failed");
    QVERIFY(!goToDownloadSite(notice, host, "https://example.org/lobewright/download/"));
    host.answers["open_external_url"] = CommandAnswer::success(false);
    QVERIFY(!goToDownloadSite(notice, host, "https://example.org/lobewright/download/"));
  }
};

}  // namespace lobewright

QTEST_MAIN(lobewright::UpdateCheckTest)
#include "update_check_test.moc"
