// The correction dialog as the user sees it: objective, method, advanced options, the solutions
// found, the selected one compared with the project, and OK and Cancel. It draws a
// CorrectionDialog and forwards the user's choices to it; the correction window and the main
// window's in-page dialog both use it.
#pragma once

#include "workspace/correction_dialog.h"

#include <QFrame>
#include <QWidget>

#include <array>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace lobewright {

class InterfaceContext;
class NumericField;

// One ranked solution; clicking anywhere on it chooses it.
class CorrectionSolutionCard : public QFrame {
  Q_OBJECT

 public:
  explicit CorrectionSolutionCard(QWidget* parent = nullptr);

 signals:
  void activated();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class CorrectionPanel : public QWidget {
  Q_OBJECT

 public:
  // The in-page dialog has a header with the title, the active criterion and a close button;
  // the window takes its title from the host.
  enum class Variant { window, inPage };

  CorrectionPanel(InterfaceContext& context, Variant variant, QWidget* parent = nullptr);

  // The dialog drawn from now on (null for none); it must outlive the panel or be replaced first.
  void setDialog(CorrectionDialog* dialog);
  // Draws the dialog again.
  void refresh();

  QRadioButton* objectiveButton(CorrectionObjective objective) const;
  QRadioButton* methodButton(CorrectionMode mode) const;
  QCheckBox* eccentricityBox() const { return eccentricity_; }
  QToolButton* advancedToggle() const { return advancedToggle_; }
  QWidget* advancedOptions() const { return advanced_; }
  QCheckBox* variationBox() const { return variation_; }
  NumericField* betaPercentField() const { return betaPercent_; }
  NumericField* deltaPercentField() const { return deltaPercent_; }
  QWidget* solutionsSection() const { return solutionsSection_; }
  QList<CorrectionSolutionCard*> solutionCards() const;
  QList<QLabel*> failureLabels() const;
  QWidget* comparisonSection() const { return comparisonSection_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* closeButton() const { return close_; }

  QSize sizeHint() const override;
  // As the Cancel button: the main window puts its project back and the dialog's work is over.
  void cancel();

 signals:
  // Apply or cancel went to the main window: the dialog's work is over.
  void finished();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildHeader();
  void buildObjectives(QWidget* body, QVBoxLayout* layout);
  void buildMethods(QWidget* body, QVBoxLayout* layout);
  void buildAdvancedOptions(QWidget* body, QVBoxLayout* layout);
  void buildSolutionsSection(QWidget* body, QVBoxLayout* layout);
  void buildComparisonSection(QWidget* body, QVBoxLayout* layout);
  void arrange(QWidget* body);
  void connectControls();
  void buildLocks();
  void showSolutions();
  void showComparison();
  void retranslate();
  void applyLook();
  void apply();
  // Runs a change of the dialog and draws the result.
  template <class Change>
  void change(Change&& edit);

  InterfaceContext& context_;
  Variant variant_;
  CorrectionDialog* dialog_ = nullptr;
  bool refreshing_ = false;

  QWidget* header_;
  QLabel* title_;
  QLabel* criterion_;
  QPushButton* close_;
  QScrollArea* scroll_;
  QLabel* objectiveTitle_;
  std::array<QRadioButton*, kCorrectionObjectives.size()> objectives_;
  QButtonGroup* objectiveGroup_;
  QLabel* methodTitle_;
  std::array<QRadioButton*, kCorrectionModes.size()> methods_;
  QButtonGroup* methodGroup_;
  QCheckBox* eccentricity_;
  QToolButton* advancedToggle_;
  QWidget* advanced_;
  QCheckBox* variation_;
  QLabel* betaPercentLabel_;
  NumericField* betaPercent_;
  QLabel* deltaPercentLabel_;
  NumericField* deltaPercent_;
  QLabel* locksTitle_;
  QGridLayout* locks_;
  std::vector<std::pair<QCheckBox*, QCheckBox*>> lockBoxes_;
  QWidget* solutionsSection_;
  QLabel* solutionsTitle_;
  QVBoxLayout* solutions_;
  QWidget* comparisonSection_;
  QLabel* comparisonTitle_;
  QGridLayout* tiles_;
  QGridLayout* table_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace lobewright
