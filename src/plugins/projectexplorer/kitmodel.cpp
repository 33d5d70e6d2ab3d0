/*
 * Presents the kits as a tree of two groups with one node per kit and keeps it in step with the
 * kit manager. Each node owns an editor and reads its text, font and icon from it on demand.
 * Additions, removals and the choice of default first change just nodes and editors; apply() then
 * pushes changed editors to the manager and deregisters the nodes parked in m_toRemoveList. The
 * manager's signals come back into the model, also while apply() is still running. Kits are at
 * level 2 of the tree, and only items there may be cast to KitNode.
 */
#include "kitmodel.h"

#include "kit.h"
#include "kitmanager.h"
#include "kitmanagerconfigwidget.h"

#include <utils/orbassert.h>

#include <QApplication>
#include <QBoxLayout>
#include <QHash>

namespace ProjectExplorer {
namespace Internal {

class KitNode : public Utils::TreeItem
{
public:
    explicit KitNode(KitManagerConfigWidget *w) : widget(w) {}
    ~KitNode() override { delete widget; }

    QVariant data(int column, int role) const override
    {
        Q_UNUSED(column)
        static const QIcon warningIcon(QLatin1String(":/core/images/warning.png"));
        static const QIcon errorIcon(QLatin1String(":/core/images/error.png"));

        if (!widget)
            return QVariant();
        switch (role) {
        case Qt::FontRole: {
            QFont f = QApplication::font();
            // Inverted rather than set, so a changed kit stands out even if the application font
            // is bold already; the italics of the default kit work the same way.
            if (widget->isDirty())
                f.setBold(!f.bold());
            if (widget->isDefaultKit())
                f.setItalic(f.style() != QFont::StyleItalic);
            return f;
        }
        case Qt::DisplayRole: {
            const QString baseName = widget->displayName();
            return widget->isDefaultKit() ? KitModel::tr("%1 (default)").arg(baseName) : baseName;
        }
        case Qt::DecorationRole:
            if (!widget->isValid())
                return errorIcon;
            if (widget->hasWarning())
                return warningIcon;
            return QIcon();
        case Qt::ToolTipRole:
            return widget->validityMessage();
        default:
            return QVariant();
        }
    }

    KitManagerConfigWidget *widget;
};

KitModel::KitModel(QBoxLayout *parentLayout, QObject *parent)
    : Utils::TreeModel(parent),
      m_parentLayout(parentLayout)
{
    setHeader(QStringList(tr("Name")));
    m_autoRoot = new Utils::TreeItem(QStringList(tr("Auto-detected")), Qt::ItemIsEnabled);
    m_manualRoot = new Utils::TreeItem(QStringList(tr("Manual")), Qt::ItemIsEnabled);
    rootItem()->appendChild(m_autoRoot);
    rootItem()->appendChild(m_manualRoot);

    for (Kit *k : KitManager::sortKits(KitManager::kits())) {
        KitNode *node = createNode(k);
        (k->isAutoDetected() ? m_autoRoot : m_manualRoot)->appendChild(node);
    }

    // Needs the nodes made above, since it looks for the one that configures the manager's default
    // kit.
    changeDefaultKit();
    // Equal names are flagged as soon as the page opens.
    validateKitNames();

    KitManager *km = KitManager::instance();
    connect(km, &KitManager::kitAdded, this, &KitModel::addKit);
    connect(km, &KitManager::kitUpdated, this, &KitModel::updateKit);
    connect(km, &KitManager::unmanagedKitUpdated, this, &KitModel::updateKit);
    connect(km, &KitManager::kitRemoved, this, &KitModel::removeKit);
    connect(km, &KitManager::defaultkitChanged, this, &KitModel::changeDefaultKit);
}

KitModel::~KitModel()
{
    // Nodes on the removal list are outside the tree.
    qDeleteAll(m_toRemoveList);
    m_toRemoveList.clear();
}

// Nodes waiting in m_toRemoveList are not included. The list is a copy, so a caller can go on
// walking it while nodes change groups.
QList<KitNode *> KitModel::kitNodes() const
{
    QList<KitNode *> nodes;
    for (KitNode *n : itemsAtLevel<KitNode *>(2))
        nodes.append(n);
    return nodes;
}

// Gives the working copy, not the registered kit, so what callers read includes edits not applied
// yet. The level is checked because group rows are no KitNode.
Kit *KitModel::kitAt(const QModelIndex &index) const
{
    Utils::TreeItem *n = itemForIndex(index);
    return n && n->level() == 2 ? static_cast<KitNode *>(n)->widget->workingCopy() : nullptr;
}

KitManagerConfigWidget *KitModel::editorAt(const QModelIndex &index) const
{
    Utils::TreeItem *n = itemForIndex(index);
    return n && n->level() == 2 ? static_cast<KitNode *>(n)->widget : nullptr;
}

QModelIndex KitModel::indexOf(Kit *k) const
{
    KitNode *n = findWorkingCopy(k);
    if (!n) {
        // Callers outside the page know the registered kit, not its copy.
        for (KitNode *candidate : kitNodes()) {
            // A null kit must not match here: configures(nullptr) is true for each new editor that
            // has no registered kit yet.
            if (k && candidate->widget->configures(k)) {
                n = candidate;
                break;
            }
        }
    }
    return n ? indexForItem(n) : QModelIndex();
}

void KitModel::setDefaultKitAt(const QModelIndex &index)
{
    Utils::TreeItem *n = itemForIndex(index);
    if (!n || n->level() != 2)
        return;
    setDefaultNode(static_cast<KitNode *>(n));
}

bool KitModel::isDefaultKit(Kit *k) const
{
    return m_defaultNode && m_defaultNode->widget->workingCopy() == k;
}

void KitModel::validateKitNames()
{
    const QList<KitNode *> nodes = kitNodes();
    QHash<QString, int> nameHash;
    // Counts first, then flags: with Desktop, Desktop and Android the counts are 2 and 1, so both
    // Desktop editors get a warning and Android none.
    for (const KitNode *n : nodes)
        ++nameHash[n->widget->displayName()];
    for (KitNode *n : nodes)
        n->widget->setHasUniqueName(nameHash.value(n->widget->displayName()) == 1);
}

void KitModel::apply()
{
    // Updates before removals, so that the default the user chose wins.
    for (KitNode *n : kitNodes()) {
        if (n->widget->isDirty()) {
            n->widget->apply();
            n->update();
        }
    }

    // The nodes go once the kit manager reports the removal.
    const QList<KitNode *> removals = m_toRemoveList;
    // Walks a copy because the editor's removeKit() leads back to KitModel::removeKit(), which
    // takes the entry out of m_toRemoveList and deletes the node during the call.
    for (KitNode *n : removals)
        n->widget->removeKit();

    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

Kit *KitModel::addWorkingKit(Kit *baseKit)
{
    // A null kit gives an editor that stays dirty, and so is registered by the next apply().
    KitNode *node = createNode(nullptr);
    m_manualRoot->appendChild(node);
    Kit *k = node->widget->workingCopy();

    // Held back until all values are set, so that workingCopyWasUpdated() does not fix a
    // half-filled kit.
    k->blockNotification();
    if (baseKit) {
        k->copyFrom(baseKit);
        // The clone sits in the manual group, so the marks taken over from an auto-detected base
        // must go; with them the page would keep its Remove button disabled.
        k->setAutoDetected(false);
        k->setSdkProvided(false);
        k->setUnexpandedDisplayName(tr("Clone of %1").arg(k->unexpandedDisplayName()));
    } else {
        k->setup();
    }
    if (!m_defaultNode)
        setDefaultNode(node);
    k->unblockNotification();
    return k;
}

void KitModel::removeWorkingKit(Kit *k)
{
    KitNode *node = findWorkingCopy(k);
    if (!node)
        return;

    // Another kit takes over as default while the node is still in the tree: the first
    // auto-detected one, else the first manual one. If that is the node itself, the first other
    // node is used; if it was the last kit, the default becomes null.
    if (node == m_defaultNode) {
        Utils::TreeItem *newDefault = m_autoRoot->firstChild();
        if (!newDefault)
            newDefault = m_manualRoot->firstChild();
        if (newDefault == node) {
            newDefault = nullptr;
            for (KitNode *n : kitNodes()) {
                if (n != node) {
                    newDefault = n;
                    break;
                }
            }
        }
        setDefaultNode(static_cast<KitNode *>(newDefault));
    }

    takeItem(node);
    // A kit never registered can go at once. A registered one is parked until apply(), and closing
    // the page without it leaves the kit in the manager.
    if (node->widget->configures(nullptr))
        delete node;
    else
        m_toRemoveList.append(node);
}

void KitModel::addKit(Kit *k)
{
    // Searching the manual group is enough, since addWorkingKit() puts its new nodes there.
    for (Utils::TreeItem *n : m_manualRoot->children()) {
        // Registered by our own apply().
        if (static_cast<KitNode *>(n)->widget->configures(k))
            return;
    }

    KitNode *node = createNode(k);
    (k->isAutoDetected() ? m_autoRoot : m_manualRoot)->appendChild(node);

    validateKitNames();
    emit kitStateChanged();
}

// The kit itself does not matter: one new name can make or end a clash with any other row.
void KitModel::updateKit(Kit *)
{
    validateKitNames();
    emit kitStateChanged();
}

void KitModel::removeKit(Kit *k)
{
    // First come the removals asked for on this page, whose nodes have left the tree already. The
    // loop must end right after the list changes.
    for (KitNode *n : qAsConst(m_toRemoveList)) {
        if (n->widget->configures(k)) {
            m_toRemoveList.removeOne(n);
            if (m_defaultNode == n)
                m_defaultNode = nullptr;
            delete n;
            return;
        }
    }

    KitNode *node = nullptr;
    for (KitNode *n : kitNodes()) {
        if (n->widget->configures(k)) {
            node = n;
            break;
        }
    }
    if (!node)
        return;

    if (node == m_defaultNode) {
        KitNode *newDefault = nullptr;
        for (KitNode *n : kitNodes()) {
            if (n != node) {
                newDefault = n;
                break;
            }
        }
        setDefaultNode(newDefault);
    }

    takeItem(node);
    delete node;

    validateKitNames();
    emit kitStateChanged();
}

void KitModel::changeDefaultKit()
{
    Kit *defaultKit = KitManager::defaultKit();
    if (!defaultKit)
        return;
    // If the default kit's node is not in the tree, for example because it waits for removal, the
    // present choice stays.
    for (KitNode *n : kitNodes()) {
        if (n->widget->configures(defaultKit)) {
            setDefaultNode(n);
            return;
        }
    }
}

KitNode *KitModel::findWorkingCopy(Kit *k) const
{
    for (KitNode *n : kitNodes()) {
        if (n->widget->workingCopy() == k)
            return n;
    }
    return nullptr;
}

KitNode *KitModel::createNode(Kit *k)
{
    KitManagerConfigWidget *editor = KitManager::createConfigWidget(k);
    auto node = new KitNode(editor);
    // Clones are made with a null kit, so their sub-widgets stay editable even if the base was
    // auto-detected.
    if (k && k->isAutoDetected())
        editor->makeStickySubWidgetsReadOnly();
    editor->setVisible(false);
    m_parentLayout->addWidget(editor, 0);

    // dirty() can arrive while the node is outside the tree, as for one waiting for removal, so
    // only a node in a group is updated. The captured pointer stays valid because the node deletes
    // the editor.
    connect(editor, &KitManagerConfigWidget::dirty, this, [this, node] {
        if (m_autoRoot->children().contains(node) || m_manualRoot->children().contains(node))
            node->update();
    });
    connect(editor, &KitManagerConfigWidget::isAutoDetectedChanged,
            this, &KitModel::autoDetectedChanged);
    return node;
}

// Moves the mark within the page; the manager learns of it when the marked editor is applied.
void KitModel::setDefaultNode(KitNode *node)
{
    if (m_defaultNode) {
        m_defaultNode->widget->setIsDefaultKit(false);
        m_defaultNode->update();
    }
    m_defaultNode = node;
    if (m_defaultNode) {
        m_defaultNode->widget->setIsDefaultKit(true);
        m_defaultNode->update();
    }
}

void KitModel::autoDetectedChanged()
{
    // Works only when called through an editor's signal; without such a sender it returns.
    auto editor = qobject_cast<KitManagerConfigWidget *>(sender());
    ORB_ASSERT(editor, return);

    Utils::TreeItem *oldParent = nullptr;
    KitNode *node = nullptr;
    for (Utils::TreeItem *group : {m_manualRoot, m_autoRoot}) {
        for (Utils::TreeItem *n : group->children()) {
            if (static_cast<KitNode *>(n)->widget == editor) {
                oldParent = group;
                node = static_cast<KitNode *>(n);
                break;
            }
        }
        if (node)
            break;
    }
    if (!node)
        return;

    Utils::TreeItem *newParent = editor->workingCopy()->isAutoDetected() ? m_autoRoot
                                                                          : m_manualRoot;
    if (oldParent == newParent)
        return;

    // The tree model has no move of its own: the row leaves its group and is
    // appended to the other one, which views see as a removal and an insertion.
    takeItem(node);
    newParent->appendChild(node);
}

} // namespace Internal
} // namespace ProjectExplorer
