#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

// The reference window of the start-up benchmarks: a main window with a menu
// bar, a status bar and a central widget, in the size the application opens
// with on a fresh start, drawn the way the application draws: raster widgets
// only (no GL driver is loaded) and the fusion style.

// Before the application object is made.
inline void prepareBareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
}

// Once it is made.
inline void showBareWindow(QMainWindow &window)
{
    QApplication::setStyle(QStringLiteral("fusion"));
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    auto central = new QWidget;
    central->setAutoFillBackground(true);
    window.setCentralWidget(central);
    window.resize(1008, 700);
    window.show();
}
