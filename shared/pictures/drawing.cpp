/*
 * Builds the adapter picture from painted parts and runs the program that writes or checks picture
 * files. drawAdapter lays its parts on the 153 by 100 grid in a fixed order: shadow, computer
 * connector, bus terminal, then box, label plate and lamps, so each later shape covers the earlier
 * ones where they meet. All text is set in the one family kFontFamily through pictureFont and
 * fittedFont. runPictureProgram calls each Picture's Draw function, which in draw_pictures.cpp
 * goes through drawImage, and either saves the result as PNG or compares it with the file already
 * in the folder.
 */
#include "shared/pictures/drawing.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <cstring>

namespace shared::drawing {
namespace {

// Exit status for a check that cannot run because the font is absent. It is kept apart from 1,
// which means a picture differs or could not be read or written.
constexpr int kFontMissing = 77;

const QColor kTerminalGreen(0x2e, 0x7d, 0x32);
const QColor kMetal(0xc8, 0xcc, 0xd0);
const QColor kInk(0x1b, 0x1f, 0x24);

QLinearGradient verticalGradient(const QRectF& area, const QColor& top, const QColor& bottom) {
  QLinearGradient gradient(area.topLeft(), area.bottomLeft());
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  return gradient;
}

void drawShadow(QPainter& painter, const QRectF& under) {
  QRadialGradient shade(under.center(), under.width() / 2);
  shade.setColorAt(0, QColor(0, 0, 0, 70));
  shade.setColorAt(1, QColor(0, 0, 0, 0));
  // save and restore keep the squashing transform below from reaching the parts drawn after the
  // shadow.
  painter.save();
  painter.translate(under.center());
  // The radial fade is drawn as a circle of radius width/2, then squashed vertically about the
  // centre. For the adapter's 118 by 12 area the radius is 59 and the vertical scale 12/118, so
  // the circle becomes an ellipse 118 wide and 12 high.
  painter.scale(1, under.height() / under.width());
  painter.translate(-under.center());
  painter.setPen(Qt::NoPen);
  painter.setBrush(shade);
  painter.drawEllipse(under.center(), under.width() / 2, under.width() / 2);
  painter.restore();
}

// A nine-pin serial socket seen from the side: its shell with the pins and two screws.
void drawSerialConnector(QPainter& painter) {
  QPolygonF shell;
  shell << QPointF(17, 33) << QPointF(6, 37) << QPointF(6, 61) << QPointF(17, 65);
  painter.setPen(QPen(QColor(0x6b, 0x72, 0x7a), 1));
  painter.setBrush(verticalGradient(shell.boundingRect(), QColor(0xe4, 0xe7, 0xea), kMetal));
  painter.drawPolygon(shell);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x4a, 0x50, 0x57));
  // Nine pins in two staggered rows: five at x 10 from y 40 to 58, and four at x 13.5 shifted half
  // a step (2.25) so that they sit between the first row's pins.
  for (int pin = 0; pin < 5; ++pin) {
    painter.drawEllipse(QPointF(10, 40 + pin * 4.5), 1.1, 1.1);
  }
  for (int pin = 0; pin < 4; ++pin) {
    painter.drawEllipse(QPointF(13.5, 42.25 + pin * 4.5), 1.1, 1.1);
  }
  painter.setPen(QPen(QColor(0x6b, 0x72, 0x7a), 1));
  painter.setBrush(kMetal);
  // The two screws sit just above and below the shell, which runs from y 33 to 65.
  painter.drawEllipse(QPointF(11, 28), 3, 3);
  painter.drawEllipse(QPointF(11, 70), 3, 3);
}

// A USB socket with its cable leaving to the left.
void drawUsbConnector(QPainter& painter) {
  painter.setPen(QPen(QColor(0x3a, 0x3f, 0x45), 5, Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::NoBrush);
  QPainterPath cable(QPointF(2, 78));
  cable.cubicTo(QPointF(2, 60), QPointF(4, 50), QPointF(8, 49));
  painter.drawPath(cable);
  const QRectF plug(5, 40, 13, 18);
  painter.setPen(QPen(QColor(0x6b, 0x72, 0x7a), 1));
  painter.setBrush(verticalGradient(plug, QColor(0xe4, 0xe7, 0xea), kMetal));
  painter.drawRoundedRect(plug, 2, 2);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x4a, 0x50, 0x57));
  painter.drawRect(QRectF(8, 44, 7, 10));
}

// The bus terminal: four screws (SDA, SCL, ground, /INT) and their wires.
void drawBusTerminal(QPainter& painter) {
  // The block starts at x 134, under the right edge of the box, which ends at 136, so the box
  // drawn later hides its left two pixels.
  const QRectF block(134, 29, 12, 42);
  painter.setPen(QPen(kTerminalGreen.darker(150), 1));
  painter.setBrush(verticalGradient(block, kTerminalGreen.lighter(125), kTerminalGreen));
  painter.drawRoundedRect(block, 2, 2);
  const QColor wires[] = {QColor(0x1e, 0x88, 0xe5), QColor(0xfd, 0xd8, 0x35), kInk,
                          QColor(0xf5, 0xf5, 0xf5)};
  for (int screw = 0; screw < 4; ++screw) {
    // Screw centres fall at 34.5, 44.8, 55.1 and 65.4, all inside the block's 29 to 71.
    const qreal y = 34.5 + screw * 10.3;
    painter.setPen(QPen(wires[screw].darker(130), 0.8));
    painter.setBrush(wires[screw]);
    // Each wire stub runs from x 146 to 153, the right edge of the adapter area.
    painter.drawRoundedRect(QRectF(146, y - 1.6, 7, 3.2), 1, 1);
    painter.setPen(QPen(QColor(0x55, 0x5b, 0x61), 0.8));
    painter.setBrush(kMetal);
    painter.drawEllipse(QPointF(140, y), 3.2, 3.2);
    // The slanted line across each screw head is its slot.
    painter.drawLine(QPointF(138, y + 1.6), QPointF(142, y - 1.6));
  }
}

void drawLamp(QPainter& painter, const QPointF& at, const QColor& colour) {
  // A glow of radius 5 that fades to transparent at its edge, with a small brighter dot drawn over
  // its centre.
  QRadialGradient glow(at, 5);
  glow.setColorAt(0, colour.lighter(140));
  glow.setColorAt(0.5, colour);
  glow.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(glow);
  painter.drawEllipse(at, 5, 5);
  painter.setBrush(colour.lighter(170));
  painter.drawEllipse(at, 1.2, 1.2);
}

// Checked before anything is drawn because QFont falls back to another family when the named one
// is absent, and the pictures would then come out different without any error.
bool fontInstalled() {
  return QFontDatabase::families().contains(QString::fromLatin1(kFontFamily));
}

// Both images go to one format before comparing because QImage equality also requires equal
// formats, while the drawn image is premultiplied and a loaded PNG has whatever format the reader
// gives it.
QImage comparable(const QImage& image) {
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

QFont pictureFont(qreal pixelSize, bool bold, bool italic) {
  QFont font(QString::fromLatin1(kFontFamily));
  font.setPixelSize(qRound(pixelSize));
  font.setBold(bold);
  font.setItalic(italic);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QFont fittedFont(const QString& text, qreal maxWidth, qreal maxPixelSize, bool bold) {
  QFont font = pictureFont(maxPixelSize, bold);
  // Tries whole pixel sizes downward from maxPixelSize and stops at the first whose advance fits.
  // For the plate's 92 pixels, a name 100 pixels wide at 15 is tried at 14, 13 and so on. When no
  // size down to 7 fits, the font is left at 7 pixels even though the text is wider than maxWidth.
  for (int size = qRound(maxPixelSize); size > 6; --size) {
    font.setPixelSize(size);
    if (QFontMetricsF(font).horizontalAdvance(text) <= maxWidth) {
      break;
    }
  }
  return font;
}

void drawAdapter(QPainter& painter, const AdapterLook& look) {
  // The shadow goes first so that everything else covers it; its area, y 84 to 96, reaches two
  // pixels under the box's bottom edge at 86.
  drawShadow(painter, QRectF(18, 84, 118, 12));
  if (look.Link == Connector::Serial) {
    drawSerialConnector(painter);
  } else {
    drawUsbConnector(painter);
  }
  drawBusTerminal(painter);

  // The box is drawn after the connector and terminal so that it covers their inner ends.
  const QRectF body(16, 14, 120, 72);
  painter.setPen(QPen(look.Body.darker(170), 1.5));
  QLinearGradient shade = verticalGradient(body, look.Body.lighter(140), look.Body.darker(125));
  // The extra stop puts the plain body colour just above the middle, between the lighter top and
  // the darker bottom.
  shade.setColorAt(0.45, look.Body);
  painter.setBrush(shade);
  painter.drawRoundedRect(body, 9, 9);
  painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
  // A faint white highlight just inside the box's top edge at y 14.
  painter.drawLine(QPointF(25, 16.5), QPointF(127, 16.5));

  const QRectF plate(25, 24, 102, 28);
  painter.setPen(QPen(look.Body.darker(200), 1));
  painter.setBrush(verticalGradient(plate, QColor(0xff, 0xff, 0xff), QColor(0xe9, 0xec, 0xef)));
  painter.drawRoundedRect(plate, 4, 4);
  painter.setPen(kInk);
  // The name is fitted to the plate's width less 10, which is 92 pixels, starting from 15 pixels
  // bold.
  painter.setFont(fittedFont(look.Name, plate.width() - 10, 15, true));
  painter.drawText(plate, Qt::AlignCenter, look.Name);

  painter.setPen(QColor(0xff, 0xff, 0xff, 230));
  painter.setFont(pictureFont(10));
  painter.drawText(QRectF(27, 58, 70, 16), Qt::AlignLeft | Qt::AlignVCenter, look.PartNumber);
  drawLamp(painter, QPointF(112, 66), QColor(0x43, 0xd1, 0x5a));
  drawLamp(painter, QPointF(123, 66), QColor(0xff, 0xa7, 0x26));
}

QImage drawImage(int width, int height, const std::function<void(QPainter&)>& draw) {
  // The image is filled with transparent first because a newly constructed QImage's pixels are not
  // initialised.
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  draw(painter);
  // Ending the painter here finishes all painting on the image before the caller gets it.
  painter.end();
  return image;
}

int runPictureProgram(int argc, char** argv, const std::vector<Picture>& pictures) {
  // Only two argument forms are accepted: FOLDER alone (argc 2) writes, and --check FOLDER (argc
  // 3) compares. Anything else prints the usage and returns 2.
  const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: %s [--check] FOLDER\n", argv[0]);
    return 2;
  }
  // Fonts need a platform; the pictures need no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    // Set only when the variable is empty or unset, so a platform the caller chose is kept; it has
    // to be in place before QGuiApplication is created.
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication application(argc, argv);
  if (!fontInstalled()) {
    std::fprintf(stderr, "%s: the font \"%s\" is not installed; the pictures are drawn in it\n",
                 argv[0], kFontFamily);
    // In check mode a missing font gives kFontMissing, so no picture is reported as differing; in
    // write mode it is a plain failure, 1.
    return check ? kFontMissing : 1;
  }
  // The folder is the last argument: argv[2] after --check, argv[1] otherwise.
  const QDir folder(QString::fromLocal8Bit(argv[check ? 2 : 1]));
  int failures = 0;
  for (const Picture& picture : pictures) {
    const QString path = folder.filePath(picture.FileName);
    const QImage drawn = picture.Draw();
    if (!check) {
      if (!drawn.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++failures;
      }
      // A failed save is counted and the loop moves on to the next picture; writing never compares
      // anything.
      continue;
    }
    // A null QImage covers both a missing file and one that cannot be read as a picture.
    const QImage kept(path);
    if (kept.isNull()) {
      std::fprintf(stderr, "%s is missing or not a picture\n", qPrintable(path));
      ++failures;
    } else if (comparable(kept) != comparable(drawn)) {
      std::fprintf(stderr, "%s is not what the program draws: redraw the pictures\n",
                   qPrintable(path));
      ++failures;
    }
  }
  // Every picture is drawn and then written or checked, each failure reported on its own, before
  // the status is decided; any failure gives 1.
  return failures == 0 ? 0 : 1;
}

}  // namespace shared::drawing
