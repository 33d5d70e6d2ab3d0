/*
 * Answers a quick-fix request with operations that each add one #include line. match() takes the
 * name under the cursor, gives up when it already resolves to a class, and otherwise reduces it to
 * its bare form. It looks that name up among the indexed classes, turns each declaring header and
 * the headers forwarding to it into the shortest include the header paths allow, and adds an
 * operation for each. A Qt-looking name can also be answered by a file of that name on disk. The
 * document is edited only later, in an operation's perform(), through insertNewIncludeDirective().
 */
#include "cppaddincludequickfix.h"

#include <cplusplus/ast.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupitem.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/snapshot.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>
#include <cpptools/cppclassesfilter.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cpprefactoringchanges.h>
#include <cpptools/includeutils.h>
#include <cpptools/indexitem.h>
#include <cpptools/projectpart.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/changeset.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QFutureInterface>
#include <QTextDocument>

using namespace CPlusPlus;
using namespace CppTools;
using TextEditor::QuickFixOperation;
using TextEditor::QuickFixOperations;

namespace CppEditor::Internal {

namespace {

// Expects the include with its quotes or angle brackets, as it is pasted right behind "#include ".
// When no line or position can be worked out, the function returns before anything is changed.
void insertNewIncludeDirective(const QString &include, const CppRefactoringFilePtr &file,
                               const Document::Ptr &cppDocument)
{
    IncludeUtils::LineForNewIncludeDirective lineFinder(
                file->document(), cppDocument,
                IncludeUtils::LineForNewIncludeDirective::SkipMocIncludes,
                IncludeUtils::LineForNewIncludeDirective::DetectIncludeStyle);
    unsigned newLinesBefore = 0;
    unsigned newLinesAfter = 0;
    const int insertLine = lineFinder(include, &newLinesBefore, &newLinesAfter);
    ORB_ASSERT(insertLine >= 1, return);
    // After an include on the last line of a file without a final line
    // break the line asked for does not exist yet: end the last line first.
    const QTextDocument *textDocument = file->document();
    const bool pastTheEnd = textDocument && insertLine > textDocument->blockCount();
    const int insertPosition = pastTheEnd ? textDocument->characterCount() - 1
                                          : file->position(insertLine, 1);
    ORB_ASSERT(insertPosition >= 0, return);
    if (pastTheEnd)
        ++newLinesBefore;

    const QString text = QString(int(newLinesBefore), QLatin1Char('\n'))
            + QLatin1String("#include ") + include + QLatin1Char('\n')
            + QString(int(newLinesAfter), QLatin1Char('\n'));
    Utils::ChangeSet changes;
    changes.insert(insertPosition, text);
    file->setChangeSet(changes);
    file->apply();
}

class AddIncludeForUndefinedIdentifierOp : public CppQuickFixOperation
{
public:
    // The priority ranks this include among the others offered for the same name; the include text
    // is both shown in the description and inserted later.
    AddIncludeForUndefinedIdentifierOp(const CppQuickFixInterface &interface, int priority,
                                       const QString &include)
        : CppQuickFixOperation(interface, priority)
        , m_include(include)
    {
        setDescription(QCoreApplication::translate("CppTools::QuickFix", "Add #include %1")
                       .arg(m_include));
    }

    void perform() override
    {
        CppRefactoringChanges refactoring(snapshot());
        CppRefactoringFilePtr file = refactoring.file(fileName());
        insertNewIncludeDirective(m_include, file, semanticInfo().doc);
    }

private:
    QString m_include;
};

// The innermost simple name or template id, or the whole qualified name;
// a named type around a found name ends the search.
NameAST *nameUnderCursor(const QList<AST *> &path)
{
    // Walks from the end of the path outwards. In Foo<Bar> with the cursor on Bar, Bar becomes the
    // candidate and its named type ends the loop; without that break the template id Foo further
    // out would replace it.
    NameAST *candidate = nullptr;
    for (int index = path.size() - 1; index >= 0; --index) {
        AST *ast = path.at(index);
        if (QualifiedNameAST *qualified = ast->asQualifiedName())
            return qualified;
        if (ast->asSimpleName() || ast->asTemplateId())
            candidate = ast->asName();
        else if (ast->asNamedTypeSpecifier() && candidate)
            break;
    }
    return candidate;
}

bool resolvesToClass(const CppQuickFixInterface &interface, const NameAST *nameAst)
{
    ORB_ASSERT(nameAst && nameAst->name, return false);
    const Document::Ptr doc = interface.semanticInfo().doc;
    if (!doc)
        return false;
    // The lookup needs the scope the name stands in, which is found from the line and column of
    // the name's first token.
    int line = 0;
    int column = 0;
    doc->translationUnit()->getTokenStartPosition(nameAst->firstToken(), &line, &column);
    Scope *scope = doc->scopeAt(line, column);
    if (!scope)
        return false;

    const QList<LookupItem> items = interface.context().lookup(nameAst->name, scope);
    for (const LookupItem &item : items) {
        Symbol *declaration = item.declaration();
        if (!declaration)
            continue;
        if (declaration->isClass())
            return true;
        // A class template is declared as a Template symbol wrapping the class, so the class check
        // has to be repeated on what is inside.
        if (Template *templ = declaration->asTemplate()) {
            if (Symbol *templated = templ->declaration()) {
                if (templated->isClass())
                    return true;
            }
        }
    }
    return false;
}

// Reduces a name to what the class index is compared with: ns::Foo<int> first loses its qualifier
// and then its arguments, which leaves Foo. The qualifier has to go first, since the template id
// is hidden inside the qualified name. An empty result makes match() give up.
QString nameString(const Name *name)
{
    ORB_ASSERT(name, return QString());
    if (const QualifiedNameId *qualified = name->asQualifiedNameId())
        name = qualified->name();
    if (!name)
        return QString();
    if (const TemplateNameId *templ = name->asTemplateNameId()) {
        const Identifier *id = templ->identifier();
        return id ? QString::fromUtf8(id->chars(), int(id->size())) : QString();
    }
    return Overview().prettyName(name);
}

// A file that belongs to no project part falls back to the header paths of the whole code model.
// With several parts the lists are simply joined; a path that occurs twice does no harm, as a
// repeated match is never shorter than the first.
ProjectPart::HeaderPaths relevantHeaderPaths(const QString &filePath)
{
    const CppModelManager *modelManager = CppModelManager::instance();
    const QList<ProjectPart::Ptr> parts = modelManager->projectPartsForFile(filePath);
    if (parts.isEmpty())
        return modelManager->headerPaths();
    ProjectPart::HeaderPaths headerPaths;
    for (const ProjectPart::Ptr &part : parts)
        headerPaths += part->headerPaths;
    return headerPaths;
}

// Headers that only pass another one on, like a header named after its class.
Snapshot forwardingHeaders(const CppQuickFixInterface &interface)
{
    Snapshot result;
    const Snapshot snapshot = interface.snapshot();
    for (const Document::Ptr &doc : snapshot) {
        if (doc->globalSymbolCount() == 0 && doc->resolvedIncludes().size() == 1)
            result.insert(doc);
    }
    return result;
}

// A header path counts only as a whole directory: /x/qt is no prefix of
// /x/qtfoo/a.h.
QString findShortestInclude(const QString &currentFile, const QString &candidateFile,
                            const ProjectPart::HeaderPaths &headerPaths)
{
    const QFileInfo candidate(candidateFile);
    // A header in the same directory gets the quoted form and needs no header path at all.
    if (QFileInfo(currentFile).path() == candidate.path())
        return QLatin1Char('"') + candidate.fileName() + QLatin1Char('"');

    QString result;
    for (const ProjectPart::HeaderPath &headerPath : headerPaths) {
        if (headerPath.path.isEmpty())
            continue;
        const QString directory = headerPath.path.endsWith(QLatin1Char('/'))
                ? headerPath.path : headerPath.path + QLatin1Char('/');
        if (!candidateFile.startsWith(directory))
            continue;
        const QString rest = candidateFile.mid(directory.size());
        // The result already contains its two brackets, hence the + 2. For /x/inc/lib/a.h, the
        // path /x/inc gives <lib/a.h> with 9 characters, and /x/inc/lib then wins with 3 + 2 = 5.
        // On a tie the earlier path stays; with no matching path the result is empty.
        if (result.isEmpty() || rest.size() + 2 < result.size())
            result = QLatin1Char('<') + rest + QLatin1Char('>');
    }
    return result;
}

// QString passes; "Qt" is too short, and "QtCore" fails on its lower-case second letter.
bool looksLikeAQtClass(const QString &text)
{
    return text.size() > 2 && text.at(0) == QLatin1Char('Q') && text.at(1).isUpper();
}

QString findQtIncludeWithSameName(const QString &className,
                                  const ProjectPart::HeaderPaths &headerPaths)
{
    for (const ProjectPart::HeaderPath &headerPath : headerPaths) {
        if (!headerPath.path.contains(QLatin1String("/Qt")))
            continue;
        // Asks the disk, not the code model, so this also works for a Qt header that has not been
        // indexed. The file check turns down a directory that carries the class name.
        const QFileInfo fileInfo(headerPath.path + QLatin1Char('/') + className);
        if (fileInfo.exists() && fileInfo.isFile())
            return QLatin1Char('<') + className + QLatin1Char('>');
    }
    return QString();
}

} // namespace

void AddIncludeForUndefinedIdentifier::match(const CppQuickFixInterface &interface,
                                             QuickFixOperations &result)
{
    const NameAST *nameAst = nameUnderCursor(interface.path());
    if (!nameAst || !nameAst->name)
        return;
    if (resolvesToClass(interface, nameAst))
        return;
    const QString className = nameString(nameAst->name);
    if (className.isEmpty())
        return;

    const Document::Ptr doc = interface.semanticInfo().doc;
    const QString currentFile = doc ? doc->fileName() : interface.fileName();
    const ProjectPart::HeaderPaths headerPaths = relevantHeaderPaths(currentFile);

    if (CppClassesFilter *classesFilter
            = ExtensionSystem::PluginManager::firstObjectOfType<CppClassesFilter>(
                [](CppClassesFilter *) { return true; })) {
        // The filter can return entries that match the name only in part, so the loop below keeps
        // just those whose symbol name is equal to it.
        QFutureInterface<Core::LocatorFilterEntry> future;
        const QList<Core::LocatorFilterEntry> matches = classesFilter->matchesFor(future,
                                                                                  className);
        // A walk over the whole snapshot: only once a class of the name is known.
        Snapshot forwarders;
        bool forwardersFound = false;
        bool isProbablyAQtClass = false;
        for (const Core::LocatorFilterEntry &entry : matches) {
            const IndexItem::Ptr info = qvariant_cast<IndexItem::Ptr>(entry.internalData);
            if (!info || info->symbolName() != className)
                continue;
            if (!forwardersFound) {
                forwarders = forwardingHeaders(interface);
                forwardersFound = true;
            }

            // A fresh copy for each entry, so that the declaring header added here does not stay
            // in the set for the next one. The dependency query then sees only this header and
            // pure forwarders, and ordinary files that include it are not offered.
            Snapshot localForwarders = forwarders;
            if (const Document::Ptr declaring = interface.snapshot().document(info->fileName()))
                localForwarders.insert(declaring);
            QStringList headers{info->fileName()};
            for (const Utils::FileName &header : localForwarders.filesDependingOn(info->fileName()))
                headers << header.toString();

            for (const QString &header : qAsConst(headers)) {
                // A file that includes itself never compiles.
                if (header == currentFile)
                    continue;
                const QString include = findShortestInclude(currentFile, header, headerPaths);
                // An empty include means that no header path reaches the file; two characters
                // would be bare delimiters.
                if (include.size() <= 2)
                    continue;
                const QString headerFileName = QFileInfo(info->fileName()).fileName();
                ORB_ASSERT(!headerFileName.isEmpty(), break);

                int priority = 0;
                if (headerFileName == className)
                    priority = 2;
                else if (headerFileName.size() > 1 && headerFileName.at(1).isUpper())
                    priority = 1;

                // The delimiters are cut off first: <QString> is tested as QString.
                if (looksLikeAQtClass(include.mid(1, include.size() - 2)))
                    isProbablyAQtClass = true;
                result << QuickFixOperation::Ptr(
                              new AddIncludeForUndefinedIdentifierOp(interface, priority,
                                                                     include));
            }
        }
        // A Qt-style header has been offered already, so the search on disk below would only
        // repeat it.
        if (isProbablyAQtClass)
            return;
    }

    if (looksLikeAQtClass(className)) {
        const QString include = findQtIncludeWithSameName(className, headerPaths);
        if (!include.isEmpty()) {
            result << QuickFixOperation::Ptr(
                          new AddIncludeForUndefinedIdentifierOp(interface, 1, include));
        }
    }
}

} // namespace CppEditor::Internal
