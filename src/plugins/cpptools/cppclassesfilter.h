#pragma once

#include "cpplocatorfilter.h"

namespace CppTools {

// Also called directly, outside a locator search, by the quick fix that
// adds a missing include: each hit carries its IndexItem::Ptr.
class CppClassesFilter : public Internal::CppLocatorFilter
{
    Q_OBJECT

public:
    explicit CppClassesFilter(CppLocatorData *locatorData);
    ~CppClassesFilter() override;

protected:
    IndexItem::ItemType matchTypes() const override { return IndexItem::Class; }
    void filterEntryFromIndexItem(const IndexItem::Ptr &info, Core::LocatorFilterEntry &entry,
                                  Internal::ThreadTexts &texts) const override;
};

} // namespace CppTools
