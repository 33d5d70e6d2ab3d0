/*
 * Prints names and types by making a short-lived printer for each call, with this object as its
 * options. The name printer calls back into prettyType() for template arguments, and as each call
 * has its own printer, nested text cannot disturb the text around it.
 */
#include "overview.h"

#include "nameprettyprinter.h"
#include "typeprettyprinter.h"

namespace CPlusPlus {

// highlightedArgument counts from 1, so 0 selects none.
Overview::Overview()
    : starBinding(StarBindsToIdentifier)
    , printArgumentNames(false)
    , printReturnTypes(false)
    , printFunctionSignatures(true)
    , printDefaultArguments(true)
    , printTemplateParameters(false)
    , spaceInOperatorName(true)
    , highlightedArgument(0)
    , highlightStart(0)
    , highlightEnd(0)
{}

QString Overview::prettyName(const Name *name) const
{
    NamePrettyPrinter printer(this);
    return printer.print(name);
}

QString Overview::prettyNameList(const QList<const Name *> &names) const
{
    QString result;
    for (int i = 0; i < names.size(); ++i) {
        if (i)
            result += QLatin1String("::");
        result += prettyName(names.at(i));
    }
    return result;
}

QString Overview::prettyType(const FullySpecifiedType &type, const QString &name) const
{
    TypePrettyPrinter printer(this);
    return printer.print(type, name);
}

QString Overview::prettyType(const FullySpecifiedType &type, const Name *name) const
{
    // The name is turned into text first, which selects the QString overload.
    return prettyType(type, prettyName(name));
}

} // namespace CPlusPlus
