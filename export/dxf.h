// The cam contour as a minimal DXF drawing: a header that names the version and the
// unit, and one closed lightweight polyline through the contour's points, nothing else (no
// tables, blocks, handles, colours or line types: the polyline takes the defaults of layer "0").
#pragma once

#include "geometry/profile.h"
#include "model/project.h"

#include <span>
#include <string>
#include <string_view>

namespace lobewright {

// A coordinate as the DXF file writes it: fixed-point with exactly 8 decimals and a '.', the
// exact value rounded to the nearest 1e-8 (an exact tie away from zero), a '-' for every value
// below zero even when it rounds to zero (-0.000000001 → "-0.00000000"; -0 → "0.00000000"), as
// ECMAScript's toFixed(8) writes numbers below 1e21. Raises std::domain_error for a value that
// is not finite.
std::string dxfNumber(double value);

// The whole file: group-code and value lines joined by CR LF, no line end after the last one
// ("EOF"). $ACADVER AC1015; $INSUNITS 4 for mm, 1 for inches; one LWPOLYLINE on layer "0",
// closed (70 = 1), with one vertex per point in the given order, each coordinate in mm times
// lengthDisplayScale(unit); a last point written exactly as the first is left out, since the
// closed flag already joins the last vertex to the first. Pure ASCII, so also its UTF-8 bytes.
// Raises std::domain_error when a coordinate is not finite.
std::string camDxf(std::span<const PlanePoint> contour, MeasurementUnit unit = MeasurementUnit::mm);

// The name a save dialog offers: the export base name followed by ".dxf".
std::string dxfFileName(std::string_view exportBaseName);

}  // namespace lobewright
