/*
 * Checks the project file format. writeProjectFile wraps a Project in an indented JSON record with
 * format, version 4, savedAt and project. readProjectFile parses and validates such a text into
 * either a Project or a ProjectReadFailure of invalid, unsupported or invalidDynamics.
 * canonicalText is the yardstick for comparing projects, and outcome reduces a read to one word
 * for the validation table, which applies one change at a time to a fresh tree of a valid file.
 * Reading fills defaults for optional fields and drops what it does not keep, so a read followed
 * by a write gives a normalised file.
 */
#include "project/project_file.h"
#include "project/project_text.h"

#include "i18n/dictionary.h"
#include "project/examples.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace lobewright {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono;

// A fixed save time makes the whole text reproducible, and its 1500 ms show that savedAt keeps
// milliseconds, as in .500Z.
const system_clock::time_point kMoment = sys_days{2024y / May / 1} + 12h + 30min + 1500ms;

TEST(ProjectFile, WritesIndentedJsonWithTheFileRecord) {
  const std::string text = writeProjectFile(defaultProject(), kMoment);
  // The first 92 characters are exactly the opening brace and the format, version and savedAt
  // lines, so those keys come first in that order with two-space indentation.
  EXPECT_EQ(text.substr(0, 92),
            "{\n  \"format\": \"oxel-cams-project\",\n  \"version\": 4,\n  \"savedAt\": "
            "\"2024-05-01T12:30:01.500Z\",\n");
  EXPECT_NE(text.find("  \"project\": {\n    \"points\": [\n      {\n        \"x\": 0,\n"),
            std::string::npos);
  // An empty custom-curve list is written as [] rather than left out.
  EXPECT_NE(text.find("\"customCurves\": [],"), std::string::npos);
  EXPECT_EQ(text.back(), '}');
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

// Builds a project that reaches the optional and unusual fields. It has a null velocity, small
// derivative values, a custom B-spline with non-ASCII id and label, manual knots, a null condition
// value and that curve selected for the first segment. It also has disabled names, a cam text with
// a decimal comma and dynamic values.
Project richProject() {
  Project project = exampleProject(3);
  project.points[1].v = Nullable<double>();
  project.points[2].a = 0.1;
  project.points[3].j = 1e-7;
  CustomCurveDefinition curve =
      CustomCurveDefinition{"custom-bézier-𝄞", CurveFamily::bSpline,    {}, "Rampe à 𝄞", {}, 3, 5,
                            KnotMode::manual,  std::vector<double>{0.5}};
  curve.conditions = {{"a", 0, Derivative::s, 0.0},
                      {"b", 1, Derivative::s, 25.0},
                      {"c", 0.5, Derivative::v, Nullable<double>()}};
  project.customCurves = {curve};
  project.selectedCurves[0] = curve.id;
  project.settings.disabledCurveNames = {"C1", "CUSTOM_BSPLINE"};
  // Cam values are texts kept as given, so the decimal comma is not converted; the table below
  // shows that a number in such a field is invalid.
  project.cam.rollerBaseRadius = "7,5";
  project.dynamics.mass = 0.35;
  project.dynamics.springRate = 12.5;
  project.dynamics.externalLoad = -4;
  return project;
}

// Each project must read back to the same canonical text, and writing it again must give the same
// bytes, so nothing is lost or reordered on the way.
TEST(ProjectFile, ReadingWhatWasWrittenGivesTheSameProject) {
  for (const Project& project :
       {defaultProject(), exampleProject(1), exampleProject(2), richProject()}) {
    const std::string text = writeProjectFile(project, kMoment);
    const ProjectReadResult read = readProjectFile(text);
    ASSERT_TRUE(read.project.has_value()) << text;
    EXPECT_EQ(canonicalText(*read.project), canonicalText(project));
    EXPECT_EQ(writeProjectFile(*read.project, kMoment), text);  // writing what was read is stable
  }
  // Non-ASCII text is written as its characters, not as escapes.
  EXPECT_NE(writeProjectFile(richProject(), kMoment).find("Rampe à 𝄞"), std::string::npos);
}

// A valid version-4 file as a JSON tree, for the table of broken variants below.
Json validFile() {
  return Json::parse(writeProjectFile(richProject(), kMoment));
}

// Reduces a read to one word, so the table compares short strings and a failing row prints which
// kind of failure came instead.
std::string outcome(const std::string& text) {
  const ProjectReadResult read = readProjectFile(text);
  if (read.project) return "read";
  switch (read.failure) {
    case ProjectReadFailure::unsupported:
      return "unsupported";
    case ProjectReadFailure::invalidDynamics:
      return "dynamics";
    case ProjectReadFailure::invalid:
      break;
  }
  return "invalid";
}

TEST(ProjectFile, ValidationRules) {
  using Change = std::function<void(Json&)>;
  // A captureless lambda converts to a function pointer; both accessors return references, so each
  // change edits the tree in place.
  Json& (*project)(Json&) = [](Json& f) -> Json& { return f["project"]; };
  const auto curve = [](Json& f) -> Json& { return f["project"]["customCurves"][0]; };
  const std::string longId = "custom-" + std::string(114, 'x');  // 121 characters
  // Each row names one change to a valid file and the outcome it must give. The format must match
  // exactly and its absence is invalid, while a missing, textual or newer version is unsupported
  // and versions 1 and 2.0 still read. The first angle may lie 0.0000005 from 0 but not 0.00001,
  // and angles may repeat but not decrease or pass 360. Bad dynamic values give their own failure,
  // while absent or empty dynamics and unknown dynamic keys still read.
  const struct {
    const char* name;
    Change change;
    const char* expected;
  } cases[] = {
      {"unchanged", [](Json&) {}, "read"},
      {"format in other letter case", [](Json& f) { f["format"] = "Oxel-Cams-Project"; },
       "invalid"},
      {"no format", [](Json& f) { f.erase("format"); }, "invalid"},
      {"version 5", [](Json& f) { f["version"] = 5; }, "unsupported"},
      {"version as text", [](Json& f) { f["version"] = "4"; }, "unsupported"},
      {"no version", [](Json& f) { f.erase("version"); }, "unsupported"},
      {"version 1", [](Json& f) { f["version"] = 1; }, "read"},
      {"version 2.0", [](Json& f) { f["version"] = 2.0; }, "read"},
      {"no project", [](Json& f) { f.erase("project"); }, "invalid"},
      {"first x near 0", [=](Json& f) { project(f)["points"][0]["x"] = 0.0000005; }, "read"},
      {"first x too far", [=](Json& f) { project(f)["points"][0]["x"] = 0.00001; }, "invalid"},
      {"equal angles", [=](Json& f) { project(f)["points"][2]["x"] = 50; }, "read"},
      {"decreasing angles", [=](Json& f) { project(f)["points"][2]["x"] = 40; }, "invalid"},
      {"past 360", [=](Json& f) { project(f)["points"][8]["x"] = 360.00001; }, "invalid"},
      {"negative y", [=](Json& f) { project(f)["points"][1]["y"] = -1; }, "invalid"},
      {"y as text", [=](Json& f) { project(f)["points"][1]["y"] = "25"; }, "invalid"},
      {"one point",
       [=](Json& f) {
         // At least two points are needed.
         Json& points = project(f)["points"];
         points = Json::array({points[0]});
       },
       "invalid"},
      {"velocity as text", [=](Json& f) { project(f)["points"][1]["v"] = "1"; }, "invalid"},
      {"no custom curves",
       [=](Json& f) {
         // The selection must change too, since the first segment names the custom curve that
         // would no longer exist.
         project(f).erase("customCurves");
         project(f)["selectedCurves"][0] = "MSA-S";
       },
       "read"},
      {"condition without value", [=](Json& f) { curve(f)["conditions"][0].erase("value"); },
       "invalid"},
      {"id of 121 characters", [=](Json& f) { curve(f)["id"] = longId; }, "invalid"},
      {"id not custom-", [=](Json& f) { curve(f)["id"] = "mine"; }, "invalid"},
      {"two conditions share an id", [=](Json& f) { curve(f)["conditions"][1]["id"] = "a"; },
       "invalid"},
      {"derivative unknown", [=](Json& f) { curve(f)["conditions"][1]["derivative"] = "k"; },
       "invalid"},
      {"position past 1", [=](Json& f) { curve(f)["conditions"][1]["position"] = 1.5; }, "invalid"},
      {"manual knots of the wrong count",
       [=](Json& f) {
         // With 5 control points this B-spline takes one interior knot, so two is the wrong count.
         curve(f)["bSplineInteriorKnots"] = Json::array({0.3, 0.6});
       },
       "invalid"},
      {"manual knots without degree", [=](Json& f) { curve(f).erase("degree"); }, "invalid"},
      {"decreasing knots",
       [=](Json& f) {
         curve(f)["bSplineInteriorKnots"] = Json::array({0.6, 0.3});
         // Six control points make two knots the expected count, leaving only their decreasing
         // order to break the rule.
         curve(f)["controlPointCount"] = 6;
       },
       "invalid"},
      {"B-spline degree 12", [=](Json& f) { curve(f)["degree"] = 12; }, "invalid"},
      {"degree 3.0", [=](Json& f) { curve(f)["degree"] = 3.0; }, "read"},
      {"degree 3.5", [=](Json& f) { curve(f)["degree"] = 3.5; }, "invalid"},
      {"old solution mode", [=](Json& f) { curve(f)["bSplineSolutionMode"] = "smooth"; }, "read"},
      {"unknown solution mode", [=](Json& f) { curve(f)["bSplineSolutionMode"] = "fast"; },
       "invalid"},
      {"label of 101 characters", [=](Json& f) { curve(f)["label"] = std::string(101, 'l'); },
       "invalid"},
      {"label of 50 astral characters",
       [=](Json& f) {
         // 50 four-byte characters are read, while 51 are refused and so are 101 ASCII letters.
         // These counts fit a limit of 100 UTF-16 units, where each such character takes two.
         std::string label;
         for (int i = 0; i < 50; ++i) label += "𝄞";
         curve(f)["label"] = label;
       },
       "read"},
      {"label of 51 astral characters",
       [=](Json& f) {
         std::string label;
         for (int i = 0; i < 51; ++i) label += "𝄞";
         curve(f)["label"] = label;
       },
       "invalid"},
      {"101 curves",
       [=](Json& f) {
         // Adds 100 copies, each with its own id, to the one curve, so 101 curves break only the
         // count limit.
         Json& list = project(f)["customCurves"];
         const Json first = list[0];
         for (int i = 1; i <= 100; ++i) {
           Json copy = first;
           copy["id"] = "custom-" + std::to_string(i);
           list.push_back(copy);
         }
       },
       "invalid"},
      {"a marker as a selected curve",
       [=](Json& f) { project(f)["selectedCurves"][1] = "CUSTOM_POLYNOMIAL"; }, "invalid"},
      {"an unknown selected curve", [=](Json& f) { project(f)["selectedCurves"][1] = "XYZ"; },
       "invalid"},
      {"one selected curve too few", [=](Json& f) { project(f)["selectedCurves"].erase(7); },
       "invalid"},
      {"no yStep", [=](Json& f) { project(f)["settings"].erase("yStep"); }, "invalid"},
      {"zero resolution", [=](Json& f) { project(f)["settings"]["resultResolution"] = 0; },
       "invalid"},
      {"nine decimals", [=](Json& f) { project(f)["settings"]["displayDecimalPlaces"] = 9; },
       "invalid"},
      {"a disabled name twice",
       [=](Json& f) {
         // Names may not repeat. A marker such as CUSTOM_BSPLINE may be disabled here, though a
         // marker as a selected curve is invalid.
         project(f)["settings"]["disabledCurveNames"] = Json::array({"C1", "C1"});
       },
       "invalid"},
      {"older settings",
       [=](Json& f) {
         // Files from before these settings still read when these keys and curveMatchMode are
         // absent.
         for (const char* key :
              {"displayDecimalPlaces", "measurementUnit", "rotationDirection", "angleInputMode",
               "displacementInputMode", "considerImpulsiveEvents", "symmetricFlatFollower",
               "disabledCurveNames"}) {
           project(f)["settings"].erase(key);
         }
         project(f).erase("curveMatchMode");
       },
       "read"},
      {"flag as number", [=](Json& f) { project(f)["restrictPossibleCurves"] = 1; }, "invalid"},
      {"no motion reference", [=](Json& f) { project(f).erase("motionReference"); }, "invalid"},
      {"no roller radius", [=](Json& f) { project(f)["cam"].erase("rollerRadius"); }, "invalid"},
      {"no eccentricity", [=](Json& f) { project(f)["cam"].erase("rollerEccentricity"); }, "read"},
      {"a cam text of 101 characters",
       [=](Json& f) { project(f)["cam"]["rotationSpeed"] = std::string(101, '1'); }, "invalid"},
      {"a number as cam text", [=](Json& f) { project(f)["cam"]["flatRadius"] = 50; }, "invalid"},
      {"a list as settings", [=](Json& f) { project(f)["settings"] = Json::array(); }, "invalid"},
      {"no dynamics", [=](Json& f) { project(f).erase("dynamics"); }, "read"},
      {"empty dynamics", [=](Json& f) { project(f)["dynamics"] = Json::object(); }, "read"},
      {"dynamics as a list", [=](Json& f) { project(f)["dynamics"] = Json::array(); }, "dynamics"},
      {"zero mass", [=](Json& f) { project(f)["dynamics"]["mass"] = 0; }, "dynamics"},
      {"mass as text", [=](Json& f) { project(f)["dynamics"]["mass"] = "1"; }, "dynamics"},
      {"negative spring rate", [=](Json& f) { project(f)["dynamics"]["springRate"] = -1; },
       "dynamics"},
      {"negative preload", [=](Json& f) { project(f)["dynamics"]["preload"] = -0.1; }, "dynamics"},
      {"negative damping", [=](Json& f) { project(f)["dynamics"]["damping"] = -2; }, "dynamics"},
      {"zero preload and damping",
       [=](Json& f) { project(f)["dynamics"]["preload"] = project(f)["dynamics"]["damping"] = 0; },
       "read"},
      {"safety factor below 1", [=](Json& f) { project(f)["dynamics"]["safetyFactor"] = 0.9; },
       "dynamics"},
      {"an unknown dynamic value", [=](Json& f) { project(f)["dynamics"]["colour"] = "red"; },
       "read"},
  };
  // Every row starts from a fresh tree, so changes never add up, and dump gives the compact text
  // that readProjectFile must handle as well as the indented one.
  for (const auto& c : cases) {
    Json file = validFile();
    c.change(file);
    EXPECT_EQ(outcome(file.dump()), c.expected) << c.name;
  }
}

// The text must be one JSON object and nothing else. Bytes before the brace, an empty text, an
// array, a cut-off object, trailing characters and a number beyond double range all make it
// invalid.
TEST(ProjectFile, RawTexts) {
  const std::string valid = writeProjectFile(defaultProject(), kMoment);
  EXPECT_EQ(outcome(valid), "read");
  EXPECT_EQ(outcome("\xEF\xBB\xBF" + valid), "invalid");
  EXPECT_EQ(outcome(""), "invalid");
  EXPECT_EQ(outcome("[]"), "invalid");
  EXPECT_EQ(outcome("{\"format\": \"oxel-cams-project\", \"version\": 4"), "invalid");
  EXPECT_EQ(outcome(valid + "x"), "invalid");
  // Replaces the first point's "x": 0, six characters long, with a number too large for a double.
  EXPECT_EQ(outcome(std::string(valid).replace(valid.find("\"x\": 0"), 6, "\"x\": 1e999")),
            "invalid");
}

// Reading fills and trims the project. A missing eccentricity becomes "0" and missing disabled
// names an empty list. polynomialMode is dropped from a B-spline and defaults to automatic on a
// polynomial, whose knot fields are dropped. The old solution mode and unknown keys are accepted
// but not written back.
TEST(ProjectFile, ReadingNormalisesWhatItKeeps) {
  Json file = validFile();
  file["project"]["settings"].erase("disabledCurveNames");
  file["project"]["cam"].erase("rollerEccentricity");
  file["project"]["customCurves"][0]["bSplineSolutionMode"] = "smooth";
  file["project"]["customCurves"][0]["polynomialMode"] = "condition-driven";  // not a polynomial
  file["project"]["unknown"] = true;
  Json polynomial = file["project"]["customCurves"][0];
  polynomial["id"] = "custom-p";
  polynomial["family"] = "general-polynomial";
  polynomial.erase("polynomialMode");
  file["project"]["customCurves"].push_back(polynomial);
  const ProjectReadResult read = readProjectFile(file.dump());
  ASSERT_TRUE(read.project.has_value());
  const Project& p = *read.project;
  EXPECT_EQ(p.cam.rollerEccentricity, "0");
  EXPECT_TRUE(p.settings.disabledCurveNames.empty());
  EXPECT_FALSE(p.customCurves[0].polynomialMode.has_value());
  EXPECT_EQ(p.customCurves[1].polynomialMode, PolynomialMode::automatic);
  EXPECT_FALSE(p.customCurves[1].bSplineKnotMode.has_value());
  EXPECT_FALSE(p.customCurves[1].bSplineInteriorKnots.has_value());
  const std::string again = writeProjectFile(p, kMoment);
  EXPECT_EQ(again.find("bSplineSolutionMode"), std::string::npos);
  EXPECT_EQ(again.find("unknown"), std::string::npos);
}

// Each failure kind has its own text, and the dynamics one states the limits the table above
// checks.
TEST(ProjectFile, FailureMessages) {
  EXPECT_EQ(projectReadFailureMessage(ProjectReadFailure::invalid, Language::en),
            "This file is not a valid Lobewright project.");
  EXPECT_EQ(projectReadFailureMessage(ProjectReadFailure::unsupported, Language::en),
            "This project-file version is not yet supported by the application.");
  EXPECT_EQ(projectReadFailureMessage(ProjectReadFailure::invalidDynamics, Language::en),
            "The file's dynamic data are not valid: the mass must be greater than 0, the spring "
            "rate, preload and damping may not be negative and the safety factor must be at "
            "least 1.");
  EXPECT_EQ(projectReadFailureMessage(ProjectReadFailure::invalid, Language::pt),
            "O arquivo não é um projeto válido do Lobewright.");
}

}  // namespace
}  // namespace lobewright
