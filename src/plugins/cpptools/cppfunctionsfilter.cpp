/*
 * Lays out function entries: the unqualified name followed by the type text, with the scope as
 * extra info or, without a scope, the file path. The base class calls this from several threads at
 * once, so the method works only on its arguments.
 */
#include "cppfunctionsfilter.h"

namespace CppTools {
namespace Internal {

CppFunctionsFilter::CppFunctionsFilter(CppLocatorData *locatorData)
    : CppLocatorFilter(locatorData)
{
    setId("Methods");
    setDisplayName(tr("C++ Functions"));
    setShortcutString(QString(QLatin1Char('m')));
    setIncludedByDefault(false);
}

CppFunctionsFilter::~CppFunctionsFilter() = default;

void CppFunctionsFilter::filterEntryFromIndexItem(const IndexItem::Ptr &info,
                                                  Core::LocatorFilterEntry &entry,
                                                  ThreadTexts &texts) const
{
    QString name;
    QString extraInfo;
    info->unqualifiedNameAndScope(info->symbolName(), &name, &extraInfo);
    entry.displayName = name + info->symbolType();
    if (extraInfo.isEmpty())
        entry.extraInfo = info->shortNativeFilePath();
    else if (extraInfo.constData() == info->symbolScope().constData())
        entry.extraInfo = texts(info->symbolScope());
    else
        entry.extraInfo = extraInfo;
}

} // namespace Internal
} // namespace CppTools
