#pragma once

namespace CPlusPlus {

class DeclarationAST;
class ExpressionAST;
class Namespace;
class Scope;
class StatementAST;
class TranslationUnit;
class TranslationUnitAST;

// Makes the symbols of a syntax tree in its translation unit's Control and
// fills the tree's symbol and name slots. Declarations get no symbols yet:
// binding leaves the scope it is given empty.
class Bind
{
public:
    explicit Bind(TranslationUnit *unit);
    Bind(const Bind &) = delete;
    Bind &operator=(const Bind &) = delete;

    TranslationUnit *translationUnit() const { return m_unit; }

    bool skipFunctionBodies() const { return m_skipFunctionBodies; }
    void setSkipFunctionBodies(bool skip) { m_skipFunctionBodies = skip; }

    void operator()(TranslationUnitAST *ast, Namespace *globalNamespace);
    void operator()(DeclarationAST *ast, Scope *scope);
    void operator()(StatementAST *ast, Scope *scope);
    void operator()(ExpressionAST *ast, Scope *scope);

private:
    TranslationUnit *m_unit;
    bool m_skipFunctionBodies = false;
};

} // namespace CPlusPlus
