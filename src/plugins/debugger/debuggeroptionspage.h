#pragma once

#include "debuggeritem.h"

#include <core/dialogs/ioptionspage.h>
#include <utils/treemodel.h>

#include <QPointer>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
QT_END_NAMESPACE

namespace Utils {
class DetailsWidget;
class PathChooser;
} // namespace Utils

namespace Debugger::Internal {

// One row of the page: an edited copy of a debugger item.
class DebuggerTreeItem : public Utils::TreeItem
{
public:
    DebuggerTreeItem(const DebuggerItem &item, bool changed) : m_item(item), m_changed(changed) {}

    QVariant data(int column, int role) const override;

    DebuggerItem m_item;
    bool m_changed;
};

// The page's copies of the manager's items, grouped into auto-detected and
// manual ones; only apply hands them back.
class DebuggerItemModel : public Utils::TreeModel
{
    Q_OBJECT

public:
    DebuggerItemModel();

    void addDebugger(const DebuggerItem &item, bool changed);
    void updateDebugger(const DebuggerItem &item);
    void removeCurrentDebugger();
    void apply();

    const DebuggerItem *currentDebugger() const;
    DebuggerTreeItem *currentTreeItem() const { return m_currentTreeItem; }
    void setCurrentTreeItem(DebuggerTreeItem *item) { m_currentTreeItem = item; }
    QList<QVariant> removedIds() const { return m_removedIds; }

private:
    DebuggerTreeItem *m_currentTreeItem = nullptr;
    QList<QVariant> m_removedIds;
};

// The editor of the current row.
class DebuggerItemConfigWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DebuggerItemConfigWidget(DebuggerItemModel *model);

    void load(const DebuggerItem *item);
    DebuggerItem item() const;
    void store() const;
    bool showsItem() const { return !m_id.isNull(); }

private:
    void binaryPathHasChanged();
    void setAbis(const QStringList &abiNames);

    DebuggerItemModel *m_model;
    QLineEdit *m_displayNameLineEdit;
    QLineEdit *m_typeLineEdit;
    QLabel *m_cdbLabel;
    QLineEdit *m_versionLabel;
    Utils::PathChooser *m_binaryChooser;
    QLineEdit *m_abis;
    bool m_autodetected = false;
    // Not shown, but the item keeps it when the editor's copy is applied.
    QString m_autoDetectionSource;
    DebuggerEngineType m_engineType = NoEngineType;
    QVariant m_id;
};

// The page's widget: the tree of items, its buttons and the item editor.
class DebuggerConfigWidget : public QWidget
{
    Q_OBJECT

public:
    DebuggerConfigWidget();

    DebuggerItemModel *model() { return &m_model; }
    DebuggerItemConfigWidget *itemConfigWidget() const { return m_itemConfigWidget; }

private:
    void addDebuggerItem();
    void cloneDebuggerItem();
    void removeDebuggerItem();
    void currentDebuggerChanged(const QModelIndex &newCurrent);
    void selectLastManualItem();

    DebuggerItemModel m_model;
    QTreeView *m_debuggerView;
    QPushButton *m_addButton;
    QPushButton *m_cloneButton;
    QPushButton *m_delButton;
    Utils::DetailsWidget *m_container;
    DebuggerItemConfigWidget *m_itemConfigWidget;
};

// The settings page of the configured debuggers.
class DebuggerOptionsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    DebuggerOptionsPage();

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private:
    QPointer<DebuggerConfigWidget> m_configWidget;
};

} // namespace Debugger::Internal
