/*
 * Finds the symbols of the current editor's document that match the locator's text. The signals of
 * the model manager and the editor manager only note the current path and empty the cached item
 * list; the next search fills it again from the model manager's snapshot. The slots and the search
 * share the path and the list, so both are touched only under m_mutex. Matching itself works on a
 * copy of the list, outside the lock.
 */
#include "cppcurrentdocumentfilter.h"

#include "cpplocatorfilter.h"
#include "cppmodelmanager.h"

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>


namespace CppTools {
namespace Internal {

CppCurrentDocumentFilter::CppCurrentDocumentFilter(CppModelManager *manager,
                                                   StringTable &stringTable)
    : m_modelManager(manager)
    , search(stringTable)
{
    setId("Methods in current Document");
    setDisplayName(tr("C++ Symbols in Current Document"));
    setShortcutString(QString(QLatin1Char('.')));
    setPriority(High);
    setIncludedByDefault(false);

    search.setSymbolsToSearchFor(SymbolSearcher::Declarations | SymbolSearcher::Enums
                                 | SymbolSearcher::Functions | SymbolSearcher::Classes);

    connect(manager, &CppModelManager::documentUpdated,
            this, &CppCurrentDocumentFilter::onDocumentUpdated);
    connect(Core::EditorManager::instance(), &Core::EditorManager::currentEditorChanged,
            this, &CppCurrentDocumentFilter::onCurrentEditorChanged);
    connect(Core::EditorManager::instance(), &Core::EditorManager::editorAboutToClose,
            this, &CppCurrentDocumentFilter::onEditorAboutToClose);
}

CppCurrentDocumentFilter::~CppCurrentDocumentFilter() = default;

QList<Core::LocatorFilterEntry> CppCurrentDocumentFilter::matchesFor(
        QFutureInterface<Core::LocatorFilterEntry> &future, const QString &entry)
{
    // Text that is not valid as a search ends here, before an item list is built for it.
    const CppLocatorSearchText searchText(entry);
    if (!searchText.isValid())
        return {};

    QList<Core::LocatorFilterEntry> goodEntries;
    QList<Core::LocatorFilterEntry> betterEntries;
    // The list is a shared copy, so a slot that clears the cache during the loop does not disturb
    // it.
    const QList<IndexItem::Ptr> items = itemsOfCurrentDocument();
    for (const IndexItem::Ptr &info : items) {
        // What was found before the cancellation is still returned.
        if (future.isCanceled())
            break;

        // The text to match depends on the kind: a declaration is matched in its written-out form,
        // a function with its type behind the name. With the name "run" and the type "(int)", that
        // is "run(int)".
        QString matchString = info->symbolName();
        if (info->type() == IndexItem::Declaration)
            matchString = info->representDeclaration();
        else if (info->type() == IndexItem::Function)
            matchString += info->symbolType();

        if (!searchText.matches(matchString))
            continue;

        // The name shown starts as the matched text, which for a function already ends in its
        // type. The type is added again only when unqualifiedNameAndScope() reports that it has
        // put a new name there.
        QString name = matchString;
        QString extraInfo = info->symbolScope();
        if (info->type() == IndexItem::Function) {
            if (info->unqualifiedNameAndScope(matchString, &name, &extraInfo))
                name += info->symbolType();
        }

        // The entry carries the index item itself, so that accept() needs nothing from the cache,
        // which may have changed by then.
        Core::LocatorFilterEntry filterEntry(this, name, QVariant::fromValue(info),
                                             info->icon());
        filterEntry.extraInfo = extraInfo;
        // Better hits go to a list of their own, so each group keeps the order of the items.
        appendEntry(searchText.isBetterHit(matchString) ? betterEntries : goodEntries,
                    std::move(filterEntry));
    }

    // Document order reads best here: no sorting.
    return joinedEntries(std::move(betterEntries), std::move(goodEntries));
}

void CppCurrentDocumentFilter::accept(Core::LocatorFilterEntry selection) const
{
    openIndexItemOfEntry(selection);
}

void CppCurrentDocumentFilter::refresh(QFutureInterface<void> &future)
{
    // Nothing to do: the signals already drop outdated items.
    Q_UNUSED(future)
}

void CppCurrentDocumentFilter::onDocumentUpdated(CPlusPlus::Document::Ptr doc)
{
    const std::lock_guard<std::mutex> locker(m_mutex);
    // Only empties the list, so several parses in a row cost one rebuild at the next search.
    // Updates of other files leave it alone.
    if (doc && m_currentFileName == doc->fileName())
        m_itemsOfCurrentDoc.clear();
}

static QString editorFilePath(Core::IEditor *editor)
{
    if (!editor || !editor->document())
        return QString();
    return editor->document()->filePath().toString();
}

void CppCurrentDocumentFilter::onCurrentEditorChanged(Core::IEditor *currentEditor)
{
    // Without an editor the path becomes empty, and itemsOfCurrentDocument() then returns nothing.
    const std::lock_guard<std::mutex> locker(m_mutex);
    m_currentFileName = editorFilePath(currentEditor);
    m_itemsOfCurrentDoc.clear();
}

void CppCurrentDocumentFilter::onEditorAboutToClose(Core::IEditor *editorAboutToClose)
{
    if (!editorAboutToClose)
        return;
    const std::lock_guard<std::mutex> locker(m_mutex);
    // Closing an editor in the background keeps the cache. An editor without a document has an
    // empty path, which matches only when no file is current, and then there is nothing to lose.
    if (m_currentFileName == editorFilePath(editorAboutToClose)) {
        m_currentFileName.clear();
        m_itemsOfCurrentDoc.clear();
    }
}

QList<IndexItem::Ptr> CppCurrentDocumentFilter::itemsOfCurrentDocument()
{
    // Held during the whole build, which also keeps the search object to one caller at a time.
    const std::lock_guard<std::mutex> locker(m_mutex);

    if (m_currentFileName.isEmpty())
        return QList<IndexItem::Ptr>();

    // An empty list stands for "not built", so a document without symbols, or one not yet in the
    // snapshot, is looked up again at each search.
    if (m_itemsOfCurrentDoc.isEmpty()) {
        const CPlusPlus::Snapshot snapshot = m_modelManager->snapshot();
        if (const CPlusPlus::Document::Ptr thisDocument = snapshot.document(m_currentFileName)) {
            if (const IndexItem::Ptr rootNode = search(thisDocument)) {
                // Flattens the tree. The return value decides whether to descend, so an item is
                // listed before its own children.
                rootNode->visitAllChildren([&](const IndexItem::Ptr &info) {
                    m_itemsOfCurrentDoc.append(info);
                    return IndexItem::Recurse;
                });
            }
        }
    }

    return m_itemsOfCurrentDoc;
}

} // namespace Internal
} // namespace CppTools
