#include "cppquickfixhelpers.h"

#include "cppquickfixassistant.h"

#include <cplusplus/classornamespace.h>
#include <cplusplus/document.h>
#include <cplusplus/fullyspecifiedtype.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/macro.h>
#include <cplusplus/overview.h>
#include <cplusplus/preprocessortoken.h>
#include <cplusplus/simplelexer.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>
#include <cplusplus/types.h>

#include <QCoreApplication>
#include <QPair>
#include <QStringList>
#include <QTextDocument>
#include <QVector>

namespace CppEditor::Internal {

QString defaultReturnStatement(const CPlusPlus::FullySpecifiedType &returnType,
                               const CPlusPlus::Overview &printer,
                               const std::function<bool(const CPlusPlus::FullySpecifiedType &)>
                                   &isOwnKind)
{
    if (!returnType.type() || returnType->isVoidType() || returnType.isAuto()
            || returnType->isUndefinedType()) {
        return QString();
    }
    if (const CPlusPlus::ReferenceType *reference = returnType->asReferenceType()) {
        if (isOwnKind && isOwnKind(reference->elementType()))
            return QStringLiteral("return *this;");
        return QLatin1String("static ") + printer.prettyType(reference->elementType())
                + QLatin1String(" value{};\n    return value;");
    }
    return QStringLiteral("return {};");
}

QString quickFixText(const char *text)
{
    return QCoreApplication::translate("CppTools::QuickFix", text);
}

CPlusPlus::Class *classOfName(const CPlusPlus::Name *name, CPlusPlus::Scope *scope,
                              const CPlusPlus::LookupContext &context)
{
    CPlusPlus::ClassOrNamespace *binding = name && scope ? context.lookupType(name, scope)
                                                         : nullptr;
    if (!binding)
        return nullptr;
    for (CPlusPlus::Symbol *symbol : binding->symbols()) {
        if (CPlusPlus::Class *klass = symbol->asClass())
            return klass;
    }
    return nullptr;
}

namespace {

// The argument ranges [begin, end) of the macro use, read from the text
// after its name; empty when no parenthesis follows.
QVector<QPair<int, int>> macroArguments(const QTextDocument *text,
                                        const CPlusPlus::Document::MacroUse &use)
{
    QVector<QPair<int, int>> arguments;
    int at = int(use.utf16End());
    const int size = text->characterCount();
    while (at < size && text->characterAt(at).isSpace())
        ++at;
    if (at >= size || text->characterAt(at) != QLatin1Char('('))
        return arguments;
    int depth = 0;
    int begin = at + 1;
    QChar quote;
    for (; at < size; ++at) {
        const QChar c = text->characterAt(at);
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\'))
                ++at;
            else if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(',') && depth == 1) {
            arguments.append({begin, at});
            begin = at + 1;
        } else if (c == QLatin1Char(')') && --depth == 0) {
            arguments.append({begin, at});
            return arguments;
        }
    }
    return {};
}

// Whether the body names the parameter once, as an operand of its own: the
// whole body or in parentheses of its own, so no operator of the body binds
// part of it, and not inside a call's parentheses, where another macro
// might copy or stringize it.
bool putsInOnce(const CPlusPlus::Macro &macro, const QByteArray &parameter)
{
    const QVector<CPlusPlus::PreprocessorToken> &body = macro.bodyTokens();
    int uses = 0;
    QVector<bool> inCall;
    for (int i = 0; i < body.size(); ++i) {
        const CPlusPlus::PreprocessorToken &token = body.at(i);
        if (token.kind == CPlusPlus::T_LPAREN) {
            inCall.append((i > 0 && body.at(i - 1).kind == CPlusPlus::T_IDENTIFIER)
                          || (!inCall.isEmpty() && inCall.last()));
        } else if (token.kind == CPlusPlus::T_RPAREN && !inCall.isEmpty()) {
            inCall.removeLast();
        }
        if (token.kind != CPlusPlus::T_IDENTIFIER || token.text() != parameter)
            continue;
        const auto kindAt = [&](int j) { return j >= 0 && j < body.size() ? body.at(j).kind
                                                                          : CPlusPlus::T_EOF_SYMBOL; };
        const bool whole = body.size() == 1
                || (kindAt(i - 1) == CPlusPlus::T_LPAREN && kindAt(i + 1) == CPlusPlus::T_RPAREN);
        if (!whole || (!inCall.isEmpty() && inCall.last()))
            return false;
        ++uses;
    }
    return uses == 1;
}

} // namespace

bool isInMacroArgument(const CppQuickFixInterface &interface, int position)
{
    const CPlusPlus::Document::Ptr document = interface.semanticInfo().doc;
    if (!document)
        return false;
    const QTextDocument *text = interface.currentFile()->document();
    for (const CPlusPlus::Document::MacroUse &use : document->macroUses()) {
        if (!use.macro().isFunctionLike() || int(use.utf16End()) > position)
            continue;
        const QVector<QPair<int, int>> arguments = macroArguments(text, use);
        if (!arguments.isEmpty() && arguments.first().first <= position
                && position <= arguments.last().second) {
            return true;
        }
    }
    return false;
}

bool endsAsStatement(const CppTools::CppRefactoringFile &file, unsigned first, unsigned last)
{
    int depth = 0;
    int lastKind = CPlusPlus::T_EOF_SYMBOL;
    for (unsigned i = first; i <= last; ++i) {
        const CPlusPlus::Token &token = file.tokenAt(i);
        if (token.fromExpansion)
            continue;
        lastKind = token.kind;
        if (token.kind == CPlusPlus::T_LPAREN || token.kind == CPlusPlus::T_LBRACKET
                || token.kind == CPlusPlus::T_LBRACE) {
            ++depth;
        } else if ((token.kind == CPlusPlus::T_RPAREN || token.kind == CPlusPlus::T_RBRACKET
                    || token.kind == CPlusPlus::T_RBRACE) && --depth < 0) {
            return false;
        }
    }
    return depth == 0 && (lastKind == CPlusPlus::T_SEMICOLON || lastKind == CPlusPlus::T_RBRACE);
}

bool keepsMacroUsesWhole(const CppQuickFixInterface &interface, int start, int end)
{
    const CPlusPlus::Document::Ptr document = interface.semanticInfo().doc;
    if (!document)
        return true;
    const QTextDocument *text = interface.currentFile()->document();
    const auto isJump = [](int kind) {
        return kind == CPlusPlus::T_RETURN || kind == CPlusPlus::T_BREAK
               || kind == CPlusPlus::T_CONTINUE || kind == CPlusPlus::T_GOTO;
    };
    for (const CPlusPlus::Document::MacroUse &use : document->macroUses()) {
        if (!use.macro().isFunctionLike() || int(use.utf16Begin()) >= end)
            continue;
        const QVector<QPair<int, int>> arguments = macroArguments(text, use);
        if (arguments.isEmpty())
            continue;
        int useEnd = arguments.last().second + 1;
        int after = useEnd;
        while (after < text->characterCount() && text->characterAt(after).isSpace())
            ++after;
        if (after < text->characterCount() && text->characterAt(after) == QLatin1Char(';'))
            useEnd = after + 1;
        if (useEnd <= start)
            continue;
        const bool inside = start <= int(use.utf16Begin()) && useEnd <= end;
        if (!inside)
            return false;
        for (const CPlusPlus::PreprocessorToken &token : use.macro().bodyTokens()) {
            if (isJump(token.kind))
                return false;
        }
        const int argumentsStart = arguments.first().first;
        const QString argumentText = text->toPlainText().mid(
                argumentsStart, arguments.last().second - argumentsStart);
        CPlusPlus::SimpleLexer lexer;
        lexer.setLanguageFeatures(document->languageFeatures());
        for (const CPlusPlus::Token &token : lexer(argumentText)) {
            if (isJump(token.kind) || token.kind == CPlusPlus::T_SEMICOLON
                    || token.kind == CPlusPlus::T_LBRACE || token.kind == CPlusPlus::T_RBRACE) {
                return false;
            }
        }
    }
    return true;
}

bool isMacroMadeFunction(const CppQuickFixInterface &interface,
                         CPlusPlus::FunctionDefinitionAST *definition)
{
    static const CPlusPlus::Identifier overrideName("override", 8);
    static const CPlusPlus::Identifier finalName("final", 5);
    const CppTools::CppRefactoringFile &file = *interface.currentFile();
    CPlusPlus::DeclaratorAST *declarator = definition ? definition->declarator : nullptr;
    if (!declarator || !declarator->core_declarator)
        return true;
    const auto expanded = [&](unsigned i) {
        const CPlusPlus::Token &token = file.tokenAt(i);
        return token.fromExpansion || token.generatedByExpansion;
    };
    CPlusPlus::AST *core = declarator->core_declarator;
    for (unsigned i = core->firstToken(); i < core->lastToken(); ++i) {
        if (expanded(i))
            return true;
    }
    for (auto it = declarator->postfix_declarator_list; it; it = it->next) {
        CPlusPlus::FunctionDeclaratorAST *function
                = it->value ? it->value->asFunctionDeclarator() : nullptr;
        if (function && (expanded(function->open_paren_token)
                         || expanded(function->close_paren_token))) {
            return true;
        }
    }
    // Only constructors, destructors and conversions go without a type; a
    // free function without one is a use of a macro out of sight.
    CPlusPlus::Function *function = definition->symbol;
    if (!definition->decl_specifier_list && function && function->name()
            && !function->name()->asQualifiedNameId()
            && !function->name()->asDestructorNameId()
            && !function->name()->asConversionNameId()
            && !(function->enclosingScope() && function->enclosingScope()->asClass())) {
        return true;
    }
    // "override" and "final" follow a declarator; read as a type, they
    // stand before a use of a macro the model does not know.
    for (auto it = definition->decl_specifier_list; it; it = it->next) {
        CPlusPlus::NamedTypeSpecifierAST *named
                = it->value ? it->value->asNamedTypeSpecifier() : nullptr;
        const CPlusPlus::Identifier *id = named && named->name && named->name->name
                ? named->name->name->identifier() : nullptr;
        if (id && (id->equalTo(&overrideName) || id->equalTo(&finalName)))
            return true;
    }
    const CPlusPlus::Document::Ptr document = interface.semanticInfo().doc;
    if (!document)
        return false;
    const int nameStart = file.startOf(core);
    for (const CPlusPlus::Document::MacroUse &use : document->macroUses()) {
        if (use.macro().isFunctionLike() && int(use.utf16Begin()) == nameStart)
            return true;
    }
    return false;
}

bool isEditableInPlace(const CppQuickFixInterface &interface, unsigned first, unsigned last)
{
    const CppTools::CppRefactoringFile &file = *interface.currentFile();
    bool expanded = false;
    bool plain = false;
    for (unsigned i = first; i <= last; ++i) {
        const CPlusPlus::Token &token = file.tokenAt(i);
        if (token.generatedByExpansion)
            return false;
        (token.fromExpansion ? expanded : plain) = true;
    }
    if (expanded && plain)
        return false;
    const CPlusPlus::Document::Ptr document = interface.semanticInfo().doc;
    if (!document)
        return !expanded;
    // Every use whose arguments the tokens reach must hold them in one
    // argument that its body puts in once. The text tells: a use the code
    // model did not expand leaves its arguments parsed as a call's.
    const int start = file.startOf(first);
    const int end = file.endOf(last);
    bool inArgument = false;
    for (const CPlusPlus::Document::MacroUse &use : document->macroUses()) {
        if (!use.macro().isFunctionLike() || int(use.utf16Begin()) >= end)
            continue;
        const QVector<QPair<int, int>> arguments = macroArguments(file.document(), use);
        if (arguments.isEmpty() || arguments.last().second < start)
            continue;
        // Reaching from outside into the use edits around it.
        if (int(use.utf16End()) > start)
            return false;
        int index = 0;
        while (index < arguments.size()
               && !(arguments.at(index).first <= start && end <= arguments.at(index).second)) {
            ++index;
        }
        if (index == arguments.size())
            return false;
        const QVector<QByteArray> &parameters = use.macro().parameters();
        // The variadic rest is one argument, commas and all.
        if (index >= parameters.size() || (use.macro().isVariadic()
                                           && index >= parameters.size() - 1)) {
            return false;
        }
        if (!putsInOnce(use.macro(), parameters.at(index)))
            return false;
        inArgument = true;
    }
    if (!expanded)
        return true;
    if (!inArgument)
        return false;
    // Nor may a macro the argument is handed on to copy it.
    CPlusPlus::TranslationUnit *unit = document->translationUnit();
    const quint32 firstStart = file.tokenAt(first).utf16Start;
    int copies = 0;
    for (unsigned i = 1; i < unit->tokenCount(); ++i) {
        const CPlusPlus::Token &token = unit->tokenAt(i);
        if (token.fromExpansion && !token.generatedByExpansion && token.utf16Start == firstStart)
            ++copies;
    }
    return copies == 1;
}

CppTools::CppRefactoringFilePtr requestFile(const CppTools::CppRefactoringChanges &refactoring,
                                            const CppQuickFixInterface &request)
{
    CppTools::CppRefactoringFilePtr file = refactoring.file(request.fileName());
    if (request.semanticInfo().doc)
        file->setCppDocument(request.semanticInfo().doc);
    return file;
}

void applyToEditedFile(const CppQuickFixInterface &request, const Utils::ChangeSet &changes,
                       const QList<Utils::ChangeSet::Range> &indentRanges)
{
    const CppTools::CppRefactoringChanges refactoring(request.snapshot());
    const CppTools::CppRefactoringFilePtr file = refactoring.file(request.fileName());
    file->setChangeSet(changes);
    for (const Utils::ChangeSet::Range &range : indentRanges)
        file->appendIndentRange(range);
    file->apply();
}

QString functionQualifierText(const CppTools::CppRefactoringFilePtr &file,
                              CPlusPlus::DeclaratorAST *declarator)
{
    if (!declarator)
        return QString();
    for (CPlusPlus::PostfixDeclaratorListAST *it = declarator->postfix_declarator_list; it;
         it = it->next) {
        CPlusPlus::FunctionDeclaratorAST *function
                = it->value ? it->value->asFunctionDeclarator() : nullptr;
        if (!function)
            continue;
        QStringList parts;
        if (function->ref_qualifier_token)
            parts << QString::fromUtf8(file->tokenAt(function->ref_qualifier_token).spell());
        if (function->exception_specification)
            parts << file->textOf(function->exception_specification);
        return parts.join(QLatin1Char(' '));
    }
    return QString();
}

bool isFriendOfGlobalClass(CPlusPlus::Symbol *function)
{
    for (CPlusPlus::Scope *scope = function->enclosingScope(); scope;
         scope = scope->enclosingScope()) {
        if (scope->isNamespace())
            return !scope->enclosingScope();
        if (!scope->isClass())
            return false;
    }
    return false;
}

QString memberBaseName(const QString &name)
{
    QString baseName = name;

    int start = 0;
    while (start < baseName.size() && baseName.at(start) == QLatin1Char('_'))
        ++start;
    int end = baseName.size();
    while (end > start && baseName.at(end - 1) == QLatin1Char('_'))
        --end;
    if (start > 0 || end < baseName.size())
        return baseName.mid(start, end - start);

    if (baseName.startsWith(QLatin1String("m_"))) {
        baseName.remove(0, 2);
    } else if (baseName.size() > 1 && baseName.at(0) == QLatin1Char('m')
               && baseName.at(1).isUpper()) {
        baseName.remove(0, 1);
        baseName[0] = baseName.at(0).toLower();
    }
    return baseName;
}

bool isSpelledInPlace(const CppTools::CppRefactoringFilePtr &file, const CPlusPlus::Token &token)
{
    if (token.generatedByExpansion)
        return false;
    QString source = literalSourceText(token);
    // The literal's text leaves out a UTF-8 string's prefix; the file has it.
    if (token.kind == CPlusPlus::T_UTF8_STRING_LITERAL)
        source.prepend(QLatin1String("u8"));
    int line = 0;
    int column = 0;
    file->cppDocument()->translationUnit()->getPosition(token.utf16Start, &line, &column);
    const int at = file->position(line, column);
    return file->textOf(at, at + source.size()) == source;
}

QString literalSourceText(const CPlusPlus::Token &token)
{
    const QString text = QString::fromUtf8(token.spell());
    const auto prefixFor = [](int kind) -> QString {
        switch (kind) {
        case CPlusPlus::T_WIDE_CHAR_LITERAL:
        case CPlusPlus::T_WIDE_STRING_LITERAL:
            return QStringLiteral("L");
        case CPlusPlus::T_UTF16_CHAR_LITERAL:
        case CPlusPlus::T_UTF16_STRING_LITERAL:
            return QStringLiteral("u");
        case CPlusPlus::T_UTF32_CHAR_LITERAL:
        case CPlusPlus::T_UTF32_STRING_LITERAL:
            return QStringLiteral("U");
        default:
            return QString();
        }
    };
    switch (token.kind) {
    case CPlusPlus::T_CHAR_LITERAL:
    case CPlusPlus::T_WIDE_CHAR_LITERAL:
    case CPlusPlus::T_UTF16_CHAR_LITERAL:
    case CPlusPlus::T_UTF32_CHAR_LITERAL:
        return prefixFor(token.kind) + QLatin1Char('\'') + text + QLatin1Char('\'');
    default:
        break;
    }
    switch (token.kind) {
    case CPlusPlus::T_RAW_STRING_LITERAL:
        return QLatin1String("R\"") + text + QLatin1Char('"');
    case CPlusPlus::T_RAW_WIDE_STRING_LITERAL:
        return QLatin1String("LR\"") + text + QLatin1Char('"');
    case CPlusPlus::T_RAW_UTF8_STRING_LITERAL:
        return QLatin1String("u8R\"") + text + QLatin1Char('"');
    case CPlusPlus::T_RAW_UTF16_STRING_LITERAL:
        return QLatin1String("uR\"") + text + QLatin1Char('"');
    case CPlusPlus::T_RAW_UTF32_STRING_LITERAL:
        return QLatin1String("UR\"") + text + QLatin1Char('"');
    default:
        break;
    }
    if (token.isStringLiteral())
        return prefixFor(token.kind) + QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}

} // namespace CppEditor::Internal
