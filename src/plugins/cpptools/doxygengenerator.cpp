/*
 * Turns the declaration at a cursor into the text of a documentation comment. The cursor overload
 * copies the source up to the first ';' or '{', parses that snippet and hands the tree to the
 * second overload, which picks the name to document and writes the lines. The write helpers append
 * to one string: writeContinuation() opens a line and writeCommand() or writeNewLine() ends it, so
 * they must run in that order. The indentation in m_commentOffset is set anew per call, before the
 * helpers read it.
 */
#include "doxygengenerator.h"

#include <cplusplus/ast.h>
#include <cplusplus/document.h>
#include <cplusplus/simplelexer.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>
#include <utils/orbassert.h>

#include <QTextBlock>
#include <QTextDocument>

using namespace CPlusPlus;

namespace CppTools {

namespace {

bool endsDeclarationHead(const Token &token)
{
    return token.kind == T_SEMICOLON || token.kind == T_LBRACE;
}

// Gives null when the core is not a name, such as the nested declarator in "int (*f)(int)"; the
// caller then writes an empty line instead of a brief, or skips the parameter.
DeclaratorIdAST *namedDeclaratorId(DeclaratorAST *declarator)
{
    if (!declarator || !declarator->core_declarator)
        return nullptr;
    DeclaratorIdAST *id = declarator->core_declarator->asDeclaratorId();
    return id && id->name ? id : nullptr;
}

// The parser names an unnamed class "Anonymous:1"; that is no name to document.
bool isRealName(NameAST *name)
{
    return name && !name->asAnonymousName();
}

} // namespace

DoxygenGenerator::DoxygenGenerator() = default;

QString DoxygenGenerator::generate(QTextCursor cursor)
{
    const QTextDocument *document = cursor.document();
    if (!document)
        return QString();
    const QChar c = document->characterAt(cursor.position());
    uint codePoint = c.unicode();
    // A letter outside the basic plane is a surrogate pair in the document.
    if (c.isHighSurrogate()) {
        const QChar low = document->characterAt(cursor.position() + 1);
        if (low.isLowSurrogate())
            codePoint = QChar::surrogateToUcs4(c, low);
    }
    // A digit fails here, so a cursor on a number gives no comment; '_' is tested apart because it
    // is not a letter.
    if (!QChar::isLetter(codePoint) && c != QLatin1Char('_'))
        return QString();

    // Each line is lexed on its own, starting from its beginning, so that a
    // ';' or '{' in a string or comment of that line does not count.
    SimpleLexer lexer;
    bool found = false;
    for (QTextBlock block = cursor.block(); block.isValid() && !found; block = block.next()) {
        const Tokens tokens = lexer(block.text());
        for (const Token &token : tokens) {
            if (endsDeclarationHead(token)) {
                // Document positions and utf16End() both count UTF-16 units, so the sum lies just
                // behind the token. The kept anchor makes the selection run from the declaration's
                // start to that point.
                cursor.setPosition(block.position() + int(token.utf16End()),
                                   QTextCursor::KeepAnchor);
                found = true;
                break;
            }
        }
    }
    if (!found)
        return QString();

    QString declaration = cursor.selectedText();
    // selectedText() separates lines with U+2029; with real newlines a // comment ends at its own
    // line instead of swallowing the rest of the snippet.
    declaration.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // Closes the body that was cut off: "struct A {" is parsed as "struct A {}".
    if (declaration.endsWith(QLatin1Char('{')))
        declaration.append(QLatin1Char('}'));

    const Document::Ptr doc = Document::create(QLatin1String("<doxygen>"));
    doc->setUtf8Source(declaration.toUtf8());
    doc->parse(Document::ParseDeclaration);
    // The symbols read later for the return type and for struct or union come from this pass; the
    // parse alone gives the tree.
    doc->check(Document::CheckWithoutBodies);

    TranslationUnit *unit = doc->translationUnit();
    if (!unit || !unit->ast())
        return QString();
    DeclarationAST *declarationAst = unit->ast()->asDeclaration();
    if (!declarationAst)
        return QString();
    return generate(cursor, declarationAst);
}

QString DoxygenGenerator::generate(QTextCursor cursor, DeclarationAST *declaration)
{
    DeclaratorAST *declarator = nullptr;
    SpecifierAST *specifier = nullptr;
    // The first declarator decides, so "int a, b;" documents a. The specifier is looked at when
    // there is no declarator, as in "class A {};".
    if (SimpleDeclarationAST *simple = declaration ? declaration->asSimpleDeclaration() : nullptr) {
        if (simple->declarator_list && simple->declarator_list->value)
            declarator = simple->declarator_list->value;
        else if (simple->decl_specifier_list && simple->decl_specifier_list->value)
            specifier = simple->decl_specifier_list->value;
    } else if (FunctionDefinitionAST *definition = declaration ? declaration->asFunctionDefinition()
                                                               : nullptr) {
        declarator = definition->declarator;
    }

    assignCommentOffset(cursor);

    QString comment;
    if (m_startComment)
        writeStart(&comment);
    // Written even when the opener is left out, since the text then continues behind an opener
    // that already stands in the document.
    writeNewLine(&comment);
    writeContinuation(&comment);

    if (DeclaratorIdAST *id = namedDeclaratorId(declarator)) {
        if (m_generateBrief)
            writeBrief(&comment, m_printer.prettyName(id->name->name));
        else
            writeNewLine(&comment);

        FunctionDeclaratorAST *function = nullptr;
        if (declarator->postfix_declarator_list && declarator->postfix_declarator_list->value)
            function = declarator->postfix_declarator_list->value->asFunctionDeclarator();
        if (function) {
            if (ParameterDeclarationClauseAST *clause = function->parameter_declaration_clause) {
                for (ParameterDeclarationListAST *it = clause->parameter_declaration_list; it;
                     it = it->next) {
                    DeclaratorIdAST *parameterId = it->value
                            ? namedDeclaratorId(it->value->declarator)
                            : nullptr;
                    // Unnamed parameters get no line: "void f(int, int b)" gives one for b.
                    if (!parameterId)
                        continue;
                    writeContinuation(&comment);
                    writeCommand(&comment, ParamCommand,
                                 m_printer.prettyName(parameterId->name->name));
                }
            }
            // Without a symbol the return type is unknown, and the return line is left out as it
            // is for void.
            if (function->symbol) {
                const FullySpecifiedType returnType = function->symbol->returnType();
                if (returnType.type() && !returnType->isVoidType()
                        && !returnType->isUndefinedType()) {
                    writeContinuation(&comment);
                    writeCommand(&comment, ReturnCommand);
                }
            }
        }
    } else if (specifier && m_generateBrief) {
        if (ClassSpecifierAST *classSpecifier = specifier->asClassSpecifier()) {
            if (isRealName(classSpecifier->name)) {
                // Stays "class" when there is no symbol to ask; "struct S {" reads "The S struct"
                // because its symbol says so.
                QString key = QLatin1String("class");
                if (classSpecifier->symbol && classSpecifier->symbol->isStruct())
                    key = QLatin1String("struct");
                else if (classSpecifier->symbol && classSpecifier->symbol->isUnion())
                    key = QLatin1String("union");
                writeBrief(&comment, m_printer.prettyName(classSpecifier->name->name),
                           QLatin1String("The"), key);
            } else {
                writeNewLine(&comment);
            }
        } else if (EnumSpecifierAST *enumSpecifier = specifier->asEnumSpecifier()) {
            if (isRealName(enumSpecifier->name)) {
                writeBrief(&comment, m_printer.prettyName(enumSpecifier->name->name),
                           QLatin1String("The"), QLatin1String("enum"));
            } else {
                writeNewLine(&comment);
            }
        } else {
            writeNewLine(&comment);
        }
    } else {
        writeNewLine(&comment);
    }

    writeEnd(&comment);
    return comment;
}

QChar DoxygenGenerator::startMark() const
{
    return m_style == QtStyle ? QLatin1Char('!') : QLatin1Char('*');
}

// '@' belongs to JavaStyle alone; both line styles share the backslash with QtStyle.
QChar DoxygenGenerator::styleMark() const
{
    return m_style == JavaStyle ? QLatin1Char('@') : QLatin1Char('\\');
}

bool DoxygenGenerator::isLineStyle() const
{
    return m_style == CppStyleTripleSlash || m_style == CppStyleSlashBang;
}

// Any style but CppStyleTripleSlash gives "//!" here, so callers test isLineStyle() first.
QString DoxygenGenerator::lineMark() const
{
    return QLatin1String(m_style == CppStyleTripleSlash ? "///" : "//!");
}

// The spellings carry their own trailing space because writeCommand() puts the content directly
// behind them; a return command, which has no content, therefore ends in a space.
QString DoxygenGenerator::commandSpelling(Command command)
{
    switch (command) {
    case BriefCommand:
        return QLatin1String("brief ");
    case ParamCommand:
        return QLatin1String("param ");
    case ReturnCommand:
        return QLatin1String("return ");
    }
    Utils::writeAssertLocation("command == BriefCommand", "cpptools/doxygengenerator", 247);
    return QString();
}

void DoxygenGenerator::assignCommentOffset(QTextCursor cursor)
{
    // Steps back to the declaration's start and drops the selection made by the cursor overload;
    // otherwise the offset would hold declaration text. For "    int f();" with the cursor on the
    // i, the offset is the four spaces.
    if (cursor.hasSelection() && cursor.selectionStart() < cursor.position())
        cursor.setPosition(cursor.selectionStart());
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    m_commentOffset = cursor.selectedText();
}

void DoxygenGenerator::writeStart(QString *comment) const
{
    if (isLineStyle())
        comment->append(lineMark());
    else
        comment->append(offsetString() + QLatin1String("/*") + startMark());
}

void DoxygenGenerator::writeEnd(QString *comment) const
{
    if (isLineStyle())
        comment->append(lineMark());
    else
        comment->append(offsetString() + QLatin1String(" */"));
}

// Without asterisks two spaces stand in for " *", which keeps the commands in the same column.
void DoxygenGenerator::writeContinuation(QString *comment) const
{
    if (isLineStyle())
        comment->append(offsetString() + lineMark());
    else
        comment->append(offsetString() + QLatin1String(m_addLeadingAsterisks ? " *" : "  "));
}

void DoxygenGenerator::writeNewLine(QString *comment) const
{
    comment->append(QLatin1Char('\n'));
}

// Expects the line to be opened already and ends it itself, so what follows must open a new line
// or close the comment.
void DoxygenGenerator::writeCommand(QString *comment, Command command,
                                    const QString &commandContent) const
{
    comment->append(QLatin1Char(' ') + styleMark() + commandSpelling(command) + commandContent
                    + QLatin1Char('\n'));
}

void DoxygenGenerator::writeBrief(QString *comment, const QString &brief,
                                  const QString &prefix, const QString &suffix) const
{
    // The trim removes the blanks that an empty prefix and suffix leave: f becomes " f " and then
    // "f", while "The", A and "class" give "The A class".
    const QString content = prefix + QLatin1Char(' ') + brief + QLatin1Char(' ') + suffix;
    writeCommand(comment, BriefCommand, content.trimmed());
}

} // namespace CppTools
