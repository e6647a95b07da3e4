// The cam contour and its analysis for one Solution and one set of cam data, for a translating
// flat-faced or roller follower.
//
// Frame: origin at the cam's centre of rotation, lengths in mm; the follower travels along the X
// axis of the frame in which the cam is shown at angle 0. The contour sample of cam angle θ lies
// at polar angle s·θ, s = +1 for a clockwise cam and −1 for a counterclockwise one.
#pragma once

#include "engine/cycle.h"
#include "i18n/dictionary.h"
#include "model/project.h"

#include <optional>
#include <string>
#include <vector>

namespace lobewright {

struct PlanePoint {
  double x = 0, y = 0;  // mm
};

// A stretch of the contour, samples first to last (inclusive) at cam angles from to to (°).
struct ContourRange {
  std::size_t first = 0, last = 0;
  double from = 0, to = 0;
  friend bool operator==(const ContourRange&, const ContourRange&) = default;
};

// Fields a follower type does not have are left unset.
struct Profile {
  std::vector<PlanePoint> points;                      // the contour, one point per sample
  std::optional<std::vector<PlanePoint>> pitchPoints;  // roller: path of the roller centre
  double baseRadius = 0;
  std::optional<double> primitiveRadius;          // roller: pitch radius used
  std::optional<double> rollerRadius;             // roller: roller radius used
  std::optional<double> rollerEccentricity;       // roller
  std::optional<double> initialFollowerDistance;  // roller: roller centre at S = 0
  double minimumBaseRadius = 0;
  std::optional<double> minimumPrimitiveRadius;  // roller: for a 30° pressure angle
  std::optional<double> maximumPressureAngle;    // roller, degrees
  std::vector<double> pressureAngles;            // degrees, one per sample (zeros when flat)
  std::optional<double> minimumCurvatureRadius;  // roller; NaN when nothing is convex
  std::optional<std::vector<double>> pitchCurvatureRadii;    // roller; may hold ±infinity
  std::optional<std::vector<double>> surfaceCurvatureRadii;  // roller
  std::optional<double> followerLength;                      // flat: whole face
  std::optional<double> followerPositiveLength;              // flat: +Y side
  std::optional<double> followerNegativeLength;              // flat: −Y side
  // Where the contour undercuts or forms a cusp: a flat follower's contour radius (base radius
  // + S + A) below zero, a roller larger than a convex radius of the pitch curve (the surface
  // radius crossing zero). Each such stretch is also named in a warning.
  std::vector<ContourRange> undercuts;
  std::vector<Message> warnings;  // translated where they are shown
};

struct FollowerLengths {
  double positiveLength = 0, negativeLength = 0, totalLength = 0;
};

// +1 clockwise, −1 counterclockwise.
int directionSign(RotationDirection direction);

// The flat face's contact point: (radius, s·velocity) turned by s·angle.
PlanePoint flatContactPoint(double angle, double radius, double velocity,
                            RotationDirection direction = RotationDirection::clockwise);

// The roller centre: (radius, offset) turned by s·angle; the offset is not mirrored by s.
PlanePoint rollerCenterPoint(double angle, double radius, double offset,
                             RotationDirection direction = RotationDirection::clockwise);

// A counterclockwise cam puts the contact at −V, so its two sides swap.
FollowerLengths orientFollowerLengths(double positive, double negative,
                                      RotationDirection direction = RotationDirection::clockwise);

// The flat-follower cam and the roller-follower one below each take `recycled`, a profile no
// longer needed whose arrays they fill in place of new ones: a recomputation of the same cycle
// then allocates nothing. Its contents do not matter.

// The flat-follower cam. A missing base radius selects the smallest one without sharp points;
// a smaller one is kept and reported in the warnings. Never fails.
Profile flatFollowerProfile(const Solution& solution, std::optional<double> baseRadius,
                            bool symmetric = true,
                            RotationDirection direction = RotationDirection::clockwise,
                            Profile recycled = {});

// The roller-follower cam: pitch curve, contour, pressure angles, curvatures and recommended
// radii. Missing radii take their recommended values; given ones are kept, with warnings.
// Raises EngineError("eccentricityPrimitiveRadiusError") when |e| exceeds the pitch radius.
Profile rollerFollowerProfile(const Solution& solution, std::optional<double> pitchRadius,
                              std::optional<double> rollerRadius,
                              std::optional<double> eccentricity,
                              RotationDirection direction = RotationDirection::clockwise,
                              Profile recycled = {});

// The warning naming the stretches where the contour undercuts (a roller follower) or forms a
// cusp (a flat one), "40.0°–60.0°; 200.0°–210.0°".
Message undercutWarning(const std::vector<ContourRange>& ranges, bool roller);

// Contour queries of the cam drawing.
double interpolateSample(const std::vector<double>& xs, const std::vector<double>& values,
                         double x);
PlanePoint interpolatePoint(const std::vector<double>& xs, const std::vector<PlanePoint>& points,
                            double x);
double radiusAlongDirection(const std::vector<PlanePoint>& points, double angle);
double niceStep(double value);

}  // namespace lobewright
