#include "mainwindow.h"

#include <QCoreApplication>

namespace Core::Internal {

MainWindow::MainWindow()
{
    // The persistent-settings writer stamps every document with these.
    QCoreApplication::setApplicationName(QLatin1String("Vortane"));
    QCoreApplication::setApplicationVersion(QLatin1String("3.6.1"));
    QCoreApplication::setOrganizationName(QLatin1String("SkelbProject"));
}

} // namespace Core::Internal
