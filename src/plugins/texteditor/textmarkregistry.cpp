/*
 * Files marks in sets keyed by file name, so that they can exist before their file is open. A new
 * mark goes straight into the document if that is open; otherwise editorOpened() hands it over
 * later. The two rename slots move marks to the set of the new name first and then tell each mark
 * its name, which leads back into remove() and add().
 */
#include "textmarkregistry.h"

#include "textdocument.h"
#include "textmark.h"

#include <core/documentmanager.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>

namespace TextEditor::Internal {

static TextMarkRegistry *s_instance = nullptr;

TextMarkRegistry::TextMarkRegistry(QObject *parent)
    : QObject(parent)
{
    s_instance = this;
    connect(Core::EditorManager::instance(), SIGNAL(editorOpened(Core::IEditor*)),
            this, SLOT(editorOpened(Core::IEditor*)));
    connect(Core::DocumentManager::instance(), SIGNAL(allDocumentsRenamed(QString,QString)),
            this, SLOT(allDocumentsRenamed(QString,QString)));
    connect(Core::DocumentManager::instance(),
            SIGNAL(documentRenamed(Core::IDocument*,QString,QString)),
            this, SLOT(documentRenamed(Core::IDocument*,QString,QString)));
}

TextMarkRegistry::~TextMarkRegistry()
{
    // A registry made later has taken over the pointer, and the end of an older one must not clear
    // it.
    if (s_instance == this)
        s_instance = nullptr;
}

TextMarkRegistry *TextMarkRegistry::instance()
{
    return s_instance;
}

void TextMarkRegistry::add(TextMark *mark)
{
    // Adding a mark twice leaves one entry, which the rename slots rely on.
    m_marks[Utils::FileName::fromString(mark->fileName())].insert(mark);
    auto document = qobject_cast<TextDocument *>(
        Core::DocumentModel::documentForFilePath(mark->fileName()));
    if (document)
        document->addMark(mark);
}

bool TextMarkRegistry::remove(TextMark *mark)
{
    // The mark must still carry the name it was added under. Returns false if it is not in that
    // set.
    return m_marks[Utils::FileName::fromString(mark->fileName())].remove(mark);
}

Utils::Theme::Color TextMarkRegistry::categoryColor(Core::Id category) const
{
    return m_colors.value(category, Utils::Theme::ProjectExplorer_TaskWarn_TextMarkColor);
}

bool TextMarkRegistry::categoryHasColor(Core::Id category) const
{
    return m_colors.contains(category);
}

void TextMarkRegistry::setCategoryColor(Core::Id category, Utils::Theme::Color color)
{
    m_colors[category] = color;
}

void TextMarkRegistry::editorOpened(Core::IEditor *editor)
{
    auto document = qobject_cast<TextDocument *>(editor ? editor->document() : nullptr);
    if (!document)
        return;
    const auto it = m_marks.constFind(document->filePath());
    if (it == m_marks.constEnd())
        return;
    // A second editor on the document finds the marks there already; they are refused.
    for (TextMark *mark : it.value())
        document->addMark(mark);
}

void TextMarkRegistry::documentRenamed(Core::IDocument *document, const QString &oldName,
                                       const QString &newName)
{
    auto textDocument = qobject_cast<TextDocument *>(document);
    if (!textDocument)
        return;
    const auto it = m_marks.find(Utils::FileName::fromString(oldName));
    if (it == m_marks.end())
        return;
    // Marks not shown in the document stay with the old name.
    const TextMarks shownMarks = textDocument->marks();
    const QSet<TextMark *> toBeMoved(shownMarks.cbegin(), shownMarks.cend());
    // Must come before the new name is looked up, since inserting a key can rehash the table and
    // invalidate the iterator. With marks a, b and c under the old name and only a and b shown, c
    // is left behind.
    it.value().subtract(toBeMoved);
    m_marks[Utils::FileName::fromString(newName)].unite(toBeMoved);
    // The base updateFileName() removes the mark from the old set, where it no longer is, and adds
    // it to the new one, where it already is. The loop runs over a separate set, so these calls do
    // not disturb it.
    for (TextMark *mark : toBeMoved)
        mark->updateFileName(newName);
}

void TextMarkRegistry::allDocumentsRenamed(const QString &oldName, const QString &newName)
{
    const auto it = m_marks.find(Utils::FileName::fromString(oldName));
    if (it == m_marks.end())
        return;
    // Taken before the clear below, which would otherwise lose the marks. Unlike
    // documentRenamed(), this moves marks whether a document shows them or not.
    const QSet<TextMark *> oldFileNameMarks = it.value();
    it.value().clear();
    m_marks[Utils::FileName::fromString(newName)].unite(oldFileNameMarks);
    for (TextMark *mark : oldFileNameMarks)
        mark->updateFileName(newName);
}

} // namespace TextEditor::Internal
