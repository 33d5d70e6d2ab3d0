#include "snippetssettingspage.h"
#include "snippetssettingspage_p.h"

#include "isnippetprovider.h"
#include "snippeteditor.h"
#include "snippetscollection.h"

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <texteditor/fontsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorsettings.h>
#include <utils/headerviewstretcher.h>
#include <utils/plaintext.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace TextEditor::Internal {

// SnippetsTableModel

SnippetsTableModel::SnippetsTableModel(SnippetsCollection *collection, QObject *parent)
    : QAbstractTableModel(parent)
    , m_collection(collection)
{
}

int SnippetsTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: no row has children, or the tree would nest the group.
    if (parent.isValid())
        return 0;
    return m_collection->activeSnippetCount(m_activeGroupId);
}

int SnippetsTableModel::columnCount(const QModelIndex &) const
{
    return 2;
}

Qt::ItemFlags SnippetsTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags itemFlags = QAbstractTableModel::flags(index);
    if (index.isValid())
        itemFlags |= Qt::ItemIsEditable;
    return itemFlags;
}

QVariant SnippetsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const Snippet &snippet = snippetAt(index);
    return index.column() == 0 ? snippet.trigger() : snippet.complement();
}

bool SnippetsTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;

    Snippet snippet(snippetAt(index));
    if (index.column() == 0) {
        const QString trigger = value.toString();
        if (!Snippet::isTriggerValid(trigger)) {
            QMessageBox::critical(nullptr, tr("Error"), tr("Not a valid trigger."));
            // A snippet just added has no trigger to fall back to.
            if (snippet.trigger().isEmpty())
                removeSnippet(index);
            return false;
        }
        snippet.setTrigger(trigger);
    } else {
        snippet.setComplement(value.toString());
    }
    replaceSnippet(snippet, index);
    return true;
}

QVariant SnippetsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return section == 0 ? tr("Trigger") : tr("Trigger Variant");
}

void SnippetsTableModel::setActiveGroup(const QString &groupId)
{
    beginResetModel();
    m_activeGroupId = groupId;
    endResetModel();
}

QModelIndex SnippetsTableModel::addEmptySnippet()
{
    return insertSnippet(Snippet(m_activeGroupId));
}

QModelIndex SnippetsTableModel::insertSnippet(const Snippet &snippet)
{
    const SnippetsCollection::InsertionHint hint = m_collection->insertionHint(snippet);
    beginInsertRows(QModelIndex(), hint.index(), hint.index());
    m_collection->insertSnippet(snippet, hint);
    endInsertRows();
    return index(hint.index(), 0);
}

void SnippetsTableModel::removeSnippet(const QModelIndex &modelIndex)
{
    beginRemoveRows(QModelIndex(), modelIndex.row(), modelIndex.row());
    m_collection->removeSnippet(modelIndex.row(), m_activeGroupId);
    endRemoveRows();
}

void SnippetsTableModel::replaceSnippet(const Snippet &snippet, const QModelIndex &modelIndex)
{
    const int row = modelIndex.row();
    const SnippetsCollection::InsertionHint hint = m_collection->replacementHint(row, snippet);
    if (hint.index() == row) {
        m_collection->replaceSnippet(row, snippet, hint);
        emit dataChanged(index(row, 0), index(row, 1));
        return;
    }
    const int destination = row < hint.index() ? hint.index() + 1 : hint.index();
    beginMoveRows(QModelIndex(), row, row, QModelIndex(), destination);
    m_collection->replaceSnippet(row, snippet, hint);
    endMoveRows();
}

void SnippetsTableModel::revertToBuiltIn(const QModelIndex &modelIndex)
{
    const Snippet snippet = m_collection->builtInOriginal(modelIndex.row(), m_activeGroupId);
    if (snippet.id().isEmpty()) {
        QMessageBox::critical(nullptr, tr("Error"), tr("Error reverting snippet."));
        return;
    }
    replaceSnippet(snippet, modelIndex);
}

void SnippetsTableModel::resetGroup()
{
    beginResetModel();
    m_collection->resetGroup(m_activeGroupId);
    endResetModel();
}

void SnippetsTableModel::restoreRemovedBuiltIns()
{
    beginResetModel();
    m_collection->restoreRemovedSnippets(m_activeGroupId);
    endResetModel();
}

void SnippetsTableModel::setSnippetContent(const QModelIndex &modelIndex, const QString &content)
{
    m_collection->setSnippetContent(modelIndex.row(), m_activeGroupId, content);
}

const Snippet &SnippetsTableModel::snippetAt(const QModelIndex &modelIndex) const
{
    return m_collection->snippet(modelIndex.row(), m_activeGroupId);
}

// SnippetsPageSettings

static QString groupName(const QString &prefix)
{
    return prefix + QLatin1String("SnippetsSettings");
}

static const char lastUsedSnippetGroupKey[] = "LastUsedSnippetGroup";

void SnippetsPageSettings::toSettings(const QString &prefix, QSettings *settings) const
{
    settings->beginGroup(groupName(prefix));
    settings->setValue(QLatin1String(lastUsedSnippetGroupKey), lastUsedSnippetGroup);
    settings->endGroup();
}

void SnippetsPageSettings::fromSettings(const QString &prefix, QSettings *settings)
{
    settings->beginGroup(groupName(prefix));
    lastUsedSnippetGroup = settings->value(QLatin1String(lastUsedSnippetGroupKey)).toString();
    settings->endGroup();
}

// SnippetsSettingsPageForm

static QString formText(const char *text)
{
    return QCoreApplication::translate("TextEditor::Internal::SnippetsSettingsPage", text);
}

static QPushButton *makeButton(QWidget *parent, QVBoxLayout *layout, const char *objectName,
                              const char *text)
{
    auto button = new QPushButton(formText(text), parent);
    button->setObjectName(QLatin1String(objectName));
    layout->addWidget(button);
    return button;
}

void SnippetsSettingsPageForm::setupUi(QWidget *widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName(QLatin1String("TextEditor__Internal__SnippetsSettingsPage"));
    widget->setWindowTitle(formText("Form"));

    auto gridLayout = new QGridLayout(widget);
    gridLayout->setObjectName(QLatin1String("gridLayout"));

    auto horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QLatin1String("horizontalLayout"));
    auto groupLabel = new QLabel(formText("Group: "), widget);
    groupLabel->setObjectName(QLatin1String("groupLabel"));
    horizontalLayout->addWidget(groupLabel);
    groupCombo = new QComboBox(widget);
    groupCombo->setObjectName(QLatin1String("groupCombo"));
    horizontalLayout->addWidget(groupCombo);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding,
                                              QSizePolicy::Minimum));
    gridLayout->addLayout(horizontalLayout, 0, 0, 1, 2);

    auto splitter = new QSplitter(widget);
    splitter->setObjectName(QLatin1String("splitter"));
    QSizePolicy splitterPolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
    splitterPolicy.setHorizontalStretch(0);
    splitterPolicy.setVerticalStretch(0);
    splitter->setSizePolicy(splitterPolicy);
    splitter->setOrientation(Qt::Vertical);
    snippetsTable = new QTreeView(splitter);
    snippetsTable->setObjectName(QLatin1String("snippetsTable"));
    snippetsTable->setEditTriggers(QAbstractItemView::DoubleClicked
                                   | QAbstractItemView::EditKeyPressed);
    snippetsTable->setRootIsDecorated(false);
    snippetsTable->setUniformRowHeights(true);
    splitter->addWidget(snippetsTable);
    snippetsEditorStack = new QStackedWidget(splitter);
    snippetsEditorStack->setObjectName(QLatin1String("snippetsEditorStack"));
    for (const char *pageName : {"page", "page_2"}) {
        auto page = new QWidget;
        page->setObjectName(QLatin1String(pageName));
        snippetsEditorStack->addWidget(page);
    }
    splitter->addWidget(snippetsEditorStack);
    gridLayout->addWidget(splitter, 1, 0);

    auto verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName(QLatin1String("verticalLayout_2"));
    addButton = makeButton(widget, verticalLayout, "addButton", "Add");
    removeButton = makeButton(widget, verticalLayout, "removeButton", "Remove");
    revertButton = makeButton(widget, verticalLayout, "revertButton", "Revert Built-in");
    restoreRemovedButton = makeButton(widget, verticalLayout, "restoreRemovedButton",
                                      "Restore Removed Built-ins");
    resetAllButton = makeButton(widget, verticalLayout, "resetAllButton", "Reset All");
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum,
                                            QSizePolicy::Expanding));
    gridLayout->addLayout(verticalLayout, 1, 1);

    snippetsEditorStack->setCurrentIndex(1);
    QWidget::setTabOrder(groupCombo, addButton);
    QWidget::setTabOrder(addButton, removeButton);
    QWidget::setTabOrder(removeButton, snippetsTable);
}

// SnippetsSettingsPagePrivate

SnippetsSettingsPagePrivate::SnippetsSettingsPagePrivate(Core::Id id, QObject *parent)
    : QObject(parent)
    , m_id(id)
    , m_displayName(tr("Snippets"))
    , m_settingsPrefix(QLatin1String("Text"))
    , m_model(new SnippetsTableModel(SnippetsCollection::instance(), this))
{
}

SnippetsSettingsPagePrivate::~SnippetsSettingsPagePrivate()
{
    delete m_widget;
}

QWidget *SnippetsSettingsPagePrivate::widget()
{
    if (!m_widget) {
        m_widget = new QWidget;
        configureUi(m_widget);
    }
    return m_widget;
}

void SnippetsSettingsPagePrivate::configureUi(QWidget *widget)
{
    m_ui.setupUi(widget);

    const QList<ISnippetProvider *> providers =
        ExtensionSystem::PluginManager::objectsOfType<ISnippetProvider>();
    for (ISnippetProvider *provider : providers) {
        m_ui.groupCombo->addItem(provider->displayName(), provider->groupId());
        auto snippetEditor = new SnippetEditorWidget(widget);
        provider->decorateEditor(snippetEditor);
        m_ui.snippetsEditorStack->insertWidget(m_ui.groupCombo->count() - 1, snippetEditor);
        connect(snippetEditor, &SnippetEditorWidget::snippetContentChanged,
                this, &SnippetsSettingsPagePrivate::setSnippetContent);
    }

    m_ui.snippetsTable->setModel(m_model);
    new Utils::HeaderViewStretcher(m_ui.snippetsTable->header(), 1);
    m_ui.revertButton->setEnabled(false);

    loadSettings();
    loadSnippetGroup(m_ui.groupCombo->currentIndex());

    connect(m_model, &QAbstractItemModel::rowsInserted,
            this, &SnippetsSettingsPagePrivate::selectSnippet);
    connect(m_model, &QAbstractItemModel::rowsInserted,
            this, &SnippetsSettingsPagePrivate::markSnippetsCollection);
    connect(m_model, &QAbstractItemModel::rowsRemoved,
            this, &SnippetsSettingsPagePrivate::markSnippetsCollection);
    connect(m_model, &QAbstractItemModel::rowsMoved,
            this, &SnippetsSettingsPagePrivate::selectMovedSnippet);
    connect(m_model, &QAbstractItemModel::rowsMoved,
            this, &SnippetsSettingsPagePrivate::markSnippetsCollection);
    connect(m_model, &QAbstractItemModel::dataChanged,
            this, &SnippetsSettingsPagePrivate::markSnippetsCollection);
    connect(m_model, &QAbstractItemModel::modelReset,
            this, [this] { updateCurrentSnippetDependent(); });
    connect(m_model, &QAbstractItemModel::modelReset,
            this, &SnippetsSettingsPagePrivate::markSnippetsCollection);

    connect(m_ui.groupCombo, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &SnippetsSettingsPagePrivate::loadSnippetGroup);
    connect(m_ui.addButton, &QAbstractButton::clicked,
            this, &SnippetsSettingsPagePrivate::addSnippet);
    connect(m_ui.removeButton, &QAbstractButton::clicked,
            this, &SnippetsSettingsPagePrivate::removeSnippet);
    connect(m_ui.resetAllButton, &QAbstractButton::clicked,
            this, &SnippetsSettingsPagePrivate::resetAllSnippets);
    connect(m_ui.restoreRemovedButton, &QAbstractButton::clicked,
            this, &SnippetsSettingsPagePrivate::restoreRemovedBuiltInSnippets);
    connect(m_ui.revertButton, &QAbstractButton::clicked,
            this, &SnippetsSettingsPagePrivate::revertBuiltInSnippet);
    connect(m_ui.snippetsTable->selectionModel(), &QItemSelectionModel::currentChanged,
            this, [this](const QModelIndex &current) { updateCurrentSnippetDependent(current); });

    if (TextEditorSettings *settings = TextEditorSettings::instance()) {
        connect(settings, &TextEditorSettings::fontSettingsChanged,
                this, &SnippetsSettingsPagePrivate::decorateEditors);
    }
}

void SnippetsSettingsPagePrivate::apply()
{
    if (settingsChanged())
        writeSettings();

    // The editor may still have the focus: its edit has not been reported yet.
    if (SnippetEditorWidget *editor = currentEditor()) {
        if (editor->document()->isModified())
            setSnippetContent();
    }

    if (!m_snippetsCollectionChanged)
        return;
    QString errorString;
    if (SnippetsCollection::instance()->saveUserSnippets(&errorString)) {
        m_snippetsCollectionChanged = false;
        return;
    }
    Utils::showPlainMessageBox(QMessageBox::Critical, Core::ICore::mainWindow(),
                               tr("Error While Saving Snippet Collection"), errorString);
}

void SnippetsSettingsPagePrivate::finish()
{
    if (m_snippetsCollectionChanged) {
        SnippetsCollection::instance()->reload();
        m_snippetsCollectionChanged = false;
    }
    if (TextEditorSettings *settings = TextEditorSettings::instance())
        disconnect(settings, nullptr, this, nullptr);
    // The model outlives the widget; the next widget connects it again.
    disconnect(m_model, nullptr, this, nullptr);
    delete m_widget;
}

void SnippetsSettingsPagePrivate::loadSettings()
{
    if (m_ui.groupCombo->count() == 0)
        return;
    if (QSettings *settings = Core::ICore::settings())
        m_settings.fromSettings(m_settingsPrefix, settings);
    const int index = m_ui.groupCombo->findText(m_settings.lastUsedSnippetGroup,
                                                Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_ui.groupCombo->setCurrentIndex(index == -1 ? 0 : index);
}

bool SnippetsSettingsPagePrivate::settingsChanged() const
{
    return m_widget && m_settings.lastUsedSnippetGroup != m_ui.groupCombo->currentText();
}

void SnippetsSettingsPagePrivate::writeSettings()
{
    if (!m_widget || m_ui.groupCombo->count() == 0)
        return;
    m_settings.lastUsedSnippetGroup = m_ui.groupCombo->currentText();
    if (QSettings *settings = Core::ICore::settings())
        m_settings.toSettings(m_settingsPrefix, settings);
}

SnippetEditorWidget *SnippetsSettingsPagePrivate::currentEditor() const
{
    if (!m_widget)
        return nullptr;
    return qobject_cast<SnippetEditorWidget *>(m_ui.snippetsEditorStack->currentWidget());
}

SnippetEditorWidget *SnippetsSettingsPagePrivate::editorAt(int i) const
{
    return qobject_cast<SnippetEditorWidget *>(m_ui.snippetsEditorStack->widget(i));
}

void SnippetsSettingsPagePrivate::loadSnippetGroup(int index)
{
    if (index == -1)
        return;
    m_ui.snippetsEditorStack->setCurrentIndex(index);
    if (SnippetEditorWidget *editor = currentEditor())
        editor->clear();
    m_model->setActiveGroup(m_ui.groupCombo->itemData(index).toString());
}

void SnippetsSettingsPagePrivate::markSnippetsCollection()
{
    m_snippetsCollectionChanged = true;
}

void SnippetsSettingsPagePrivate::addSnippet()
{
    const QModelIndex modelIndex = m_model->addEmptySnippet();
    selectSnippet(QModelIndex(), modelIndex.row());
    m_ui.snippetsTable->edit(modelIndex);
}

void SnippetsSettingsPagePrivate::removeSnippet()
{
    const QModelIndex modelIndex = m_ui.snippetsTable->selectionModel()->currentIndex();
    if (!modelIndex.isValid()) {
        QMessageBox::critical(nullptr, tr("Error"), tr("No snippet selected."));
        return;
    }
    m_model->removeSnippet(modelIndex);
}

void SnippetsSettingsPagePrivate::revertBuiltInSnippet()
{
    const QModelIndex modelIndex = m_ui.snippetsTable->selectionModel()->currentIndex();
    if (!modelIndex.isValid())
        return;
    m_model->revertToBuiltIn(modelIndex);
    // A revert that keeps the row moves nothing; the editor must still show
    // the built-in content instead of the edit just undone.
    updateCurrentSnippetDependent(m_ui.snippetsTable->selectionModel()->currentIndex());
}

void SnippetsSettingsPagePrivate::restoreRemovedBuiltInSnippets()
{
    m_model->restoreRemovedBuiltIns();
}

void SnippetsSettingsPagePrivate::resetAllSnippets()
{
    m_model->resetGroup();
}

void SnippetsSettingsPagePrivate::selectSnippet(const QModelIndex &parent, int row)
{
    const QModelIndex topLeft = m_model->index(row, 0, parent);
    const QModelIndex bottomRight = m_model->index(row, 1, parent);
    const QItemSelection selection(topLeft, bottomRight);
    m_ui.snippetsTable->selectionModel()->select(selection, QItemSelectionModel::SelectCurrent);
    m_ui.snippetsTable->setCurrentIndex(topLeft);
    m_ui.snippetsTable->scrollTo(topLeft);
}

void SnippetsSettingsPagePrivate::selectMovedSnippet(const QModelIndex &, int sourceRow, int,
                                                     const QModelIndex &, int destinationRow)
{
    const int row = sourceRow < destinationRow ? destinationRow - 1 : destinationRow;
    const QModelIndex modelIndex = m_model->index(row, 0);
    m_ui.snippetsTable->scrollTo(modelIndex);
    if (SnippetEditorWidget *editor = currentEditor())
        editor->setPlainText(m_model->snippetAt(modelIndex).content());
}

void SnippetsSettingsPagePrivate::setSnippetContent()
{
    const QModelIndex modelIndex = m_ui.snippetsTable->selectionModel()->currentIndex();
    if (!modelIndex.isValid())
        return;
    // The plain-text export would turn no-break spaces into blanks.
    m_model->setSnippetContent(modelIndex, TextDocument::fileText(currentEditor()->document()));
    markSnippetsCollection();
}

void SnippetsSettingsPagePrivate::updateCurrentSnippetDependent(const QModelIndex &modelIndex)
{
    SnippetEditorWidget *editor = currentEditor();
    if (modelIndex.isValid()) {
        const Snippet &snippet = m_model->snippetAt(modelIndex);
        if (editor)
            editor->setPlainText(snippet.content());
        m_ui.revertButton->setEnabled(snippet.isBuiltIn());
        return;
    }
    if (editor)
        editor->clear();
    m_ui.revertButton->setEnabled(false);
}

void SnippetsSettingsPagePrivate::decorateEditors(const FontSettings &fontSettings)
{
    const QList<ISnippetProvider *> providers =
        ExtensionSystem::PluginManager::objectsOfType<ISnippetProvider>();
    for (int i = 0; i < m_ui.groupCombo->count(); ++i) {
        SnippetEditorWidget *snippetEditor = editorAt(i);
        snippetEditor->textDocument()->setFontSettings(fontSettings);
        const QString groupId = m_ui.groupCombo->itemData(i).toString();
        for (ISnippetProvider *provider : providers) {
            if (provider->groupId() == groupId)
                provider->decorateEditor(snippetEditor);
        }
    }
}

// SnippetsSettingsPage

SnippetsSettingsPage::SnippetsSettingsPage(Core::Id id, QObject *parent)
    : TextEditorOptionsPage(parent)
    , d(new SnippetsSettingsPagePrivate(id, this))
{
    setId(d->id());
    setDisplayName(d->displayName());
}

SnippetsSettingsPage::~SnippetsSettingsPage() = default;

QWidget *SnippetsSettingsPage::widget()
{
    return d->widget();
}

void SnippetsSettingsPage::apply()
{
    d->apply();
}

void SnippetsSettingsPage::finish()
{
    d->finish();
}

} // namespace TextEditor::Internal
