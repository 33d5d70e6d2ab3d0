#include "mainwindow.h"

#include "icore.h"
#include "settingsdatabase.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Core::Internal {

MainWindow::MainWindow()
    : m_coreImpl(new ICore(this))
{
    // The persistent-settings writer stamps every document with these.
    QCoreApplication::setApplicationName(QLatin1String("Vortane"));
    QCoreApplication::setApplicationVersion(QLatin1String("3.6.1"));
    QCoreApplication::setOrganizationName(QLatin1String("SkelbProject"));

    // The database lives next to the user settings file.
    const QSettings *settings = ICore::settings();
    const QString settingsDir = settings ? QFileInfo(settings->fileName()).path() : QString();
    m_settingsDatabase = new SettingsDatabase(settingsDir, QLatin1String("Vortane"), this);
}

MainWindow::~MainWindow()
{
    delete m_coreImpl;
}

} // namespace Core::Internal
