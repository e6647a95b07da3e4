#include "ui/segment_panel.h"

#include "engine/catalogue.h"
#include "i18n/number_text.h"
#include "ui/interface_context.h"
#include "ui/numeric_field.h"
#include "ui/segment_table.h"
#include "ui/units.h"
#include "workspace/curve_labels.h"
#include "workspace/cycle_rules.h"
#include "workspace/segment_rows.h"
#include "workspace/segment_typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace lobewright {

namespace {

QString qText(const std::string& text) {
  return QString::fromStdString(text);
}

// Rows keep one height; columns follow the panel's width.
void setUpTable(QTableView& table) {
  table.verticalHeader()->setVisible(false);
  table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table.setSelectionMode(QAbstractItemView::NoSelection);
  table.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table.horizontalHeader()->setMinimumSectionSize(52);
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
      inputModel_(new SegmentTableModel(this)),
      calculatedModel_(new SegmentTableModel(this)),
      input_(new SegmentTableView(*inputModel_, context, this)),
      calculated_(new QTableView(this)),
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
  delegate_ = input_->segmentDelegate();
  delegate_->setListFiller([this](int row, QComboBox& list) { fillCurveList(row, list); });
  setUpTable(*input_);
  calculated_->setModel(calculatedModel_);
  setUpTable(*calculated_);
  calculated_->setFocusPolicy(Qt::NoFocus);
  calculated_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(delegate_, &SegmentTableDelegate::valueTyped, this,
          [this](int row, SegmentCell cell, double value) {
            typeCell(cell, static_cast<std::size_t>(row), value);
          });
  connect(delegate_, &SegmentTableDelegate::fieldCommitted, this, [this] { edit_.commit(); });
  connect(delegate_, &SegmentTableDelegate::curveActivated, this,
          [this](int row, const QString& code) {
            chooseCurve(static_cast<std::size_t>(row), code.toStdString());
          });
  connect(input_, &SegmentTableView::pencilClicked, this,
          [this](int row) { emit editCurveRequested(static_cast<std::size_t>(row)); });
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

void SegmentPanel::fillTables() {
  const ProjectSettings& settings = controller_.settings();
  const Language language = context_.language();
  const double lengthScale = lengthDisplayScale(settings.measurementUnit);
  const int decimals = settings.displayDecimalPlaces;
  const auto shown = [&](double value, double scale) {
    return qText(formatLocaleNumber(value * scale, language, decimals, decimals));
  };
  const std::vector<SegmentCell> cells =
      segmentInputCells(settings.angleInputMode, settings.displacementInputMode);
  const bool manual = controller_.solutionMode() == SolutionMode::any;
  const auto& custom = controller_.customCurves();
  const bool restricted = controller_.restrictPossibleCurves();

  // What each column edits: the number's field takes the window's decimals and unit.
  std::vector<SegmentColumn> columns(1);
  for (const SegmentCell cell : cells) {
    SegmentColumn column;
    column.cell = cell;
    column.options.minDecimals = column.options.maxDecimals = decimals;
    column.options.displayScale = isLengthCell(cell) ? lengthScale : 1.0;
    if (isLengthCell(cell)) {
      // An absurd lift is refused as typed, naming the bound.
      column.options.limit = kMaxLength;
      column.options.unit = lengthUnitLabel(settings.measurementUnit, context_.language());
    }
    if (cell == SegmentCell::startAngle || cell == SegmentCell::endAngle) {
      column.options.minimum = 0;
      column.options.maximum = 360;
    }
    if (cell == SegmentCell::startDisplacement || cell == SegmentCell::endDisplacement) {
      column.options.minimum = 0;
    }
    columns.push_back(column);
  }
  SegmentColumn curve;
  curve.curve = manual;
  columns.push_back(curve);
  delegate_->setColumns(std::move(columns));

  rows_ = segmentRows(controller_);
  std::vector<std::vector<SegmentTableCell>> input;
  std::vector<std::vector<SegmentTableCell>> calculated;
  input.reserve(rows_.size());
  calculated.reserve(rows_.size());
  const auto label = [](QString text) {
    SegmentTableCell cell;
    cell.text = std::move(text);
    return cell;
  };
  for (std::size_t k = 0; k < rows_.size(); ++k) {
    const SegmentRow& r = rows_[k];
    const QString number = QString::number(k + 1);
    std::vector<SegmentTableCell>& in = input.emplace_back();
    in.push_back(label(number));
    for (const SegmentCell cell : cells) {
      double value = 0;
      switch (cell) {
        case SegmentCell::span:
          value = r.span;
          break;
        case SegmentCell::startAngle:
          value = r.startAngle;
          break;
        case SegmentCell::endAngle:
          value = r.endAngle;
          break;
        case SegmentCell::change:
          value = r.change;
          break;
        case SegmentCell::startDisplacement:
          value = r.startDisplacement;
          break;
        case SegmentCell::endDisplacement:
          value = r.endDisplacement;
          break;
      }
      SegmentTableCell c;
      c.text = shown(value, isLengthCell(cell) ? lengthScale : 1.0);
      c.value = value;
      // The first point's angle is always 0°.
      c.editable = !(cell == SegmentCell::startAngle && k == 0);
      in.push_back(std::move(c));
    }
    SegmentTableCell law;
    if (manual) {
      const bool offered = !r.curve.empty() && std::find(r.options.begin(), r.options.end(),
                                                         r.curve) != r.options.end();
      law.text = offered ? qText(curveListName(r.curve, custom, restricted, language))
                         : context_.translate(r.options.empty() ? "noSolution" : "select");
      law.editable = !r.options.empty();
      law.pencil = std::any_of(custom.begin(), custom.end(),
                               [&](const CustomCurveDefinition& c) { return c.id == r.curve; });
      if (!r.curve.empty()) law.toolTip = qText(curveTooltip(r.curve, custom, language));
    } else {
      law.text = r.curve.empty() ? QStringLiteral("—")
                                 : qText(curveListName(r.curve, custom, false, language));
    }
    in.push_back(std::move(law));

    std::vector<SegmentTableCell>& out = calculated.emplace_back();
    out.push_back(label(number));
    const auto add = [&](double value, double scale) {
      SegmentTableCell c;
      c.text = shown(value, scale);
      c.value = value;
      out.push_back(std::move(c));
    };
    if (settings.angleInputMode == AngleInputMode::beta) {
      add(r.startAngle, 1);
      add(r.endAngle, 1);
    } else {
      add(r.span, 1);
    }
    if (settings.displacementInputMode == DisplacementInputMode::delta) {
      add(r.startDisplacement, lengthScale);
      add(r.endDisplacement, lengthScale);
    } else {
      add(r.change, lengthScale);
    }
  }

  // Numbers take what their widest text needs; the law's name takes the rest, so that at the
  // smallest window it is still readable.
  const QFontMetrics metrics(input_->font());
  const QFontMetrics headerMetrics(input_->horizontalHeader()->font());
  const QStringList headers = inputHeaders();
  const int curveColumn = static_cast<int>(headers.size()) - 1;
  std::vector<int> widths(static_cast<std::size_t>(std::max(0, curveColumn)), 0);
  for (int column = 1; column < curveColumn; ++column) {
    int widest = headerMetrics.horizontalAdvance(headers[column]);
    for (const std::vector<SegmentTableCell>& row : input) {
      widest =
          std::max(widest, metrics.horizontalAdvance(row[static_cast<std::size_t>(column)].text));
    }
    widths[static_cast<std::size_t>(column)] = std::clamp(widest + 18, 56, 96);
  }
  if (inputModel_->setTable(headers, std::move(input))) {
    QHeaderView* header = input_->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    input_->setColumnWidth(0, 30);
    for (int column = 1; column < curveColumn; ++column) {
      header->setSectionResizeMode(column, QHeaderView::Fixed);
    }
    header->setSectionResizeMode(curveColumn, QHeaderView::Stretch);
  }
  for (int column = 1; column < curveColumn; ++column) {
    const int width = widths[static_cast<std::size_t>(column)];
    if (input_->columnWidth(column) != width) input_->setColumnWidth(column, width);
  }
  if (calculatedModel_->setTable(calculatedHeaders(), std::move(calculated))) {
    calculated_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    calculated_->setColumnWidth(0, 30);
  }
}

void SegmentPanel::fillCurveList(int row, QComboBox& list) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  const SegmentRow& r = rows_[static_cast<std::size_t>(row)];
  const auto& custom = controller_.customCurves();
  const bool restricted = controller_.restrictPossibleCurves();
  list.clear();
  list.addItem(context_.translate(r.options.empty() ? "noSolution" : "select"));
  for (const std::string& code : r.options) {
    list.addItem(qText(curveListName(code, custom, restricted, context_.language())), qText(code));
  }
  list.setEnabled(!r.options.empty());
  list.setCurrentIndex(std::max(0, list.findData(qText(r.curve))));
  list.setToolTip(r.curve.empty() ? QString()
                                  : qText(curveTooltip(r.curve, custom, context_.language())));
}

NumericField* SegmentPanel::cellField(std::size_t segment, SegmentCell cell) {
  const ProjectSettings& settings = controller_.settings();
  const auto cells = segmentInputCells(settings.angleInputMode, settings.displacementInputMode);
  const auto at = std::find(cells.begin(), cells.end(), cell);
  if (at == cells.end()) return nullptr;
  const int column = 1 + static_cast<int>(at - cells.begin());
  return qobject_cast<NumericField*>(
      input_->editCell(inputModel_->index(static_cast<int>(segment), column)));
}

QComboBox* SegmentPanel::curveList(std::size_t segment) {
  return qobject_cast<QComboBox*>(input_->editCell(
      inputModel_->index(static_cast<int>(segment), inputModel_->columnCount() - 1)));
}

std::optional<TableCell> SegmentPanel::editedCell() const {
  return input_->editedCell();
}

QAbstractItemView* SegmentPanel::inputTable() const {
  return input_;
}

QRect SegmentPanel::pencilRect(std::size_t segment) const {
  return delegate_->pencilRect(
      inputModel_->index(static_cast<int>(segment), inputModel_->columnCount() - 1));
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
    const auto edited = input_->editedCell();
    auto* list = qobject_cast<QComboBox*>(delegate_->lastEditor());
    if (list && edited && edited->row == static_cast<int>(segment)) {
      const QSignalBlocker blocker(list);
      fillCurveList(static_cast<int>(segment), *list);
    }
    emit newCurveRequested(segment, code == kCustomBSplineOption ? CurveFamily::bSpline
                                                                 : CurveFamily::generalPolynomial);
    return;
  }
  controller_.setSegments(withLibraryCurve(controller_.segments(), segment, code));
}

void SegmentPanel::refresh() {
  refreshing_ = true;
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

  const bool complete = cycleLine(controller_.points()).state == CycleState::complete;
  cycle_->setText(QString::fromStdString(
      cycleLineText(controller_.points(), controller_.settings(), context_.language())));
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
  refresh();
}

}  // namespace lobewright
