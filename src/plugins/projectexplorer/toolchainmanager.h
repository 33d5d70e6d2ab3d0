#pragma once

#include <QList>
#include <QObject>

namespace Utils { class FileName; }

namespace ProjectExplorer {

class ToolChain;

// The registry of tool chains; owns every registered tool chain and keeps
// them in "toolchains.xml", written only when the core asks for the settings.
class ToolChainManager : public QObject
{
    Q_OBJECT

public:
    ToolChainManager(QObject *parent = nullptr);
    ~ToolChainManager() override;

    static ToolChainManager *instance();

    static QList<ToolChain *> toolChains();
    static ToolChain *findToolChain(const QByteArray &id);
    static bool isLoaded();

    // Takes ownership when it returns true for a chain it did not hold yet.
    static bool registerToolChain(ToolChain *tc);
    static void deregisterToolChain(ToolChain *tc);
    static void notifyAboutUpdate(ToolChain *tc);

    // The user's file, the only one written, and the installation's file.
    static Utils::FileName userToolChainsFile();
    static Utils::FileName installationToolChainsFile();

    // Loads both files and the factories' detection; once.
    void restoreToolChains();
    void saveToolChains();

signals:
    void toolChainAdded(ProjectExplorer::ToolChain *tc);
    void toolChainRemoved(ProjectExplorer::ToolChain *tc);
    void toolChainUpdated(ProjectExplorer::ToolChain *tc);
    void toolChainsChanged();
    void toolChainsLoaded();
};

} // namespace ProjectExplorer
