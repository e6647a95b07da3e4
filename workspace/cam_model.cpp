/*
 * Keeps the cam's inputs as the texts the user typed, records which of them are typed, and derives
 * a Profile from the current Solution after every input change except the rotation speed. When the
 * Solution, the settings, the follower or the roller inputs change, the untyped flat radius and
 * the pending roller base radius may first be refilled from the synthesis's recommended minimum;
 * typed_ and rollerBasePending_ decide whether a fill may overwrite a text. load raises loading_
 * for its duration, so setSettings leaves the stored speed text unconverted and fillFlatRadius
 * does nothing. Synthesis failures are caught and kept as profileError_ text in place of a
 * Profile.
 */
#include "workspace/cam_model.h"

#include "base/angles.h"
#include "engine/errors.h"
#include "i18n/number_text.h"
#include "workspace/cycle_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace lobewright {

namespace {

// The flat radius filled in when the synthesis's minimum is smaller, and the fallback base radius
// when a text does not read as a number.
constexpr double kDefaultBaseRadius = 50;

}  // namespace

bool beyondLengthLimit(const std::string& text) {
  // A text that does not read is never beyond the limit. The negated comparison also counts an
  // infinite or NaN reading as beyond, because those fail the <= test.
  const std::optional<double> value = readLocaleNumber(text);
  return value && !(std::fabs(*value) <= kMaxLength);
}

namespace {

// The speed text used while the user has not typed a speed, one per unit.
std::string defaultSpeedText(RotationSpeedUnit unit) {
  return unit == RotationSpeedUnit::rpm ? "10" : "6,28";
}

}  // namespace

CamModel::CamModel(const ProjectSettings& settings, Language language)
    : lastSpeedUnit_(settings.rotationSpeedUnit),
      symmetric_(settings.symmetricFlatFollower),
      direction_(settings.rotationDirection),
      language_(language) {
  // Nothing is typed and there is no Solution yet, so no profile exists until setSolution.
  data_.rotationSpeed = defaultSpeedText(settings.rotationSpeedUnit);
}

std::string CamModel::format(double value, int maxDecimals) const {
  return formatLocaleNumber(value, language_, maxDecimals);
}

void CamModel::setSolution(std::optional<Solution> solution) {
  solution_ = std::move(solution);
  // A new Solution can change both recommended minima, so both fills run before the recompute;
  // each fill returns without effect when its text is typed or, for the roller, not pending.
  fillFlatRadius();
  fillRollerBaseRadius();
  recomputeProfile();
}

void CamModel::setSettings(const ProjectSettings& settings) {
  if (settings.rotationSpeedUnit != lastSpeedUnit_) {
    // While loading, the stored text is already in the new unit and must not be converted.
    if (!loading_) {
      if (!typed_.rotationSpeed) {
        data_.rotationSpeed = defaultSpeedText(settings.rotationSpeedUnit);
      } else if (const auto speed = readLocaleNumber(data_.rotationSpeed)) {
        // A typed speed is converted with up to 6 decimals, e.g. 60 rpm becomes about 6.283185
        // rad/s; a typed text that does not read is left as it is.
        data_.rotationSpeed = format(settings.rotationSpeedUnit == RotationSpeedUnit::radPerSecond
                                         ? rpmToRadiansPerSecond(*speed)
                                         : radiansPerSecondToRpm(*speed),
                                     6);
      }
    }
    // Recorded even while loading, so angularVelocity reads the text in the unit it is now in.
    lastSpeedUnit_ = settings.rotationSpeedUnit;
  }
  const bool directionChanged = settings.rotationDirection != direction_;
  symmetric_ = settings.symmetricFlatFollower;
  direction_ = settings.rotationDirection;
  // The recommended roller base radius depends on the direction, so a pending fill retries.
  if (directionChanged) fillRollerBaseRadius();
  recomputeProfile();
}

void CamModel::setLanguage(Language language) {
  if (language == language_) return;
  language_ = language;
  for (std::string* text : {&data_.flatRadius, &rollerBase_, &data_.rollerRadius,
                            &data_.rollerEccentricity, &data_.rotationSpeed}) {
    // Texts that read are rewritten in the new language with up to 6 decimals; others stay as the
    // user typed them.
    if (const auto value = readLocaleNumber(*text)) *text = format(*value, 6);
  }
  recomputeProfile();  // its refusal follows the language
}

void CamModel::setFollower(FollowerType follower) {
  // Switching to the roller from another follower with an untyped base radius asks for one fill;
  // leaving the roller cancels it; choosing the roller again keeps the flag as it was.
  if (follower == FollowerType::roller && data_.follower != FollowerType::roller &&
      !typed_.rollerBaseRadius) {
    rollerBasePending_ = true;
  } else if (follower != FollowerType::roller) {
    rollerBasePending_ = false;
  }
  data_.follower = follower;
  fillRollerBaseRadius();
  recomputeProfile();
}

void CamModel::setFlatRadius(std::string text) {
  data_.flatRadius = std::move(text);
  typed_.flatRadius = true;
  recomputeProfile();
}

void CamModel::setRollerBaseRadius(std::string text) {
  rollerBase_ = std::move(text);
  typed_.rollerBaseRadius = true;
  // A typed base radius ends any pending fill, so later fills cannot overwrite it.
  rollerBasePending_ = false;
  recomputeProfile();
}

void CamModel::setRollerRadius(std::string text) {
  data_.rollerRadius = std::move(text);
  typed_.rollerRadius = true;
  // The roller radius feeds the recommended base radius, so a pending fill retries with it.
  fillRollerBaseRadius();
  recomputeProfile();
}

void CamModel::setRollerEccentricity(std::string text) {
  data_.rollerEccentricity = std::move(text);
  typed_.rollerEccentricity = true;
  // The eccentricity also feeds the recommended base radius.
  fillRollerBaseRadius();
  recomputeProfile();
}

void CamModel::setRotationSpeed(std::string text) {
  data_.rotationSpeed = std::move(text);
  typed_.rotationSpeed = true;  // the profile does not depend on the speed
}

void CamModel::load(const CamData& data, const ProjectSettings& settings,
                    std::optional<Solution> solution) {
  loading_ = true;
  const bool roller = data.follower == FollowerType::roller;
  // A stored base radius that does not read counts as absent, the same as none stored.
  const auto base = data.rollerBaseRadius ? readLocaleNumber(*data.rollerBaseRadius) : std::nullopt;
  const auto pitch = readLocaleNumber(data.rollerPrimitiveRadius);
  data_ = data;
  if (base) {
    rollerBase_ = *data.rollerBaseRadius;
  } else if (pitch) {
    // Files that store only the pitch radius: base = pitch − roller radius.
    rollerBase_ = format(*pitch - readLocaleNumber(data.rollerRadius).value_or(0), 12);
  } else {
    rollerBase_.clear();
  }
  // In CamTyped order; the roller base radius counts as typed only for a roller follower whose
  // file gave a base or pitch radius.
  typed_ = {true, roller && (base || pitch), true, true, true};
  rollerBasePending_ = roller && !base && !pitch;
  // The loaded project's Solution first, so that no fill uses the previous project's.
  solution_ = std::move(solution);
  setSettings(settings);  // records the stored speed's unit without converting it
  // This fill does not check loading_, so a roller project with neither radius stored gets its
  // recommended base radius here.
  fillRollerBaseRadius();
  recomputeProfile();
  loading_ = false;
}

void CamModel::reset(const ProjectSettings& settings) {
  // The Solution is kept, so the recompute below runs the synthesis on the cleared texts.
  typed_ = {};
  rollerBasePending_ = false;
  data_ = CamData{};
  rollerBase_.clear();
  data_.rotationSpeed =
      settings.rotationSpeedUnit == RotationSpeedUnit::rpm ? "10" : format(2 * std::numbers::pi, 6);
  lastSpeedUnit_ = settings.rotationSpeedUnit;
  symmetric_ = settings.symmetricFlatFollower;
  direction_ = settings.rotationDirection;
  recomputeProfile();
}

// An untouched flat cam is never smaller than 50 mm and grows to the sharp-point limit.
void CamModel::fillFlatRadius() {
  if (loading_ || !solution_ || typed_.flatRadius) return;
  // With no base radius given, the synthesis reports the smallest one it accepts; e.g. a minimum
  // of 62.5 fills "62.5", one of 30 fills "50".
  const double minimum =
      flatFollowerProfile(*solution_, std::nullopt, symmetric_, direction_).minimumBaseRadius;
  data_.flatRadius = format(std::max(kDefaultBaseRadius, minimum), 12);
}

// A roller cam whose base radius the user has not typed gets the recommended one once.
void CamModel::fillRollerBaseRadius() {
  // A fill needs a roller follower, a pending request, an untyped base radius and a Solution.
  if (data_.follower != FollowerType::roller || !rollerBasePending_ || typed_.rollerBaseRadius ||
      !solution_) {
    return;
  }
  try {
    const Profile recommended =
        rollerFollowerProfile(*solution_, std::nullopt, readLocaleNumber(data_.rollerRadius),
                              readLocaleNumber(data_.rollerEccentricity), direction_);
    // 12 decimals keep the text close to the computed value.
    rollerBase_ = format(recommended.baseRadius, 12);
    // Cleared only on success, so a failed fill stays pending for the next input.
    rollerBasePending_ = false;
  } catch (const EngineError&) {
    // Nothing changes; a later input may make the fill possible.
  }
}

void CamModel::recomputeProfile() {
  // The last profile lends its arrays to the next one.
  Profile recycled = profile_ ? std::move(*profile_) : Profile{};
  profile_.reset();
  profileError_.reset();
  // Without a Solution both the profile and its error stay empty.
  if (!solution_) return;
  // Lengths far beyond any cam are refused rather than synthesised into meaningless numbers.
  const std::vector<const std::string*> lengths =
      data_.follower == FollowerType::flat
          ? std::vector<const std::string*>{&data_.flatRadius}
          : std::vector<const std::string*>{&rollerBase_, &data_.rollerRadius,
                                            &data_.rollerEccentricity};
  // Only the current follower's lengths are checked; e.g. a huge roller radius does not block a
  // flat profile.
  if (std::any_of(lengths.begin(), lengths.end(),
                  [](const std::string* text) { return beyondLengthLimit(*text); })) {
    profileError_ = translate("errorRadiusTooLarge", {{"limit", format(kMaxLength, 0)}}, language_);
    return;
  }
  try {
    if (data_.follower == FollowerType::flat) {
      // A flat radius that does not read passes as nullopt, leaving the base radius to the
      // synthesis.
      profile_ = flatFollowerProfile(*solution_, readLocaleNumber(data_.flatRadius), symmetric_,
                                     direction_, std::move(recycled));
      return;
    }
    const auto base = readLocaleNumber(rollerBase_);
    const auto roller = readLocaleNumber(data_.rollerRadius);
    const auto eccentricity = readLocaleNumber(data_.rollerEccentricity);
    std::optional<double> pitch;
    // Without a readable base radius the pitch stays nullopt and the synthesis chooses it; with
    // base 30 and roller 10 the pitch is 40.
    if (base) {
      // Without a typed roller radius the pitch radius uses the default one at the minimum pitch
      // radius (the synthesis may then pick another default for this pitch radius).
      const double rollerUsed = roller
                                    ? *roller
                                    : *rollerFollowerProfile(*solution_, std::nullopt, std::nullopt,
                                                             eccentricity, direction_)
                                           .rollerRadius;
      pitch = *base + rollerUsed;
    }
    profile_ = rollerFollowerProfile(*solution_, pitch, roller, eccentricity, direction_,
                                     std::move(recycled));
  } catch (const EngineError& e) {
    profileError_ = e.message(language_);
  } catch (const std::exception& e) {
    const std::string text = e.what();
    // An exception with an empty message falls back to a generic translated error.
    profileError_ = text.empty() ? translate("profileCalculationError", {}, language_) : text;
  }
}

std::string CamModel::pitchRadiusText() const {
  // e.g. with no Profile, base "30" and roller "10" give "40".
  if (profile_ && profile_->primitiveRadius) return format(*profile_->primitiveRadius, 12);
  const auto base = readLocaleNumber(rollerBase_);
  const auto roller = readLocaleNumber(data_.rollerRadius);
  if (base && roller) return format(*base + *roller, 12);
  return "";
}

double CamModel::baseRadius() const {
  if (profile_) return profile_->baseRadius;
  const std::string& text = data_.follower == FollowerType::roller ? rollerBase_ : data_.flatRadius;
  // The follower's text decides, not a Profile of the other follower; negative readings give 0.
  return std::max(0.0, readLocaleNumber(text).value_or(kDefaultBaseRadius));
}

double CamModel::angularVelocity() const {
  const double speed = readLocaleNumber(data_.rotationSpeed).value_or(0);
  // lastSpeedUnit_ is the unit the text is in; rad/s texts are returned as read.
  return lastSpeedUnit_ == RotationSpeedUnit::rpm ? rpmToRadiansPerSecond(speed) : speed;
}

CamData CamModel::camData() const {
  CamData data = data_;
  // Both radii are written, so a file can be reloaded through either branch of load.
  data.rollerBaseRadius = rollerBase_;
  data.rollerPrimitiveRadius = pitchRadiusText();
  return data;
}

}  // namespace lobewright
