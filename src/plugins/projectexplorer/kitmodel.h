#pragma once

#include <utils/treemodel.h>

#include <QList>

QT_BEGIN_NAMESPACE
class QBoxLayout;
QT_END_NAMESPACE

namespace ProjectExplorer {

class Kit;

namespace Internal {

class KitManagerConfigWidget;
class KitNode;

// The kits of the options page, grouped as auto-detected and manual. Every
// change is made on the editors' working copies; only apply() writes to the
// kit manager.
class KitModel : public Utils::TreeModel
{
    Q_OBJECT

public:
    explicit KitModel(QBoxLayout *parentLayout, QObject *parent = nullptr);
    ~KitModel() override;

    Kit *kitAt(const QModelIndex &index) const;
    KitManagerConfigWidget *editorAt(const QModelIndex &index) const;
    // The row of a working copy, else of the editor configuring the kit.
    QModelIndex indexOf(Kit *k) const;

    void setDefaultKitAt(const QModelIndex &index);
    bool isDefaultKit(Kit *k) const;

    Kit *addWorkingKit(Kit *baseKit);
    void removeWorkingKit(Kit *k);

    void apply();

signals:
    void kitStateChanged();

private:
    void addKit(Kit *k);
    void updateKit(Kit *k);
    void removeKit(Kit *k);
    void changeDefaultKit();
    void validateKitNames();
    void autoDetectedChanged();

    KitNode *findWorkingCopy(Kit *k) const;
    KitNode *createNode(Kit *k);
    void setDefaultNode(KitNode *node);
    QList<KitNode *> kitNodes() const;

    Utils::TreeItem *m_autoRoot;
    Utils::TreeItem *m_manualRoot;
    QList<KitNode *> m_toRemoveList;
    QBoxLayout *m_parentLayout;
    KitNode *m_defaultNode = nullptr;
};

} // namespace Internal
} // namespace ProjectExplorer
