/*
 * Tests the solutions window page: it reads a snapshot from the store, shows its sequences as
 * paged cards, sends a chosen card's sequence to the main window through the host, and asks the
 * host to close the window when the selection is confirmed. Each test writes the snapshot into the
 * store before opening the page, because the page reads it when it is built; a refresh host event
 * reads it again and resets the view. A snapshot that cannot be read hides the panel and leaves
 * only a failure label and an OK button that closes the window. init() resets the shared services
 * before each test, so stored values do not carry over.
 */
#include "ui/solutions_page.h"
#include "fakes.h"
#include "host/qt_platform.h"
#include "tests/ui/page_services.h"
#include "ui/page_router.h"
#include "ui/solutions_panel.h"
#include "workspace/solutions_snapshot.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace lobewright {

namespace {

// Store key for the snapshot; the page reads it when constructed and again on each refresh event.
constexpr std::string_view kDraftKey = "lobewright-solutions-window-draft";

Point point(double x, double y) {
  // Only x and y matter to these tests; the other three fields are left default-constructed.
  return Point{x, y, {}, {}, {}};
}

// `count` sequences over two segments, the second one selected.
SolutionsSnapshot snapshotOf(std::size_t count, FollowerType follower) {
  SolutionsSnapshot snapshot;
  snapshot.points = {point(0, 0), point(180, 10), point(360, 0)};
  for (std::size_t i = 0; i < count; ++i) {
    // Worked example: i=0 gives {"C5","W"}, i=1 gives {"P345-S","P345-D"}, and i=2 gives
    // {"C5","P345-D"}.
    snapshot.profiles.push_back({i % 2 ? "P345-S" : "C5", i % 3 ? "P345-D" : "W"});
  }
  // count must be at least 2 so that at(1) finds an element; card 1 therefore starts selected.
  snapshot.selectedCurves = snapshot.profiles.at(1);
  snapshot.follower = follower;
  // Only a roller follower gets roller parameters, and the tests expect the pressure criterion to
  // be enabled only then.
  if (follower == FollowerType::roller) snapshot.rollerParameters = SortRollerData{80.0, 0};
  return snapshot;
}

JsonValue selectCommand(const CurveSequence& sequence) {
  // The JSON the page passes to dispatch_aux_action_to_main when a card is chosen; the tests
  // compare the recorded arguments against it.
  return {{"kind", "solutions"}, {"action", "select"}, {"payload", sequence}};
}

}  // namespace

class SolutionsPageTest : public QObject {
  Q_OBJECT

 private:
  PageServices shell_;

  // lang=en makes the page use English texts, which the assertions compare literally.
  std::unique_ptr<SolutionsPage> openPage(FakeHost& host) {
    return std::make_unique<SolutionsPage>(
        *shell_.services, host, PageAddress::parse("index.html?window=solutions&lang=en"));
  }

 private slots:
  void init() { shell_.reset(); }

  void routerMakesTheSolutionsPage() {
    // The router must map window=solutions to a SolutionsPage; kDownload comes from an included
    // header.
    PageRouter router(*shell_.store, shell_.manifest, kDownload);
    FakeHost host;
    const auto page = router.createPage(PageAddress::parse("index.html?window=solutions"), host);
    QVERIFY(dynamic_cast<SolutionsPage*>(page.get()));
  }

  void aClickSelectsAndRelaysTheSequence() {
    // 45 sequences fill 40 cards on the first page and 5 on the second, so the label reads "Page 1
    // of 2".
    shell_.store->setValue(kDraftKey, solutionsSnapshotJson(snapshotOf(45, FollowerType::flat)));
    FakeHost host;
    const auto page = openPage(host);
    SolutionsPanel* panel = page->panel();
    QVERIFY(!panel->isHidden());
    QVERIFY(!page->failureLabel()->isVisibleTo(page.get()));
    // The snapshot's follower is flat, so sorting by pressure is not offered.
    QVERIFY(!panel->criterionButton(SortCriterion::pressure)->isEnabled());  // flat follower
    QVERIFY(panel->limitNoteLabel()->isHidden());
    QCOMPARE(panel->pageLabel()->text(), QStringLiteral("Page 1 of 2"));
    QCOMPARE(panel->previousButton()->accessibleName(), QStringLiteral("Previous page"));
    QCOMPARE(panel->nextButton()->accessibleName(), QStringLiteral("Next page"));
    QVERIFY(!panel->previousButton()->isEnabled());

    auto cards = panel->cards();
    QCOMPARE(cards.size(), 40);
    QVERIFY(cards[1]->property("selected").toBool());
    const auto titleOf = [](SolutionCardWidget* card) {
      return card->findChild<QLabel*>(QStringLiteral("solutionTitle"))->text();
    };
    QCOMPARE(titleOf(cards[0]), QStringLiteral("Solution 1"));
    const auto chips = cards[0]->findChildren<QLabel*>(QStringLiteral("curveChip"));
    QCOMPARE(chips.size(), 2);
    QCOMPARE(chips[0]->text(), QStringLiteral("C5"));
    QCOMPARE(chips[1]->text(), QStringLiteral("DW"));
    QCOMPARE(chips[1]->toolTip(), QStringLiteral("DW - Dwell"));
    // Each card carries its sequence's peaks, as the view measures them.
    const auto figures = page->view()->cards(Language::en);
    for (int i = 0; i < cards.size(); ++i) {
      const auto* label = cards[i]->findChild<QLabel*>(QStringLiteral("solutionFigures"));
      QVERIFY(label);
      QCOMPARE(label->text(), QString::fromStdString(figures[static_cast<std::size_t>(i)].figures));
      QVERIFY(label->text().startsWith(QStringLiteral("V ")));
    }

    // A click on card 2 must send exactly one select command carrying profile 2 and move the
    // selected flag from card 1 to card 2.
    QTest::mouseClick(cards[2], Qt::LeftButton);
    const CurveSequence third = snapshotOf(45, FollowerType::flat).profiles.at(2);
    auto sent = host.callsOf("dispatch_aux_action_to_main");
    QCOMPARE(sent.size(), std::size_t(1));
    QCOMPARE(sent[0].arguments, selectCommand(third));
    QCOMPARE(page->view()->selected(), third);
    // The list is read again after the click, so the checks look at the panel's current cards.
    cards = panel->cards();
    QVERIFY(!cards[1]->property("selected").toBool());
    QVERIFY(cards[2]->property("selected").toBool());
    QCOMPARE(cards[2]->findChild<QLabel*>(QStringLiteral("selectedBadge"))->text(),
             QStringLiteral("Selected"));

    // The keyboard does the same on the second page; the window stays open.
    panel->nextButton()->click();
    QCOMPARE(panel->pageLabel()->text(), QStringLiteral("Page 2 of 2"));
    cards = panel->cards();
    QCOMPARE(cards.size(), 5);
    // The second page starts at profile index 40, which is titled as solution 41.
    QCOMPARE(titleOf(cards[0]), QStringLiteral("Solution 41"));
    // Space on a card selects it just as a click does, so a second command goes out carrying
    // profile 40.
    QTest::keyClick(cards[0], Qt::Key_Space);
    sent = host.callsOf("dispatch_aux_action_to_main");
    QCOMPARE(sent.size(), std::size_t(2));
    QCOMPARE(sent[1].arguments, selectCommand(snapshotOf(45, FollowerType::flat).profiles.at(40)));
    // Selecting never closes the window; only the use-selected button below does.
    QVERIFY(host.callsOf("close_current_window").empty());

    panel->useSelectedButton()->click();
    QCOMPARE(host.callsOf("close_current_window").size(), std::size_t(1));
  }

  void refreshReadsTheSnapshotAgain() {
    shell_.store->setValue(kDraftKey, solutionsSnapshotJson(snapshotOf(45, FollowerType::flat)));
    FakeHost host;
    const auto page = openPage(host);
    SolutionsPanel* panel = page->panel();
    // A sort criterion, the second page and a new selection are all set here so the refresh can be
    // shown to reset each of them.
    panel->criterionButton(SortCriterion::jerk)->click();
    QVERIFY(page->view()->criterion() == SortCriterion::jerk);
    panel->nextButton()->click();
    QTest::mouseClick(panel->cards()[0], Qt::LeftButton);

    SolutionsSnapshot next = snapshotOf(3, FollowerType::roller);
    // truncated makes the limit note visible; with 3 sequences its text starts with that count.
    next.truncated = true;
    shell_.store->setValue(kDraftKey, solutionsSnapshotJson(next));
    page->hostEvent("lobewright-aux-refresh", nullptr);

    QCOMPARE(page->view()->snapshot().profiles, next.profiles);
    QCOMPARE(page->view()->selected(), next.selectedCurves);
    // The criterion is cleared to none and paging returns to the first page.
    QVERIFY(!page->view()->criterion());
    QCOMPARE(page->view()->page(), std::size_t(0));
    for (const auto criterion : {SortCriterion::acceleration, SortCriterion::jerk,
                                 SortCriterion::compact, SortCriterion::pressure}) {
      QVERIFY(!panel->criterionButton(criterion)->isChecked());
      QVERIFY(panel->criterionButton(criterion)->isEnabled());  // a roller sorts by pressure too
    }
    QCOMPARE(panel->cards().size(), 3);
    QVERIFY(panel->cards()[1]->property("selected").toBool());
    QCOMPARE(panel->pageLabel()->text(), QStringLiteral("Page 1 of 1"));
    QVERIFY(!panel->nextButton()->isEnabled());
    QVERIFY(!panel->limitNoteLabel()->isHidden());
    QVERIFY(panel->limitNoteLabel()->text().startsWith(QStringLiteral("The first 3 ")));

    // A snapshot that went bad in the meantime leaves only the failure.
    shell_.store->setValue(kDraftKey, "{}");
    page->hostEvent("lobewright-aux-refresh", nullptr);
    QVERIFY(!page->view());
    QVERIFY(page->panel()->isHidden());
  }

  void unreadableSnapshotOffersOnlyToClose_data() {
    // An empty string is never written, so that row opens the page over a store with nothing under
    // the key.
    QTest::addColumn<QString>("stored");  // empty: nothing stored
    QTest::newRow("missing") << QString();
    QTest::newRow("not JSON") << QStringLiteral("{\"profiles\":");
    QTest::newRow("profiles not a list") << QStringLiteral(
        R"({"profiles":{},"points":[{"x":0,"y":0},{"x":360,"y":0}],"selectedCurves":[]})");
    // Missing selectedCurves alone is enough to make the snapshot unreadable, even though profiles
    // and points are valid.
    QTest::newRow("no selected curves")
        << QStringLiteral(R"({"profiles":[],"points":[{"x":0,"y":0},{"x":360,"y":0}]})");
  }

  void unreadableSnapshotOffersOnlyToClose() {
    QFETCH(QString, stored);
    if (!stored.isEmpty()) shell_.store->setValue(kDraftKey, stored.toStdString());
    FakeHost host;
    const auto page = openPage(host);
    QVERIFY(!page->view());
    QVERIFY(page->panel()->isHidden());
    QCOMPARE(page->failureLabel()->text(),
             QStringLiteral("The solution list could not be loaded."));
    QCOMPARE(page->okButton()->text(), QStringLiteral("OK"));
    page->okButton()->click();
    QCOMPARE(host.callsOf("close_current_window").size(), std::size_t(1));
    // OK closes the window without dispatching anything to the main window.
    QVERIFY(host.callsOf("dispatch_aux_action_to_main").empty());
  }
};

}  // namespace lobewright

QTEST_MAIN(lobewright::SolutionsPageTest)
#include "solutions_page_test.moc"
