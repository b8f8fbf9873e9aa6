// The yardstick of an idle Qt program's cost: a shown window and a precise 50 ms timer whose
// slot does nothing, which is all the Message Center's window asks of Qt while a link is open
// and nothing happens. bench/msgcenter_idle.sh measures it beside the Message Center. Runs
// until it is killed.

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(640, 480);
  window.show();
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  QObject::connect(&tick, &QTimer::timeout, [] {});
  tick.start(50);
  return QApplication::exec();
}
