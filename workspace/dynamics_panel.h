// What the dynamics group of the cam data panel shows: the follower's dynamic data as boxes, and
// at the working speed the figures an engineer checks first (the lowest contact force, the highest
// speed without jump, the torque, the natural frequency and the spring that would suffice), with
// warnings when the follower leaves the cam or its natural frequency comes near the motion's.
#pragma once

#include "geometry/dynamics.h"
#include "i18n/dictionary.h"
#include "model/project.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace lobewright {

enum class DynamicsField { mass, springRate, preload, damping, externalLoad, safetyFactor };
inline constexpr std::array kDynamicsFields = {
    DynamicsField::mass,    DynamicsField::springRate,   DynamicsField::preload,
    DynamicsField::damping, DynamicsField::externalLoad, DynamicsField::safetyFactor};

struct DynamicsFieldView {
  DynamicsField field = DynamicsField::mass;
  std::string label;
  std::string text;         // the model's value as text, empty when not given
  std::string placeholder;  // the default used while the box is empty
};

struct DynamicsFigure {
  std::string label, value;
};

struct DynamicsPanelView {
  std::string title;
  int decimals = 3;
  std::vector<DynamicsFieldView> fields;
  std::vector<DynamicsFigure> figures;  // empty while the dynamics cannot be calculated
  std::optional<std::string> note;      // why there are no figures
  std::vector<std::string> warnings;
};

DynamicsPanelView dynamicsPanelView(const DynamicsData& data, const DynamicsOutcome* outcome,
                                    int decimals, Language language);

// The data after a keystroke in a box: blank clears the value, a number the field takes sets it;
// nothing while the text is not such a number (a lone "-", a mass of 0), so the model never holds
// a value that a project file could not keep.
std::optional<DynamicsData> withDynamicsText(DynamicsData data, DynamicsField field,
                                             const std::string& text);

}  // namespace lobewright
