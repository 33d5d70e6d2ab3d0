#include "cppfunctiondecldeflink.h"

#include "cppeditorwidget.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <cplusplus/ast.h>
#include <cplusplus/astpath.h>
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/cpprewriter.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>
#include <cplusplus/typeofexpression.h>
#include <cpptools/cppcodestylesettings.h>
#include <cpptools/localsymbols.h>
#include <cpptools/symbolfinder.h>
#include <texteditor/refactoroverlay.h>
#include <utils/orbassert.h>
#include <utils/orderedmapreduce.h>
#include <utils/proxyaction.h>
#include <utils/tooltip.h>

#include <QRegExp>
#include <QTextBlock>
#include <QVarLengthArray>

using namespace CPlusPlus;
using namespace CppTools;

namespace CppEditor::Internal {

namespace {

const char kQuickFixCommandId[] = "TextEditor.QuickFix";

// Anchor at the end, position at the start: text typed at either end joins
// the range, as the cursor keeps its position for insertions there.
void selectRange(QTextCursor *cursor, int start, int end)
{
    cursor->setPosition(end);
    cursor->setPosition(start, QTextCursor::KeepAnchor);
    cursor->setKeepPositionOnInsert(true);
}

template <typename T>
T *lastValue(List<T *> *list)
{
    T *last = nullptr;
    for (; list; list = list->next) {
        if (list->value)
            last = list->value;
    }
    return last;
}

void declarationRange(const CppRefactoringFile &file, DeclarationAST *declaration,
                      FunctionDeclaratorAST *functionDeclarator, int *start, int *end)
{
    *start = file.startOf(declaration);
    if (functionDeclarator->trailing_return_type)
        *end = file.endOf(functionDeclarator->trailing_return_type);
    else if (functionDeclarator->exception_specification)
        *end = file.endOf(functionDeclarator->exception_specification);
    else if (lastValue(functionDeclarator->cv_qualifier_list))
        *end = file.endOf(lastValue(functionDeclarator->cv_qualifier_list));
    else
        *end = file.endOf(functionDeclarator->close_paren_token);
}

DeclaratorIdAST *declaratorIdOf(DeclaratorAST *declarator)
{
    if (!declarator || !declarator->core_declarator)
        return nullptr;
    if (DeclaratorIdAST *id = declarator->core_declarator->asDeclaratorId())
        return id;
    if (NestedDeclaratorAST *nested = declarator->core_declarator->asNestedDeclarator())
        return innermostDeclaratorId(nested->declarator);
    return nullptr;
}

} // anonymous namespace

bool locateFunctionDeclarator(const Document::Ptr &document, int line, int column,
                              DeclarationAST **declaration, DeclaratorAST **declarator,
                              FunctionDeclaratorAST **functionDeclarator)
{
    *declaration = nullptr;
    *declarator = nullptr;
    *functionDeclarator = nullptr;
    if (!document)
        return false;

    ASTPath astPath(document);
    const QList<AST *> path = astPath(line, column);
    for (int i = path.size() - 1; i > 0; --i) {
        AST *ast = path.at(i);
        if (ast->asCompoundStatement() || ast->asCtorInitializer())
            return false;
        if (FunctionDefinitionAST *definition = ast->asFunctionDefinition()) {
            *declaration = definition;
            *declarator = definition->declarator;
            break;
        }
        if (SimpleDeclarationAST *simple = ast->asSimpleDeclaration()) {
            if (!simple->declarator_list || !simple->declarator_list->value)
                return false;
            *declaration = simple;
            *declarator = simple->declarator_list->value;
            break;
        }
    }
    if (!*declaration || !*declarator || !(*declarator)->postfix_declarator_list
            || !(*declarator)->postfix_declarator_list->value) {
        return false;
    }
    *functionDeclarator = (*declarator)->postfix_declarator_list->value->asFunctionDeclarator();
    return *functionDeclarator != nullptr;
}

DeclaratorIdAST *innermostDeclaratorId(DeclaratorAST *declarator)
{
    while (declarator && declarator->core_declarator) {
        if (DeclaratorIdAST *id = declarator->core_declarator->asDeclaratorId())
            return id;
        NestedDeclaratorAST *nested = declarator->core_declarator->asNestedDeclarator();
        if (!nested)
            return nullptr;
        declarator = nested->declarator;
    }
    return nullptr;
}

QSharedPointer<FunctionDeclDefLink> findDeclDefLinkTask(QSharedPointer<FunctionDeclDefLink> link,
                                                        CppRefactoringChanges changes)
{
    QSharedPointer<FunctionDeclDefLink> noResult;
    const Snapshot &snapshot = changes.snapshot();

    // The finder caches file orders and is not for concurrent use: one per task.
    SymbolFinder finder;
    Symbol *target = nullptr;
    if (FunctionDefinitionAST *definition = link->sourceDeclaration->asFunctionDefinition()) {
        QList<Declaration *> typeMatch, argumentCountMatch, nameMatch;
        const LookupContext context(link->sourceDocument, snapshot);
        finder.findMatchingDeclaration(context, definition->symbol, &typeMatch,
                                       &argumentCountMatch, &nameMatch);
        if (!typeMatch.isEmpty())
            target = typeMatch.first();
    } else if (link->sourceDeclaration->asSimpleDeclaration()) {
        target = finder.findMatchingDefinition(link->sourceFunctionDeclarator->symbol, snapshot,
                                               true);
    }
    if (!target)
        return noResult;

    const CppRefactoringFileConstPtr targetFile
            = changes.fileNoEditor(QString::fromUtf8(target->fileName()));
    if (!targetFile || !targetFile->isValid() || targetFile->fileName().isEmpty())
        return noResult;
    const Document::Ptr targetDocument = targetFile->cppDocument();
    if (!targetDocument)
        return noResult;

    DeclarationAST *targetDeclaration = nullptr;
    DeclaratorAST *targetDeclarator = nullptr;
    FunctionDeclaratorAST *targetFuncDecl = nullptr;
    if (!locateFunctionDeclarator(targetDocument, int(target->line()), int(target->column()),
                                  &targetDeclaration, &targetDeclarator, &targetFuncDecl)) {
        return noResult;
    }
    if (!targetFuncDecl->open_paren_token || !targetFuncDecl->close_paren_token)
        return noResult;
    ORB_ASSERT(targetFuncDecl->symbol, return noResult);
    ORB_ASSERT(targetFuncDecl->symbol->argumentCount() == link->sourceFunction->argumentCount(),
               return noResult);

    int start = 0;
    int end = 0;
    declarationRange(*targetFile, targetDeclaration, targetFuncDecl, &start, &end);
    // A definition's body is rewritten too, where renamed parameters are
    // used: a change anywhere in it moves those places.
    if (targetDeclaration->asFunctionDefinition())
        end = qMax(end, targetFile->endOf(targetDeclaration));
    link->targetInitialText = targetFile->textOf(start, end);
    targetFile->lineAndColumn(start, &link->targetStartLine, &link->targetStartColumn);
    link->targetFile = targetFile;
    link->targetFunction = targetFuncDecl->symbol;
    link->targetFunctionDeclarator = targetFuncDecl;
    link->targetDeclaration = targetDeclaration;
    return link;
}

FunctionDeclDefLinkFinder::FunctionDeclDefLinkFinder(QObject *parent)
    : QObject(parent)
{
}

FunctionDeclDefLinkFinder::~FunctionDeclDefLinkFinder() = default;

void FunctionDeclDefLinkFinder::findLinkAt(const QTextCursor &cursor,
                                           const Document::Ptr &document,
                                           const Snapshot &snapshot)
{
    DeclarationAST *declaration = nullptr;
    DeclaratorAST *declarator = nullptr;
    FunctionDeclaratorAST *functionDeclarator = nullptr;
    if (!locateFunctionDeclarator(document, cursor.blockNumber() + 1, cursor.columnNumber() + 1,
                                  &declaration, &declarator, &functionDeclarator)) {
        return;
    }

    // A declarator without a name has nothing to follow the edits by.
    DeclaratorIdAST *nameAst = declaratorIdOf(declarator);
    if (!nameAst || !functionDeclarator->symbol)
        return;

    const CppRefactoringChanges changes(snapshot);
    const CppRefactoringFilePtr sourceFile = changes.file(document->fileName());
    sourceFile->setCppDocument(document);

    int start = 0;
    int end = 0;
    declarationRange(*sourceFile, declaration, functionDeclarator, &start, &end);

    if (!m_scannedSelection.isNull() && m_scannedSelection.selectionStart() == start
            && m_scannedSelection.selectionEnd() == end) {
        return;
    }

    m_scannedSelection = cursor;
    selectRange(&m_scannedSelection, start, end);
    m_scannedNameSelection = cursor;
    selectRange(&m_scannedNameSelection, sourceFile->startOf(nameAst),
                sourceFile->endOf(nameAst));

    QSharedPointer<FunctionDeclDefLink> link(new FunctionDeclDefLink);
    link->initialName = m_scannedNameSelection.selectedText();
    link->sourceDocument = document;
    link->sourceFunction = functionDeclarator->symbol;
    link->sourceDeclaration = declaration;
    link->sourceFunctionDeclarator = functionDeclarator;

    // A replaced watcher takes the older search's result with it.
    m_watcher.reset(new QFutureWatcher<QSharedPointer<FunctionDeclDefLink>>);
    connect(m_watcher.data(), &QFutureWatcherBase::finished,
            this, &FunctionDeclDefLinkFinder::onFutureDone);
    using Result = QSharedPointer<FunctionDeclDefLink>;
    m_watcher->setFuture(Utils::Internal::runInGlobalPool<Result>(
        [link, changes](QFutureInterface<Result> &future) {
            future.reportResult(findDeclDefLinkTask(link, changes));
        }));
}

QTextCursor FunctionDeclDefLinkFinder::scannedSelection() const
{
    return m_scannedSelection;
}

void FunctionDeclDefLinkFinder::onFutureDone()
{
    if (!m_watcher)
        return;
    QSharedPointer<FunctionDeclDefLink> link = m_watcher->result();
    m_watcher.reset();
    if (link) {
        link->sourceRange = m_scannedSelection;
        link->nameRange = m_scannedNameSelection;
        if (link->nameRange.selectedText() != link->initialName)
            link.clear();
    }
    m_scannedSelection = QTextCursor();
    m_scannedNameSelection = QTextCursor();
    if (link)
        emit foundLink(link);
}

namespace {

using IndexMap = QVarLengthArray<int, 10>;

int writtenParameterCount(Function *function)
{
    // "(void)" has one parameter declaration but no argument.
    if (function->argumentCount() == 0 && function->memberCount() > 0
            && function->memberAt(0)->type()->isVoidType()) {
        return 1;
    }
    return function->argumentCount();
}

bool namesMatch(const Name *a, const Name *b)
{
    if (a == b)
        return true;
    return a && b && a->match(b);
}

int uniqueTypeMatch(Function *oldFunction, Function *newFunction, int index,
                    const QList<int> &oldCandidates, const QList<int> &newCandidates)
{
    const FullySpecifiedType type = oldFunction->argumentAt(index)->type();
    for (int other : oldCandidates) {
        if (other != index && oldFunction->argumentAt(other)->type().match(type))
            return -1;
    }
    int result = -1;
    for (int candidate : newCandidates) {
        if (type.match(newFunction->argumentAt(candidate)->type())) {
            if (result != -1)
                return -1;
            result = candidate;
        }
    }
    return result;
}

QList<int> unmappedIndices(const IndexMap &map)
{
    QList<int> indices;
    for (int i = 0; i < map.size(); ++i) {
        if (map.at(i) == -1)
            indices.append(i);
    }
    return indices;
}

unsigned commaTokenBetween(const CppRefactoringFile &file, ParameterDeclarationAST *left,
                           ParameterDeclarationAST *right)
{
    if (right->firstToken() == 0)
        return 0;
    for (unsigned token = right->firstToken() - 1; token >= left->lastToken(); --token) {
        if (file.tokenAt(token).kind == T_COMMA)
            return token;
        if (token == 0)
            break;
    }
    return 0;
}

QString normalizeParameterLeadingSpace(const QString &text, bool first)
{
    if (first) {
        int i = 0;
        while (i < text.size() - 1 && text.at(i).isSpace())
            ++i;
        return text.mid(i);
    }
    if (!text.isEmpty() && text.at(0).isSpace())
        return text;
    return QLatin1Char(' ') + text;
}

SpecifierAST *firstReturnTypeSpecifier(const CppRefactoringFile &file, SpecifierListAST *list)
{
    for (; list; list = list->next) {
        SpecifierAST *specifier = list->value;
        if (!specifier)
            continue;
        if (SimpleSpecifierAST *simple = specifier->asSimpleSpecifier()) {
            switch (file.tokenAt(simple->specifier_token).kind) {
            case T_AUTO: case T_CONST: case T_VOLATILE: case T___ATTRIBUTE__:
            case T___TYPEOF__: case T_BOOL: case T_CHAR: case T_CHAR16_T: case T_CHAR32_T:
            case T_DOUBLE: case T_FLOAT: case T_INT: case T_LONG: case T_SHORT:
            case T_SIGNED: case T_UNSIGNED: case T_VOID: case T_WCHAR_T:
                return specifier;
            default:
                continue;
            }
        }
        if (specifier->asAttributeSpecifier())
            continue;
        return specifier;
    }
    return nullptr;
}

int typeEndOf(const CppRefactoringFile &file, ParameterDeclarationAST *parameter)
{
    if (parameter->declarator)
        return file.endOf(parameter->declarator);
    if (lastValue(parameter->type_specifier_list))
        return file.endOf(lastValue(parameter->type_specifier_list));
    return file.startOf(parameter);
}

} // anonymous namespace

// A target parameter whose name was written only as a comment, "int /*a*/".
static bool parameterNameInComment(const FunctionDeclDefLink &link, int index,
                                   ParameterDeclarationAST *parameter)
{
    static const QRegExp commentedName(QLatin1String("/\\*\\s*(\\w*)\\s*\\*/"));

    const CppRefactoringFile &file = *link.targetFile;
    FunctionDeclaratorAST *declarator = link.targetFunctionDeclarator;
    if (!declarator->parameter_declaration_clause
            || !declarator->parameter_declaration_clause->parameter_declaration_list) {
        return false;
    }
    int count = 0;
    for (auto it = declarator->parameter_declaration_clause->parameter_declaration_list; it; it = it->next)
        ++count;
    if (index >= count)
        return false;
    if (declarator->symbol && index < declarator->symbol->argumentCount()
            && declarator->symbol->argumentAt(index)->name()) {
        return false;
    }
    if (parameter->symbol && parameter->symbol->name())
        return false;

    const int start = typeEndOf(file, parameter);
    const int end = parameter->assign_token ? file.startOf(parameter->assign_token)
                                            : file.startOf(parameter->lastToken());
    const QString between = file.textOf(start, end);
    QRegExp matcher = commentedName;
    return matcher.indexIn(between) != -1;
}

Utils::ChangeSet FunctionDeclDefLink::computeChanges(const Snapshot &snapshot, int targetOffset)
{
    Utils::ChangeSet changes;
    if (!targetFile || !sourceDocument || !sourceFunction || !targetFunction)
        return changes;

    // Only the edited declaration is parsed, as a definition of its own.
    TypeOfExpression typeOfExpression;
    typeOfExpression.init(sourceDocument, snapshot);
    QString newDeclText = sourceRange.selectedText();
    // A selection ends its lines with paragraph separators.
    for (QChar &c : newDeclText) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    newDeclText.append(QLatin1String("{}"));
    const QByteArray source = typeOfExpression.preprocess(newDeclText.toUtf8());

    Document::Ptr newDocument = Document::create(QLatin1String("<decl>"));
    newDocument->setUtf8Source(source);
    newDocument->parse(Document::ParseDeclaration);
    newDocument->check();
    if (!newDocument->translationUnit()->ast())
        return changes;
    FunctionDefinitionAST *newDefinition
            = newDocument->translationUnit()->ast()->asDeclaration()
              ? newDocument->translationUnit()->ast()->asDeclaration()->asFunctionDefinition()
              : nullptr;
    if (!newDefinition || !newDefinition->symbol)
        return changes;
    Function *newFunction = newDefinition->symbol;

    Overview overview = CppCodeStyleSettings::overviewForProjectCodeStyle();
    const Overview parameterOverview = overview;
    overview.printArgumentNames = true;
    overview.printReturnTypes = true;
    overview.printFunctionSignatures = true;
    overview.printTemplateParameters = true;

    // The name cannot be changed through the link.
    DeclaratorIdAST *newDeclId = declaratorIdOf(newDefinition->declarator);
    if (!newDeclId || !newDeclId->name || !newDeclId->name->name
            || overview.prettyName(newDeclId->name->name) != initialName) {
        return changes;
    }

    const LookupContext sourceContext(sourceDocument, snapshot);
    const LookupContext targetContext(targetFile->cppDocument(), snapshot);
    Control *control = sourceContext.bindings()->control().data();

    // Return type.
    {
        DeclaratorAST *targetDeclarator = nullptr;
        SpecifierListAST *targetSpecifiers = nullptr;
        if (SimpleDeclarationAST *simple = targetDeclaration->asSimpleDeclaration()) {
            targetDeclarator = simple->declarator_list ? simple->declarator_list->value : nullptr;
            targetSpecifiers = simple->decl_specifier_list;
        } else if (FunctionDefinitionAST *definition = targetDeclaration->asFunctionDefinition()) {
            targetDeclarator = definition->declarator;
            targetSpecifiers = definition->decl_specifier_list;
        }
        if (targetDeclarator) {
            const FullySpecifiedType newReturnType = newFunction->returnType();
            if (!newReturnType.match(sourceFunction->returnType())
                    && !newReturnType.match(targetFunction->returnType())) {
                SubstitutionContext env;
                env.setContext(sourceContext);
                env.switchScope(sourceFunction->enclosingScope());
                ClassOrNamespace *binding
                        = targetContext.lookupType(targetFunction->enclosingScope());
                if (!binding)
                    binding = targetContext.globalBinding();
                UseMinimalNames useMinimalNames(binding);
                env.enter(&useMinimalNames);
                const FullySpecifiedType type = rewriteType(newReturnType, &env, control);
                // "auto f() -> T" keeps its form; only T is written anew.
                if (TrailingReturnTypeAST *trailing = targetFunctionDeclarator->trailing_return_type) {
                    changes.replace(targetFile->endOf(trailing->arrow_token), targetFile->endOf(trailing),
                                    QLatin1Char(' ') + overview.prettyType(type));
                } else {
                    const QString replacement = overview.prettyType(type, targetFunction->name());
                    SpecifierAST *first = firstReturnTypeSpecifier(*targetFile, targetSpecifiers);
                    const int start = first ? targetFile->startOf(first)
                                            : targetFile->startOf(targetDeclarator);
                    changes.replace(start,
                                    targetFile->startOf(targetFunctionDeclarator->open_paren_token),
                                    replacement);
                }
            }
        }
    }

    const auto shifted = [&]() {
        if (targetOffset == -1)
            return changes;
        const int shift = targetOffset - targetFile->startOf(targetDeclaration);
        Utils::ChangeSet result;
        // Only replacements, insertions and removals are recorded here.
        for (const Utils::ChangeSet::EditOp &op : changes.operationList()) {
            const int pos = op.pos1 + shift;
            switch (op.type) {
            case Utils::ChangeSet::EditOp::Replace:
                result.replace(pos, pos + op.length1, op.text);
                break;
            case Utils::ChangeSet::EditOp::Insert:
                result.insert(pos, op.text);
                break;
            case Utils::ChangeSet::EditOp::Remove:
                result.remove(pos, pos + op.length1);
                break;
            default:
                ORB_CHECK(false);
                break;
            }
        }
        return result;
    };

    // Parameter counts.
    const int existingCount = writtenParameterCount(sourceFunction);
    if (existingCount != writtenParameterCount(targetFunction))
        return shifted();
    QList<ParameterDeclarationAST *> targetParameters;
    if (ParameterDeclarationClauseAST *clause = targetFunctionDeclarator->parameter_declaration_clause) {
        for (ParameterDeclarationListAST *it = clause->parameter_declaration_list; it; it = it->next)
            targetParameters.append(it->value);
    }
    if (existingCount != targetParameters.size())
        return shifted();
    const int newCount = writtenParameterCount(newFunction);

    // A trailing "..." (with its comma) is no parameter declaration: the list
    // is rewritten in front of it, and it stays at the end.
    int listEnd = targetFile->startOf(targetFunctionDeclarator->close_paren_token);
    if (ParameterDeclarationClauseAST *clause = targetFunctionDeclarator->parameter_declaration_clause) {
        if (const unsigned ellipsis = clause->ellipsis_token) {
            listEnd = targetFile->startOf(ellipsis);
            if (!targetParameters.isEmpty() && targetFile->tokenAt(ellipsis - 1).kind == T_COMMA)
                listEnd = targetFile->startOf(ellipsis - 1);
        }
    }

    const auto argumentAt = [](Function *function, int index) -> Symbol * {
        return index < function->argumentCount() ? function->argumentAt(index) : nullptr;
    };

    // Mapping the parameters.
    IndexMap newToOld(newCount);
    IndexMap oldToNew(existingCount);
    std::fill(newToOld.begin(), newToOld.end(), -1);
    std::fill(oldToNew.begin(), oldToNew.end(), -1);
    const auto map = [&](int oldIndex, int newIndex) {
        // The "void" of "(void)" stands for no parameter: it matches only itself.
        if ((oldIndex >= sourceFunction->argumentCount())
                != (newIndex >= newFunction->argumentCount())) {
            return;
        }
        oldToNew[oldIndex] = newIndex;
        newToOld[newIndex] = oldIndex;
    };
    QMultiHash<QString, int> oldByName;
    QMultiHash<QString, int> newByName;
    for (int i = 0; i < existingCount; ++i) {
        Symbol *argument = argumentAt(sourceFunction, i);
        oldByName.insert(argument ? parameterOverview.prettyName(argument->name()) : QString(), i);
    }
    for (int i = 0; i < newCount; ++i) {
        Symbol *argument = argumentAt(newFunction, i);
        newByName.insert(argument ? parameterOverview.prettyName(argument->name()) : QString(), i);
    }
    const auto typeMatch = [&](int i, const QList<int> &oldCandidates,
                               const QList<int> &newCandidates) {
        if (i >= sourceFunction->argumentCount())
            return -1;
        QList<int> newTyped;
        for (int j : newCandidates) {
            if (j < newFunction->argumentCount())
                newTyped.append(j);
        }
        QList<int> oldTyped;
        for (int j : oldCandidates) {
            if (j < sourceFunction->argumentCount())
                oldTyped.append(j);
        }
        return uniqueTypeMatch(sourceFunction, newFunction, i, oldTyped, newTyped);
    };
    for (int i = 0; i < existingCount; ++i) {
        Symbol *argument = argumentAt(sourceFunction, i);
        const QString name = argument ? parameterOverview.prettyName(argument->name()) : QString();
        const QList<int> newIdx = newByName.values(name);
        const QList<int> oldIdx = oldByName.values(name);
        if (newIdx.isEmpty())
            continue;
        if (newIdx.size() == 1 && oldIdx.size() == 1) {
            map(i, newIdx.first());
            continue;
        }
        const int j = typeMatch(i, oldIdx, newIdx);
        if (j != -1)
            map(i, j);
    }
    {
        const QList<int> oldLeft = unmappedIndices(oldToNew);
        const QList<int> newLeft = unmappedIndices(newToOld);
        for (int i : oldLeft) {
            const int j = typeMatch(i, oldLeft, newLeft);
            if (j != -1)
                map(i, j);
        }
    }
    for (int k = 0; k < existingCount && k < newCount; ++k) {
        if (newToOld[k] == -1 && oldToNew[k] == -1)
            map(k, k);
    }

    // Rewriting the parameter list.
    SubstitutionContext env;
    env.setContext(sourceContext);
    env.switchScope(sourceFunction);
    ClassOrNamespace *targetBinding = targetContext.lookupType(targetFunction);
    if (!targetBinding)
        targetBinding = targetContext.globalBinding();
    UseMinimalNames useMinimalNames(targetBinding);
    env.enter(&useMinimalNames);

    QHash<Symbol *, QString> renamedTargetParameters;
    bool parametersChanged = newCount < existingCount;
    QString newParameters;
    const CppRefactoringFile &file = *targetFile;
    for (int k = 0; k < newCount; ++k) {
        Symbol *newParam = argumentAt(newFunction, k);
        const int i = newToOld[k];
        QString text;
        if (k > 0)
            newParameters += QLatin1Char(',');

        if (i == -1) {
            if (newParam) {
                const FullySpecifiedType type = rewriteType(newParam->type(), &env, control);
                text = parameterOverview.prettyType(type, newParam->name());
            } else {
                text = QLatin1String("void");
            }
            parametersChanged = true;
        } else {
            Symbol *sourceParam = argumentAt(sourceFunction, i);
            Symbol *targetParam = argumentAt(targetFunction, i);
            ParameterDeclarationAST *targetParamAst = targetParameters.at(i);

            int paramStart = file.endOf(targetFunctionDeclarator->open_paren_token);
            if (i > 0) {
                if (const unsigned comma = commaTokenBetween(file, targetParameters.at(i - 1),
                                                             targetParamAst)) {
                    paramStart = file.endOf(comma);
                }
            }
            int paramEnd = listEnd;
            if (i + 1 < existingCount) {
                if (const unsigned comma = commaTokenBetween(file, targetParamAst,
                                                             targetParameters.at(i + 1))) {
                    paramEnd = file.startOf(comma);
                }
            }

            const Name *newName = newParam ? newParam->name() : nullptr;
            const Name *sourceName = sourceParam ? sourceParam->name() : nullptr;
            const Name *targetName = targetParam ? targetParam->name() : nullptr;
            const Name *replacementName = namesMatch(newName, sourceName) ? targetName : newName;
            if (parameterNameInComment(*this, i, targetParamAst))
                replacementName = nullptr;

            if (replacementName && replacementName != targetName && targetParam) {
                renamedTargetParameters.insert(targetParam,
                                               parameterOverview.prettyName(replacementName));
            }

            const bool typeChanged = newParam && sourceParam && targetParam
                    && !newParam->type().match(sourceParam->type())
                    && !newParam->type().match(targetParam->type());
            if (typeChanged) {
                const int typeStart = file.startOf(targetParamAst);
                const int typeEnd = typeEndOf(file, targetParamAst);
                const FullySpecifiedType type = rewriteType(newParam->type(), &env, control);
                text = file.textOf(paramStart, typeStart)
                        + parameterOverview.prettyType(type, replacementName)
                        + file.textOf(typeEnd, paramEnd);
                parametersChanged = true;
            } else if (namesMatch(replacementName, targetName)) {
                text = file.textOf(paramStart, paramEnd);
                if (i != k)
                    parametersChanged = true;
            } else {
                const QString newNameText = replacementName
                        ? parameterOverview.prettyName(replacementName) : QString();
                DeclaratorIdAST *declId = declaratorIdOf(targetParamAst->declarator);
                if (declId) {
                    const QString before = file.textOf(paramStart, file.startOf(declId));
                    const QString rest = file.textOf(file.endOf(declId), paramEnd);
                    if (!newNameText.isEmpty()) {
                        text = before + newNameText + rest;
                    } else {
                        const int next = file.tokenAt(declId->lastToken()).kind;
                        if (next == T_COMMA || next == T_RPAREN)
                            text = before.trimmed() + rest.trimmed();
                        else if (next == T_EQUAL)
                            text = before + rest.trimmed();
                        else
                            text = before + rest;
                    }
                } else {
                    const int end = targetParamAst->assign_token
                            ? file.startOf(targetParamAst->assign_token) : paramEnd;
                    text = file.textOf(paramStart, end);
                    if (!text.isEmpty() && !text.at(text.size() - 1).isSpace()
                            && !text.endsWith(QLatin1Char('&')) && !text.endsWith(QLatin1Char('*'))) {
                        text += QLatin1Char(' ');
                    } else if (text.isEmpty()) {
                        text += QLatin1Char(' ');
                    }
                    text += newNameText;
                    const QString tail = file.textOf(end, paramEnd);
                    if (!tail.isEmpty()) {
                        if (!tail.at(0).isSpace())
                            text += QLatin1Char(' ');
                        text += tail;
                    }
                }
                parametersChanged = true;
            }
        }
        newParameters += normalizeParameterLeadingSpace(text, k == 0);
    }
    if (parametersChanged) {
        const int closeParenStart = file.startOf(targetFunctionDeclarator->close_paren_token);
        QString ellipsis = file.textOf(listEnd, closeParenStart);
        if (!ellipsis.isEmpty()) {
            const bool hasComma = ellipsis.startsWith(QLatin1Char(','));
            if (newParameters.isEmpty() && hasComma)
                ellipsis = ellipsis.mid(1).trimmed();
            else if (!newParameters.isEmpty() && !hasComma && existingCount == 0)
                ellipsis.prepend(QLatin1String(", "));
        }
        changes.replace(file.endOf(targetFunctionDeclarator->open_paren_token), closeParenStart,
                        newParameters + ellipsis);
    }

    // Renaming the uses in the target's body.
    if (FunctionDefinitionAST *definition = targetDeclaration->asFunctionDefinition()) {
        if (!renamedTargetParameters.isEmpty()) {
            const LocalSymbolUses localSymbols(targetFile->cppDocument(), definition);
            const int closeParenEnd = file.endOf(targetFunctionDeclarator->close_paren_token);
            for (auto it = renamedTargetParameters.cbegin(); it != renamedTargetParameters.cend(); ++it) {
                const QList<SemanticInfo::Use> uses = localSymbols.uses.value(it.key());
                for (const SemanticInfo::Use &use : uses) {
                    if (use.line == 0)
                        continue;
                    const int pos = file.position(use.line, use.column);
                    if (pos > closeParenEnd)
                        changes.replace(pos, pos + use.length, it.value());
                }
            }
        }
    }

    // const and volatile.
    if (targetFunction->isConst() != newFunction->isConst()
            || targetFunction->isVolatile() != newFunction->isVolatile()) {
        QString cv;
        if (newFunction->isConst())
            cv += QLatin1String("const");
        if (newFunction->isVolatile()) {
            if (!cv.isEmpty())
                cv += QLatin1Char(' ');
            cv += QLatin1String("volatile");
        }
        if (targetFunction->isConst() || targetFunction->isVolatile()) {
            SimpleSpecifierAST *constSpecifier = nullptr;
            SimpleSpecifierAST *volatileSpecifier = nullptr;
            for (SpecifierListAST *it = targetFunctionDeclarator->cv_qualifier_list; it; it = it->next) {
                if (!it->value)
                    continue;
                if (SimpleSpecifierAST *simple = it->value->asSimpleSpecifier()) {
                    const int kind = file.tokenAt(simple->specifier_token).kind;
                    if (kind == T_CONST)
                        constSpecifier = simple;
                    else if (kind == T_VOLATILE)
                        volatileSpecifier = simple;
                }
            }
            const auto removeSpecifier = [&](SimpleSpecifierAST *specifier) {
                changes.remove(file.endOf(specifier->firstToken() - 1), file.endOf(specifier));
            };
            if (constSpecifier && volatileSpecifier) {
                if (!newFunction->isConst())
                    removeSpecifier(constSpecifier);
                if (!newFunction->isVolatile())
                    removeSpecifier(volatileSpecifier);
            } else {
                SimpleSpecifierAST *specifier = constSpecifier ? constSpecifier : volatileSpecifier;
                ORB_ASSERT(specifier, return shifted());
                if (newFunction->isConst() || newFunction->isVolatile())
                    changes.replace(file.range(specifier), cv);
                else
                    removeSpecifier(specifier);
            }
        } else {
            changes.insert(file.endOf(targetFunctionDeclarator->close_paren_token),
                           QLatin1Char(' ') + cv);
        }
    }

    return shifted();
}

static QList<TextEditor::RefactorMarker> markersWithoutOwn(CppEditorWidget *editor)
{
    QList<TextEditor::RefactorMarker> markers = editor->refactorMarkers();
    const int markerType = qMetaTypeId<FunctionDeclDefLink::Marker>();
    markers.erase(std::remove_if(markers.begin(), markers.end(),
                                 [markerType](const TextEditor::RefactorMarker &marker) {
                      return marker.data.userType() == markerType;
                  }), markers.end());
    return markers;
}

void FunctionDeclDefLink::showMarker(CppEditorWidget *editor)
{
    if (markerShown)
        return;

    QList<TextEditor::RefactorMarker> markers = markersWithoutOwn(editor);
    TextEditor::RefactorMarker marker;

    QTextCursor cursor = editor->textCursor();
    const int end = sourceRange.selectionEnd();
    cursor.setPosition(end);
    // Over the ";" that ends a declaration, so the marker sits after it.
    QTextDocument *document = editor->document();
    if (document->findBlock(end) == document->findBlock(end + 1)
            && document->characterAt(end) == QLatin1Char(';')) {
        cursor.setPosition(end + 1, QTextCursor::KeepAnchor);
    }
    marker.cursor = cursor;

    QString message = targetDeclaration && targetDeclaration->asFunctionDefinition()
            ? tr("Apply changes to definition")
            : tr("Apply changes to declaration");
    if (Core::Command *command = Core::ActionManager::command(kQuickFixCommandId))
        message = Utils::ProxyAction::stringWithAppendedShortcut(message, command->keySequence());
    marker.tooltip = message;
    marker.data = QVariant::fromValue(Marker());

    markers.append(marker);
    editor->setRefactorMarkers(markers);
    markerShown = true;
}

void FunctionDeclDefLink::hideMarker(CppEditorWidget *editor)
{
    if (!markerShown)
        return;
    editor->setRefactorMarkers(markersWithoutOwn(editor));
    markerShown = false;
}

void FunctionDeclDefLink::apply(CppEditorWidget *editor, bool jumpToMatch)
{
    // A link the search never completed has no counterpart to change.
    if (!targetFile || !targetFunction)
        return;
    const Snapshot snapshot = editor->semanticInfo().snapshot;

    const CppRefactoringChanges changes(snapshot);
    const CppRefactoringFilePtr newTargetFile = changes.file(targetFile->fileName());
    if (!newTargetFile->isValid())
        return;

    const int targetStart = newTargetFile->position(targetStartLine, targetStartColumn);
    const int targetEnd = targetStart + targetInitialText.size();
    if (targetInitialText != newTargetFile->textOf(targetStart, targetEnd)) {
        Utils::ToolTip::show(editor->toolTipPosition(sourceRange),
                             tr("Target file was changed, could not apply changes"));
        return;
    }

    newTargetFile->setChangeSet(computeChanges(snapshot, targetStart));
    if (jumpToMatch) {
        const int jumpTarget = newTargetFile->position(int(targetFunction->line()),
                                                       int(targetFunction->column()));
        newTargetFile->setOpenEditor(true, jumpTarget);
    }
    newTargetFile->apply();
}

} // namespace CppEditor::Internal
