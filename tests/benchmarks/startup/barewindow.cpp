// The reference for the start-up benchmark: a main window with a menu bar, a
// status bar and a central widget, in the size the application opens with on
// a fresh start, drawn the way the application draws: raster widgets only (no
// GL driver is loaded) and the fusion style.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("fusion"));
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    auto central = new QWidget;
    central->setAutoFillBackground(true);
    window.setCentralWidget(central);
    window.resize(1008, 700);
    window.show();
    return app.exec();
}
