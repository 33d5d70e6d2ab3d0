#pragma once

#include <QMap>
#include <QObject>

namespace Core {

namespace Internal { class ExternalTool; }

// The single owner of the external tools offered in Tools > External.
class ExternalToolManager : public QObject
{
    Q_OBJECT

public:
    ExternalToolManager();
    // Reads the tools from the given folders instead of the installation's and
    // the user's, so that tests need no installed tree.
    ExternalToolManager(const QString &presetDirectory, const QString &userDirectory);
    ~ExternalToolManager() override;

    static ExternalToolManager *instance();
    // Reads the tools' files unless done; the installation's manager reads
    // them only when the tools are first wanted.
    static void ensureToolsRead();

    static QMap<QString, QList<Internal::ExternalTool *>> toolsByCategory();
    static QMap<QString, Internal::ExternalTool *> toolsById();
    static void setToolsByCategory(const QMap<QString, QList<Internal::ExternalTool *>> &tools);

signals:
    void replaceSelectionRequested(const QString &text);

private:
    void initialize(const QString &presetDirectory, const QString &userDirectory);
};

void parseDirectory(const QString &directory,
                    QMap<QString, QMultiMap<int, Internal::ExternalTool *>> *categoryMenus,
                    QMap<QString, Internal::ExternalTool *> *tools,
                    bool isPreset = false);

} // namespace Core
