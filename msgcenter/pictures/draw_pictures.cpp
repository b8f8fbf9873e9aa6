// Draws the Message Center's own pictures, the two of its About window: the program's emblem (a
// list of messages going out) and the bench it serves (a computer, an adapter, a bus with its
// devices). `draw_msgcenter_pictures msgcenter/pictures` writes them; the build's test checks
// that the files there are what this program draws.

#include <QLinearGradient>

#include "msgcenter/about_pictures.h"
#include "shared/pictures/drawing.h"

namespace msgcenter {
namespace {

using shared::drawing::AdapterLook;
using shared::drawing::Connector;
using shared::drawing::drawImage;
using shared::drawing::Picture;
using shared::drawing::pictureFont;

const QColor kNavy(0x1f, 0x4e, 0x8c);
const QColor kTeal(0x00, 0x83, 0x8f);
const QColor kInk(0x1b, 0x1f, 0x24);
const QColor kRule(0xb0, 0xb8, 0xc0);

// A sheet holding a message list, rows of writes and reads, and a round arrow sending it.
void drawEmblem(QPainter& painter) {
  const QRectF sheet(6, 4, 44, 54);
  painter.setPen(QPen(kRule.darker(130), 1));
  painter.setBrush(QColor(0xfb, 0xfc, 0xfd));
  painter.drawRoundedRect(sheet, 4, 4);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kNavy);
  painter.drawRoundedRect(QRectF(6, 4, 44, 10), 4, 4);
  painter.drawRect(QRectF(6, 9, 44, 5));
  const QColor directions[] = {QColor(0x43, 0xa0, 0x47), QColor(0x1e, 0x88, 0xe5),
                               QColor(0x43, 0xa0, 0x47), QColor(0x43, 0xa0, 0x47),
                               QColor(0x1e, 0x88, 0xe5)};
  const qreal dataLengths[] = {24, 14, 20, 27, 10};
  for (int row = 0; row < 5; ++row) {
    const qreal y = 19 + row * 7.5;
    painter.setBrush(directions[row]);
    painter.drawRoundedRect(QRectF(11, y, 5, 5), 1, 1);
    painter.setBrush(kRule);
    painter.drawRoundedRect(QRectF(19, y + 1, dataLengths[row], 3), 1.5, 1.5);
  }

  const QPointF centre(46, 46);
  QLinearGradient shade(QPointF(46, 32), QPointF(46, 60));
  shade.setColorAt(0, kTeal.lighter(130));
  shade.setColorAt(1, kTeal);
  painter.setPen(QPen(Qt::white, 2));
  painter.setBrush(shade);
  painter.drawEllipse(centre, 14, 14);
  QPolygonF arrow;
  arrow << QPointF(38, 43) << QPointF(46, 43) << QPointF(46, 38) << QPointF(55, 46)
        << QPointF(46, 54) << QPointF(46, 49) << QPointF(38, 49);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawPolygon(arrow);
}

void drawComputer(QPainter& painter) {
  const QRectF screen(4, 10, 40, 28);
  painter.setPen(QPen(kInk, 1));
  painter.setBrush(QColor(0x37, 0x47, 0x4f));
  painter.drawRoundedRect(screen, 3, 3);
  QLinearGradient glass(screen.topLeft(), screen.bottomLeft());
  glass.setColorAt(0, QColor(0xe3, 0xf2, 0xfd));
  glass.setColorAt(1, QColor(0xbb, 0xde, 0xfb));
  painter.setPen(Qt::NoPen);
  painter.setBrush(glass);
  painter.drawRect(QRectF(7, 13, 34, 22));
  painter.setBrush(kRule);
  for (int row = 0; row < 4; ++row) {
    painter.drawRect(QRectF(10, 16 + row * 4.5, 14 + (row % 2) * 10, 2));
  }
  painter.setBrush(QColor(0x37, 0x47, 0x4f));
  painter.drawRect(QRectF(20, 38, 8, 6));
  painter.drawRoundedRect(QRectF(12, 44, 24, 3), 1.5, 1.5);
}

// Two bus lines across the right half, with three devices hanging on them.
void drawBus(QPainter& painter) {
  // Level with the adapter's first two wires.
  const qreal sda = 22;
  const qreal scl = 27;
  painter.setPen(QPen(QColor(0x1e, 0x88, 0xe5), 2));
  painter.drawLine(QPointF(124, sda), QPointF(200, sda));
  painter.setPen(QPen(QColor(0xf9, 0xa8, 0x25), 2));
  painter.drawLine(QPointF(124, scl), QPointF(200, scl));
  // The names sit just above and below their lines, which are closer than a line of text.
  painter.setPen(kInk);
  painter.setFont(pictureFont(7));
  painter.drawText(QRectF(202, sda - 7, 18, 8), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("SDA"));
  painter.drawText(QRectF(202, scl, 18, 8), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("SCL"));
  for (int device = 0; device < 3; ++device) {
    const qreal x = 134 + device * 24;
    painter.setPen(QPen(QColor(0x1e, 0x88, 0xe5), 1.2));
    painter.drawLine(QPointF(x + 4, sda), QPointF(x + 4, 42));
    painter.setPen(QPen(QColor(0xf9, 0xa8, 0x25), 1.2));
    painter.drawLine(QPointF(x + 10, scl), QPointF(x + 10, 42));
    const QRectF chip(x, 42, 14, 12);
    painter.setPen(QPen(kInk, 1));
    painter.setBrush(QColor(0x26, 0x32, 0x38));
    painter.drawRoundedRect(chip, 1.5, 1.5);
    painter.setPen(QPen(kRule, 1));
    for (int pin = 0; pin < 3; ++pin) {
      painter.drawLine(QPointF(x + 3 + pin * 4, 54), QPointF(x + 3 + pin * 4, 57));
    }
  }
}

void drawBench(QPainter& painter) {
  drawComputer(painter);
  painter.setPen(QPen(QColor(0x3a, 0x3f, 0x45), 2.5, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(44, 28), QPointF(55, 28));
  painter.save();
  painter.translate(52, 6);
  painter.scale(72.0 / shared::drawing::kAdapterWidth, 72.0 / shared::drawing::kAdapterWidth);
  shared::drawing::drawAdapter(
      painter,
      AdapterLook{QStringLiteral("Vantor"), QStringLiteral("#VT-10"), Connector::Serial, kNavy});
  painter.restore();
  drawBus(painter);
}

std::vector<Picture> pictures() {
  return {
      {kAboutEmblemPicture, [] { return drawImage(64, 64, drawEmblem); }},
      {kAboutBusPicture, [] { return drawImage(220, 60, drawBench); }},
  };
}

}  // namespace
}  // namespace msgcenter

int main(int argc, char** argv) {
  return shared::drawing::runPictureProgram(argc, argv, msgcenter::pictures());
}
