// Writes one user guide as an A4 PDF from its HTML source and the program's screenshots: a title
// page, the contents, then the guide, every page after the title numbered.
// Usage: lobewright-guide-writer SOURCE.html PICTURES_FOLDER OUTPUT.pdf
//
// The source names its pictures by file name (<img src="main-light-en.png">); they are read from
// PICTURES_FOLDER, and a missing one fails the run, so a guide never ships with a hole in it.
// The few texts of the frame come from the source too: <title> and the <meta> entries
// lobewright-subtitle, lobewright-contents, lobewright-version ("... {version}") and
// lobewright-page ("... {page} ... {pages}").
#include "ui/logo.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <variant>
#include <vector>

namespace {

using namespace lobewright;

constexpr const char* kFontFamily = "DejaVu Sans";  // installed with the toolkit on Debian
constexpr int kResolution = 1200;                   // device units per inch
constexpr qreal kMarginMm = 20;
constexpr qreal kFooterGapMm = 8;
// A screenshot of the main window (1280 px wide) fills the text width; smaller windows keep the
// same scale, so every picture shows the interface at one size.
constexpr qreal kMainWindowPixels = 1280;
constexpr qreal kMostPictureHeight = 0.62;  // of the text height, leaving room for a caption

qreal mm(qreal millimetres) {
  return millimetres * kResolution / 25.4;
}

// The layout takes every length of the HTML (margins, paddings, indents, pictures' sizes) in
// pixels of a 96 dpi screen, the application being told to assume one, and scales them to the
// device.
qreal pixelsOfPoints(qreal points) {
  return points * 96 / 72;
}

qreal screenPixels(qreal deviceUnits) {
  return deviceUnits * 96 / kResolution;
}

// The guides' font, without ligatures, so that "fi" stays two letters for anyone searching or
// copying the text.
QFont guideFont(qreal pointSize) {
  QFont font(QString::fromUtf8(kFontFamily));
  font.setPointSizeF(pointSize);
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

struct FrameTexts {
  QString title, subtitle, contents, version, page;
};

std::optional<QString> metaContent(const QString& html, const QString& name) {
  const QRegularExpression meta(QStringLiteral("<meta\\s+name=\"%1\"\\s+content=\"([^\"]*)\"")
                                    .arg(QRegularExpression::escape(name)));
  const QRegularExpressionMatch match = meta.match(html);
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1);
}

std::optional<FrameTexts> frameTexts(const QString& html, const QTextDocument& document) {
  FrameTexts texts;
  texts.title = document.metaInformation(QTextDocument::DocumentTitle);
  const std::pair<const char*, QString*> metas[] = {{"lobewright-subtitle", &texts.subtitle},
                                                    {"lobewright-contents", &texts.contents},
                                                    {"lobewright-version", &texts.version},
                                                    {"lobewright-page", &texts.page}};
  bool complete = !texts.title.isEmpty();
  if (!complete) std::fprintf(stderr, "the guide has no <title>\n");
  for (const auto& [name, text] : metas) {
    const std::optional<QString> content = metaContent(html, QString::fromUtf8(name));
    if (!content) {
      std::fprintf(stderr, "the guide has no <meta name=\"%s\">\n", name);
      complete = false;
      continue;
    }
    *text = *content;
  }
  if (!complete) return std::nullopt;
  texts.version.replace(QStringLiteral("{version}"), QStringLiteral(LOBEWRIGHT_VERSION));
  return texts;
}

// Gives every picture the guide names its size at the guide's scale, and the document its image;
// answers the HTML with the sizes written in, or the names that could not be read. Sizes go into
// the HTML rather than into the laid-out document, whose piecemeal relayout can drop lines.
std::variant<QString, QStringList> placePictures(const QString& html, QTextDocument& document,
                                                 const QDir& folder, const QSizeF& textArea) {
  static const QRegularExpression picture(QStringLiteral("<img src=\"([^\"]+)\"\\s*/?>"));
  QString placed;
  QStringList missing;
  qsizetype copied = 0;
  for (auto it = picture.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const QString name = match.captured(1);
    QImage image(folder.filePath(name));
    if (image.isNull()) {
      missing.append(name);
      continue;
    }
    document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    qreal width = std::min(textArea.width(), textArea.width() * image.width() / kMainWindowPixels);
    qreal height = width * image.height() / image.width();
    if (height > textArea.height() * kMostPictureHeight) {
      height = textArea.height() * kMostPictureHeight;
      width = height * image.width() / image.height();
    }
    placed += html.mid(copied, match.capturedStart() - copied);
    placed += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
                  .arg(name)
                  .arg(screenPixels(width), 0, 'f', 2)
                  .arg(screenPixels(height), 0, 'f', 2);
    copied = match.capturedEnd();
  }
  if (!missing.isEmpty()) {
    missing.removeDuplicates();
    return missing;
  }
  return placed + html.mid(copied);
}

struct Heading {
  int level;
  QString text;
  int page;  // counted from 0 within the document
};

std::vector<Heading> headings(QTextDocument& document) {
  std::vector<Heading> found;
  const qreal pageHeight = document.pageSize().height();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const int level = block.blockFormat().headingLevel();
    if (level < 1 || level > 2) continue;
    const QRectF box = document.documentLayout()->blockBoundingRect(block);
    found.push_back({level, block.text().simplified(), static_cast<int>(box.top() / pageHeight)});
  }
  return found;
}

// The contents as a document of its own, laid out on pages of the same size.
void buildContents(QTextDocument& contents, const FrameTexts& texts,
                   const std::vector<Heading>& entries, int firstBodyPage) {
  QString html = QStringLiteral(
                     "<h1>%1</h1><table width=\"100%\" cellspacing=\"0\" "
                     "cellpadding=\"%2\">")
                     .arg(texts.contents.toHtmlEscaped())
                     .arg(qRound(pixelsOfPoints(2)));
  for (const Heading& entry : entries) {
    const bool chapter = entry.level == 1;
    html += QStringLiteral(
                "<tr><td style=\"padding-left: %1px;%2\">%3</td>"
                "<td align=\"right\" style=\"%2\">%4</td></tr>")
                .arg(qRound(chapter ? 0 : pixelsOfPoints(14)))
                .arg(chapter ? QStringLiteral(" font-weight: bold; padding-top: %1px;")
                                   .arg(qRound(pixelsOfPoints(6)))
                             : QString())
                .arg(entry.text.toHtmlEscaped())
                .arg(firstBodyPage + entry.page);
  }
  html += QStringLiteral("</table>");
  contents.setHtml(html);
}

void drawTitlePage(QPainter& painter, const FrameTexts& texts, const QRectF& page) {
  const qreal logoSide = mm(55);
  paintLogo(painter,
            QRectF(page.center().x() - logoSide / 2, page.top() + mm(45), logoSide, logoSide));
  qreal y = page.top() + mm(45) + logoSide + mm(18);
  const auto line = [&](const QString& text, qreal points, bool bold, const QColor& colour) {
    QFont font = guideFont(points);
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(colour);
    const qreal height = QFontMetricsF(font, painter.device()).height();
    painter.drawText(QRectF(page.left(), y, page.width(), height * 2.2),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    y += height * 1.9;
  };
  line(texts.title, 26, true, QColor(0x16, 0x3c, 0x66));
  line(texts.subtitle, 13, false, QColor(0x33, 0x41, 0x55));
  line(texts.version, 11, false, QColor(0x5a, 0x5a, 0x5a));
}

void drawFooter(QPainter& painter, const FrameTexts& texts, const QRectF& body, int page,
                int pages) {
  painter.setFont(guideFont(8));
  painter.setPen(QPen(QColor(0xb2, 0xb2, 0xb2), mm(0.2)));
  const qreal top = body.bottom() + mm(kFooterGapMm) / 2;
  painter.drawLine(QPointF(body.left(), top), QPointF(body.right(), top));
  painter.setPen(QColor(0x5a, 0x5a, 0x5a));
  const QRectF band(body.left(), top + mm(1.5), body.width(), mm(6));
  painter.drawText(band, Qt::AlignLeft | Qt::AlignTop, texts.title);
  QString number = texts.page;
  number.replace(QStringLiteral("{page}"), QString::number(page));
  number.replace(QStringLiteral("{pages}"), QString::number(pages));
  painter.drawText(band, Qt::AlignRight | Qt::AlignTop, number);
}

// Draws every page of a paginated document, numbering them from `firstPage`.
void drawDocument(QPainter& painter, QPdfWriter& writer, QTextDocument& document,
                  const FrameTexts& texts, const QRectF& body, int firstPage, int pages) {
  const qreal pageHeight = document.pageSize().height();
  for (int index = 0; index < document.pageCount(); ++index) {
    writer.newPage();
    painter.save();
    painter.translate(body.left(), body.top() - index * pageHeight);
    const QRectF visible(0, index * pageHeight, body.width(), pageHeight);
    painter.setClipRect(visible);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = visible;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
    drawFooter(painter, texts, body, firstPage + index, pages);
  }
}

void prepare(QTextDocument& document, QPdfWriter& writer, const QSizeF& textArea) {
  document.documentLayout()->setPaintDevice(&writer);
  document.setDefaultFont(guideFont(9.5));
  document.setDocumentMargin(0);
  document.setIndentWidth(pixelsOfPoints(16));
  // Margins in points, written in screen pixels.
  QString style = QStringLiteral(
      "h1 { font-size: 18pt; color: #163c66; margin-top: 0px; margin-bottom: {10}px; }"
      "h2 { font-size: 13pt; color: #245f9e; margin-top: {14}px; margin-bottom: {6}px; }"
      "p, li { line-height: 122%; }"
      "p { margin-top: 0px; margin-bottom: {7}px; }"
      "li { margin-bottom: {3}px; }"
      "ul { margin-top: 0px; margin-bottom: {7}px; }"
      "p.picture { margin-top: {4}px; margin-bottom: {2}px; line-height: 100%; }"
      "p.caption { font-size: 8.5pt; color: #475569; margin-bottom: {12}px; }"
      "code { font-family: 'DejaVu Sans Mono'; }");
  for (const int size : {2, 3, 4, 6, 7, 10, 12, 14}) {
    style.replace(QStringLiteral("{%1}").arg(size), QString::number(qRound(pixelsOfPoints(size))));
  }
  document.setDefaultStyleSheet(style);
  document.setPageSize(textArea);
}

// With SOURCE_DATE_EPOCH set (scripts/guides sets the time of the checked-out commit), the PDF
// carries that date instead of the time of writing, so that writing the same guide again gives
// the same bytes. The date keeps its length, so the file's offsets stay right.
bool stampSourceDate(const QString& path) {
  bool valid = false;
  const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&valid);
  if (!valid) return true;
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
  QByteArray bytes = file.readAll();
  const QByteArray label = "/CreationDate (D:";
  const qsizetype at = bytes.indexOf(label) + label.size();
  const QByteArray date = QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC)
                              .toString(QStringLiteral("yyyyMMddHHmmss"))
                              .toLatin1();
  if (at < label.size() || bytes.mid(at + date.size(), 2) != "Z)") return false;
  bytes.replace(at, date.size(), date);
  return file.seek(0) && file.write(bytes) == bytes.size();
}

// Lays the guide out and writes it to `path`: the title page, the contents, then the guide. Says
// why on the standard error when it cannot.
bool writeGuide(const QString& html, const QDir& pictures, const char* picturesName,
                const QString& path) {
  QPdfWriter writer(path);
  writer.setResolution(kResolution);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  writer.setCreator(QStringLiteral("Lobewright"));
  const QRectF page(QPointF(0, 0), QSizeF(mm(210), mm(297)));
  const QRectF body =
      page.adjusted(mm(kMarginMm), mm(kMarginMm), -mm(kMarginMm), -mm(kMarginMm + kFooterGapMm));

  QTextDocument guide;
  prepare(guide, writer, body.size());
  const auto placed = placePictures(html, guide, pictures, body.size());
  if (const auto* missing = std::get_if<QStringList>(&placed)) {
    for (const QString& name : *missing) {
      std::fprintf(stderr, "no picture %s in %s\n", qPrintable(name), picturesName);
    }
    return false;
  }
  guide.setHtml(std::get<QString>(placed));
  const std::optional<FrameTexts> texts = frameTexts(html, guide);
  if (!texts) return false;
  writer.setTitle(texts->title);
  const std::vector<Heading> entries = headings(guide);

  // The contents' length does not depend on the page numbers it shows, but their first page
  // depends on its length: lay it out once to count its pages.
  QTextDocument contents;
  prepare(contents, writer, body.size());
  buildContents(contents, *texts, entries, 0);
  const int firstBodyPage = 2 + contents.pageCount();
  buildContents(contents, *texts, entries, firstBodyPage);
  const int pages = firstBodyPage - 1 + guide.pageCount();

  QPainter painter(&writer);
  painter.setRenderHint(QPainter::Antialiasing);
  drawTitlePage(painter, *texts, page);
  drawDocument(painter, writer, contents, *texts, body, 2, pages);
  drawDocument(painter, writer, guide, *texts, body, firstBodyPage, pages);
  if (!painter.end()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    QFile::remove(path);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The same bytes for the same guide: hashing in a fixed order, and the time in UTC, which the
  // PDF's date then writes with its fixed-length zone "Z".
  QHashSeed::setDeterministicGlobalSeed();
  qputenv("TZ", "UTC");
  QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
  QGuiApplication application(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: lobewright-guide-writer SOURCE.html PICTURES_FOLDER OUTPUT.pdf\n");
    return 2;
  }
  initUiResources();
  QFile source(QString::fromLocal8Bit(argv[1]));
  if (!source.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const QString html = QString::fromUtf8(source.readAll());
  const QDir pictures(QString::fromLocal8Bit(argv[2]));
  const QString output = QString::fromLocal8Bit(argv[3]);

  // The PDF is written beside its destination and moved over it only when complete.
  const QString partial = output + QStringLiteral(".part");
  if (!writeGuide(html, pictures, argv[2], partial)) return 1;
  if (!stampSourceDate(partial)) {
    std::fprintf(stderr, "cannot date %s\n", qPrintable(partial));
    QFile::remove(partial);
    return 1;
  }
  std::error_code error;
  std::filesystem::rename(partial.toStdString(), output.toStdString(), error);
  if (error) {
    std::fprintf(stderr, "cannot write %s: %s\n", argv[3], error.message().c_str());
    return 1;
  }
  std::printf("%s\n", argv[3]);
  return 0;
}
