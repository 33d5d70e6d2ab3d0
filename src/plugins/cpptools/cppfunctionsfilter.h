/*
 * Narrows the base filter's walk over the index to functions and gives their entries their own
 * layout.
 */
#pragma once

#include "cpplocatorfilter.h"

namespace CppTools {
namespace Internal {

class CppFunctionsFilter : public CppLocatorFilter
{
    Q_OBJECT

public:
    explicit CppFunctionsFilter(CppLocatorData *locatorData);
    ~CppFunctionsFilter() override;

protected:
    // A mask tested against each item's type; classes are still entered for their members.
    IndexItem::ItemType matchTypes() const override { return IndexItem::Function; }
    void filterEntryFromIndexItem(const IndexItem::Ptr &info, Core::LocatorFilterEntry &entry,
                                  ThreadTexts &texts) const override;
};

} // namespace Internal
} // namespace CppTools
