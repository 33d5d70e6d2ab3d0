#pragma once

#include <QList>
#include <QObject>

#include <core/id.h>

#include <functional>

namespace Utils { class FileName; }

namespace ProjectExplorer {

class Kit;
class KitInformation;

namespace Internal {
class KitManagerConfigWidget;

// Loading runs once per process; tests that load several times rearm it.
void resetKitLoadingForTesting();
} // namespace Internal

// The one registry of kits and kit informations; owns both, loads and saves the
// kits file and announces every change of a kit.
class KitManager : public QObject
{
    Q_OBJECT

public:
    explicit KitManager(QObject *parent = nullptr);
    ~KitManager() override;

    static KitManager *instance();

    static QList<Kit *> kits();
    static Kit *find(Core::Id id);
    static Kit *find(const std::function<bool(const Kit *)> &predicate);
    static QList<Kit *> matchingKits(const std::function<bool(const Kit *)> &predicate);
    static QList<Kit *> sortKits(const QList<Kit *> &kits);
    static QList<KitInformation *> kitInformation();
    static Kit *defaultKit();

    static bool registerKit(Kit *k);
    static void deregisterKit(Kit *k);
    static void deleteKit(Kit *k);
    static void setDefaultKit(Kit *k);
    static void registerKitInformation(KitInformation *ki);

    static void notifyAboutUpdate(Kit *k);
    // The editor of a kit (null: a new one) with one row per kit information.
    static Internal::KitManagerConfigWidget *createConfigWidget(Kit *k);
    static bool isLoaded();

    // Reads the installation's and the user's kits files once.
    static void restoreKits();

    class KitList
    {
    public:
        Core::Id defaultKit;
        QList<Kit *> kits;
    };

    // The files' locations; "vortane/profiles.xml" beside the settings files.
    static Utils::FileName userKitsFile();
    static Utils::FileName installationKitsFile();

public slots:
    void saveKits();

signals:
    void kitAdded(ProjectExplorer::Kit *);
    void kitRemoved(ProjectExplorer::Kit *);
    void kitUpdated(ProjectExplorer::Kit *);
    void unmanagedKitUpdated(ProjectExplorer::Kit *);
    void defaultkitChanged();
    void kitsChanged();
    void kitsLoaded();

private:
    static KitList restoreKits(const Utils::FileName &fileName);
    static void completeKit(Kit *k);
};

} // namespace ProjectExplorer
