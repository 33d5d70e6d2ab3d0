#pragma once

#include <QMainWindow>

namespace Core::Internal {

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow();
};

} // namespace Core::Internal
