#include "searchresultitem.h"

namespace Core {

// Registered by name so that hits travel through queued and string-based
// connections; the list type gets its sequential-iterable converter with it.
static const int searchResultItemTypes = [] {
    qRegisterMetaType<SearchResultItem>("Core::SearchResultItem");
    qRegisterMetaType<Search::AddMode>();
    qRegisterMetaType<Search::AddMode>("Core::SearchResult::AddMode");
    return qRegisterMetaType<QList<SearchResultItem>>("QList<Core::SearchResultItem>");
}();

// Out of line so that every user of the item links the registration above.
SearchResultItem::SearchResultItem()
{
    Q_UNUSED(searchResultItemTypes)
}

} // namespace Core
