// The reference for the start-up benchmark, measured from outside through the
// X server.

#include "barewindow.h"

int main(int argc, char *argv[])
{
    prepareBareApplication();
    QApplication app(argc, argv);
    QMainWindow window;
    showBareWindow(window);
    return app.exec();
}
