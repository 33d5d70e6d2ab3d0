#pragma once

#include "indexitem.h"
#include "searchsymbols.h"

#include <core/locator/ilocatorfilter.h>
#include <cplusplus/document.h>

#include <QList>

#include <mutex>

namespace Core { class IEditor; }

namespace CppTools {

class CppModelManager;

namespace Internal {

class StringTable;

// Every symbol of the current editor's document, declarations included.
// The item list is built at the first search after a change and kept.
class CppCurrentDocumentFilter : public Core::ILocatorFilter
{
    Q_OBJECT

public:
    CppCurrentDocumentFilter(CppModelManager *manager, StringTable &stringTable);
    ~CppCurrentDocumentFilter() override;

    QList<Core::LocatorFilterEntry> matchesFor(QFutureInterface<Core::LocatorFilterEntry> &future,
                                               const QString &entry) override;
    void accept(Core::LocatorFilterEntry selection) const override;
    void refresh(QFutureInterface<void> &future) override;

private slots:
    void onDocumentUpdated(CPlusPlus::Document::Ptr doc);
    void onCurrentEditorChanged(Core::IEditor *currentEditor);
    void onEditorAboutToClose(Core::IEditor *currentEditor);

private:
    QList<IndexItem::Ptr> itemsOfCurrentDocument();

    CppModelManager *m_modelManager = nullptr;
    SearchSymbols search;

    std::mutex m_mutex;
    QString m_currentFileName;
    QList<IndexItem::Ptr> m_itemsOfCurrentDoc;
};

} // namespace Internal
} // namespace CppTools
