#pragma once
// Our own drawings of the adapters and the product, made with QPainter so that they can be
// drawn again: the pieces every picture shares (the adapter box, fonts, fitted text) and the
// small program that writes the pictures into their folder or checks the checked-in ones.
// Used only by the picture programs; the suite itself shows the PNG files.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace shared::drawing {

// The face every drawing writes in, installed with the suite's toolkit on Debian.
inline constexpr const char* kFontFamily = "DejaVu Sans";

QFont pictureFont(qreal pixelSize, bool bold = false, bool italic = false);
// The largest font up to `maxPixelSize` in which `text` fits `maxWidth`.
QFont fittedFont(const QString& text, qreal maxWidth, qreal maxPixelSize, bool bold);

// How the adapter reaches the computer.
enum class Connector { Serial, Usb };

struct AdapterLook {
  QString Name;        // "Vantor/QX", on the label plate
  QString PartNumber;  // "#VT-30", below it
  Connector Link = Connector::Serial;
  QColor Body;
};

// The adapter as the choosers show it, drawn into a 153 by 100 area at the painter's origin
// (scale the painter for other sizes): the box, the computer's connector on the left, the bus
// terminal with its wires on the right, the label plate and two lamps.
inline constexpr int kAdapterWidth = 153;
inline constexpr int kAdapterHeight = 100;
void drawAdapter(QPainter& painter, const AdapterLook& look);

// A transparent image of the given size, with an antialiasing painter handed to `draw`.
QImage drawImage(int width, int height, const std::function<void(QPainter&)>& draw);

struct Picture {
  Picture(std::string_view fileName, std::function<QImage()> draw)
      : FileName(QString::fromLatin1(fileName.data(), static_cast<qsizetype>(fileName.size()))),
        Draw(std::move(draw)) {}
  QString FileName;
  std::function<QImage()> Draw;
};

// The picture program: `<program> FOLDER` writes every picture into FOLDER; `<program> --check
// FOLDER` compares them with the files there and fails on the first that differs. Returns the
// exit status (77: the font is missing, so nothing can be compared).
int runPictureProgram(int argc, char** argv, const std::vector<Picture>& pictures);

}  // namespace shared::drawing
