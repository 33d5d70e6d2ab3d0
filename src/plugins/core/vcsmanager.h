#pragma once

#include <QObject>
#include <QStringList>

namespace Core {

class IVersionControl;

// The one place through which the rest of the program reaches the version
// controls that plugins put into the object pool; works with none.
class VcsManager : public QObject
{
    Q_OBJECT

public:
    explicit VcsManager(QObject *parent = nullptr);
    ~VcsManager() override;

    static VcsManager *instance();
    static void extensionsInitialized();

    static QList<IVersionControl *> versionControls();
    static IVersionControl *findVersionControlForDirectory(const QString &directory,
                                                           QString *topLevelDirectory = nullptr);
    static QStringList additionalToolsPath();

    static void promptToAdd(const QString &directory, const QStringList &fileNames);
    static bool promptToDelete(const QString &fileName);
    static bool promptToDelete(IVersionControl *versionControl, const QString &fileName);

    static QString msgAddToVcsTitle();
    static QString msgAddToVcsFailedTitle();
    static QString msgToAddToVcsFailed(const QStringList &files, const IVersionControl *vc);

public slots:
    void clearVersionControlCache();

signals:
    void repositoryChanged(const QString &repository);
    void configurationChanged(const Core::IVersionControl *vcs);

private:
    void handleConfigurationChanges();
};

} // namespace Core
