#pragma once

#include "resourceview.h"

#include <QModelIndex>
#include <QStringList>
#include <QUndoCommand>

#include <vector>

namespace ResourceEditor::Internal {

class EntryBackup;

// Commands keep rows and values, never model indexes: rows stay right while
// other commands add and remove items around them.
class ViewCommand : public QUndoCommand
{
protected:
    explicit ViewCommand(ResourceView *view) : m_view(view) {}

    ResourceView *m_view;
};

class ModelIndexViewCommand : public ViewCommand
{
protected:
    explicit ModelIndexViewCommand(ResourceView *view) : ViewCommand(view) {}

    void storeIndex(const QModelIndex &index);
    QModelIndex makeIndex() const;

    int m_prefixArrayIndex = -1;
    int m_fileArrayIndex = -1;
};

// Keystrokes with one merge id make one step: the oldest command keeps the
// value from before, the later ones are applied and dropped.
class ModifyPropertyCommand : public ModelIndexViewCommand
{
public:
    ModifyPropertyCommand(ResourceView *view, const QModelIndex &nodeIndex,
                          ResourceView::NodeProperty property, int mergeId,
                          const QString &before, const QString &after = QString());

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand *command) override;

private:
    ResourceView::NodeProperty m_property;
    QString m_before;
    QString m_after;
    int m_mergeId;
};

class RemoveEntryCommand : public ModelIndexViewCommand
{
public:
    RemoveEntryCommand(ResourceView *view, const QModelIndex &index);
    ~RemoveEntryCommand() override;

    void undo() override;
    void redo() override;
    // Puts the entry back; the current item moves to it only when asked.
    void restore(bool makeCurrent);

private:
    void freeEntry();

    EntryBackup *m_entry = nullptr;
    bool m_isExpanded = true;
};

class RemoveMultipleEntryCommand : public QUndoCommand
{
public:
    // The indexes in tree order.
    RemoveMultipleEntryCommand(ResourceView *view, const QList<QModelIndex> &list);
    ~RemoveMultipleEntryCommand() override;

    void undo() override;
    void redo() override;

private:
    std::vector<RemoveEntryCommand *> m_subCommands;
};

class AddFilesCommand : public ViewCommand
{
public:
    AddFilesCommand(ResourceView *view, int prefixIndex, const QStringList &fileNames);

    void undo() override;
    void redo() override;

private:
    int m_prefixIndex;
    int m_firstFile = -1;
    int m_lastFile = -1;
    const QStringList m_fileNames;
};

class AddEmptyPrefixCommand : public ViewCommand
{
public:
    explicit AddEmptyPrefixCommand(ResourceView *view) : ViewCommand(view) {}

    void undo() override;
    void redo() override;

private:
    int m_prefixArrayIndex = -1;
};

} // namespace ResourceEditor::Internal
