// Draws the pictures both programs share: the adapter models for the choosers, the product's
// logo and icon. `draw_shared_pictures shared/pictures` writes them; the build's test checks
// that the files there are what this program draws.

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>

#include "shared/adapter_pictures.h"
#include "shared/pictures/drawing.h"

namespace shared::drawing {
namespace {

using adapters::AdapterModel;

const QColor kNavy(0x1f, 0x4e, 0x8c);
const QColor kTeal(0x00, 0x83, 0x8f);

struct ModelLook {
  AdapterModel Model;
  AdapterLook Look;
};

// Frame-based models in blues and violet, the ASCII models over a serial port in teals, those
// over USB in their own colours.
const std::vector<ModelLook>& modelLooks() {
  static const std::vector<ModelLook> looks = {
      {AdapterModel::Vantor, {"Vantor", "#VT-10", Connector::Serial, kNavy}},
      {AdapterModel::VantorDU,
       {"Vantor D/U", "#VT-10D/U", Connector::Usb, QColor(0x2b, 0x6c, 0xb0)}},
      {AdapterModel::VarClk, {"Variable", "#VT-10-V", Connector::Serial, QColor(0x5b, 0x3f, 0x98)}},
      {AdapterModel::VantorNX,
       {"Vantor/NX", "#VT-20", Connector::Serial, QColor(0x00, 0x79, 0x6b)}},
      {AdapterModel::VantorQX, {"Vantor/QX", "#VT-30", Connector::Serial, kTeal}},
      {AdapterModel::VantorLX, {"Vantor/LX", "#VT-40", Connector::Usb, QColor(0x45, 0x5a, 0x64)}},
      {AdapterModel::Dorrit, {"Dorrit", "#DR-70", Connector::Usb, QColor(0xad, 0x14, 0x57)}},
      {AdapterModel::VantorKX, {"Vantor/KX", "#VT-60", Connector::Usb, QColor(0x6d, 0x4c, 0x41)}},
  };
  return looks;
}

// A clock line of `periods` square periods between `left` and `right`, low at `low`.
QPainterPath squareWave(qreal left, qreal right, qreal high, qreal low, int periods) {
  const qreal half = (right - left) / (2 * periods);
  QPainterPath wave(QPointF(left, low));
  qreal x = left;
  for (int period = 0; period < periods; ++period) {
    wave.lineTo(x, high);
    wave.lineTo(x + half, high);
    wave.lineTo(x + half, low);
    wave.lineTo(x + 2 * half, low);
    x += 2 * half;
  }
  return wave;
}

void drawLogo(QPainter& painter) {
  const QRectF word(4, 0, 156, 36);
  QLinearGradient ink(word.topLeft(), word.bottomLeft());
  ink.setColorAt(0, kNavy.lighter(135));
  ink.setColorAt(1, kNavy);
  QPainterPath text;
  const QFont font = pictureFont(32, true, true);
  text.addText(QPointF(6, 31), font, QStringLiteral("Vantor"));
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  painter.drawPath(text);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kTeal, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  painter.drawPath(squareWave(6, 150, 37, 45, 6));
}

void drawIcon(QPainter& painter) {
  const QRectF tile(1, 1, 30, 30);
  QLinearGradient shade(tile.topLeft(), tile.bottomLeft());
  shade.setColorAt(0, kNavy.lighter(140));
  shade.setColorAt(1, kNavy);
  painter.setPen(QPen(kNavy.darker(140), 1));
  painter.setBrush(shade);
  painter.drawRoundedRect(tile, 6, 6);
  painter.setPen(Qt::white);
  painter.setFont(pictureFont(19, true));
  painter.drawText(QRectF(0, 0, 32, 24), Qt::AlignCenter, QStringLiteral("V"));
  painter.setPen(QPen(QColor(0x80, 0xde, 0xea), 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(squareWave(6, 26, 23, 27, 3));
}

// The programs' desktop icons (packaging/icons/*.svg) drawn again, shape for shape, on their
// 64 by 64 grid: a rounded tile shaded from top to bottom, the program's sign, the bus clock.
void drawProgramTile(QPainter& painter, const QColor& top, const QColor& bottom,
                     const QColor& edge) {
  const QRectF tile(2, 2, 60, 60);
  QLinearGradient shade(tile.topLeft(), tile.bottomLeft());
  shade.setColorAt(0, top);
  shade.setColorAt(1, bottom);
  painter.setPen(QPen(edge, 2));
  painter.setBrush(shade);
  painter.drawRoundedRect(tile, 12, 12);
}

// The clock below the sign: up at 10, six pixels high and low, down at 52, on to 54.
void drawProgramClock(QPainter& painter, qreal high, qreal low, const QColor& colour) {
  QPainterPath clock(QPointF(10, low));
  for (qreal x = 10; x < 52; x += 12) {
    clock.lineTo(x, high);
    clock.lineTo(x + 6, high);
    clock.lineTo(x + 6, low);
    clock.lineTo(std::min<qreal>(x + 12, 54), low);
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  painter.drawPath(clock);
}

// The Message Center: a list of messages.
void drawMsgCenterIcon(QPainter& painter) {
  drawProgramTile(painter, QColor(0x2b, 0x6d, 0xc4), kNavy, QColor(0x16, 0x38, 0x64));
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(QRectF(11, 9, 42, 33), 3, 3);
  const qreal barWidths[] = {25, 19, 22};
  for (int row = 0; row < 3; ++row) {
    painter.setBrush(kNavy);
    painter.drawRoundedRect(QRectF(15, 13 + 9 * row, 6, 6), 1, 1);
    painter.setBrush(QColor(0x9b, 0xb4, 0xd6));
    painter.drawRoundedRect(QRectF(24, 14.5 + 9 * row, barWidths[row], 3), 1.5, 1.5);
  }
  drawProgramClock(painter, 47, 55, QColor(0x80, 0xde, 0xea));
}

// The Message Manager: one transaction, out to a slave and back.
void drawMsgManagerIcon(QPainter& painter) {
  drawProgramTile(painter, QColor(0x00, 0xb7, 0xc8), kTeal, QColor(0x00, 0x5d, 0x66));
  painter.setPen(Qt::NoPen);
  const QPolygonF out({{11, 13}, {41, 13}, {41, 7}, {53, 18}, {41, 29}, {41, 23}, {11, 23}});
  painter.setBrush(Qt::white);
  painter.drawPolygon(out);
  const QPolygonF back({{53, 29}, {23, 29}, {23, 23}, {11, 34}, {23, 45}, {23, 39}, {53, 39}});
  QColor backColour(0xe0, 0xf7, 0xfa);
  backColour.setAlphaF(0.85f);
  painter.setBrush(backColour);
  painter.drawPolygon(back);
  drawProgramClock(painter, 50, 57, QColor(0xb2, 0xeb, 0xf2));
}

std::vector<Picture> pictures() {
  std::vector<Picture> all;
  for (const ModelLook& model : modelLooks()) {
    all.push_back({adapterPicture(model.Model), [look = model.Look] {
                     return drawImage(kAdapterPictureWidth, kAdapterPictureHeight,
                                      [&look](QPainter& painter) { drawAdapter(painter, look); });
                   }});
  }
  all.push_back({kLogoPicture, [] { return drawImage(160, 48, drawLogo); }});
  all.push_back({kIconPicture, [] { return drawImage(32, 32, drawIcon); }});
  all.push_back({kMsgCenterIconPicture, [] { return drawImage(64, 64, drawMsgCenterIcon); }});
  all.push_back({kMsgManagerIconPicture, [] { return drawImage(64, 64, drawMsgManagerIcon); }});
  return all;
}

}  // namespace
}  // namespace shared::drawing

int main(int argc, char** argv) {
  return shared::drawing::runPictureProgram(argc, argv, shared::drawing::pictures());
}
