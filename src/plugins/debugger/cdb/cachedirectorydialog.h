#pragma once

#include <QDialog>

namespace Utils { class PathChooser; }

namespace Debugger::Internal {

// Asks for the folder CDB caches symbols in, and creates it on OK when it is
// missing; the dialog stays open when the path names a file or the folder
// cannot be made.
class CacheDirectoryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CacheDirectoryDialog(QWidget *parent = nullptr);

    void setPath(const QString &path);
    QString path() const;

    void accept() override;

private:
    Utils::PathChooser *m_chooser;
};

} // namespace Debugger::Internal
