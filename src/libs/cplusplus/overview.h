#pragma once

#include "cplusplusfwd.h"
#include "fullyspecifiedtype.h"

#include <QList>
#include <QString>

namespace CPlusPlus {

// The options for printing names and types as C++ text; each call prints
// with a printer of its own, so one object serves many calls.
class Overview
{
public:
    enum StarBindFlag {
        StarBindsToIdentifier = 1,
        StarBindsToTypeName = 2,
        StarBindsToLeftSpecifier = 4,
        StarBindsToRightSpecifier = 8
    };

    Overview();

    QString operator()(const Name *name) const { return prettyName(name); }
    QString operator()(const FullySpecifiedType &type, const Name *name = nullptr) const
    {
        return prettyType(type, name);
    }

    QString prettyName(const Name *name) const;
    // Joined by "::".
    QString prettyNameList(const QList<const Name *> &names) const;
    // A declaration of name, which may be empty.
    QString prettyType(const FullySpecifiedType &type, const QString &name = QString()) const;
    QString prettyType(const FullySpecifiedType &type, const Name *name) const;

    int starBinding;
    bool printArgumentNames : 1;
    bool printReturnTypes : 1;
    bool printFunctionSignatures : 1;
    bool printDefaultArguments : 1;
    bool printTemplateParameters : 1;
    bool spaceInOperatorName : 1;

    // 1-based; printing a signature writes where that argument's text
    // starts and ends.
    int highlightedArgument;
    mutable int highlightStart;
    mutable int highlightEnd;
};

} // namespace CPlusPlus
