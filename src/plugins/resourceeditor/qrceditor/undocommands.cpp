/*
 * Implements the undo commands of the resource view. Each one remembers plain row numbers instead
 * of model indexes, which do not survive rows coming and going, and builds the index anew when it
 * runs. That works because the stack undoes and redoes in strict order, so a command finds the
 * rows as they were when it was made. Changes are made through the view, which passes them to the
 * model.
 */
#include "undocommands.h"

#include "resourcefile.h"

namespace ResourceEditor::Internal {

void ModelIndexViewCommand::storeIndex(const QModelIndex &index)
{
    if (m_view->isPrefix(index)) {
        m_prefixArrayIndex = index.row();
        // A file row of -1 marks a prefix, and makeIndex() tests for it. The third file of the
        // second prefix is stored as prefix row 1, file row 2.
        m_fileArrayIndex = -1;
    } else {
        m_fileArrayIndex = index.row();
        m_prefixArrayIndex = m_view->model()->parent(index).row();
    }
}

QModelIndex ModelIndexViewCommand::makeIndex() const
{
    const QModelIndex prefix = m_view->model()->index(m_prefixArrayIndex, 0, QModelIndex());
    if (m_fileArrayIndex == -1)
        return prefix;
    return m_view->model()->index(m_fileArrayIndex, 0, prefix);
}

ModifyPropertyCommand::ModifyPropertyCommand(ResourceView *view, const QModelIndex &nodeIndex,
                                             ResourceView::NodeProperty property, int mergeId,
                                             const QString &before, const QString &after)
    : ModelIndexViewCommand(view), m_property(property), m_before(before), m_after(after),
      m_mergeId(mergeId)
{
    storeIndex(nodeIndex);
}

bool ModifyPropertyCommand::mergeWith(const QUndoCommand *command)
{
    // The cast relies on the stack offering only commands with an equal id. Nothing is copied: the
    // first command keeps its old value, and undo() reads the newest one from the model. After "a"
    // to "ab" to "abc", one undo gives "a" and a redo "abc". The item is not compared, so the
    // merge id must change between items.
    const auto other = static_cast<const ModifyPropertyCommand *>(command);
    return other->id() == id() && other->m_property == m_property;
}

void ModifyPropertyCommand::undo()
{
    const QModelIndex index = makeIndex();
    // Must be read before the old value is written over it.
    m_after = m_view->getValue(index, m_property);
    m_view->changeValue(index, m_property, m_before);
}

void ModifyPropertyCommand::redo()
{
    // A command made without a value to go to changes nothing until an undo
    // has recorded one.
    if (m_after.isNull())
        return;
    m_view->changeValue(makeIndex(), m_property, m_after);
}

RemoveEntryCommand::RemoveEntryCommand(ResourceView *view, const QModelIndex &index)
    : ModelIndexViewCommand(view)
{
    storeIndex(index);
}

RemoveEntryCommand::~RemoveEntryCommand()
{
    freeEntry();
}

void RemoveEntryCommand::redo()
{
    freeEntry();
    const QModelIndex index = makeIndex();
    // Asked before the removal, after which the index no longer stands for this entry.
    m_isExpanded = m_view->isExpanded(index);
    m_entry = m_view->removeEntry(index);
}

void RemoveEntryCommand::undo()
{
    restore(true);
}

void RemoveEntryCommand::restore(bool makeCurrent)
{
    // Null when the removal did not take place, so there is nothing to put back.
    if (!m_entry)
        return;
    // The entry has to be back in the model before makeIndex() can find it at its old row.
    m_entry->restore();
    const QModelIndex index = makeIndex();
    m_view->setExpanded(index, m_isExpanded);
    if (makeCurrent)
        m_view->setCurrentIndex(index);
    freeEntry();
}

void RemoveEntryCommand::freeEntry()
{
    delete m_entry;
    m_entry = nullptr;
}

RemoveMultipleEntryCommand::RemoveMultipleEntryCommand(ResourceView *view,
                                                       const QList<QModelIndex> &list)
{
    m_subCommands.reserve(list.size());
    // The list has to be in tree order, top to bottom, because redo() and undo() rely on the order
    // and do not sort.
    for (const QModelIndex &index : list)
        m_subCommands.push_back(new RemoveEntryCommand(view, index));
}

RemoveMultipleEntryCommand::~RemoveMultipleEntryCommand()
{
    qDeleteAll(m_subCommands);
}

// Later rows first, so that the rows the others keep stay right.
void RemoveMultipleEntryCommand::redo()
{
    for (auto it = m_subCommands.rbegin(); it != m_subCommands.rend(); ++it)
        (*it)->redo();
}

// Only the last one restored becomes current: moving the current item lays
// out the whole tree again, once per entry.
void RemoveMultipleEntryCommand::undo()
{
    // First to last, the reverse of redo(): every entry finds the rows before it already filled.
    for (size_t i = 0; i < m_subCommands.size(); ++i)
        m_subCommands[i]->restore(i + 1 == m_subCommands.size());
}

AddFilesCommand::AddFilesCommand(ResourceView *view, int prefixIndex, const QStringList &fileNames)
    : ViewCommand(view), m_prefixIndex(prefixIndex), m_fileNames(fileNames)
{
}

void AddFilesCommand::redo()
{
    m_view->addFiles(m_prefixIndex, m_fileNames, &m_firstFile, &m_lastFile);
}

void AddFilesCommand::undo()
{
    // No row was added, so there is none to take back.
    if (m_firstFile == -1)
        return;
    m_view->removeFiles(m_prefixIndex, m_firstFile, m_lastFile);
}

void AddEmptyPrefixCommand::redo()
{
    m_prefixArrayIndex = m_view->addPrefix().row();
}

void AddEmptyPrefixCommand::undo()
{
    const QModelIndex prefix = m_view->model()->index(m_prefixArrayIndex, 0, QModelIndex());
    // The backup is dropped at once, since redo() makes a new empty prefix and notes its row
    // again.
    delete m_view->removeEntry(prefix);
}

} // namespace ResourceEditor::Internal
