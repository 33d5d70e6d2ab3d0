#include "debuggeroptionspage.h"

#include "debuggeritemmanager.h"

#include <projectexplorer/abi.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <utils/detailswidget.h>
#include <utils/orbassert.h>
#include <utils/pathchooser.h>
#include <utils/winutils.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QTreeView>
#include <QUuid>
#include <QVBoxLayout>

namespace Debugger::Internal {

static QString tr(const char *text)
{
    return QCoreApplication::translate("Debugger::DebuggerOptionsPage", text);
}

// Where the CDB note points users for the Windows console debugger.
static const char cdbHelpAddress[]
    = "https://learn.microsoft.com/windows-hardware/drivers/debugger/";

// --- DebuggerTreeItem

QVariant DebuggerTreeItem::data(int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case 0:
            return m_item.displayName();
        case 1:
            return m_item.command().toUserOutput();
        case 2:
            return m_item.engineTypeName();
        }
        break;
    case Qt::DecorationRole:
        if (column == 0 && m_item.engineType() == NoEngineType) {
            static const QIcon errorIcon(QLatin1String(":/core/images/error.png"));
            return errorIcon;
        }
        break;
    case Qt::ToolTipRole:
        return m_item.validityMessage();
    case Qt::FontRole: {
        QFont font;
        font.setBold(m_changed);
        return font;
    }
    }
    return QVariant();
}

// --- DebuggerItemModel

DebuggerItemModel::DebuggerItemModel()
{
    setHeader({tr("Name"), tr("Location"), tr("Type")});
    rootItem()->appendChild(
        new Utils::TreeItem({tr("Auto-detected"), QString(), QString()}, Qt::ItemIsEnabled));
    rootItem()->appendChild(
        new Utils::TreeItem({tr("Manual"), QString(), QString()}, Qt::ItemIsEnabled));
    for (const DebuggerItem &item : DebuggerItemManager::debuggers())
        addDebugger(item, false);
}

void DebuggerItemModel::addDebugger(const DebuggerItem &item, bool changed)
{
    const int group = item.isAutoDetected() ? 0 : 1;
    rootItem()->child(group)->appendChild(new DebuggerTreeItem(item, changed));
}

const DebuggerItem *DebuggerItemModel::currentDebugger() const
{
    return m_currentTreeItem ? &m_currentTreeItem->m_item : nullptr;
}

void DebuggerItemModel::updateDebugger(const DebuggerItem &item)
{
    auto treeItem = findItemAtLevel<DebuggerTreeItem *>(2, [item](DebuggerTreeItem *n) {
        return n->m_item.id() == item.id();
    });
    ORB_ASSERT(treeItem, return);
    Utils::TreeItem *parent = treeItem->parent();
    ORB_ASSERT(parent, return);

    const DebuggerItem *orig = DebuggerItemManager::findById(item.id());
    treeItem->m_changed = !orig || *orig != item;
    treeItem->m_item = item;
    treeItem->update();
}

void DebuggerItemModel::removeCurrentDebugger()
{
    ORB_ASSERT(m_currentTreeItem, return);
    const QVariant id = m_currentTreeItem->m_item.id();
    DebuggerTreeItem *treeItem = m_currentTreeItem;
    m_currentTreeItem = nullptr;
    delete takeItem(treeItem);
    m_removedIds.append(id);
}

void DebuggerItemModel::apply()
{
    for (const QVariant &id : qAsConst(m_removedIds))
        DebuggerItemManager::deregisterDebugger(id);

    for (DebuggerTreeItem *treeItem : itemsAtLevel<DebuggerTreeItem *>(2)) {
        treeItem->m_changed = false;
        DebuggerItemManager::updateOrAddDebugger(treeItem->m_item);
        treeItem->update();
    }
}

// --- DebuggerItemConfigWidget

DebuggerItemConfigWidget::DebuggerItemConfigWidget(DebuggerItemModel *model)
    : m_model(model)
{
    m_displayNameLineEdit = new QLineEdit(this);
    m_displayNameLineEdit->setObjectName(QLatin1String("nameEdit"));

    m_typeLineEdit = new QLineEdit(this);
    m_typeLineEdit->setObjectName(QLatin1String("typeEdit"));
    m_typeLineEdit->setEnabled(false);

    m_cdbLabel = new QLabel(this);
    m_cdbLabel->setObjectName(QLatin1String("cdbLabel"));
    m_cdbLabel->setTextFormat(Qt::RichText);
    m_cdbLabel->setOpenExternalLinks(true);
    m_cdbLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                        | Qt::LinksAccessibleByKeyboard);
    m_cdbLabel->setVisible(false);

    m_versionLabel = new QLineEdit(this);
    m_versionLabel->setObjectName(QLatin1String("versionEdit"));
    m_versionLabel->setPlaceholderText(tr("Unknown"));
    m_versionLabel->setEnabled(false);

    m_binaryChooser = new Utils::PathChooser(this);
    m_binaryChooser->setObjectName(QLatin1String("pathChooser"));
    m_binaryChooser->setExpectedKind(Utils::PathChooser::ExistingCommand);
    m_binaryChooser->setMinimumWidth(400);
    m_binaryChooser->setHistoryCompleter(QLatin1String("DebuggerPaths"));

    m_abis = new QLineEdit(this);
    m_abis->setObjectName(QLatin1String("abisEdit"));
    m_abis->setEnabled(false);

    auto formLayout = new QFormLayout(this);
    formLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    formLayout->addRow(new QLabel(tr("Name:")), m_displayNameLineEdit);
    formLayout->addRow(m_cdbLabel);
    formLayout->addRow(new QLabel(tr("Path:")), m_binaryChooser);
    formLayout->addRow(new QLabel(tr("Type:")), m_typeLineEdit);
    formLayout->addRow(new QLabel(tr("ABIs:")), m_abis);
    formLayout->addRow(new QLabel(tr("Version:")), m_versionLabel);

    connect(m_binaryChooser, &Utils::PathChooser::rawPathChanged,
            this, &DebuggerItemConfigWidget::binaryPathHasChanged);
    connect(m_displayNameLineEdit, &QLineEdit::textChanged,
            this, &DebuggerItemConfigWidget::store);
}

DebuggerItem DebuggerItemConfigWidget::item() const
{
    DebuggerItem item(m_id);
    item.setUnexpandedDisplayName(m_displayNameLineEdit->text());
    item.setCommand(Utils::FileName::fromString(m_binaryChooser->path()));
    item.setAutoDetected(m_autodetected);
    item.setAutoDetectionSource(m_autoDetectionSource);

    QList<ProjectExplorer::Abi> abiList;
    static const QRegularExpression separator(QLatin1String("[^A-Za-z0-9_-]+"));
    const QStringList abiNames = m_abis->text().split(separator, Qt::SkipEmptyParts);
    for (const QString &name : abiNames)
        abiList << ProjectExplorer::Abi(name);
    item.setAbis(abiList);
    item.setVersion(m_versionLabel->text());
    item.setEngineType(m_engineType);
    return item;
}

void DebuggerItemConfigWidget::store() const
{
    if (!m_id.isNull())
        m_model->updateDebugger(item());
}

void DebuggerItemConfigWidget::setAbis(const QStringList &abiNames)
{
    m_abis->setText(abiNames.join(QLatin1String(", ")));
}

void DebuggerItemConfigWidget::load(const DebuggerItem *item)
{
    m_id = QVariant(); // Nothing stored while the fields are filled.
    if (!item)
        return;

    m_autodetected = item->isAutoDetected();
    m_autoDetectionSource = item->autoDetectionSource();
    m_displayNameLineEdit->setEnabled(!item->isAutoDetected());
    m_displayNameLineEdit->setText(item->unexpandedDisplayName());
    m_typeLineEdit->setText(item->engineTypeName());
    m_binaryChooser->setReadOnly(item->isAutoDetected());
    m_binaryChooser->setFileName(item->command());

    QString text;
    QString versionCommand;
    if (item->engineType() == CdbEngineType) {
        const bool is64bit = Utils::winIs64BitSystem();
        const QString versionString = is64bit ? tr("64-bit version") : tr("32-bit version");
        text = tr("<html><body><p>Specify the path to the "
                  "<a href=\"%1\">Windows Console Debugger executable</a>"
                  " (%2) here.</p></body></html>")
                   .arg(QLatin1String(cdbHelpAddress), versionString);
        versionCommand = QLatin1String("-version");
    } else {
        versionCommand = QLatin1String("--version");
    }
    m_cdbLabel->setText(text);
    m_cdbLabel->setVisible(!text.isEmpty());
    m_binaryChooser->setCommandVersionArguments(QStringList(versionCommand));

    m_versionLabel->setText(item->version());
    setAbis(item->abiNames());
    m_engineType = item->engineType();
    m_id = item->id();
}

void DebuggerItemConfigWidget::binaryPathHasChanged()
{
    // Filling the fields in load() must not probe anything.
    if (m_id.isNull())
        return;

    DebuggerItem tmp;
    const QFileInfo info = m_binaryChooser->fileName().toFileInfo();
    if (info.isExecutable() && info.isFile()) {
        tmp = item();
        tmp.detectFromCommand();
    }
    setAbis(tmp.abiNames());
    m_versionLabel->setText(tmp.version());
    m_engineType = tmp.engineType();
    m_typeLineEdit->setText(tmp.engineTypeName());
    store();
}

// --- DebuggerConfigWidget

DebuggerConfigWidget::DebuggerConfigWidget()
{
    m_addButton = new QPushButton(tr("Add"), this);
    m_addButton->setObjectName(QLatin1String("addButton"));
    m_cloneButton = new QPushButton(tr("Clone"), this);
    m_cloneButton->setObjectName(QLatin1String("cloneButton"));
    m_cloneButton->setEnabled(false);
    m_delButton = new QPushButton(tr("Remove"), this);
    m_delButton->setObjectName(QLatin1String("removeButton"));
    m_delButton->setEnabled(false);

    m_container = new Utils::DetailsWidget(this);
    m_container->setObjectName(QLatin1String("debuggerDetails"));
    m_container->setState(Utils::DetailsWidget::NoSummary);
    m_container->setVisible(false);

    m_debuggerView = new QTreeView(this);
    m_debuggerView->setObjectName(QLatin1String("debuggerView"));
    m_debuggerView->setModel(&m_model);
    m_debuggerView->setUniformRowHeights(true);
    m_debuggerView->setRootIsDecorated(false);
    m_debuggerView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_debuggerView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_debuggerView->expandAll();

    QHeaderView *header = m_debuggerView->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::Stretch);

    auto buttonLayout = new QVBoxLayout;
    buttonLayout->setSpacing(6);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addWidget(m_addButton);
    buttonLayout->addWidget(m_cloneButton);
    buttonLayout->addWidget(m_delButton);
    buttonLayout->addItem(new QSpacerItem(10, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto verticalLayout = new QVBoxLayout;
    verticalLayout->addWidget(m_debuggerView);
    verticalLayout->addWidget(m_container);

    auto horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->addLayout(verticalLayout);
    horizontalLayout->addLayout(buttonLayout);

    connect(m_debuggerView->selectionModel(), &QItemSelectionModel::currentChanged,
            this, &DebuggerConfigWidget::currentDebuggerChanged);
    connect(m_addButton, &QAbstractButton::clicked,
            this, &DebuggerConfigWidget::addDebuggerItem);
    connect(m_cloneButton, &QAbstractButton::clicked,
            this, &DebuggerConfigWidget::cloneDebuggerItem);
    connect(m_delButton, &QAbstractButton::clicked,
            this, &DebuggerConfigWidget::removeDebuggerItem);

    m_itemConfigWidget = new DebuggerItemConfigWidget(&m_model);
    m_container->setWidget(m_itemConfigWidget);
}

void DebuggerConfigWidget::selectLastManualItem()
{
    Utils::TreeItem *manual = m_model.rootItem()->lastChild();
    Utils::TreeItem *last = manual ? manual->lastChild() : nullptr;
    m_debuggerView->setCurrentIndex(last ? m_model.indexForItem(last) : QModelIndex());
}

void DebuggerConfigWidget::addDebuggerItem()
{
    DebuggerItem item;
    item.createId();
    item.setAutoDetected(false);
    item.setEngineType(NoEngineType);
    item.setUnexpandedDisplayName(DebuggerItemManager::uniqueDisplayName(tr("New Debugger")));
    m_model.addDebugger(item, true);
    selectLastManualItem();
}

void DebuggerConfigWidget::cloneDebuggerItem()
{
    const DebuggerItem *current = m_model.currentDebugger();
    if (!current)
        return;

    DebuggerItem newItem;
    newItem.createId();
    newItem.setCommand(current->command());
    newItem.setUnexpandedDisplayName(
        DebuggerItemManager::uniqueDisplayName(tr("Clone of %1").arg(current->displayName())));
    newItem.detectFromCommand();
    newItem.setAutoDetected(false);
    m_model.addDebugger(newItem, true);
    selectLastManualItem();
}

void DebuggerConfigWidget::removeDebuggerItem()
{
    m_model.removeCurrentDebugger();
    selectLastManualItem();
}

void DebuggerConfigWidget::currentDebuggerChanged(const QModelIndex &newCurrent)
{
    Utils::TreeItem *treeItem = m_model.itemForIndex(newCurrent);
    auto item = treeItem && treeItem->level() == 2 ? static_cast<DebuggerTreeItem *>(treeItem)
                                                   : nullptr;
    m_model.setCurrentTreeItem(item);
    const DebuggerItem *debugger = m_model.currentDebugger();
    m_itemConfigWidget->load(debugger);
    m_container->setVisible(debugger);
    m_cloneButton->setEnabled(debugger && debugger->isValid());
    m_delButton->setEnabled(debugger && !debugger->isAutoDetected());
}

// --- DebuggerOptionsPage

DebuggerOptionsPage::DebuggerOptionsPage()
{
    setId("N.ProjectExplorer.DebuggerOptions");
    setDisplayName(tr("Debuggers"));
    setCategory(ProjectExplorer::Constants::PROJECTEXPLORER_SETTINGS_CATEGORY);
    setDisplayCategory(QCoreApplication::translate("ProjectExplorer", "Build & Run"));
    setCategoryIcon(QLatin1String(":/projectexplorer/images/category_buildrun.png"));
}

QWidget *DebuggerOptionsPage::widget()
{
    if (!m_configWidget)
        m_configWidget = new DebuggerConfigWidget;
    return m_configWidget;
}

void DebuggerOptionsPage::apply()
{
    ORB_ASSERT(m_configWidget, return);
    DebuggerItemConfigWidget *editor = m_configWidget->itemConfigWidget();
    if (editor->showsItem())
        m_configWidget->model()->updateDebugger(editor->item());
    m_configWidget->model()->apply();
}

void DebuggerOptionsPage::finish()
{
    delete m_configWidget;
    m_configWidget = nullptr;
}

} // namespace Debugger::Internal
