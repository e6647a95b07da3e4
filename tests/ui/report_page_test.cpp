// The report window's page and the main window's "Create report": the snapshot handed over, the
// document drawn from it, and Export to PDF through the host, checked by qpdf.
#include "ui/report_page.h"
#include "fakes.h"
#include "host/qt_platform.h"
#include "project/examples.h"
#include "tests/ui/page_services.h"
#include "ui/main_page.h"
#include "ui/page_router.h"
#include "workspace/main_controller.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace lobewright {

namespace {

// Store key the report page reads its snapshot from; the main window writes it on "Create report",
// and the tests below write it themselves to hand the page any data they need.
constexpr std::string_view kDraftKey = "lobewright-project-report-window-draft";

// Every text the page shows.
QStringList labelTexts(const QWidget& widget) {
  // findChildren searches recursively by default, so labels nested in sub-widgets and layouts are
  // gathered too, in Qt's child order.
  QStringList texts;
  for (const QLabel* label : widget.findChildren<QLabel*>()) texts << label->text();
  return texts;
}

// Builds the same JSON the main window would leave under the draft key: loads example `number`
// into a controller of `language` and serializes its report data under `name`, so a test can give
// the snapshot a language other than the page's address.
std::string storedExample(int number, Language language, const std::string& name) {
  MainController controller(language);
  controller.loadProject(exampleProject(number));
  return reportDataJson(projectReportData(controller, name));
}

}  // namespace

class ReportPageTest : public QObject {
  Q_OBJECT

 private:
  // Shared services and user store for every page built here; init() resets them before each test,
  // so a draft written by one test never reaches the next.
  PageServices shell_;

  // The page learns its window kind and interface language only from this address query; `lang`
  // defaults to Portuguese.
  std::unique_ptr<ReportPage> openPage(FakeHost& host, const char* lang = "pt") {
    return std::make_unique<ReportPage>(
        *shell_.services, host,
        PageAddress::parse(std::string("index.html?window=report&lang=") + lang));
  }

 private slots:
  void init() { shell_.reset(); }

  // Loads example 3 through the native menu, then asks for the report: exactly one auxiliary
  // window of kind "report" must be opened, and the snapshot stored under the draft key must carry
  // the page's language, the untitled name and a full analysis.
  void createReportHandsTheDesignOver() {
    FakeHost host;
    MainPage page(*shell_.services, host);
    page.loaded();
    page.hostEvent("lobewright-native-menu", {{"id", "file.example3"}});
    page.hostEvent("lobewright-native-menu", {{"id", "tools.project_report"}});
    const auto opened = host.callsOf("open_aux_window");
    QCOMPARE(opened.size(), std::size_t(1));
    QCOMPARE(opened[0].arguments.value("kind", ""), std::string("report"));
    const auto stored = shell_.store->value(kDraftKey);
    QVERIFY(stored);
    const auto data = readReportData(*stored);
    QVERIFY(data);
    QCOMPARE(data->lang, Language::pt);
    QCOMPARE(data->projectName, std::string("Sem título"));
    QVERIFY(data->analysis && data->analysis->profile);
    QCOMPARE(data->analysis->sampleCount, std::size_t(361));

    // Without the window, the page says where the report lives.
    host.answers["open_aux_window"] = CommandAnswer::failure("main_window_unavailable");
    QTest::ignoreMessage(QtWarningMsg, "Unable to open Lobewright auxiliary window.");
    page.hostEvent("lobewright-native-menu", {{"id", "tools.project_report"}});
    QVERIFY(labelTexts(page).contains(
        QStringLiteral("A janela de relatório está disponível no aplicativo desktop.")));
  }

  void showsTheReportInItsLanguage() {
    // The snapshot is English while the address says pt, and the texts checked are English: the
    // report follows the snapshot's language, not the window's.
    shell_.store->setValue(kDraftKey, storedExample(3, Language::en, "disc"));
    FakeHost host;
    const auto page = openPage(host, "pt");
    const QStringList texts = labelTexts(*page->document());
    for (const char* expected :
         {"Lobewright project report", "disc", "Report identification", "Results summary",
          "Kinematic extrema - cam", "Pitch radius", "100 mm", "Charts"}) {
      QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
    }
    // The five pictures, each keeping its drawing's proportions.
    const auto figures = page->document()->findChildren<QWidget*>(QStringLiteral("reportFigure"));
    QCOMPARE(figures.size(), 5);
    QVERIFY(figures.front()->hasHeightForWidth());
    // For a square drawing heightForWidth returns the width given, so 560 gives 560.
    QCOMPARE(figures.back()->heightForWidth(560), 560);  // the cam drawing is square
    QCOMPARE(page->exportButton()->text(), QStringLiteral("Export to PDF"));
    QVERIFY(page->exportButton()->isEnabled());
    QVERIFY(page->okButton()->isDefault());
    QCOMPARE(page->statusLabel()->text(), QString());

    // OK does not close anything itself; it asks the host to close the current window, counted
    // once.
    page->okButton()->click();
    QCOMPARE(host.callsOf("close_current_window").size(), std::size_t(1));
  }

  void withoutDataItSaysSo() {
    // A snapshot holding only a language has no project, so the page shows the load error and
    // leaves Export disabled.
    shell_.store->setValue(kDraftKey, "{\"lang\":\"en\"}");
    FakeHost host;
    const auto page = openPage(host, "en");
    QVERIFY(labelTexts(*page->document())
                .contains(QStringLiteral("The project data could not be loaded.")));
    QVERIFY(!page->exportButton()->isEnabled());

    // A new request and the host's refresh bring the report in.
    shell_.store->setValue(kDraftKey, storedExample(1, Language::pt, "came"));
    // The refresh event makes the page read the draft key again; the new snapshot is Portuguese,
    // so both the document and the button switch to Portuguese even though the address said en.
    page->hostEvent("lobewright-aux-refresh", JsonValue());
    QVERIFY(
        labelTexts(*page->document()).contains(QStringLiteral("Relatório do projeto Lobewright")));
    QCOMPARE(page->exportButton()->text(), QStringLiteral("Exportar para PDF"));
    QVERIFY(page->exportButton()->isEnabled());
  }

  void exportsAPdfThatQpdfAccepts() {
    // The name "a:b" is checked below to come out as "a_b-report.pdf": the colon is replaced and
    // "-report.pdf" appended.
    shell_.store->setValue(kDraftKey, storedExample(2, Language::en, "a:b"));
    FakeHost host;
    const auto page = openPage(host, "en");
    // The returned path only stands for the user's choice; what matters is the fileName and
    // content the page sends.
    host.answers["save_report_pdf_dialog"] = CommandAnswer::success("C:\\cams\\a_b-report.pdf");
    page->exportButton()->click();
    const auto sent = host.callsOf("save_report_pdf_dialog");
    QCOMPARE(sent.size(), std::size_t(1));
    QCOMPARE(sent[0].arguments.value("fileName", ""), std::string("a_b-report.pdf"));
    // The PDF travels as a JSON array with one integer per byte; the loop rebuilds the raw bytes
    // before writing them out.
    std::string bytes;
    for (const JsonValue& byte : sent[0].arguments.at("content"))
      bytes += static_cast<char>(byte.get<int>());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    // LOBEWRIGHT_QPDF is the qpdf path set at build time; an empty value fails the test with a
    // setup hint instead of a confusing process error.
    QVERIFY2(!QString::fromUtf8(LOBEWRIGHT_QPDF).isEmpty(),
             "qpdf was not found; run scripts/setup");
    QProcess qpdf;
    // qpdf --check exits with 0 only when it accepts the file's structure; its output becomes the
    // failure message otherwise.
    qpdf.start(QString::fromUtf8(LOBEWRIGHT_QPDF), {QStringLiteral("--check"), path});
    QVERIFY(qpdf.waitForFinished());
    QVERIFY2(qpdf.exitCode() == 0, qpdf.readAllStandardOutput().constData());
    QCOMPARE(page->statusLabel()->text(), QStringLiteral("PDF exported."));
    QCOMPARE(page->exportButton()->text(), QStringLiteral("Export to PDF"));
    QVERIFY(page->exportButton()->isEnabled());

    // Cancelled: nothing to say. Refused by the system: logged and said, with where and why.
    host.answers["save_report_pdf_dialog"] = CommandAnswer::success(nullptr);
    page->exportButton()->click();
    QCOMPARE(page->statusLabel()->text(), QString());
    // The host's reason is quoted into the status line in parentheses, and the warning is expected
    // alongside it.
    host.answers["save_report_pdf_dialog"] =
        CommandAnswer::failure("/ro/report.pdf: Permission denied");
    QTest::ignoreMessage(QtWarningMsg, "Lobewright PDF report export failed.");
    page->exportButton()->click();
    QCOMPARE(page->statusLabel()->text(),
             QStringLiteral("Could not export the PDF (/ro/report.pdf: Permission denied)."));
    QVERIFY(page->exportButton()->isEnabled());
    // A refresh clears the status line.
    page->hostEvent("lobewright-aux-refresh", JsonValue());
    QCOMPARE(page->statusLabel()->text(), QString());
  }
};

}  // namespace lobewright

QTEST_MAIN(lobewright::ReportPageTest)
#include "report_page_test.moc"
