#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QCheckBox;
QT_END_NAMESPACE

namespace Utils { class PathChooser; }

namespace Debugger::Internal {

// Proposes the symbol server and a local symbol cache together.
class SymbolPathsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SymbolPathsDialog(QWidget *parent = nullptr);

    bool useSymbolCache() const;
    void setUseSymbolCache(bool useSymbolCache);
    bool useSymbolServer() const;
    void setUseSymbolServer(bool useSymbolServer);
    QString path() const;
    void setPath(const QString &path);

    // The arguments take the dialog's final state whichever button closed it;
    // true when it was accepted.
    static bool askForSymbolPathSetup(bool *useSymbolCache, bool *useSymbolServer,
                                      QString *path);

private:
    QCheckBox *m_useLocalSymbolCache;
    QCheckBox *m_useSymbolServer;
    Utils::PathChooser *m_pathChooser;
};

} // namespace Debugger::Internal
