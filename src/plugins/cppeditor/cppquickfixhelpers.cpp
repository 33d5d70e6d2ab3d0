#include "cppquickfixhelpers.h"

#include "cppquickfixassistant.h"

#include <cplusplus/classornamespace.h>
#include <cplusplus/document.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/symbols.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTextDocument>

namespace CppEditor::Internal {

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

bool isInMacroArgument(const CppQuickFixInterface &interface, int position)
{
    const CPlusPlus::Document::Ptr document = interface.semanticInfo().doc;
    if (!document)
        return false;
    const QTextDocument *text = interface.currentFile()->document();
    for (const CPlusPlus::Document::MacroUse &use : document->macroUses()) {
        if (!use.macro().isFunctionLike() || int(use.utf16End()) > position)
            continue;
        int at = int(use.utf16End());
        while (at < position && text->characterAt(at).isSpace())
            ++at;
        if (at >= position || text->characterAt(at) != QLatin1Char('('))
            continue;
        int depth = 0;
        QChar quote;
        for (; at < position; ++at) {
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
            } else if (c == QLatin1Char(')') && --depth == 0) {
                break;
            }
        }
        if (at == position && depth > 0)
            return true;
    }
    return false;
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
