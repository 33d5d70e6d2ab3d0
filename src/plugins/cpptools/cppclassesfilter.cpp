/*
 * Registers the C++ class filter of the locator under its id and shortcut, and fills in the entry
 * for a hit: the symbol name plus its scope or, for a class without a scope, the file path that
 * tells equal names apart.
 */
#include "cppclassesfilter.h"

namespace CppTools {

CppClassesFilter::CppClassesFilter(CppLocatorData *locatorData)
    : Internal::CppLocatorFilter(locatorData)
{
    setId("Classes");
    setShortcutString(QLatin1String("c"));
    setIncludedByDefault(false);
    setDisplayName(tr("C++ Classes"));
}

CppClassesFilter::~CppClassesFilter() = default;

void CppClassesFilter::filterEntryFromIndexItem(const IndexItem::Ptr &info,
                                                Core::LocatorFilterEntry &entry,
                                                Internal::ThreadTexts &texts) const
{
    entry.displayName = texts(info->symbolName());
    entry.extraInfo = info->symbolScope().isEmpty() ? info->shortNativeFilePath()
                                                    : texts(info->symbolScope());
}

} // namespace CppTools
