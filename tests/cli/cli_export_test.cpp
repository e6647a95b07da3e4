// lobewright-cli export dxf: the file a CAD program reads, checked with ezdxf; and what every
// export refuses alike.
#include "tests/cli/cli_run.h"

#include "geometry/profile.h"
#include "i18n/dictionary.h"
#include "i18n/environment_language.h"
#include "project/examples.h"
#include "project/project_file.h"
#include "tests/support/folder_test.h"
#include "tests/support/python_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lobewright {
namespace {

using test::CliRun;
using test::lines;
using test::run;

// Fixture pairing two helpers. contour takes the reference points from the profile command's CSV,
// and expectContour reads a written DXF through ezdxf and compares it to those points.
class CliExport : public test::FolderTest {
 protected:
  // The contour's x and y from `profile --format csv`, one per sample.
  static std::vector<PlanePoint> contour(const std::vector<std::string>& projectArgs) {
    // Reads the second and third CSV columns of each data row as x and y. The first column, and
    // any column after the third, are ignored.
    std::vector<std::string> args{"profile", "--format", "csv"};
    args.insert(args.end(), projectArgs.begin(), projectArgs.end());
    const CliRun r = run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    std::vector<PlanePoint> points;
    const auto rows = lines(r.out);
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const std::size_t first = rows[i].find(',');
      const std::size_t second = rows[i].find(',', first + 1);
      const std::size_t third = rows[i].find(',', second + 1);
      points.push_back({std::stod(rows[i].substr(first + 1, second - first - 1)),
                        std::stod(rows[i].substr(second + 1, third - second - 1))});
    }
    return points;
  }

  // Reads the file with ezdxf and checks it holds exactly this contour, in this unit; a last
  // point on the first is left to the closed flag.
  void expectContour(const std::string& name, std::vector<PlanePoint> points, int insunits,
                     double scale) {
    // A last point within 1e-9 of the first is dropped, since the polyline's closed flag stands
    // for it. For example, 361 samples whose last repeats the first expect 360 vertices.
    if (points.size() > 1 &&
        std::hypot(points.back().x - points.front().x, points.back().y - points.front().y) < 1e-9) {
      points.pop_back();
    }
    const auto read = test::readDxfWithEzdxf(path(name));
    ASSERT_TRUE(read) << name;
    // In the DXF header's $INSUNITS code, 4 means millimetres and 1 means inches.
    EXPECT_EQ((*read)["insunits"], insunits) << name;
    ASSERT_EQ((*read)["entities"].size(), 1u) << name;
    const nlohmann::json& polyline = (*read)["entities"][0];
    EXPECT_EQ(polyline["type"], "LWPOLYLINE");
    EXPECT_EQ(polyline["closed"], true);
    ASSERT_EQ(polyline["count"], points.size()) << name;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const double x = polyline["points"][i][0], y = polyline["points"][i][1];
      // Contour points are in millimetres, so a scale of 1/25.4 gives the expected inch
      // coordinates; the tolerance is an absolute 1e-8.
      ASSERT_NEAR(x, points[i].x * scale, 1e-8) << name << " vertex " << i;
      ASSERT_NEAR(y, points[i].y * scale, 1e-8) << name << " vertex " << i;
    }
    // Any error reported by ezdxf's audit fails the test, and the audit is dumped.
    EXPECT_TRUE((*read)["audit"]["errors"].empty()) << (*read)["audit"].dump();
  }
};

TEST_F(CliExport, WritesTheProfileContourAsDxf) {
  const CliRun r = run({"export", "dxf", "--example", "1", "-o", path("one.dxf")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.out.empty());
  EXPECT_TRUE(r.err.empty());
  const std::string text = read("one.dxf");
  // DXF is pairs of group code and value on CRLF lines. The file must start with the HEADER
  // section (rfind at 0 tests the prefix) and end with EOF.
  EXPECT_EQ(text.rfind("0\r\nSECTION\r\n2\r\nHEADER\r\n", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 5), "\r\nEOF");
  expectContour("one.dxf", contour({"--example", "1"}), 4, 1);

  // The options may stand before the format; the file is replaced whole.
  ASSERT_EQ(run({"export", "--lang", "en", "dxf", "--example", "2", "-o", path("one.dxf")}).code,
            0);
  // Overwriting with example 2 must leave only its contour, one entity, with none of example 1
  // left over.
  expectContour("one.dxf", contour({"--example", "2"}), 4, 1);
}

TEST_F(CliExport, UnitFromTheProjectUnlessGiven) {
  // With --unit in the drawing is in inches, even though the example project itself is metric.
  ASSERT_EQ(run({"export", "dxf", "--example", "2", "-o", path("in.dxf"), "--unit", "in"}).code, 0);
  const std::vector<PlanePoint> points = contour({"--example", "2"});
  expectContour("in.dxf", points, 1, 1 / 25.4);

  Project inches = exampleProject(2);
  inches.settings.measurementUnit = MeasurementUnit::in;
  write("inches.lbwp", writeProjectFile(inches));
  // An inch project gives inches with no option, and --unit mm then overrides the project's unit.
  ASSERT_EQ(run({"export", "dxf", path("inches.lbwp"), "-o", path("project.dxf")}).code, 0);
  expectContour("project.dxf", points, 1, 1 / 25.4);
  ASSERT_EQ(run({"export", "dxf", path("inches.lbwp"), "-o", path("mm.dxf"), "--unit", "mm"}).code,
            0);
  expectContour("mm.dxf", points, 4, 1);
}

// What each export refuses to write, in one table over the formats: a refused export exits
// with 1, prints nothing on standard output, says why on standard error and leaves the file it
// was to replace as it was (or absent).
TEST_F(CliExport, EveryFormatRefusesWhatItCannotWriteAndKeepsTheOldFile) {
  Project eccentric = exampleProject(1);
  eccentric.cam.rollerEccentricity = "100";  // beyond the 75 mm pitch radius
  write("eccentric.lbwp", writeProjectFile(eccentric));
  Project zeroSpan = exampleProject(1);
  // Giving point 2 the x of point 1 makes a segment of zero span, which the profile rejects
  // because β must be greater than 0°.
  zeroSpan.points[2].x = zeroSpan.points[1].x;
  write("zero-span.lbwp", writeProjectFile(zeroSpan));
  // Builds the expected text from the dictionary, with the reason filled into its placeholder, so
  // the check holds in both languages.
  const auto noProfile = [](Language language) {
    return translate("cliExportNoProfile",
                     {{"reason", translate("eccentricityPrimitiveRadiusError", {}, language)}},
                     language);
  };
  struct Case {
    std::string format;
    std::vector<std::string> project;
    std::string output;  // kept as "the previous file" when it exists beforehand
    bool existing;
    std::function<std::string(Language)> message;  // the whole message, or its start
    // True when message must equal stderr exactly (plus a newline); false when it only needs to
    // begin stderr.
    bool whole;
  };
  const std::string eccentricFile = path("eccentric.lbwp"), zeroSpanFile = path("zero-span.lbwp");
  // The save-error text followed by " (", after which a system detail varies, so it is compared as
  // a prefix.
  const auto couldNotWrite = [](Language language) {
    return translate("exportSaveError", {}, language) + " (";
  };
  const std::vector<Case> cases{
      {"dxf", {eccentricFile}, "kept.dxf", true, noProfile, true},
      {"xlsx", {eccentricFile}, "kept.xlsx", true, noProfile, true},
      {"dxf",
       {zeroSpanFile},
       "x.dxf",
       false,
       [](Language language) {
         return translate("cliExportNoProfile",
                          {{"reason", translate("errorPositiveBeta", {}, language)}}, language);
       },
       true},
      {"dxf", {"--example", "1"}, "missing/one.dxf", false, couldNotWrite, false},
      {"xlsx", {"--example", "1"}, "missing/one.xlsx", false, couldNotWrite, false},
      {"pdf", {"--example", "1"}, "missing/one.pdf", false, couldNotWrite, false},
  };
  for (const Case& c : cases) {
    for (const Language language : {Language::pt, Language::en}) {
      const std::string code(languageCode(language));
      SCOPED_TRACE(c.format + " " + c.output + " " + code);
      // The sentinel is rewritten on each language pass, so the second pass checks a fresh file.
      if (c.existing) write(c.output, "the previous file");
      std::vector<std::string> args{"export", c.format};
      args.insert(args.end(), c.project.begin(), c.project.end());
      args.insert(args.end(), {"-o", path(c.output), "--lang", code});
      const CliRun r = run(args);
      EXPECT_EQ(r.code, 1);
      EXPECT_TRUE(r.out.empty());
      if (c.whole) {
        EXPECT_EQ(r.err, c.message(language) + "\n");
      } else {
        // rfind with position 0 tests that stderr starts with the message.
        EXPECT_EQ(r.err.rfind(c.message(language), 0), 0u) << r.err;
      }
      if (c.existing) {
        EXPECT_EQ(read(c.output), "the previous file");
      } else {
        EXPECT_FALSE(std::filesystem::exists(path(c.output)));
        EXPECT_FALSE(std::filesystem::exists(path("missing")));
      }
    }
  }
  // Exact English texts pin the translations behind the table's expected messages.
  EXPECT_EQ(run({"export", "dxf", eccentricFile, "-o", path("x.dxf"), "--lang", "en"}).err,
            "There is no cam profile to export. The eccentricity magnitude cannot be greater than "
            "the pitch radius.\n");
  EXPECT_EQ(run({"export", "dxf", zeroSpanFile, "-o", path("x.dxf"), "--lang", "en"}).err,
            "There is no cam profile to export. All β values must be greater than 0°.\n");
  EXPECT_EQ(run({"export", "pdf", "--example", "1", "-o", path("missing/one.pdf"), "--lang", "en"})
                .err.rfind("The file could not be exported. (", 0),
            0u);
}

TEST_F(CliExport, WrongUsageExitsWith2) {
  const std::string out = path("bad.dxf");
  // Usage errors: no format, options with no format, svg without --chart, an unknown unit and
  // --unit with no value. Each must exit with 2 before anything is written.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"export"},
           {"export", "--example", "1", "-o", out},
           {"export", "svg", "--example", "1", "-o", out},
           {"export", "dxf", "--example", "1", "-o", out, "--unit", "cm"},
           {"export", "dxf", "--example", "1", "-o", out, "--unit"}}) {
    const CliRun r = run(args);
    EXPECT_EQ(r.code, 2) << testing::PrintToString(args);
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(r.err.empty());
  }
  // None of those runs may create the output file.
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(run({"export", "dxf", "--example", "1", "-o", out, "--unit", "cm", "--lang", "en"}).err,
            "--unit expects mm or in\n");
}

// What every export refuses alike, whatever it writes.
TEST_F(CliExport, EveryFormatRefusesTheSameWrongUsage) {
  for (const std::string format : {"dxf", "xlsx", "pdf", "svg"}) {
    const std::string out = path("bad." + format);
    // For every format: no -o, an empty -o, no project, example 4, both a file and an example, an
    // unknown language and a --format option. All are usage errors.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"export", format, "--example", "1"},
             {"export", format, "--example", "1", "-o", ""},
             {"export", format, "-o", out},
             {"export", format, "--example", "4", "-o", out},
             {"export", format, "a.lbwp", "--example", "1", "-o", out},
             {"export", format, "--example", "1", "-o", out, "--lang", "fr"},
             {"export", format, "--example", "1", "-o", out, "--format", format}}) {
      const CliRun r = run(args);
      EXPECT_EQ(r.code, 2) << testing::PrintToString(args);
      EXPECT_TRUE(r.out.empty());
      EXPECT_FALSE(r.err.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(out)) << format;
  }
  // Only the drawing has a unit of its own.
  for (const std::string format : {"xlsx", "pdf"}) {
    const std::string out = path("x." + format);
    EXPECT_EQ(run({"export", format, "--example", "1", "-o", out, "--unit", "in"}).code, 2);
    EXPECT_FALSE(std::filesystem::exists(out)) << format;
  }
  // An unknown format name gets the message listing the four formats.
  EXPECT_EQ(run({"export", "gif", "--example", "1", "-o", path("x.gif"), "--lang", "en"}).err,
            "export expects dxf, xlsx, pdf or svg\n");
}

TEST_F(CliExport, HelpDocumentsTheCommand) {
  // Both help forms print the same text, in the language taken from the environment, since no
  // --lang is given.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"export", "--help"}, {"export", "dxf", "--help"}}) {
    const CliRun r = run(args);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, translate("cliHelpExport", {}, languageFromEnvironment()));
  }
  const CliRun usage = run({"--help", "--lang", "en"});
  // The top-level usage line for export is matched verbatim, including its two-space indent and
  // line break.
  EXPECT_NE(usage.out.find("  export    write the cam contour as a DXF drawing (export dxf), every "
                           "table of the\n"),
            std::string::npos);
}

}  // namespace
}  // namespace lobewright
