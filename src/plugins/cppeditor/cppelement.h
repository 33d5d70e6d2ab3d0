#pragma once

#include <cplusplus/document.h>
#include <texteditor/helpitem.h>
#include <texteditor/texteditorwidget.h>

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

namespace CPlusPlus {
class LookupContext;
class Macro;
class Scope;
class Snapshot;
class Symbol;
} // namespace CPlusPlus

namespace CppEditor::Internal {

// What lies under a cursor of a C++ editor: the help topic to look up, the
// text of its tool tip and where it is declared. Elements are values; the
// class trees copy whole subtrees.
class CppElement
{
public:
    CppElement();
    CppElement(const CppElement &) = default;
    CppElement &operator=(const CppElement &) = default;
    virtual ~CppElement();

    TextEditor::HelpItem::Category category = TextEditor::HelpItem::Unknown;
    // Most specific first.
    QStringList helpCandidates;
    QString docMark;
    TextEditor::TextEditorWidget::Link link;
    QString toolTip;
};

// An element made from a code-model symbol. The declaration points into a
// document of the snapshot the lookup used: read it at once, never keep it.
class CppDeclarableElement : public CppElement
{
public:
    CppDeclarableElement();
    explicit CppDeclarableElement(CPlusPlus::Symbol *declaration);

    CPlusPlus::Symbol *declaration = nullptr;
    QString name;
    QString qualifiedName;
    QIcon icon;
};

class CppNamespace : public CppDeclarableElement
{
public:
    explicit CppNamespace(CPlusPlus::Symbol *declaration);
};

// The bases and the derived classes are trees: every entry carries its own.
class CppClass : public CppDeclarableElement
{
public:
    CppClass();
    explicit CppClass(CPlusPlus::Symbol *declaration);

    // Breadth first; a class already processed is not listed again, so a
    // cycle of invalid code ends.
    // Bases reached along several paths show under each; stacked diamonds
    // double the tree per level, so it stops at this many entries.
    static constexpr int maxListedBases = 10000;

    void collectBases(CPlusPlus::Symbol *declaration, const CPlusPlus::LookupContext &context);
    void collectDerived(CPlusPlus::Symbol *declaration, const CPlusPlus::Snapshot &snapshot);

    QList<CppClass> bases;
    QList<CppClass> derived;
};

class CppFunction : public CppDeclarableElement
{
public:
    explicit CppFunction(CPlusPlus::Symbol *declaration);
};

class CppEnum : public CppDeclarableElement
{
public:
    explicit CppEnum(CPlusPlus::Symbol *declaration);
};

class CppTypedef : public CppDeclarableElement
{
public:
    explicit CppTypedef(CPlusPlus::Symbol *declaration);
};

// A variable of class type stands for its class.
class CppVariable : public CppDeclarableElement
{
public:
    CppVariable(CPlusPlus::Symbol *declaration, const CPlusPlus::LookupContext &context,
                CPlusPlus::Scope *scope);
};

class CppEnumerator : public CppDeclarableElement
{
public:
    explicit CppEnumerator(CPlusPlus::Symbol *declaration);
};

class CppMacro : public CppElement
{
public:
    explicit CppMacro(const CPlusPlus::Macro &macro);
};

class CppInclude : public CppElement
{
public:
    explicit CppInclude(const CPlusPlus::Document::Include &includeFile);

    // With native separators.
    QString path;
    QString fileName;
};

// A type that no declaration names, such as int.
class Unknown : public CppElement
{
public:
    explicit Unknown(const QString &type);

    QString typeText;
};

// The name, then what follows each "::" in it: A::B::C, B::C, C.
QStringList qualifiedNameSuffixes(const QString &name);

} // namespace CppEditor::Internal
