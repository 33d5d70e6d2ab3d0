// The reference for the start-up benchmark: a main window with a menu bar and
// a status bar, in the size the application opens with on a fresh start.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(1008, 700);
    window.show();
    return app.exec();
}
