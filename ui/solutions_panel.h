// The list of possible solutions as the user browses it: the sort bar, the limit note, one card
// per sequence with its curve chips, and the pages. It draws a SolutionsView and forwards the
// user's choices to it; the solutions window and the main window's in-page list both use it.
#pragma once

#include "workspace/solutions_view.h"

#include <QFrame>
#include <QStringList>
#include <QWidget>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;

namespace lobewright {

class InterfaceContext;

// One sequence: clicking it (or Enter or Space while it has the focus) activates it.
class SolutionCardWidget : public QFrame {
  Q_OBJECT

 public:
  explicit SolutionCardWidget(QWidget* parent = nullptr);

 signals:
  void activated();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

class SolutionsPanel : public QWidget {
  Q_OBJECT

 public:
  explicit SolutionsPanel(InterfaceContext& context, QWidget* parent = nullptr);

  // The view drawn from now on (null for none); it must outlive the panel or be replaced first.
  void setView(SolutionsView* view);
  // Draws the view again after a change the panel did not make.
  void refresh();

  QRadioButton* criterionButton(SortCriterion criterion) const;
  QLabel* infoMark() const { return info_; }
  QLabel* limitNoteLabel() const { return note_; }
  QPushButton* previousButton() const { return previous_; }
  QPushButton* nextButton() const { return next_; }
  QLabel* pageLabel() const { return pageText_; }
  QPushButton* useSelectedButton() const { return use_; }
  // The cards of the page shown, in order.
  QList<SolutionCardWidget*> cards() const;

 signals:
  // The user picked this sequence; the view has already selected it.
  void solutionClicked(const QStringList& sequence);
  void useSelectedClicked();

 private:
  void retranslate();
  void applyLook();
  struct CardMeasures;
  void showCards();
  CardMeasures measureCards(const std::vector<SolutionCard>& shown) const;
  SolutionCardWidget* solutionCard(const SolutionCard& entry, const CardMeasures& measures);
  QGridLayout* chipGrid(QWidget* card, const CurveSequence& sequence,
                        const CardMeasures& measures) const;
  void goToPage(std::size_t page);

  InterfaceContext& context_;
  SolutionsView* view_ = nullptr;
  QLabel* sortLabel_;
  std::array<QRadioButton*, 4> criteria_;
  QButtonGroup* criterionGroup_;
  QLabel* info_;
  QLabel* note_;
  QScrollArea* scroll_;
  QWidget* cardsHost_;
  QVBoxLayout* cardsLayout_;
  QPushButton* previous_;
  QLabel* pageText_;
  QPushButton* next_;
  QPushButton* use_;
};

}  // namespace lobewright
