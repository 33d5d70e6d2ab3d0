#pragma once

#include <QList>
#include <QObject>

namespace ProjectExplorer {

class ToolChain;

// The registry of tool chains; owns every registered tool chain.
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

    static bool registerToolChain(ToolChain *tc);
    static void deregisterToolChain(ToolChain *tc);
    static void notifyAboutUpdate(ToolChain *tc);

    // Registers what the pool's factories detect; once.
    void restoreToolChains();

signals:
    void toolChainAdded(ProjectExplorer::ToolChain *tc);
    void toolChainRemoved(ProjectExplorer::ToolChain *tc);
    void toolChainUpdated(ProjectExplorer::ToolChain *tc);
    void toolChainsChanged();
    void toolChainsLoaded();
};

} // namespace ProjectExplorer
