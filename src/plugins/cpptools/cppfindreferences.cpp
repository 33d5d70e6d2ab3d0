#include "cppfindreferences.h"

#include "cppmodelmanager.h"
#include "workingcopy.h"

#include <core/find/searchresult.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/macro.h>
#include <cplusplus/snapshot.h>
#include <cplusplus/symbol.h>

namespace CppTools::Internal {

CppFindReferences::CppFindReferences(CppModelManager *modelManager)
    : QObject(modelManager)
    , m_manager(modelManager)
{
}

CppFindReferences::~CppFindReferences() = default;

QList<int> CppFindReferences::tokenReferences(CPlusPlus::Symbol *,
                                              const CPlusPlus::LookupContext &) const
{
    return {};
}

void CppFindReferences::findUsages(CPlusPlus::Symbol *symbol,
                                   const CPlusPlus::LookupContext &context)
{
    findUsages(symbol, context, QString(), false);
}

void CppFindReferences::findUsages(CPlusPlus::Symbol *, const CPlusPlus::LookupContext &,
                                   const QString &, bool)
{
}

void CppFindReferences::renameUsages(CPlusPlus::Symbol *, const CPlusPlus::LookupContext &,
                                     const QString &)
{
}

void CppFindReferences::findMacroUsages(const CPlusPlus::Macro &macro)
{
    findMacroUsages(macro, QString(), false);
}

void CppFindReferences::findMacroUsages(const CPlusPlus::Macro &, const QString &, bool)
{
}

void CppFindReferences::renameMacroUsages(const CPlusPlus::Macro &, const QString &)
{
}

void CppFindReferences::displayResults(int, int) {}
void CppFindReferences::searchFinished() {}
void CppFindReferences::cancel() {}
void CppFindReferences::setPaused(bool) {}
void CppFindReferences::openEditor(const Core::SearchResultItem &) {}
void CppFindReferences::onReplaceButtonClicked(const QString &, const QList<Core::SearchResultItem> &,
                                               bool)
{
}
void CppFindReferences::searchAgain() {}

void CppFindReferences::startSearch(Core::SearchResult *, CPlusPlus::Symbol *,
                                    const CPlusPlus::LookupContext &)
{
}

void CppFindReferences::watchFuture(const QFuture<CPlusPlus::Usage> &, Core::SearchResult *)
{
}

QFutureWatcher<CPlusPlus::Usage> *CppFindReferences::watcherOf(Core::SearchResult *) const
{
    return nullptr;
}

QByteArray getSource(const Utils::FileName &, const WorkingCopy &)
{
    return {};
}

QList<QByteArray> symbolIdChain(CPlusPlus::Symbol *)
{
    return {};
}

QByteArray symbolIdPart(CPlusPlus::Symbol *)
{
    return {};
}

QByteArray symbolTypeId(CPlusPlus::Symbol *)
{
    return {};
}

CPlusPlus::Symbol *refindSymbol(const CppFindReferencesParameters &, const CPlusPlus::Snapshot &,
                                CPlusPlus::LookupContext *)
{
    return nullptr;
}

QString lineAtOffset(int, const QByteArray &, int *column)
{
    if (column)
        *column = 0;
    return {};
}

} // namespace CppTools::Internal
