/*
 * Declares the visitor behind Overview::prettyName(). The protected base keeps accept() from
 * callers, who must go through print(), since that prepares the buffer the visits write to.
 */
#pragma once

#include "namevisitor.h"

#include <QString>

namespace CPlusPlus {

class Overview;

// Prints a name as C++ text for the options of an Overview.
class NamePrettyPrinter : protected NameVisitor
{
public:
    explicit NamePrettyPrinter(const Overview *overview) : m_overview(overview) {}

    QString print(const Name *name);

protected:
    void visit(const Identifier *name) override;
    void visit(const TemplateNameId *name) override;
    void visit(const DestructorNameId *name) override;
    void visit(const OperatorNameId *name) override;
    void visit(const ConversionNameId *name) override;
    void visit(const QualifiedNameId *name) override;
    void visit(const SelectorNameId *name) override;
    void visit(const AnonymousNameId *name) override;
    void visit(const DecltypeNameId *name) override;

private:
    // Not owned: the options must outlive the printer.
    const Overview *m_overview;
    // The text of the name being visited; print() clears and restores it.
    QString m_name;
};

} // namespace CPlusPlus
