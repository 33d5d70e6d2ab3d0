/*
 * Declares the tree view through which the editor and the undo commands reach one resource model.
 * The setCurrent slots go through the undo history, while changeValue() and the methods that add
 * or remove entries act on the model directly and are meant to be called from commands. Calling
 * those from elsewhere would shift rows that commands in the history have stored.
 */
#pragma once

#include <utils/itemviews.h>

// A Qt class has to be declared inside Qt's namespace, for builds of Qt that are configured with
// one.
QT_BEGIN_NAMESPACE
class QUndoStack;
QT_END_NAMESPACE

namespace ResourceEditor::Internal {

class EntryBackup;
class RelativeResourceModel;

// The resource editor's tree: prefixes, their files below. What the user
// changes here goes to the undo history as commands.
class ResourceView : public Utils::TreeView
{
    Q_OBJECT

public:
    enum NodeProperty { AliasProperty, PrefixProperty, LanguageProperty };

    // Neither the model nor the history is owned; both must stay alive as long as the view uses
    // them.
    ResourceView(RelativeResourceModel *model, QUndoStack *history, QWidget *parent = nullptr);

    bool isPrefix(const QModelIndex &index) const;
    QString currentAlias() const;
    QString currentPrefix() const;
    QString currentLanguage() const;
    QString currentResourcePath() const;
    QString getCurrentValue(NodeProperty property) const;
    // The value as the current-item getters tell it, for any item.
    QString getValue(const QModelIndex &index, NodeProperty property) const;
    // Takes the prefix item for PrefixProperty and LanguageProperty.
    void changeValue(const QModelIndex &index, NodeProperty property, const QString &value);

    QString fileName() const;
    QStringList fileNamesToAdd();
    QStringList filesNotInPrefix(int prefixRow, const QStringList &files) const;
    QList<QModelIndex> missingFiles() const;

    QModelIndex addPrefix();
    void addFiles(int prefixRow, const QStringList &files, int *firstFile, int *lastFile);
    void removeFiles(int prefixRow, int firstFileRow, int lastFileRow);
    // Hands the backup over to the caller; null when the entry was kept.
    EntryBackup *removeEntry(const QModelIndex &index);
    // Where the selection goes when the item at row below parent is removed.
    void findSamePlacePostDeletionModelIndex(int &row, QModelIndex &parent) const;
    void refresh();
    void setResourceDragEnabled(bool enabled);
    void expandPrefixes();

signals:
    void removeItem();
    void itemActivated(const QString &fileName);
    void showContextMenu(const QPoint &globalPos, const QString &fileName);

public slots:
    // These do nothing when there is no current item.
    void setCurrentAlias(const QString &before, const QString &after);
    void setCurrentPrefix(const QString &before, const QString &after);
    void setCurrentLanguage(const QString &before, const QString &after);
    void advanceMergeId();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void itemActivated(const QModelIndex &index);
    void showContextMenu(const QPoint &pos);

private:
    void pushPropertyCommand(const QModelIndex &index, NodeProperty property,
                             const QString &before, const QString &after);

    RelativeResourceModel *m_qrcModel;
    QUndoStack *m_history;
    // Given to each property command; edits that share it can become one undo step.
    int m_mergeId = 0;
};

} // namespace ResourceEditor::Internal
