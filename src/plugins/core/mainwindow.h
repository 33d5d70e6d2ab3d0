#pragma once

#include <QMainWindow>

namespace Core {

class ICore;
class SettingsDatabase;

namespace Internal {

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    SettingsDatabase *settingsDatabase() const { return m_settingsDatabase; }

private:
    ICore *m_coreImpl = nullptr;
    SettingsDatabase *m_settingsDatabase = nullptr;
};

} // namespace Internal
} // namespace Core
