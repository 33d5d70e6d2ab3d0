#pragma once

#include <QMetaType>

namespace CPlusPlus { class Function; }

namespace CppTools::Internal {

// The data of an item that completes the rest of a function signature in a
// declaration.
class CompleteFunctionDeclaration
{
public:
    explicit CompleteFunctionDeclaration(CPlusPlus::Function *function = nullptr)
        : function(function)
    {}

    CPlusPlus::Function *function;
};

} // namespace CppTools::Internal

Q_DECLARE_METATYPE(CppTools::Internal::CompleteFunctionDeclaration)
