/*
 * Edits one custom curve through an optional CurveEditor that open() creates. Every control
 * handler calls an editor setter and then refresh(), which reads the editor back into every
 * widget. Depending on the editor, either the polynomial section or the B-spline section is shown.
 * The grid of end conditions and station values is rebuilt only when its GridShape changes;
 * otherwise it is only refilled. Cells are found later through the object names they were built
 * with. Apply asks the editor for a curve and emits applied; Cancel, the in-page close button and
 * Escape emit cancelled. open() must come before any control is used, since the handlers
 * dereference editor_ unchecked.
 */
#include "ui/curve_editor_panel.h"

#include "model/enum_text.h"
#include "model/units.h"
#include "ui/curve_plot_view.h"
#include "ui/info_mark.h"
#include "ui/interface_context.h"
#include "ui/numeric_field.h"
#include "ui/theme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace lobewright {

namespace {

// Base spacing: the outer margins are 2 * 8 = 16, the section spacing is 8, and the grid cells are
// 8 / 2 = 4 apart.
constexpr int kUnit = 8;
// The number boxes take a typed number after this pause, as well as on Enter or leaving them.
constexpr int kCommitDelay = 900;

// This fixes the order of GridShape::used: an initial and a final entry for each quantity, so 8
// entries in all.
constexpr Derivative kQuantities[] = {Derivative::s, Derivative::v, Derivative::a, Derivative::j};

// The enum's text goes into cell object names, such as "end" + name + 0 for an initial end, so
// builders and lookups must use this same function.
QString quantityName(Derivative quantity) {
  const std::string_view name = enumText(quantity);
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// The grid's columns: the quantity, the initial end, then an insert button and a value for each
// station, then the final end.
int stationColumn(std::size_t station) {
  // Station 0 lands in column 3, station 1 in column 5, and so on, with its insert button one
  // column to the left. With 2 stations, the final end is in stationColumn(2) = 7, and the insert
  // button before it is in column 6.
  return 3 + 2 * static_cast<int>(station);
}

// The 0/1 digit used in end-cell object names; it must match the digit that endCell writes.
std::size_t index(CurveEnd end) {
  return end == CurveEnd::initial ? 0 : 1;
}

QLabel* sectionTitle(QWidget* parent) {
  auto* title = new QLabel(parent);
  QFont font = title->font();
  font.setBold(true);
  title->setFont(font);
  return title;
}

QSpinBox* numberBox(QWidget* parent) {
  auto* box = new QSpinBox(parent);
  // Wide enough that any typed number reaches the editor, which clamps it.
  box->setRange(0, 999);
  // With tracking off, valueChanged fires only when the number is committed, not on every
  // keystroke; the pause timers cover committing after typing stops.
  box->setKeyboardTracking(false);
  box->setAlignment(Qt::AlignRight);
  box->setMinimumWidth(72);
  return box;
}

}  // namespace

// grid_ has no parent here; the scroll area takes it in setWidget, and gridLayout_ stays null
// until buildGrid() runs.
CurveEditorPanel::CurveEditorPanel(InterfaceContext& context, bool inPage, QWidget* parent)
    : QWidget(parent),
      context_(context),
      title_(sectionTitle(this)),
      close_(new QPushButton(this)),
      heading_(new QLabel(this)),
      polynomialSection_(new QWidget(this)),
      polynomialTitle_(sectionTitle(polynomialSection_)),
      automatic_(new QRadioButton(polynomialSection_)),
      conditions_(new QRadioButton(polynomialSection_)),
      automaticInfo_(new InfoMark(polynomialSection_)),
      conditionsInfo_(new InfoMark(polynomialSection_)),
      degree_(new QLabel(polynomialSection_)),
      bSplineSection_(new QWidget(this)),
      bSplineTitle_(sectionTitle(bSplineSection_)),
      orderLabel_(new QLabel(bSplineSection_)),
      orderInfo_(new InfoMark(bSplineSection_)),
      order_(numberBox(bSplineSection_)),
      totalLabel_(new QLabel(bSplineSection_)),
      totalInfo_(new InfoMark(bSplineSection_)),
      total_(numberBox(bSplineSection_)),
      knotTitle_(new QLabel(bSplineSection_)),
      knotInfo_(new InfoMark(bSplineSection_)),
      uniform_(new QRadioButton(bSplineSection_)),
      manual_(new QRadioButton(bSplineSection_)),
      knotFields_(new QWidget(bSplineSection_)),
      knotLayout_(new QGridLayout(knotFields_)),
      status_(new QLabel(bSplineSection_)),
      gridTitle_(sectionTitle(this)),
      scroll_(new QScrollArea(this)),
      grid_(new QWidget),
      gridLayout_(nullptr),
      plot_(new CurvePlotView(this)),
      alert_(new QLabel(this)),
      cancel_(new QPushButton(this)),
      apply_(new QPushButton(this)) {
  auto* top = new QHBoxLayout;
  top->addWidget(title_, 1);
  top->addWidget(close_);
  // The title and close button exist in both variants but are shown only in the in-page one; close
  // acts exactly like Cancel.
  title_->setVisible(inPage);
  close_->setVisible(inPage);
  connect(close_, &QPushButton::clicked, this, &CurveEditorPanel::cancelled);

  buildPolynomialSection();
  buildBSplineSection();
  // An empty placeholder grid; the first refresh() after open() replaces it with a real one.
  scroll_->setWidget(grid_);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  QHBoxLayout* buttons = buildAlertAndButtons();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2 * kUnit, 2 * kUnit, 2 * kUnit, 2 * kUnit);
  layout->setSpacing(kUnit);
  layout->addLayout(top);
  layout->addWidget(heading_);
  layout->addWidget(polynomialSection_);
  layout->addWidget(bSplineSection_);
  layout->addWidget(gridTitle_);
  layout->addWidget(scroll_, 1);
  layout->addWidget(plot_);
  layout->addWidget(alert_);
  layout->addLayout(buttons);
  // No editor exists yet, so retranslate() skips refresh() and applyTheme() skips the plot.
  retranslate();
  applyTheme();
}

// The polynomial's two modes, each with its explanation.
void CurveEditorPanel::buildPolynomialSection() {
  auto* modes = new QButtonGroup(polynomialSection_);
  modes->addButton(automatic_);
  modes->addButton(conditions_);
  auto* polynomial = new QGridLayout(polynomialSection_);
  polynomial->setContentsMargins(0, 0, 0, 0);
  polynomial->setHorizontalSpacing(kUnit);
  polynomial->addWidget(polynomialTitle_, 0, 0, 1, 3);
  polynomial->addWidget(automatic_, 1, 0);
  polynomial->addWidget(automaticInfo_, 1, 1);
  polynomial->addWidget(conditions_, 2, 0);
  polynomial->addWidget(conditionsInfo_, 2, 1);
  polynomial->addWidget(degree_, 3, 0, 1, 3);
  polynomial->setColumnStretch(2, 1);
  // Connected to clicked rather than toggled, so the setChecked calls in refresh() never call back
  // into the editor.
  connect(automatic_, &QRadioButton::clicked, this, [this] {
    editor_->setPolynomialMode(PolynomialMode::automatic);
    refresh();
  });
  connect(conditions_, &QRadioButton::clicked, this, [this] {
    editor_->setPolynomialMode(PolynomialMode::conditionDriven);
    refresh();
  });
}

// The B-spline in Norton's terms: order, total knots and where the interior ones lie.
void CurveEditorPanel::buildBSplineSection() {
  auto* knotModes = new QButtonGroup(bSplineSection_);
  knotModes->addButton(uniform_);
  knotModes->addButton(manual_);
  auto* bSpline = new QGridLayout(bSplineSection_);
  bSpline->setContentsMargins(0, 0, 0, 0);
  bSpline->setHorizontalSpacing(kUnit);
  bSpline->addWidget(bSplineTitle_, 0, 0, 1, 4);
  bSpline->addWidget(orderLabel_, 1, 0);
  bSpline->addWidget(orderInfo_, 1, 1);
  bSpline->addWidget(order_, 1, 2);
  bSpline->addWidget(totalLabel_, 2, 0);
  bSpline->addWidget(totalInfo_, 2, 1);
  bSpline->addWidget(total_, 2, 2);
  bSpline->addWidget(knotTitle_, 3, 0);
  bSpline->addWidget(knotInfo_, 3, 1);
  auto* knotChoice = new QHBoxLayout;
  knotChoice->setSpacing(2 * kUnit);  // keeps the first choice's text clear of the second's mark
  knotChoice->addWidget(uniform_);
  knotChoice->addWidget(manual_);
  knotChoice->addStretch();
  bSpline->addLayout(knotChoice, 4, 0, 1, 4);
  knotLayout_->setContentsMargins(0, 0, 0, 0);
  knotLayout_->setHorizontalSpacing(kUnit);
  bSpline->addWidget(knotFields_, 5, 0, 1, 4);
  bSpline->addWidget(status_, 6, 0, 1, 4);
  bSpline->setColumnStretch(3, 1);
  status_->setWordWrap(true);
  orderTimer_.setSingleShot(true);
  orderTimer_.setInterval(kCommitDelay);
  totalTimer_.setSingleShot(true);
  totalTimer_.setInterval(kCommitDelay);
  // Each keystroke in the spin box's internal line edit restarts its 900 ms timer. When the timer
  // fires, interpretText() commits the text, valueChanged fires, and commitOrder or commitTotal
  // runs.
  connect(order_->findChild<QLineEdit*>(), &QLineEdit::textEdited, &orderTimer_,
          qOverload<>(&QTimer::start));
  connect(total_->findChild<QLineEdit*>(), &QLineEdit::textEdited, &totalTimer_,
          qOverload<>(&QTimer::start));
  connect(&orderTimer_, &QTimer::timeout, order_, &QSpinBox::interpretText);
  connect(&totalTimer_, &QTimer::timeout, total_, &QSpinBox::interpretText);
  // refresh() sets these values under QSignalBlocker, so redrawing does not loop back into the
  // commit slots.
  connect(order_, &QSpinBox::valueChanged, this, &CurveEditorPanel::commitOrder);
  connect(total_, &QSpinBox::valueChanged, this, &CurveEditorPanel::commitTotal);
  connect(uniform_, &QRadioButton::clicked, this, [this] {
    editor_->setKnotMode(KnotMode::uniform);
    refresh();
  });
  connect(manual_, &QRadioButton::clicked, this, [this] {
    editor_->setKnotMode(KnotMode::manual);
    refresh();
  });
}

// The alert above the buttons, and Cancel and Apply at the right.
QHBoxLayout* CurveEditorPanel::buildAlertAndButtons() {
  // Marked with the error role and kept hidden until refresh() finds an alert in the editor.
  alert_->setProperty("role", QStringLiteral("error"));
  alert_->setAccessibleName(QStringLiteral("alert"));
  alert_->setWordWrap(true);
  alert_->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel_);
  buttons->addWidget(apply_);
  apply_->setDefault(true);
  connect(cancel_, &QPushButton::clicked, this, &CurveEditorPanel::cancelled);
  connect(apply_, &QPushButton::clicked, this, &CurveEditorPanel::pressApply);
  return buttons;
}

void CurveEditorPanel::applyTheme() {
  // The base theme draws no radio buttons of its own; in the dark one Fusion's are hardly visible.
  const ThemeColors& c = themeColors(context_.theme());
  // An unchecked mark is 12 + 2 * 1 = 14 px across, and a checked one is 6 + 2 * 4 = 14 px, so
  // checking does not change its size. A radius of 7 is half of 14, which makes it round.
  setStyleSheet(
      QStringLiteral(
          "QRadioButton::indicator { width: 12px; height: 12px; border: 1px solid %1;"
          " border-radius: 7px; background: %2; }"
          "QRadioButton::indicator:hover { border-color: %3; }"
          "QRadioButton::indicator:checked { border: 4px solid %3; width: 6px; height: 6px; }"
          "QRadioButton::indicator:disabled { border-color: %4; background: %5; }")
          .arg(c.borders[4].name(), c.input.name(), c.accent.name(), c.borders[3].name(),
               c.disabledBackground.name()));
  // The plot is redrawn with the new theme's colours, but only once an editor exists to plot.
  if (editor_) {
    plot_->setPlot(curveEditorPlot(*editor_, context_.language()), context_.language(),
                   context_.theme());
  }
}

void CurveEditorPanel::open(CurveEditorInput input) {
  // Any previous editor is replaced. Clearing gridShape_ and knotFieldsShown_ forces the grid and
  // knot fields to be rebuilt, so no cell keeps indices from the old curve.
  editor_.emplace(std::move(input));
  gridShape_.reset();
  knotFieldsShown_ = false;
  refresh();
}

void CurveEditorPanel::retranslate() {
  title_->setText(context_.translate("customCurveEditorTitle"));
  close_->setText(context_.translate("cancel"));
  polynomialTitle_->setText(context_.translate("polynomialCalculationMode"));
  automatic_->setText(context_.translate("polynomialModeAutomatic"));
  conditions_->setText(context_.translate("polynomialModeConditions"));
  bSplineTitle_->setText(context_.translate("bSplineDefinition"));
  orderLabel_->setText(context_.translate("bSplineOrder"));
  totalLabel_->setText(context_.translate("bSplineTotalKnots"));
  knotTitle_->setText(context_.translate("bSplineInteriorKnotDefinition"));
  uniform_->setText(context_.translate("bSplineUniformKnots"));
  manual_->setText(context_.translate("bSplineManualKnots"));
  const std::pair<InfoMark*, const char*> infos[] = {
      {automaticInfo_, "polynomialModeAutomaticInfo"},
      {conditionsInfo_, "polynomialModeConditionsInfo"},
      {orderInfo_, "bSplineOrderInfo"},
      {totalInfo_, "bSplineTotalKnotsInfo"},
      {knotInfo_, "bSplineInteriorKnotInfo"},
  };
  for (const auto& [mark, key] : infos) {
    mark->setInfo(context_.translate(key));
  }
  gridTitle_->setText(context_.translate("customCurveEditorTitle"));
  cancel_->setText(context_.translate("cancel"));
  apply_->setText(context_.translate("apply"));
  // Grid and knot labels carry translated text that fillGrid() would not touch, so they are
  // rebuilt on the next refresh().
  gridShape_.reset();
  knotFieldsShown_ = false;
  if (editor_) refresh();
}

// Requires an editor. Setting the minimum and maximum decimals to the same value gives every value
// the same number of decimals; the scale sets how values are shown in the field.
NumericField* CurveEditorPanel::valueField(bool allowEmpty, double scale, QWidget* parent) {
  const int decimals = editor_->decimals();
  NumericFieldOptions options;
  options.allowEmpty = allowEmpty;
  options.minDecimals = decimals;
  options.maxDecimals = decimals;
  options.displayScale = scale;
  auto* field = new NumericField(context_, options, parent);
  field->setMinimumWidth(88);
  return field;
}

// The shape holds everything the grid's structure depends on. Station count and rows decide which
// cells exist; the used flags decide which fields start enabled; the polynomial mode decides
// whether ends may be blank; decimals is passed into each field's options.
CurveEditorPanel::GridShape CurveEditorPanel::currentGridShape() const {
  GridShape shape;
  shape.stations = editor_->stations().size();
  shape.rows = editor_->rows();
  for (Derivative quantity : kQuantities) {
    for (CurveEnd end : {CurveEnd::initial, CurveEnd::final}) {
      shape.used.push_back(editor_->endUsed(quantity, end));
    }
  }
  shape.automatic = editor_->automaticPolynomial();
  shape.bSpline = editor_->bSpline();
  shape.decimals = editor_->decimals();
  return shape;
}

// Requires an editor. Every handler calls this after changing the editor, so the widgets never
// hold state that the editor does not have.
void CurveEditorPanel::refresh() {
  const CurveEditor& editor = *editor_;
  const Language language = context_.language();
  heading_->setText(QString::fromStdString(
      curveEditorHeading(editor.input().segmentIndex, editor.curve().family, language)));

  polynomialSection_->setVisible(!editor.bSpline());
  automatic_->setChecked(editor.automaticPolynomial());
  conditions_->setChecked(editor.conditionDriven());
  degree_->setVisible(editor.conditionDriven());
  degree_->setText(context_.translate("polynomialCurrentDegree",
                                      {{"degree", std::to_string(editor.currentDegree())}}));

  bSplineSection_->setVisible(editor.bSpline());
  if (editor.bSpline()) {
    const BSplineShape shape = editor.bSplineShape();
    {
      // Setting the values without blocking would fire valueChanged, run commitOrder or
      // commitTotal and start refresh() again. The blockers end with this scope.
      const QSignalBlocker orderBlocker(order_);
      const QSignalBlocker totalBlocker(total_);
      order_->setValue(shape.order);
      total_->setValue(shape.totalKnots);
    }
    const bool manual = editor.curve().bSplineKnotMode == KnotMode::manual;
    uniform_->setChecked(!manual);
    manual_->setChecked(manual);
    buildKnotFields();
    const auto status = editor.statusMessage();
    status_->setText(status ? QString::fromStdString(status->text(language)) : QString());
    status_->setProperty("role", shape.status == BalanceStatus::determined
                                     ? QStringLiteral("muted")
                                     : QStringLiteral("error"));
    // The role property changed, so the style is reapplied for the label to take its new look.
    status_->style()->unpolish(status_);
    status_->style()->polish(status_);
  }

  const GridShape shape = currentGridShape();
  // When the shape is the same, the existing cells are kept and only their values are set again.
  if (!gridShape_ || !(*gridShape_ == shape)) {
    gridShape_ = shape;
    buildGrid();
  }
  fillGrid();

  plot_->setPlot(curveEditorPlot(editor, language), language, context_.theme());
  // Apply stays disabled unless the editor reports that the curve can be applied.
  apply_->setEnabled(editor.canApply());
  const auto& alert = editor.alert();
  alert_->setText(alert ? QString::fromStdString(alert->text(language)) : QString());
  alert_->setVisible(alert.has_value());
}

void CurveEditorPanel::buildKnotFields() {
  const std::vector<double> knots = editor_->interiorKnots();
  // Knot fields are shown only in manual mode, and only when there is at least one interior knot.
  const bool shown = editor_->curve().bSplineKnotMode == KnotMode::manual && !knots.empty();
  knotFields_->setVisible(shown);
  if (!shown) return;
  // The fields are rebuilt when first shown or when the knot count changes; otherwise only their
  // values are updated.
  if (!knotFieldsShown_ || knotFieldCount_ != knots.size()) {
    while (QLayoutItem* item = knotLayout_->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    for (std::size_t k = 0; k < knots.size(); ++k) {
      auto* label = new QLabel(
          context_.translate("bSplineInteriorKnotNumber", {{"number", std::to_string(k + 1)}}),
          knotFields_);
      NumericFieldOptions options;
      options.minDecimals = editor_->decimals();
      options.maxDecimals = editor_->decimals();
      auto* field = new NumericField(context_, options, knotFields_);
      field->setObjectName(QStringLiteral("knot%1").arg(k));
      field->setMinimumWidth(88);
      label->setBuddy(field);
      connect(field, &NumericField::valueEdited, this, [this, k](double percent) {
        editor_->setInteriorKnot(k, percent);
        refresh();
      });
      // Two knots per row. Knot 0 goes in columns 0–1 of row 0, knot 1 in columns 2–3, and knot 2
      // starts row 1. The stretch in column 4 keeps the fields to the left.
      const int row = static_cast<int>(k / 2);
      const int column = static_cast<int>(k % 2) * 2;
      knotLayout_->addWidget(label, row, column);
      knotLayout_->addWidget(field, row, column + 1);
    }
    knotLayout_->setColumnStretch(4, 1);
    knotFieldCount_ = knots.size();
    knotFieldsShown_ = true;
  }
  for (std::size_t k = 0; k < knots.size(); ++k) {
    // Knots are held as fractions and shown as percent; for example, 0.25 is shown as 25.
    if (NumericField* field = knotField(k)) field->setValue(knots[k] * 100);
  }
}

void CurveEditorPanel::buildGrid() {
  // A fresh widget: the old cells go with it, and none of their signals reach a removed station.
  grid_ = new QWidget;
  gridLayout_ = new QGridLayout(grid_);
  gridLayout_->setContentsMargins(0, 0, 0, 0);
  gridLayout_->setHorizontalSpacing(kUnit / 2);
  gridLayout_->setVerticalSpacing(kUnit / 2);

  const std::size_t stations = editor_->stations().size();
  // For example, with 2 stations the final end sits in column 7; with none, it sits in column 3,
  // right after the first insert button.
  const int finalColumn = stationColumn(stations);
  addGridHeader(finalColumn);
  int row = 1;
  // The position row exists only when there are stations, so quantity rows start at row 2, or at
  // row 1 without stations.
  if (stations > 0) {
    addStationPositions(row);
    ++row;
  }
  for (Derivative quantity : editor_->rows()) {
    addConditionRow(quantity, row, finalColumn);
    ++row;
  }
  // Stretching past the last row and column keeps the cells packed at the top left.
  gridLayout_->setRowStretch(row, 1);
  gridLayout_->setColumnStretch(finalColumn + 1, 1);
  // The old grid may be the sender of the edit being handled: it goes once that has returned.
  QWidget* old = scroll_->takeWidget();
  scroll_->setWidget(grid_);
  old->deleteLater();
}

// The column titles, and a button to insert a station before each station and before the end.
void CurveEditorPanel::addGridHeader(int finalColumn) {
  const CurveEditor& editor = *editor_;
  const auto header = [&](const char* key, int column) {
    auto* label = new QLabel(context_.translate(key), grid_);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    gridLayout_->addWidget(label, 0, column, Qt::AlignBottom);
  };
  header("customCurveQuantity", 0);
  header("initial", 1);
  header("final", finalColumn);

  // There are stations + 1 insert buttons. With 2 stations, the buttons for before = 0, 1 and 2 go
  // in columns 2, 4 and 6.
  for (std::size_t before = 0; before <= editor.stations().size(); ++before) {
    auto* insert = new QToolButton(grid_);
    insert->setText(QStringLiteral("+"));
    insert->setObjectName(QStringLiteral("insertStation%1").arg(before));
    insert->setToolTip(context_.translate("add"));
    insert->setAccessibleName(context_.translate("add"));
    insert->setAutoRaise(false);
    insert->setEnabled(editor.canInsertStation(before));
    connect(insert, &QToolButton::clicked, this, [this, before] {
      editor_->insertStation(before);
      refresh();
    });
    // Column stationColumn(before) - 1 puts each button just left of its station, or just left of
    // the final end.
    gridLayout_->addWidget(insert, 0, stationColumn(before) - 1, Qt::AlignBottom);
  }
}

// Each station's title with its delete button, and its position field in the given row.
void CurveEditorPanel::addStationPositions(int row) {
  for (std::size_t s = 0; s < editor_->stations().size(); ++s) {
    auto* head = new QWidget(grid_);
    auto* headLayout = new QHBoxLayout(head);
    headLayout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(context_.translate("customCurvePosition"), head);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    auto* remove = new QToolButton(head);
    remove->setText(QStringLiteral("×"));
    remove->setObjectName(QStringLiteral("deleteStation%1").arg(s));
    remove->setToolTip(context_.translate("delete"));
    remove->setAccessibleName(context_.translate("delete"));
    connect(remove, &QToolButton::clicked, this, [this, s] {
      editor_->removeStation(s);
      refresh();
    });
    headLayout->addWidget(label, 1);
    headLayout->addWidget(remove);
    // The station's title sits in the header row, above its position field and its value cells.
    gridLayout_->addWidget(head, 0, stationColumn(s));

    // Position fields cannot be blank and use scale 1, since they show percent. fillGrid() writes
    // each station fraction times 100 into them.
    auto* position = valueField(false, 1, grid_);
    position->setObjectName(QStringLiteral("station%1").arg(s));
    position->setAccessibleName(context_.translate("customCurvePosition"));
    // The captured index stays valid because any change in the number of stations changes the
    // shape and rebuilds the grid.
    connect(position, &NumericField::valueEdited, this, [this, s](double percent) {
      editor_->setStationPosition(s, percent);
      refresh();
    });
    gridLayout_->addWidget(position, row, stationColumn(s));
  }
}

// One quantity's row: its name, the two end conditions and the value at each station.
void CurveEditorPanel::addConditionRow(Derivative quantity, int row, int finalColumn) {
  const CurveEditor& editor = *editor_;
  // End values and station values are shown scaled to the project's measurement unit.
  const double scale = lengthDisplayScale(editor.input().measurementUnit);
  const QString rowLabel = QString::fromStdString(
      conditionRowLabel(quantity, editor.input().measurementUnit, context_.language()));
  gridLayout_->addWidget(new QLabel(rowLabel, grid_), row, 0);
  for (CurveEnd end : {CurveEnd::initial, CurveEnd::final}) {
    const int column = end == CurveEnd::initial ? 1 : finalColumn;
    // A quantity that cannot be edited gets a dash at both ends and no field, so endField() finds
    // nothing for it and fillGrid() skips it.
    if (!editor.endEditable(quantity)) {
      auto* dash = new QLabel(QStringLiteral("—"), grid_);
      dash->setAlignment(Qt::AlignCenter);
      gridLayout_->addWidget(dash, row, column);
      continue;
    }
    gridLayout_->addWidget(endCell(quantity, end, rowLabel, scale), row, column);
  }
  for (std::size_t s = 0; s < editor.stations().size(); ++s) {
    // Interior values may be blank; emptying a field sets the editor's value to nullopt.
    auto* field = valueField(true, scale, grid_);
    field->setObjectName(QStringLiteral("interior%1%2").arg(s).arg(quantityName(quantity)));
    field->setAccessibleName(rowLabel + QLatin1Char(' ') +
                             context_.translate("customCurvePosition"));
    connect(field, &NumericField::valueEdited, this, [this, s, quantity](double value) {
      editor_->setInteriorValue(s, quantity, value);
      refresh();
    });
    connect(field, &NumericField::emptied, this, [this, s, quantity] {
      editor_->setInteriorValue(s, quantity, std::nullopt);
      refresh();
    });
    gridLayout_->addWidget(field, row, stationColumn(s));
  }
}

// An end condition's field; beside it, for a derivative, the box that says whether it is used.
QWidget* CurveEditorPanel::endCell(Derivative quantity, CurveEnd end, const QString& rowLabel,
                                   double scale) {
  const CurveEditor& editor = *editor_;
  auto* cell = new QWidget(grid_);
  auto* cellLayout = new QHBoxLayout(cell);
  cellLayout->setContentsMargins(0, 0, 0, 0);
  cellLayout->setSpacing(kUnit / 2);
  // Blank ends are allowed only in condition-driven mode, and never for the s row.
  const bool blankAllowed = editor.conditionDriven() && quantity != Derivative::s;
  auto* field = valueField(blankAllowed, scale, cell);
  field->setObjectName(
      QStringLiteral("end%1%2").arg(quantityName(quantity)).arg(end == CurveEnd::initial ? 0 : 1));
  field->setAccessibleName(rowLabel + QLatin1Char(' ') +
                           context_.translate(end == CurveEnd::initial ? "initial" : "final"));
  // Each quantity except s gets a use box; the s row has only its field, which stays enabled.
  if (quantity != Derivative::s) {
    auto* use = new QCheckBox(cell);
    use->setObjectName(field->objectName() + QStringLiteral("Use"));
    use->setToolTip(context_.translate("customCurveUseCondition"));
    use->setAccessibleName(context_.translate("customCurveUseCondition"));
    use->setChecked(editor.endUsed(quantity, end));
    // The field can be edited only while its end is used. Since the used flags are part of
    // GridShape, toggling the box rebuilds the grid.
    field->setEnabled(use->isChecked());
    // The box is checked before this connection, so its initial state does not call the editor.
    connect(use, &QCheckBox::toggled, this, [this, quantity, end](bool used) {
      editor_->setEndUsed(quantity, end, used);
      refresh();
    });
    cellLayout->addWidget(use);
  }
  cellLayout->addWidget(field, 1);
  connect(field, &NumericField::valueEdited, this, [this, quantity, end](double value) {
    editor_->setEndValue(quantity, end, value);
    refresh();
  });
  connect(field, &NumericField::emptied, this, [this, quantity, end] {
    editor_->clearEndValue(quantity, end);
    refresh();
  });
  return cell;
}

// Values are written into the cells found by object name; a cell that was not built returns null
// and is skipped.
void CurveEditorPanel::fillGrid() {
  const CurveEditor& editor = *editor_;
  for (std::size_t s = 0; s < editor.stations().size(); ++s) {
    if (auto* field = grid_->findChild<NumericField*>(QStringLiteral("station%1").arg(s))) {
      field->setValue(editor.stations()[s] * 100);
    }
  }
  for (Derivative quantity : editor.rows()) {
    for (CurveEnd end : {CurveEnd::initial, CurveEnd::final}) {
      if (NumericField* field = endField(quantity, end)) {
        field->setValue(editor.endValue(quantity, end));
      }
    }
    for (std::size_t s = 0; s < editor.stations().size(); ++s) {
      if (NumericField* field = interiorField(s, quantity)) {
        field->setValue(editor.interiorValue(s, quantity));
      }
    }
  }
}

void CurveEditorPanel::commitOrder() {
  // Stopping the timer keeps a pending pause from interpreting the text again after Enter or
  // leaving the box has already committed it.
  orderTimer_.stop();
  editor_->setOrder(order_->value());
  refresh();
}

void CurveEditorPanel::commitTotal() {
  totalTimer_.stop();
  editor_->setTotalKnots(total_->value());
  refresh();
}

void CurveEditorPanel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Escape is handled here as Cancel and is not passed to the parent.
    emit cancelled();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CurveEditorPanel::pressApply() {
  // refresh() runs before the signal so any alert from the attempt is shown. applied is emitted
  // only when the editor returned a curve.
  const auto curve = editor_->apply();
  refresh();
  if (curve) emit applied(*curve);
}

NumericField* CurveEditorPanel::endField(Derivative quantity, CurveEnd end) const {
  // The name must match the one endCell() builds: "end", the quantity's text, then 0 or 1.
  return grid_->findChild<NumericField*>(
      QStringLiteral("end%1%2").arg(quantityName(quantity)).arg(index(end)));
}

QCheckBox* CurveEditorPanel::endCheck(Derivative quantity, CurveEnd end) const {
  return grid_->findChild<QCheckBox*>(
      QStringLiteral("end%1%2Use").arg(quantityName(quantity)).arg(index(end)));
}

NumericField* CurveEditorPanel::interiorField(std::size_t station, Derivative quantity) const {
  return grid_->findChild<NumericField*>(
      QStringLiteral("interior%1%2").arg(station).arg(quantityName(quantity)));
}

NumericField* CurveEditorPanel::knotField(std::size_t knot) const {
  // Knot fields live in knotFields_, not in the grid, so the search is made there.
  return knotFields_->findChild<NumericField*>(QStringLiteral("knot%1").arg(knot));
}

QToolButton* CurveEditorPanel::insertButton(std::size_t before) const {
  return grid_->findChild<QToolButton*>(QStringLiteral("insertStation%1").arg(before));
}

}  // namespace lobewright
