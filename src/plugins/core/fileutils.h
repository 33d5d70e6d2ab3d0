#pragma once

#include <QCoreApplication>
#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Core {

// The file operations of the context menus: file manager, terminal, removing
// and renaming files.
class FileUtils
{
public:
    static void showInGraphicalShell(QWidget *parent, const QString &path);
    static void openTerminal(const QString &path);
    static void removeFile(const QString &filePath, bool deleteFromFS);
    static bool renameFile(const QString &orgFilePath, const QString &newFilePath);

    static QString msgGraphicalShellAction();
    static QString msgTerminalAction();
    static QString msgFindInDirectory();

    // The terminal program and its arguments; exposed for the tests.
    static QStringList terminalCommand();
};

} // namespace Core
