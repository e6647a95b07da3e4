#include "export/dxf.h"
#include "export/export_names.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lobewright {
namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return text;
}

// The head of the file up to the vertex count, as the Part's table lists it.
std::vector<std::string> head(const std::string& units, const std::string& count) {
  return {"0",   "SECTION",      "2",  "HEADER",     "9",   "$ACADVER",   "1", "AC1015",
          "9",   "$INSUNITS",    "70", units,        "0",   "ENDSEC",     "0", "SECTION",
          "2",   "ENTITIES",     "0",  "LWPOLYLINE", "100", "AcDbEntity", "8", "0",
          "100", "AcDbPolyline", "90", count,        "70",  "1"};
}

// The closed flag joins the last vertex to the first: a last point that the file would write as
// the first is left out rather than repeated.
TEST(Dxf, TinyContourInMillimetres) {
  const std::vector<PlanePoint> contour{{1, 2}, {-0.5, 25.4}, {1.000000004, 2}};
  std::vector<std::string> lines = head("4", "2");
  for (const auto& [x, y] :
       {std::pair{"1.00000000", "2.00000000"}, std::pair{"-0.50000000", "25.40000000"}}) {
    lines.insert(lines.end(), {"10", x, "20", y});
  }
  for (const char* line : {"0", "ENDSEC", "0", "EOF"}) lines.push_back(line);
  const std::string text = camDxf(contour);
  EXPECT_EQ(text, joined(lines));
  EXPECT_EQ(camDxf(contour, MeasurementUnit::mm), text);
  // Every line ends in CR LF except the last, which has no line end.
  EXPECT_EQ(text.substr(text.size() - 5), "\r\nEOF");
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      EXPECT_EQ(text[i - 1], '\r') << "at " << i;
    }
    if (text[i] == '\r') {
      EXPECT_EQ(text[i + 1], '\n') << "at " << i;
    }
  }
}

TEST(Dxf, OnlyALastPointWrittenAsTheFirstIsLeftOut) {
  const auto count = [](const std::vector<PlanePoint>& contour, MeasurementUnit unit) {
    const std::string text = camDxf(contour, unit);
    const std::size_t at = text.find("\r\n90\r\n") + 6;
    return std::stoul(text.substr(at, text.find('\r', at) - at));
  };
  const struct {
    std::vector<PlanePoint> contour;
    MeasurementUnit unit;
    unsigned long vertices;
  } cases[] = {
      {{{1, 2}, {3, 4}, {1, 2}}, MeasurementUnit::mm, 2},
      {{{1, 2}, {3, 4}, {1.00000001, 2}}, MeasurementUnit::mm, 3},  // one unit of the last digit
      {{{1, 2}, {3, 4}, {1, 2.00000001}}, MeasurementUnit::mm, 3},
      {{{25.4, 0}, {3, 4}, {25.4000001, 0}}, MeasurementUnit::in, 2},  // same in inches
      {{{1, 2}, {1, 2}}, MeasurementUnit::mm, 1},
      {{{1, 2}}, MeasurementUnit::mm, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(count(c.contour, c.unit), c.vertices) << c.contour.back().x;
  }
}

TEST(Dxf, InchesScaleEveryCoordinate) {
  const std::vector<PlanePoint> contour{{25.4, -50.8}, {0, 12.7}};
  std::vector<std::string> lines = head("1", "2");
  for (const char* line : {"10", "1.00000000", "20", "-2.00000000", "10", "0.00000000", "20",
                           "0.50000000", "0", "ENDSEC", "0", "EOF"}) {
    lines.push_back(line);
  }
  EXPECT_EQ(camDxf(contour, MeasurementUnit::in), joined(lines));
}

TEST(Dxf, EmptyContourStillFormsTheFile) {
  std::vector<std::string> lines = head("4", "0");
  for (const char* line : {"0", "ENDSEC", "0", "EOF"}) lines.push_back(line);
  EXPECT_EQ(camDxf({}), joined(lines));
}

TEST(Dxf, NumbersAsToFixed8) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0.00000000"},
      {-0.0, "0.00000000"},           // -0 is not below zero
      {-0.000000001, "-0.00000000"},  // the Part's case: the sign of the value is kept
      {0.000000001, "0.00000000"},
      {-5e-9, "-0.00000001"},  // just above the tie in magnitude
      {1.5e-8, "0.00000001"},  // just below the tie: the exact value decides
      {2.5e-8, "0.00000002"},
      {0.123456785, "0.12345678"},    // 0.1234567849999… (shortest digits would say …79)
      {12.345678915, "12.34567892"},  // 12.3456789150000005…
      {1.000000005, "1.00000000"},
      {0.001953125, "0.00195313"},  // 2^-9: an exact tie, away from zero
      {-0.001953125, "-0.00195313"},
      {0.005859375, "0.00585938"},        // 3·2^-9
      {0.998046875, "0.99804688"},        // 511·2^-9
      {25.4 * (1 / 25.4), "1.00000000"},  // 0.99999999999999989
      {123456.789, "123456.78900000"},
      {-99.999999999, "-100.00000000"},
      {1e15, "1000000000000000.00000000"},
      {1e21, "1000000000000000000000.00000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(dxfNumber(c.value), c.text) << c.value;
  for (const double bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(dxfNumber(bad), std::domain_error);
    EXPECT_THROW(camDxf(std::vector<PlanePoint>{{0, bad}}), std::domain_error);
  }
}

// The fast route agrees with the correctly rounded text of the exact value, over many magnitudes.
TEST(Dxf, NumbersMatchTheExactRounding) {
  std::mt19937_64 random(14);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> exponent(-12, 9);
  for (int i = 0; i < 200000; ++i) {
    const double value = std::ldexp(mantissa(random), exponent(random) * 3 + (i % 3));
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, 8)
            .ptr;
    const std::string exact = (value < 0 ? "-" : "") + std::string(buffer, end);
    ASSERT_EQ(dxfNumber(value), exact) << value;
  }
}

TEST(Dxf, FileNameIsTheBaseNameAndDxf) {
  EXPECT_EQ(dxfFileName("disc.rev2"), "disc.rev2.dxf");
  EXPECT_EQ(dxfFileName(".lbwp"), ".lbwp.dxf");
  EXPECT_EQ(dxfFileName(exportBaseName(std::nullopt, Language::pt)), "Sem título.dxf");
  EXPECT_EQ(dxfFileName(exportBaseName(std::nullopt, Language::en)), "Untitled.dxf");
}

TEST(ExportNames, BaseAndTitleNames) {
  const struct {
    std::optional<std::string> path;
    Language language;
    const char* base;
    const char* title;
  } cases[] = {
      {std::nullopt, Language::en, "Untitled", "Untitled"},
      {std::nullopt, Language::pt, "Sem título", "Sem título"},
      {"C:\\cams\\disc.rev2.lbwp", Language::en, "disc.rev2", "disc.rev2.lbwp"},
      {"C:\\cams\\disc.rev2.lbwp", Language::pt, "disc.rev2", "disc.rev2.lbwp"},
      {"/home/ana/cams/.lbwp", Language::en, ".lbwp", ".lbwp"},
      {"/home/ana/cams/.lbwp", Language::pt, ".lbwp", ".lbwp"},
      {"/home/ana/cam1.lbwp", Language::pt, "cam1", "cam1.lbwp"},
      {"cam1.lbwp", Language::en, "cam1", "cam1.lbwp"},
      {"cam1", Language::en, "cam1", "cam1"},
      {"cams/v1.0/cam", Language::en, "cam", "cam"},  // a dot in a folder is not an extension
      {"cams\\v1.0/archive.tar.gz", Language::en, "archive.tar", "archive.tar.gz"},
      {"/tmp/name.", Language::en, "name", "name."},
      {"/tmp/..", Language::en, ".", ".."},
      {"/tmp/projeto ação.lbwp", Language::pt, "projeto ação", "projeto ação.lbwp"},
      {"", Language::en, "Untitled", "Untitled"},  // nothing to name the file by
      {"/tmp/cams/", Language::pt, "Sem título", "Sem título"},
  };
  for (const auto& c : cases) {
    const std::string where = c.path.value_or("(none)");
    EXPECT_EQ(exportBaseName(c.path, c.language), c.base) << where;
    EXPECT_EQ(titleName(c.path, c.language), c.title) << where;
  }
}

}  // namespace
}  // namespace lobewright
