/*
 * Builds the example projects from one shared base. Each case sets its points, one law code per
 * segment and its cam dimensions as typed texts. Any number outside the listed cases throws.
 */
#include "project/examples.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lobewright {

namespace {

// All examples share this base: manual selection, every curve offered, a roller follower whose
// base radius is derived on loading from the pitch and roller radii.
Project exampleBase(std::vector<std::pair<double, double>> points,
                    std::vector<std::string> curves) {
  Project project;
  // A default Project starts with two zero points; clearing them first leaves only the example's
  // own points.
  project.points.clear();
  // The v, a and j conditions stay absent, so none of them is written for an example point.
  for (const auto& [x, y] : points) project.points.push_back(Point{x, y, {}, {}, {}});
  project.selectedCurves = std::move(curves);
  project.solutionMode = SolutionMode::any;
  project.restrictPossibleCurves = false;
  project.curveMatchMode = MatchMode::va;
  project.motionReference = MotionReference::cam;
  project.cam = CamData{};
  project.cam.follower = FollowerType::roller;
  // reset() makes the base radius absent rather than the empty text CamData starts with.
  project.cam.rollerBaseRadius.reset();
  return project;
}

}  // namespace

Project exampleProject(int number) {
  switch (number) {
    case 1: {
      // Four points make three segments, so there are three curve codes, one per segment.
      Project p = exampleBase({{0, 0}, {90, 25}, {180, 0}, {360, 0}}, {"DH-S", "DH-D", "W"});
      p.cam.rollerPrimitiveRadius = "75";
      p.cam.rollerRadius = "15";
      p.cam.rollerEccentricity = "10";
      return p;
    }
    case 2: {
      // Five points make four segments and four codes. This example switches the base's roller
      // follower to a flat one.
      Project p = exampleBase({{0, 0}, {90, 25}, {180, 25}, {270, 0}, {360, 0}},
                              {"MTA-S", "W", "MSA-D", "W"});
      p.cam.follower = FollowerType::flat;
      p.cam.flatRadius = "100";
      p.cam.rollerPrimitiveRadius = "100";
      return p;
    }
    case 3: {
      // Nine points make eight segments, matched by the eight codes below.
      Project p = exampleBase({{0, 0},
                               {50, 25},
                               {90, 25},
                               {140, 0},
                               {180, 0},
                               {230, 25},
                               {270, 25},
                               {320, 0},
                               {360, 0}},
                              {"MSA-S", "W", "C6", "W", "P345-S", "W", "P4567-D", "W"});
      p.cam.rollerPrimitiveRadius = "100";
      p.cam.rollerRadius = "25";
      return p;
    }
    default:
      // The message names the rejected number, for example "there is no example 4".
      throw std::out_of_range("there is no example " + std::to_string(number));
  }
}

}  // namespace lobewright
