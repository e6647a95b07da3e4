#include "ui/segment_panel.h"

#include "engine/catalogue.h"
#include "i18n/number_text.h"
#include "ui/interface_context.h"
#include "ui/numeric_field.h"
#include "ui/units.h"
#include "workspace/curve_labels.h"
#include "workspace/segment_rows.h"
#include "workspace/segment_typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace lobewright {

namespace {

QString qText(const std::string& text) {
  return QString::fromStdString(text);
}

QTableWidget* newTable(QWidget* parent) {
  auto* table = new QTableWidget(parent);
  table->verticalHeader()->setVisible(false);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setFocusPolicy(Qt::NoFocus);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table->horizontalHeader()->setMinimumSectionSize(52);
  return table;
}

}  // namespace

SegmentPanel::SegmentPanel(MainController& controller, InterfaceContext& context, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      context_(context),
      title_(new QLabel(this)),
      restrict_(new QCheckBox(this)),
      match_(new QComboBox(this)),
      countLabel_(new QLabel(this)),
      count_(new QSpinBox(this)),
      modelLabel_(new QLabel(this)),
      model_(new QComboBox(this)),
      tabs_(new QTabWidget(this)),
      input_(newTable(this)),
      calculated_(newTable(this)),
      cycle_(new QLabel(this)),
      discontinuity_(new QLabel(this)),
      note_(new QLabel(this)),
      calculate_(new QPushButton(this)),
      summary_(new QLabel(this)),
      viewSolutions_(new QPushButton(this)),
      reset_(new QPushButton(this)),
      correct_(new QPushButton(this)) {
  QFont titleFont = title_->font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
  title_->setFont(titleFont);
  count_->setRange(1, 999);
  count_->setAlignment(Qt::AlignRight);
  match_->addItems({QString(), QString()});
  model_->addItems({QString(), QString()});
  for (QLabel* label : {cycle_, discontinuity_, note_, summary_}) label->setWordWrap(true);
  discontinuity_->setProperty("role", QStringLiteral("error"));
  note_->setProperty("role", QStringLiteral("muted"));
  input_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  calculated_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabs_->addTab(input_, QString());
  tabs_->addTab(calculated_, QString());

  auto* choices = new QHBoxLayout;
  choices->setSpacing(8);
  choices->addWidget(restrict_);
  choices->addWidget(match_, 1);
  // One setting per row, so that neither label is cut in a narrow column.
  auto* counts = new QGridLayout;
  counts->setHorizontalSpacing(8);
  counts->setVerticalSpacing(6);
  counts->addWidget(countLabel_, 0, 0);
  counts->addWidget(count_, 0, 1, Qt::AlignLeft);
  counts->addWidget(modelLabel_, 1, 0);
  counts->addWidget(model_, 1, 1);
  counts->setColumnStretch(1, 1);
  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  actions->addWidget(calculate_);
  actions->addWidget(viewSolutions_);
  actions->addWidget(reset_);
  actions->addStretch();
  actions->addWidget(correct_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(8);
  layout->addWidget(title_);
  layout->addLayout(choices);
  layout->addLayout(counts);
  layout->addWidget(tabs_, 1);
  layout->addWidget(cycle_);
  layout->addWidget(discontinuity_);
  layout->addWidget(note_);
  layout->addWidget(summary_);
  layout->addLayout(actions);

  connect(restrict_, &QCheckBox::toggled, this, [this](bool on) {
    if (!refreshing_) controller_.setRestrictPossibleCurves(on);
  });
  connect(match_, &QComboBox::activated, this, [this](int index) {
    controller_.setMatchMode(index == 1 ? MatchMode::vaj : MatchMode::va);
  });
  // The count is read as it is typed, but only a commit (Enter, Tab, focus change, the arrows)
  // may remove segments.
  count_->setKeyboardTracking(false);
  connect(count_->findChild<QLineEdit*>(), &QLineEdit::textEdited, this, &SegmentPanel::typeCount);
  connect(count_, &QSpinBox::valueChanged, this, &SegmentPanel::commitCount);
  // A typed count that ends where it began, or the field left untouched, changes nothing.
  connect(count_, &QSpinBox::editingFinished, this, [this] {
    if (countTyping_) commitCount(count_->value());
  });
  connect(model_, &QComboBox::activated, this, [this](int index) {
    controller_.setSolutionMode(index == 0 ? SolutionMode::exact : SolutionMode::any);
  });
  connect(calculate_, &QPushButton::clicked, this, &SegmentPanel::calculateRequested);
  connect(viewSolutions_, &QPushButton::clicked, this, &SegmentPanel::viewSolutionsRequested);
  connect(reset_, &QPushButton::clicked, this,
          [this] { controller_.setSegments(withoutCurves(controller_.segments())); });
  connect(correct_, &QPushButton::clicked, this, &SegmentPanel::correctionRequested);

  retranslate();
}

SegmentPanel::Shape SegmentPanel::currentShape() const {
  const ProjectSettings& settings = controller_.settings();
  return {controller_.points().size() > 1 ? controller_.points().size() - 1 : 0,
          settings.angleInputMode,
          settings.displacementInputMode,
          controller_.solutionMode(),
          settings.measurementUnit,
          settings.displayDecimalPlaces,
          context_.language()};
}

QStringList SegmentPanel::inputHeaders() const {
  const ProjectSettings& settings = controller_.settings();
  const QString unit =
      qText(std::string(lengthUnitLabel(settings.measurementUnit, context_.language())));
  QStringList headers{QStringLiteral("#")};
  if (settings.angleInputMode == AngleInputMode::beta) {
    headers << QStringLiteral("β (°)");
  } else {
    headers << QStringLiteral("θᵢ (°)") << QStringLiteral("θf (°)");
  }
  if (settings.displacementInputMode == DisplacementInputMode::delta) {
    headers << QStringLiteral("ΔL (%1)").arg(unit);
  } else {
    headers << QStringLiteral("Lᵢ (%1)").arg(unit) << QStringLiteral("Lf (%1)").arg(unit);
  }
  headers << context_.translate("curve");
  return headers;
}

QStringList SegmentPanel::calculatedHeaders() const {
  const ProjectSettings& settings = controller_.settings();
  const QString unit =
      qText(std::string(lengthUnitLabel(settings.measurementUnit, context_.language())));
  QStringList headers{QStringLiteral("#")};
  if (settings.angleInputMode == AngleInputMode::beta) {
    headers << QStringLiteral("θᵢ (°)") << QStringLiteral("θf (°)");
  } else {
    headers << QStringLiteral("β (°)");
  }
  if (settings.displacementInputMode == DisplacementInputMode::delta) {
    headers << QStringLiteral("Lᵢ (%1)").arg(unit) << QStringLiteral("Lf (%1)").arg(unit);
  } else {
    headers << QStringLiteral("ΔL (%1)").arg(unit);
  }
  return headers;
}

void SegmentPanel::rebuildTables() {
  const ProjectSettings& settings = controller_.settings();
  const QStringList headers = inputHeaders();
  input_->clear();
  input_->setColumnCount(static_cast<int>(headers.size()));
  input_->setHorizontalHeaderLabels(headers);
  input_->setRowCount(static_cast<int>(shape_.rows));
  input_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  input_->setColumnWidth(0, 30);
  const int curveColumn = static_cast<int>(headers.size()) - 1;
  // Numbers take what they need; the law's name takes the rest.
  for (int column = 1; column < curveColumn; ++column) {
    input_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
    input_->setColumnWidth(column, 88);
  }
  input_->horizontalHeader()->setSectionResizeMode(curveColumn, QHeaderView::Stretch);

  const std::vector<SegmentCell> cells =
      segmentInputCells(settings.angleInputMode, settings.displacementInputMode);
  const double lengthScale = lengthDisplayScale(settings.measurementUnit);
  for (int row = 0; row < static_cast<int>(shape_.rows); ++row) {
    auto* number = new QTableWidgetItem(QString::number(row + 1));
    number->setTextAlignment(Qt::AlignCenter);
    input_->setItem(row, 0, number);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const SegmentCell cell = cells[c];
      NumericFieldOptions options;
      options.minDecimals = options.maxDecimals = settings.displayDecimalPlaces;
      options.displayScale = isLengthCell(cell) ? lengthScale : 1.0;
      if (cell == SegmentCell::startAngle || cell == SegmentCell::endAngle) {
        options.minimum = 0;
        options.maximum = 360;
      }
      if (cell == SegmentCell::startDisplacement || cell == SegmentCell::endDisplacement) {
        options.minimum = 0;
      }
      auto* field = new NumericField(context_, options, input_);
      field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      field->setFrame(false);
      // The first point's angle is always 0°.
      if (cell == SegmentCell::startAngle && row == 0) {
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
      }
      const auto k = static_cast<std::size_t>(row);
      connect(field, &NumericField::valueEdited, this,
              [this, cell, k](double value) { typeCell(cell, k, value); });
      connect(field, &NumericField::editingFinished, this, [this] { edit_.commit(); });
      field->setProperty("cellRole", static_cast<int>(cell));
      input_->setCellWidget(row, static_cast<int>(c) + 1, field);
    }
    if (shape_.mode == SolutionMode::any) {
      // The law's list, and beside a custom curve the pencil that opens its conditions.
      auto* cell = new QWidget(input_);
      auto* combo = new QComboBox(cell);
      combo->setMinimumWidth(104);
      connect(combo, &QComboBox::activated, this, [this, combo, row](int index) {
        const QVariant code = combo->itemData(index);
        if (code.isValid()) {
          chooseCurve(static_cast<std::size_t>(row), code.toString().toStdString());
        }
      });
      auto* pencil = new QToolButton(cell);
      pencil->setObjectName(QStringLiteral("editCurve"));
      pencil->setText(QStringLiteral("✎"));
      pencil->hide();
      connect(pencil, &QToolButton::clicked, this,
              [this, row] { emit editCurveRequested(static_cast<std::size_t>(row)); });
      auto* cellLayout = new QHBoxLayout(cell);
      cellLayout->setContentsMargins(0, 0, 0, 0);
      cellLayout->setSpacing(2);
      cellLayout->addWidget(combo, 1);
      cellLayout->addWidget(pencil);
      input_->setCellWidget(row, curveColumn, cell);
    } else {
      input_->setItem(row, curveColumn, new QTableWidgetItem);
    }
  }

  // Tab walks the table column by column (every span, then every change, then every law),
  // skipping what cannot be edited.
  QWidget* previous = tabs_;
  for (int column = 1; column < input_->columnCount(); ++column) {
    for (int row = 0; row < input_->rowCount(); ++row) {
      QWidget* cell = input_->cellWidget(row, column);
      // A law's cell holds its list and the pencil: the list takes the focus.
      if (auto* list = cell ? cell->findChild<QComboBox*>() : nullptr) cell = list;
      if (!cell || cell->focusPolicy() == Qt::NoFocus) continue;
      QWidget::setTabOrder(previous, cell);
      previous = cell;
    }
  }

  const QStringList other = calculatedHeaders();
  calculated_->clear();
  calculated_->setColumnCount(static_cast<int>(other.size()));
  calculated_->setHorizontalHeaderLabels(other);
  calculated_->setRowCount(static_cast<int>(shape_.rows));
  calculated_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  calculated_->setColumnWidth(0, 30);
}

void SegmentPanel::fillTables() {
  const ProjectSettings& settings = controller_.settings();
  const std::vector<SegmentRow> rows = segmentRows(controller_);
  const double lengthScale = lengthDisplayScale(settings.measurementUnit);
  const int decimals = settings.displayDecimalPlaces;
  const auto shown = [&](double value, double scale) {
    return qText(formatLocaleNumber(value * scale, context_.language(), decimals, decimals));
  };
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const SegmentRow& r = rows[static_cast<std::size_t>(row)];
    for (int column = 1; column < input_->columnCount(); ++column) {
      auto* field = qobject_cast<NumericField*>(input_->cellWidget(row, column));
      if (!field) continue;
      switch (static_cast<SegmentCell>(field->property("cellRole").toInt())) {
        case SegmentCell::span:
          field->setValue(r.span);
          break;
        case SegmentCell::startAngle:
          field->setValue(r.startAngle);
          break;
        case SegmentCell::endAngle:
          field->setValue(r.endAngle);
          break;
        case SegmentCell::change:
          field->setValue(r.change);
          break;
        case SegmentCell::startDisplacement:
          field->setValue(r.startDisplacement);
          break;
        case SegmentCell::endDisplacement:
          field->setValue(r.endDisplacement);
          break;
      }
    }
    fillCurveCell(row, r);

    QStringList values{QString::number(row + 1)};
    if (settings.angleInputMode == AngleInputMode::beta) {
      values << shown(r.startAngle, 1) << shown(r.endAngle, 1);
    } else {
      values << shown(r.span, 1);
    }
    if (settings.displacementInputMode == DisplacementInputMode::delta) {
      values << shown(r.startDisplacement, lengthScale) << shown(r.endDisplacement, lengthScale);
    } else {
      values << shown(r.change, lengthScale);
    }
    for (int column = 0; column < static_cast<int>(values.size()); ++column) {
      auto* item = new QTableWidgetItem(values[column]);
      item->setTextAlignment(column == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
      calculated_->setItem(row, column, item);
    }
  }
}

void SegmentPanel::fillCurveCell(int row, const SegmentRow& r) {
  const int curveColumn = input_->columnCount() - 1;
  const auto& custom = controller_.customCurves();
  const bool restricted = controller_.restrictPossibleCurves();
  QWidget* cell = input_->cellWidget(row, curveColumn);
  if (auto* combo = cell ? cell->findChild<QComboBox*>() : nullptr) {
    auto* pencil = cell->findChild<QToolButton*>(QStringLiteral("editCurve"));
    const bool customCurve =
        std::any_of(custom.begin(), custom.end(),
                    [&](const CustomCurveDefinition& curve) { return curve.id == r.curve; });
    pencil->setVisible(customCurve);
    pencil->setToolTip(context_.translate("editCustomCurve"));
    pencil->setAccessibleName(context_.translate("editCustomCurve"));
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItem(context_.translate(r.options.empty() ? "noSolution" : "select"));
    for (const std::string& code : r.options) {
      combo->addItem(qText(curveListName(code, custom, restricted, context_.language())),
                     qText(code));
    }
    combo->setEnabled(!r.options.empty());
    const int current = combo->findData(qText(r.curve));
    combo->setCurrentIndex(std::max(0, current));
    combo->setToolTip(r.curve.empty() ? QString()
                                      : qText(curveTooltip(r.curve, custom, context_.language())));
  } else if (QTableWidgetItem* item = input_->item(row, curveColumn)) {
    item->setText(r.curve.empty()
                      ? QStringLiteral("—")
                      : qText(curveListName(r.curve, custom, false, context_.language())));
  }
}

NumericField* SegmentPanel::cellField(std::size_t segment, SegmentCell cell) const {
  for (int column = 1; column < input_->columnCount(); ++column) {
    auto* field =
        qobject_cast<NumericField*>(input_->cellWidget(static_cast<int>(segment), column));
    if (field && field->property("cellRole").toInt() == static_cast<int>(cell)) return field;
  }
  return nullptr;
}

QComboBox* SegmentPanel::curveList(std::size_t segment) const {
  QWidget* cell = input_->cellWidget(static_cast<int>(segment), input_->columnCount() - 1);
  return cell ? cell->findChild<QComboBox*>() : nullptr;
}

void SegmentPanel::typeCell(SegmentCell cell, std::size_t segment, double value) {
  const Segments current = controller_.segments();
  applyTyped(withCellValue(edit_.base(current, {cell, segment}), cell, segment, value,
                           controller_.editRules()),
             current);
}

void SegmentPanel::typeCount(const QString& text) {
  bool read = false;
  const int count = text.trimmed().toInt(&read);
  if (!read || count < count_->minimum() || count > count_->maximum()) return;
  countTyping_ = true;
  const Segments current = controller_.segments();
  applyTyped(withTypedSegmentCount(edit_.base(current, SegmentField{}),
                                   static_cast<std::size_t>(count), controller_.editRules()),
             current);
}

void SegmentPanel::commitCount(int count) {
  if (refreshing_) return;
  countTyping_ = false;
  const Segments current = controller_.segments();
  Segments next = withSegmentCount(edit_.base(current, SegmentField{}),
                                   static_cast<std::size_t>(count), controller_.editRules());
  edit_.commit();
  if (!sameSegments(next, current)) controller_.setSegments(std::move(next));
  // The field shows the count held, also when the typed one changed nothing.
  const QSignalBlocker blocker(count_);
  count_->setValue(static_cast<int>(segmentCount(controller_.points())));
}

void SegmentPanel::applyTyped(Segments next, const Segments& current) {
  if (!sameSegments(next, current)) controller_.setSegments(std::move(next));
  edit_.applied(controller_.segments());
}

void SegmentPanel::chooseCurve(std::size_t segment, const std::string& code) {
  if (code == kCustomPolynomialOption || code == kCustomBSplineOption) {
    // The list keeps the segment's law until the editor applies the new curve.
    fillCurveCell(static_cast<int>(segment), segmentRows(controller_)[segment]);
    emit newCurveRequested(segment, code == kCustomBSplineOption ? CurveFamily::bSpline
                                                                 : CurveFamily::generalPolynomial);
    return;
  }
  controller_.setSegments(withLibraryCurve(controller_.segments(), segment, code));
}

void SegmentPanel::refresh() {
  refreshing_ = true;
  const Shape shape = currentShape();
  if (!built_ || !(shape == shape_)) {
    shape_ = shape;
    rebuildTables();
    built_ = true;
  }
  fillTables();

  const bool manual = controller_.solutionMode() == SolutionMode::any;
  restrict_->setVisible(manual);
  match_->setVisible(manual);
  restrict_->setChecked(controller_.restrictPossibleCurves());
  match_->setEnabled(controller_.restrictPossibleCurves());
  match_->setCurrentIndex(controller_.curveMatchMode() == MatchMode::vaj ? 1 : 0);
  // A count being typed keeps its text: the segments it would remove are still shown.
  if (!countTyping_) count_->setValue(static_cast<int>(segmentCount(controller_.points())));
  model_->setCurrentIndex(manual ? 1 : 0);

  const CycleLine line = cycleLine(controller_.points());
  const bool complete = line.state == CycleState::complete;
  QString cycle = context_.translate(
      "betaTotal", {{"operator", complete ? std::string("=") : std::string("≠")}});
  if (complete) {
    cycle += QLatin1Char(' ') + context_.translate("completeCycle");
  } else if (line.state == CycleState::automaticClosure) {
    cycle += QLatin1Char(' ') +
             context_.translate(
                 "automaticClosure",
                 {{"value", formatLocaleNumber(line.closingSpan, context_.language(),
                                               controller_.settings().displayDecimalPlaces)}});
  } else {
    cycle += QLatin1Char(' ') + context_.translate("cannotExceed360");
  }
  cycle_->setText(cycle);
  cycle_->setProperty("role", complete ? QStringLiteral("valid") : QStringLiteral("muted"));

  discontinuity_->setVisible(manual && controller_.displayedSolution() &&
                             !controller_.displayedContinuous());
  note_->setVisible(!manual);
  if (!manual) {
    QString note =
        context_.translate(controller_.curveMatchMode() == MatchMode::vaj ? "exactSelectionNoteVAJ"
                                                                          : "exactSelectionNote");
    if (controller_.settings().considerImpulsiveEvents) {
      note += QLatin1Char(' ') + context_.translate("impulsiveEventsRestrictionActive");
    }
    note_->setText(note);
  }
  calculate_->setVisible(!manual);
  calculate_->setEnabled(controller_.calculateEnabled());
  correct_->setEnabled(controller_.correctionEnabled());
  const auto& profiles = controller_.exactProfiles();
  const bool found = !manual && !profiles.empty();
  summary_->setVisible(found);
  viewSolutions_->setVisible(found);
  if (found) {
    const auto& selected = controller_.selectedCurves();
    const bool chosen = std::find(profiles.begin(), profiles.end(), selected) != profiles.end();
    QString summary =
        context_.translate("possibleSolutionsCount", {{"count", std::to_string(profiles.size())}});
    summary += QStringLiteral(" · ");
    summary +=
        chosen ? context_.translate("selectedCurveSequence",
                                    {{"sequence", sequenceText(selected, controller_.customCurves(),
                                                               context_.language())}})
               : context_.translate("chooseSuggestedSolution");
    summary_->setText(summary);
  }
  reset_->setVisible(manual);
  reset_->setEnabled(std::any_of(controller_.selectedCurves().begin(),
                                 controller_.selectedCurves().end(),
                                 [](const std::string& c) { return !c.empty(); }));
  refreshing_ = false;
}

void SegmentPanel::retranslate() {
  title_->setText(context_.translate("segmentsList"));
  restrict_->setText(context_.translate("restrictPossibleCurves"));
  match_->setItemText(0, context_.translate("matchVA"));
  match_->setItemText(1, context_.translate("matchVAJ"));
  match_->setToolTip(context_.translate("curveMatchCriterion"));
  countLabel_->setText(context_.translate("segmentCount"));
  modelLabel_->setText(context_.translate("calculationModel"));
  model_->setItemText(0, context_.translate("exactSolution"));
  model_->setItemText(1, context_.translate("anySolution"));
  tabs_->setTabText(0, context_.translate("segmentInputData"));
  tabs_->setTabText(1, context_.translate("segmentCalculatedData"));
  discontinuity_->setText(context_.translate("discontinuityWarning"));
  calculate_->setText(context_.translate("calculateCam"));
  viewSolutions_->setText(context_.translate("viewSolutions"));
  reset_->setText(context_.translate("resetCurves"));
  correct_->setText(context_.translate("correctDiscontinuities"));
  built_ = false;  // headers and curve names follow the language
  refresh();
}

}  // namespace lobewright
