/*
 * Splits the snippets page into a table model that shows one group of a collection at a time, a
 * struct of remembered page state, a struct of widget pointers and a QObject that holds all three.
 * Outside code reaches that object through widget(), apply() and finish(), while its private slots
 * deal with the group, the rows and the editors. Model and widgets are plain pointers; the page
 * widget alone is tracked by a QPointer.
 */
#pragma once

#include <core/id.h>
#include <texteditor/snippets/snippet.h>

#include <QAbstractTableModel>
#include <QPointer>

// A Qt built with its own namespace puts these classes there, so the forward declarations must
// stand between the two macros to name the same types.
QT_BEGIN_NAMESPACE
class QComboBox;
class QPushButton;
class QSettings;
class QStackedWidget;
class QTreeView;
QT_END_NAMESPACE

namespace TextEditor {

class FontSettings;
class SnippetEditorWidget;

namespace Internal {

class SnippetsCollection;

// The active snippets of one group, trigger and complement in two columns.
class SnippetsTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit SnippetsTableModel(SnippetsCollection *collection, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Refers to the member itself, so the text changes with the active group; copy it to keep the
    // old id across setActiveGroup().
    const QString &activeGroupId() const { return m_activeGroupId; }
    void setActiveGroup(const QString &groupId);

    QModelIndex addEmptySnippet();
    QModelIndex insertSnippet(const Snippet &snippet);
    void removeSnippet(const QModelIndex &index);
    void replaceSnippet(const Snippet &snippet, const QModelIndex &index);
    void revertToBuiltIn(const QModelIndex &index);
    void resetGroup();
    void restoreRemovedBuiltIns();
    void setSnippetContent(const QModelIndex &index, const QString &content);
    const Snippet &snippetAt(const QModelIndex &index) const;

private:
    // The model declares no destructor and so does not delete the collection, which has to outlive
    // it.
    SnippetsCollection *m_collection;
    QString m_activeGroupId;
};

struct SnippetsPageSettings
{
    void toSettings(const QString &prefix, QSettings *settings) const;
    void fromSettings(const QString &prefix, QSettings *settings);

    QString lastUsedSnippetGroup;
};

struct SnippetsSettingsPageForm
{
    void setupUi(QWidget *widget);

    // Null until set, and unlike a QPointer none of these turns null when its widget is deleted.
    QComboBox *groupCombo = nullptr;
    QTreeView *snippetsTable = nullptr;
    QStackedWidget *snippetsEditorStack = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *removeButton = nullptr;
    QPushButton *revertButton = nullptr;
    QPushButton *restoreRemovedButton = nullptr;
    QPushButton *resetAllButton = nullptr;
};

class SnippetsSettingsPagePrivate : public QObject
{
    Q_OBJECT

public:
    SnippetsSettingsPagePrivate(Core::Id id, QObject *parent);
    ~SnippetsSettingsPagePrivate() override;

    Core::Id id() const { return m_id; }
    const QString &displayName() const { return m_displayName; }

    QWidget *widget();
    void apply();
    void finish();

private slots:
    void loadSnippetGroup(int index);
    void markSnippetsCollection();
    void addSnippet();
    void removeSnippet();
    void revertBuiltInSnippet();
    void restoreRemovedBuiltInSnippets();
    void resetAllSnippets();
    void selectSnippet(const QModelIndex &parent, int row);
    // Has the parameters of QAbstractItemModel::rowsMoved, which counts the destination row before
    // the move: row 1 moved down to destination 4 ends up at row 3.
    void selectMovedSnippet(const QModelIndex &sourceParent, int sourceRow, int sourceEnd,
                            const QModelIndex &destinationParent, int destinationRow);
    void setSnippetContent();
    // The default argument is an invalid index, which stands for no current snippet.
    void updateCurrentSnippetDependent(const QModelIndex &modelIndex = QModelIndex());
    // The type is spelt with its namespace because moc records it as written, and string-based
    // connections match that text.
    void decorateEditors(const TextEditor::FontSettings &fontSettings);

private:
    void configureUi(QWidget *widget);
    void loadSettings();
    bool settingsChanged() const;
    void writeSettings();
    SnippetEditorWidget *currentEditor() const;
    SnippetEditorWidget *editorAt(int i) const;

    // Turns null by itself when the widget is deleted, whoever deletes it.
    QPointer<QWidget> m_widget;
    // The const members can be set only in the constructor's initializer list, and are initialized
    // in the order declared here.
    const Core::Id m_id;
    const QString m_displayName;
    const QString m_settingsPrefix;
    SnippetsTableModel *m_model;
    bool m_snippetsCollectionChanged = false;
    SnippetsPageSettings m_settings;
    SnippetsSettingsPageForm m_ui;
};

} // namespace Internal
} // namespace TextEditor
