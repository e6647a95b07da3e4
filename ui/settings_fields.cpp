/*
 * Builds the settings controls for one SettingsWindow and keeps them in step with its working
 * copy. The constructor makes each control and routes every user edit through edit(), which hands
 * the value to the window, then redraws every control with refresh(), then emits edited(). label()
 * and choice() record each text with its translation key as they create it, so that retranslate()
 * can rewrite all texts later and then call refresh(). The add…Rows methods only place the shared
 * controls and their labels into a form that the caller supplies.
 */
#include "ui/settings_fields.h"

#include "ui/interface_context.h"
#include "ui/numeric_field.h"
#include "ui/subscript_combo_box.h"
#include "workspace/length_units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace lobewright {

namespace {

// A check box with its note beneath, as one form row.
QWidget* withNote(QCheckBox* box, QLabel* note, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QVBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(box);
  layout->addWidget(note);
  note->setWordWrap(true);
  note->setProperty("role", QStringLiteral("muted"));
  // The indent is a fixed 22 pixels, so it does not follow the check box's real indicator width.
  note->setIndent(22);  // under the box's text rather than its square
  return row;
}

// The value's integer is used as the item index, so this works only while each enum counts from
// zero in the order its items were added. The blocker keeps a reload from looking like a change.
template <typename Choice>
void show(QComboBox* box, Choice value) {
  const QSignalBlocker blocker(box);
  box->setCurrentIndex(static_cast<int>(value));
}

}  // namespace

// choice() reads context_ and parent_ and appends to choices_, and all three are declared before
// the combo boxes. They are therefore ready when the initializer list calls it.
SettingsFields::SettingsFields(InterfaceContext& context, SettingsWindow& window, QWidget* parent)
    : QObject(parent),
      context_(context),
      window_(window),
      parent_(parent),
      yStep_(new NumericField(context, {}, parent)),
      xStep_(new NumericField(context, {}, parent)),
      resolution_(new NumericField(context, {}, parent)),
      decimals_(new NumericField(context, {}, parent)),
      speedUnit_(new QComboBox(parent)),
      angleInput_(choice({"angleInputBeta", "angleInputTheta"}, true)),
      displacementInput_(choice({"displacementInputDelta", "displacementInputLengths"}, true)),
      direction_(choice({"clockwise", "counterclockwise"})),
      unit_(choice({"millimeters", "inches"})),
      language_(choice({"portuguese", "english"})),
      theme_(choice({"lightTheme", "darkTheme"})),
      symmetric_(new QCheckBox(parent)),
      impulsive_(new QCheckBox(parent)),
      symmetricNote_(new QLabel(parent)),
      impulsiveNote_(new QLabel(parent)),
      yLabel_(new QLabel(parent)) {
  // The enums count from zero in the order the items are listed.
  speedUnit_->addItems({QStringLiteral("rpm"), QStringLiteral("rad/s")});
  // Only the decimal-places field gets steppers. refresh() gives it a step of 1 and caps it at
  // kMaxDisplayDecimalPlaces.
  decimals_->setSteppers(true);
  for (NumericField* field : {yStep_, xStep_, resolution_, decimals_}) {
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }

  // Each field's edit passes through edit(). A value the window changes or rejects is therefore
  // shown back at once, and so is any dependent field.
  connect(yStep_, &NumericField::valueEdited, this,
          [this](double value) { edit([&] { window_.setYStep(value); }); });
  connect(xStep_, &NumericField::valueEdited, this,
          [this](double value) { edit([&] { window_.setXStep(value); }); });
  connect(resolution_, &NumericField::valueEdited, this,
          [this](double value) { edit([&] { window_.setResultResolution(value); }); });
  connect(decimals_, &NumericField::valueEdited, this,
          [this](double value) { edit([&] { window_.setDisplayDecimalPlaces(value); }); });
  // activated is emitted only on a user's choice, unlike currentIndexChanged. The index is cast
  // straight to the enum, which relies on the item order matching it.
  connect(speedUnit_, &QComboBox::activated, this, [this](int index) {
    edit([&] { window_.setRotationSpeedUnit(static_cast<RotationSpeedUnit>(index)); });
  });
  connect(angleInput_, &QComboBox::activated, this, [this](int index) {
    edit([&] { window_.setAngleInputMode(static_cast<AngleInputMode>(index)); });
  });
  connect(displacementInput_, &QComboBox::activated, this, [this](int index) {
    edit([&] { window_.setDisplacementInputMode(static_cast<DisplacementInputMode>(index)); });
  });
  connect(direction_, &QComboBox::activated, this, [this](int index) {
    edit([&] { window_.setRotationDirection(static_cast<RotationDirection>(index)); });
  });
  connect(unit_, &QComboBox::activated, this, [this](int index) {
    edit([&] { window_.setMeasurementUnit(static_cast<MeasurementUnit>(index)); });
  });
  connect(language_, &QComboBox::activated, this,
          [this](int index) { edit([&] { window_.setLanguage(static_cast<Language>(index)); }); });
  connect(theme_, &QComboBox::activated, this,
          [this](int index) { edit([&] { window_.setTheme(static_cast<Theme>(index)); }); });
  // clicked carries the new state only when the user toggles the box, so refresh()'s setChecked
  // never feeds back into the window.
  connect(symmetric_, &QCheckBox::clicked, this,
          [this](bool checked) { edit([&] { window_.setSymmetricFlatFollower(checked); }); });
  connect(impulsive_, &QCheckBox::clicked, this,
          [this](bool checked) { edit([&] { window_.setConsiderImpulsiveEvents(checked); }); });
  // retranslate() ends in refresh(). Every text and every value is therefore filled before the
  // constructor returns.
  retranslate();
}

// Every call makes a new label and records it. A form built twice gets its own labels, and all of
// them follow retranslate().
QLabel* SettingsFields::label(const char* key) {
  auto* text = new QLabel(parent_);
  labels_.emplace_back(text, key);
  text->setText(context_.translate(key));
  return text;
}

// The item at position i is keys[i]. retranslate() relies on that same order to rewrite the texts
// in place.
QComboBox* SettingsFields::choice(std::vector<const char*> keys, bool subscripts) {
  auto* box = subscripts ? new SubscriptComboBox(parent_) : new QComboBox(parent_);
  for (const char* key : keys) box->addItem(context_.translate(key));
  choices_.emplace_back(box, std::move(keys));
  return box;
}

// The window changes before refresh() reads it back, and edited() comes last. Listeners therefore
// see the controls already showing the new state.
void SettingsFields::edit(const std::function<void()>& change) {
  change();
  refresh();
  emit edited();
}

void SettingsFields::addCalculationRows(QFormLayout& form) {
  form.addRow(yLabel_, yStep_);
  form.addRow(label("xAxisResolution"), xStep_);
  form.addRow(label("solutionResolution"), resolution_);
  form.addRow(label("rotationSpeedUnit"), speedUnit_);
  form.addRow(label("angleInputMode"), angleInput_);
  form.addRow(label("displacementInputMode"), displacementInput_);
  form.addRow(label("rotationDirection"), direction_);
  form.addRow(withNote(symmetric_, symmetricNote_, parent_));
  form.addRow(withNote(impulsive_, impulsiveNote_, parent_));
}

void SettingsFields::addDisplayRows(QFormLayout& form) {
  form.addRow(label("displayDecimalPlaces"), decimals_);
  form.addRow(label("measurementUnit"), unit_);
}

void SettingsFields::addInPageRows(QFormLayout& form) {
  form.addRow(yLabel_, yStep_);
  form.addRow(label("xAxisResolution"), xStep_);
  form.addRow(label("solutionResolution"), resolution_);
  form.addRow(label("displayDecimalPlaces"), decimals_);
  form.addRow(label("measurementUnit"), unit_);
  form.addRow(label("rotationSpeedUnit"), speedUnit_);
  form.addRow(label("rotationDirection"), direction_);
  form.addRow(label("angleInputMode"), angleInput_);
  form.addRow(label("displacementInputMode"), displacementInput_);
  form.addRow(withNote(symmetric_, symmetricNote_, parent_));
  form.addRow(withNote(impulsive_, impulsiveNote_, parent_));
  // Language and theme belong to the window; here they would float over the dialog.
  language_->hide();
  theme_->hide();
}

void SettingsFields::addAppearanceRows(QFormLayout& form) {
  form.addRow(label("language"), language_);
  form.addRow(label("theme"), theme_);
}

// Options are set before values, so each value is shown with the current decimals, unit scale and
// minimum. For example, with 3 places every plain field allows 3 decimals from 0 upward. yStep_
// adds the unit's display scale, and resolution_ raises its minimum to kMinimumResultResolution.
void SettingsFields::refresh() {
  const ProjectSettings& settings = window_.settings();
  const int places = settings.displayDecimalPlaces;
  const NumericFieldOptions plain{.maxDecimals = places, .minimum = 0.0};
  NumericFieldOptions length = plain;
  length.displayScale = lengthDisplayScale(settings.measurementUnit);
  NumericFieldOptions resolution = plain;
  resolution.minimum = kMinimumResultResolution;
  yStep_->setOptions(length);
  xStep_->setOptions(plain);
  resolution_->setOptions(resolution);
  // The decimals field is always whole, from 0 to kMaxDisplayDecimalPlaces, whatever the current
  // places are.
  decimals_->setOptions(
      {.maxDecimals = 0, .minimum = 0.0, .maximum = double(kMaxDisplayDecimalPlaces), .step = 1.0});
  // These setValue calls are expected not to emit valueEdited, which the fields use for user
  // edits; otherwise a refresh would re-enter edit().
  yStep_->setValue(settings.yStep);
  xStep_->setValue(settings.xStep);
  resolution_->setValue(settings.resultResolution);
  decimals_->setValue(places);
  show(speedUnit_, settings.rotationSpeedUnit);
  show(angleInput_, settings.angleInputMode);
  show(displacementInput_, settings.displacementInputMode);
  show(direction_, settings.rotationDirection);
  show(unit_, settings.measurementUnit);
  show(language_, window_.language());
  show(theme_, window_.theme());
  // The blockers last until the function returns, so neither setChecked emits toggled to any
  // listener.
  const QSignalBlocker symmetricBlocker(symmetric_);
  const QSignalBlocker impulsiveBlocker(impulsive_);
  symmetric_->setChecked(settings.symmetricFlatFollower);
  impulsive_->setChecked(settings.considerImpulsiveEvents);
  // The length unit is the working copy's, so the label follows a change of unit at once.
  yLabel_->setText(QString::fromStdString(
      withLengthUnit(context_.translate("yAxisResolution").toStdString(),
                     lengthUnitLabel(settings.measurementUnit, context_.language()))));
}

// Walks the recorded pairs, so only texts made through label() and choice() are covered here. The
// check boxes and notes are set one by one below.
void SettingsFields::retranslate() {
  for (const auto& [text, key] : labels_) text->setText(context_.translate(key));
  for (const auto& [box, keys] : choices_) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      box->setItemText(static_cast<int>(i), context_.translate(keys[i]));
    }
  }
  symmetric_->setText(context_.translate("symmetricFlatFollower"));
  impulsive_->setText(context_.translate("considerImpulsiveEvents"));
  symmetricNote_->setText(context_.translate("symmetricFlatFollowerNote"));
  impulsiveNote_->setText(context_.translate("considerImpulsiveEventsNote"));
  // refresh() also rebuilds yLabel_, whose text combines a translated string with the unit's label
  // in the current language.
  refresh();
}

}  // namespace lobewright
