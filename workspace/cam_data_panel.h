// What the cam data panel shows: which fields the follower has, their labels in the window's
// language and length unit, the read-only values, the hints of empty boxes and the warnings of
// radii outside the recommended range. The panel widget only draws this.
#pragma once

#include "geometry/profile.h"
#include "i18n/dictionary.h"
#include "model/project.h"

#include <optional>
#include <string>
#include <vector>

namespace lobewright {

class CamModel;

// How the window shows numbers.
struct CamDisplay {
  int decimals = 2;
  MeasurementUnit unit = MeasurementUnit::mm;
  RotationSpeedUnit speedUnit = RotationSpeedUnit::rpm;
  Language language = Language::pt;
};

// The cam model's part that the panel reads.
struct CamPanelInput {
  FollowerType follower = FollowerType::flat;
  std::string flatRadius{}, rollerBaseRadius{}, rollerRadius{}, rollerEccentricity{},
      rotationSpeed{};
  bool symmetricFlatFollower = true;
  const Profile* profile = nullptr;  // none without a Solution or when the synthesis failed
};

CamPanelInput camPanelInput(const CamModel& model);

enum class CamField {
  rotationSpeed,
  baseRadius,  // the flat radius or the roller base radius, after the follower
  rollerRadius,
  rollerEccentricity,
  followerLength,
  followerPositiveLength,
  followerNegativeLength,
  pressureAngle,
};

struct CamFieldWarning {
  std::string text;  // "recommended minimum: 62.50 mm"
  std::string tooltipKey;
  std::string tooltip;
  bool operator==(const CamFieldWarning&) const = default;
};

struct CamFieldView {
  CamField field = CamField::rotationSpeed;
  std::string label{};
  bool editable = false;
  // Editable: the model's text, formatted by the box. Read-only: the value as shown.
  std::string text{};
  double displayScale = 1;    // editable: shown number = text's number × scale
  std::string placeholder{};  // shown while the box is empty
  std::optional<CamFieldWarning> warning{};
};

struct CamPanelView {
  std::string title;
  std::string followerTypeLabel;
  std::string flatLabel, rollerLabel;  // the follower choice
  FollowerType follower = FollowerType::flat;
  int decimals = 2;
  std::vector<CamFieldView> fields;  // top to bottom, rotation speed first

  const CamFieldView* find(CamField field) const;
};

CamPanelView camPanelView(const CamPanelInput& input, const CamDisplay& display);

}  // namespace lobewright
