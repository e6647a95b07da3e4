// The live cam data of the open project: follower type, radii, eccentricity and rotation speed
// held as the texts the user typed, the recommended values filled in while the user has not typed
// them, and the Profile of the current Solution. The cam data panel only renders this class.
#pragma once

#include "geometry/profile.h"
#include "i18n/dictionary.h"
#include "model/project.h"

#include <optional>
#include <string>

namespace lobewright {

// A length text that reads as a number beyond kMaxLength (mm): refused by the synthesis.
bool beyondLengthLimit(const std::string& text);

// Which texts the user has typed (or a load has put in place): automatic fills leave them alone.
struct CamTyped {
  bool flatRadius = false, rollerBaseRadius = false, rollerRadius = false,
       rollerEccentricity = false, rotationSpeed = false;
};

class CamModel {
 public:
  explicit CamModel(const ProjectSettings& settings = {}, Language language = Language::pt);

  // Inputs the model follows. Each recomputes what depends on it.
  void setSolution(std::optional<Solution> solution);
  void setSettings(const ProjectSettings& settings);  // speed unit, symmetry, rotation direction
  void setLanguage(Language language);                // rewrites the numeric texts

  // The user's edits; each marks its text typed.
  void setFollower(FollowerType follower);
  void setFlatRadius(std::string text);
  void setRollerBaseRadius(std::string text);
  void setRollerRadius(std::string text);
  void setRollerEccentricity(std::string text);
  void setRotationSpeed(std::string text);

  // Opening a project, an example or an undo step: the stored texts, taken as typed.
  void load(const CamData& data, const ProjectSettings& settings, std::optional<Solution> solution);
  // A new project: the defaults, nothing typed.
  void reset(const ProjectSettings& settings);

  FollowerType follower() const { return data_.follower; }
  const std::string& flatRadius() const { return data_.flatRadius; }
  const std::string& rollerBaseRadius() const { return rollerBase_; }
  const std::string& rollerRadius() const { return data_.rollerRadius; }
  const std::string& rollerEccentricity() const { return data_.rollerEccentricity; }
  const std::string& rotationSpeed() const { return data_.rotationSpeed; }
  const CamTyped& typed() const { return typed_; }
  bool rollerBasePending() const { return rollerBasePending_; }
  bool loading() const { return loading_; }
  bool symmetricFlatFollower() const { return symmetric_; }
  RotationDirection rotationDirection() const { return direction_; }

  const std::optional<Solution>& solution() const { return solution_; }
  const std::optional<Profile>& profile() const { return profile_; }
  const std::optional<std::string>& profileError() const { return profileError_; }
  // The Profile's pitch radius, else base plus roller radius when both read, else empty.
  std::string pitchRadiusText() const;
  // The Profile's base radius, else the current follower's base radius text (50 when it does not
  // read), never below 0.
  double baseRadius() const;
  // rad/s; 0 when the speed text does not read.
  double angularVelocity() const;
  // The record written into the Project.
  CamData camData() const;

 private:
  std::string format(double value, int maxDecimals) const;
  void fillFlatRadius();
  void fillRollerBaseRadius();
  void recomputeProfile();

  CamData data_;            // follower and texts (rollerBaseRadius lives in rollerBase_)
  std::string rollerBase_;  // roller base radius text
  CamTyped typed_;
  bool rollerBasePending_ = false;
  bool loading_ = false;
  RotationSpeedUnit lastSpeedUnit_;
  bool symmetric_;
  RotationDirection direction_;
  Language language_;
  std::optional<Solution> solution_;
  std::optional<Profile> profile_;
  std::optional<std::string> profileError_;
};

}  // namespace lobewright
