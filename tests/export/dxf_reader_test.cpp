// The DXF of the examples' cams, read back by ezdxf: what CAD and CAM programs will see.
#include "export/dxf.h"
#include "model/units.h"
#include "project/examples.h"
#include "tests/support/folder_test.h"
#include "tests/support/python_readers.h"
#include "workspace/cam_model.h"
#include "workspace/cycle_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>

namespace lobewright {
namespace {

// The Profile the main window holds for an example.
Profile exampleProfile(int number) {
  const Project project = exampleProject(number);
  std::optional<CycleResult> cycle =
      solveWorkspaceCycle(project.points, project.selectedCurves, project.settings.resultResolution,
                          false, project.curveMatchMode, project.customCurves);
  CamModel model(project.settings, Language::en);
  model.load(project.cam, project.settings, std::move(cycle->plot));
  return *model.profile();
}

class DxfReader : public test::FolderTest {};

TEST_F(DxfReader, ExamplesReadBackAsTheirContour) {
  for (const int number : {1, 2}) {
    const Profile profile = exampleProfile(number);
    ASSERT_EQ(profile.points.size(), 361u);  // the examples sample every degree
    for (const MeasurementUnit unit : {MeasurementUnit::mm, MeasurementUnit::in}) {
      const std::string where =
          "example " + std::to_string(number) + (unit == MeasurementUnit::in ? " in" : " mm");
      const std::string name = "example" + std::to_string(number) + ".dxf";
      write(name, camDxf(profile.points, unit));
      const auto read = test::readDxfWithEzdxf(path(name));
      ASSERT_TRUE(read) << where;
      const nlohmann::json& dxf = *read;
      EXPECT_EQ(dxf["acadver"], "AC1015") << where;
      EXPECT_EQ(dxf["insunits"], unit == MeasurementUnit::in ? 1 : 4) << where;
      ASSERT_EQ(dxf["entities"].size(), 1u) << where;
      const nlohmann::json& polyline = dxf["entities"][0];
      EXPECT_EQ(polyline["type"], "LWPOLYLINE") << where;
      EXPECT_EQ(polyline["layer"], "0") << where;
      EXPECT_EQ(polyline["closed"], true) << where;
      // The cycle is continuous: the 360° sample is the 0° one, which the closed flag reaches.
      const std::size_t vertices = profile.points.size() - 1;
      ASSERT_EQ(polyline["count"], vertices) << where;
      EXPECT_EQ(polyline["declared"], vertices) << where;
      const double scale = lengthDisplayScale(unit);
      EXPECT_NEAR(profile.points.back().x, profile.points.front().x, 1e-9) << where;
      EXPECT_NEAR(profile.points.back().y, profile.points.front().y, 1e-9) << where;
      double worst = 0;
      for (std::size_t i = 0; i < vertices; ++i) {
        const double x = polyline["points"][i][0], y = polyline["points"][i][1];
        worst = std::max({worst, std::fabs(x - profile.points[i].x * scale),
                          std::fabs(y - profile.points[i].y * scale)});
      }
      EXPECT_LE(worst, 1e-8) << where;
      // No vertex is repeated: no edge of the polyline has zero length, the closing one included.
      for (std::size_t i = 0; i < vertices; ++i) {
        const auto& from = polyline["points"][i];
        const auto& to = polyline["points"][(i + 1) % vertices];
        EXPECT_NE(from, to) << where << " edge " << i;
      }
      // ezdxf's auditor finds nothing to report or repair in the minimal layout.
      EXPECT_EQ(dxf["audit"]["errors"].size(), 0u) << where << ": " << dxf["audit"].dump();
      EXPECT_EQ(dxf["audit"]["fixes"].size(), 0u) << where << ": " << dxf["audit"].dump();
    }
  }
}

// Example 1 has a roller follower: the file holds the cutting contour, a roller radius (15 mm)
// inside the pitch curve, never the pitch curve itself.
TEST_F(DxfReader, RollerCamExportsTheContourNotThePitchCurve) {
  const Profile profile = exampleProfile(1);
  ASSERT_TRUE(profile.pitchPoints && profile.rollerRadius);
  write("roller.dxf", camDxf(profile.points));
  const auto read = test::readDxfWithEzdxf(path("roller.dxf"));
  ASSERT_TRUE(read);
  const nlohmann::json& points = (*read)["entities"][0]["points"];
  // The 360° sample, on the 0° one, is left to the closed flag.
  ASSERT_EQ(points.size(), profile.pitchPoints->size() - 1);
  for (std::size_t i = 0; i < points.size(); i += 100) {
    const PlanePoint& pitch = (*profile.pitchPoints)[i];
    const double x = points[i][0], y = points[i][1];
    EXPECT_NEAR(std::hypot(x - pitch.x, y - pitch.y), *profile.rollerRadius, 1e-6) << i;
    EXPECT_LT(std::hypot(x, y), std::hypot(pitch.x, pitch.y)) << i;
  }
}

}  // namespace
}  // namespace lobewright
