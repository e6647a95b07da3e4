# The Debian package of the installation (`cpack -G DEB` in a build folder, or scripts/package).
# Its runtime dependencies are read from the programs' linked libraries by dpkg-shlibdeps; the
# menu entry, the file type and the icons are taken up by the desktop, MIME and icon databases
# through the triggers their own packages declare on those folders, so no maintainer scripts are
# needed.
set(LOBEWRIGHT_PACKAGE_MAINTAINER "Lobewright developers <lobewright@example.org>" CACHE STRING
  "The Debian package's Maintainer field")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lobewright)
set(CPACK_PACKAGE_VENDOR Lobewright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${LOBEWRIGHT_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design of disc cams with a translating follower")
set(CPACK_PACKAGE_DESCRIPTION
  "Lobewright designs disc cams driven by a translating follower, flat-faced or a roller with
an offset. The motion program is typed segment by segment, each with a motion law chosen
from the classical laws or defined as a custom polynomial or B-spline. The program shows
displacement, velocity, acceleration and jerk over the cycle, proposes compatible law
sequences, finds and corrects discontinuities, and synthesises the cam contour with its
pressure angle and curvature. Designs export to DXF, XLSX and a PDF report.

The package holds the desktop program (lobewright, in Brazilian Portuguese and English),
the command-line tool lobewright-cli and the user guides.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LOBEWRIGHT_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened at run time when a workbook is written, so the programs' links do not name it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libxlsxwriter4")
# Opening the user guide and the project files from the file manager goes through these.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "xdg-utils, shared-mime-info, desktop-file-utils, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
