#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace CPlusPlus {
class LookupContext;
class Macro;
class Symbol;
} // namespace CPlusPlus

namespace CppTools::Internal {

// Finds and renames the uses of a symbol or macro. The searches come with
// the editing services; until then every request finds nothing.
class CppFindReferences : public QObject
{
public:
    using QObject::QObject;

    void findUsages(CPlusPlus::Symbol *symbol, const CPlusPlus::LookupContext &context);
    void renameUsages(CPlusPlus::Symbol *symbol, const CPlusPlus::LookupContext &context,
                      const QString &replacement);
    QList<int> references(CPlusPlus::Symbol *symbol, const CPlusPlus::LookupContext &context) const;
    void findMacroUses(const CPlusPlus::Macro &macro);
    void renameMacroUses(const CPlusPlus::Macro &macro, const QString &replacement);
};

} // namespace CppTools::Internal
