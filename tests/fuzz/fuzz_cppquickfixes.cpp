// The C++ quick fixes over arbitrary text in a real C++ editor. The first two
// bytes give the cursor, the third a selection reaching back from it (below
// 128 none), the rest is the text. It is parsed and checked into the editor's
// semantic information and the model's snapshot; every registered factory
// matches at the cursor and each operation performs in turn. An operation
// changes only the editor's document, in one undo step (undone before the
// next): no other editor opens and nothing is written on disk. The fixes
// that ask the user are given answers instead of their modal dialogs:
// Extract Function a name, Insert Virtual Functions every function in a
// mode picked by the text.

#include "fuzzapplication.h"

#include <testlib/quickfixtestcase.h>

#include <cplusplus/ast.h>
#include <cplusplus/astpath.h>
#include <cplusplus/translationunit.h>
#include <cppeditor/cppextractfunction.h>
#include <cppeditor/cppinsertvirtualmethods.h>
#include <cppeditor/cppinsertvirtualmethodsdialog.h>
#include <cppeditor/cppquickfix.h>
#include <cpptools/localsymbols.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QSharedPointer>
#include <QThreadPool>

#include <cstdint>
#include <cstdlib>

using CppEditor::Internal::CppEditorWidget;
using CppEditor::Internal::CppQuickFixInterface;
using CppEditor::Internal::ExtractFunction;
using CppEditor::Internal::InsertVirtualMethods;
using CppEditor::Internal::InsertVirtualMethodsDialog;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Every function of every class, in the mode the text picks, without a
// modal loop.
class AnsweringDialog : public InsertVirtualMethodsDialog
{
public:
    uint choice = 0;

    bool collectChoices() override
    {
        prepare();
        if (m_insertMode->count())
            m_insertMode->setCurrentIndex(int(choice % uint(m_insertMode->count())));
        m_virtualKeyword->setChecked(choice & 16);
        CppEditor::Internal::InsertVirtualMethodsModel *model = classesModel();
        for (int row = 0; row < model->rowCount(); ++row)
            model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
        return true;
    }
};

// The plugins and one editor on an empty file, made once per process.
struct Environment
{
    TestLib::FollowSymbolProject project;
    CppEditorWidget *widget = nullptr;
    QString path;
    QStringList diskFiles;
    // Stand in for the registered factories of the fixes that ask.
    ExtractFunction extractFunction{[] { return QStringLiteral("extracted"); }};
    AnsweringDialog *insertVirtualDialog = new AnsweringDialog;
    InsertVirtualMethods insertVirtual{insertVirtualDialog};

    TextEditor::QuickFixFactory *answering(TextEditor::QuickFixFactory *factory)
    {
        if (qobject_cast<ExtractFunction *>(factory))
            return &extractFunction;
        if (qobject_cast<InsertVirtualMethods *>(factory))
            return &insertVirtual;
        return factory;
    }
};

QStringList filesBelow(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

Environment &environment()
{
    static Environment *env = [] {
        FuzzSupport::ensureOffscreenApplication<QApplication>();
        quickFixTestCaseInitResources();
        auto e = new Environment;
        QString error;
        check(e->project.setUp(&error));
        check(e->project.write(QStringLiteral("fuzz.cpp"), QByteArray()));
        e->path = e->project.path(QStringLiteral("fuzz.cpp"));
        e->widget = e->project.open(QStringLiteral("fuzz.cpp"));
        check(e->widget != nullptr);
        QCoreApplication::processEvents();
        e->diskFiles = filesBelow(e->project.env.dir.path());
        return e;
    }();
    return *env;
}

// What the editor's own updater would find, made at once: the checked text,
// the snapshot with it, and the local uses of the function at the cursor.
unsigned installSemanticInfo(Environment &env, const CPlusPlus::Document::Ptr &doc)
{
    CppTools::SemanticInfo info;
    info.revision = unsigned(env.widget->document()->revision());
    info.doc = doc;
    info.snapshot = CppTools::CppModelManager::instance()->snapshot();
    info.snapshot.insert(doc);
    const QList<CPlusPlus::AST *> path = CPlusPlus::ASTPath(doc)(env.widget->textCursor());
    for (int i = path.size() - 1; i >= 0; --i) {
        if (CPlusPlus::FunctionDefinitionAST *definition = path.at(i)->asFunctionDefinition()) {
            info.localUses = CppTools::LocalSymbolUses(doc, definition).uses;
            break;
        }
    }
    info.localUsesUpdated = true;
    check(QMetaObject::invokeMethod(env.widget, "updateSemanticInfo", Qt::DirectConnection,
                                    Q_ARG(CppTools::SemanticInfo, info)));
    check(env.widget->isSemanticInfoValid());
    return info.revision;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3 || size > 4096)
        return 0;
    Environment &env = environment();
    CppEditorWidget *widget = env.widget;
    // What the last input left queued (deferred deletes, finished searches),
    // and the editor's own reparse done before this text's document goes in.
    QCoreApplication::processEvents();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();

    QTextDocument *document = widget->document();
    widget->textDocument()->setPlainText(
                QString::fromUtf8(reinterpret_cast<const char *>(data) + 3, int(size - 3)));
    // The document's own text: its line ends, not the input's.
    const QString text = document->toPlainText();
    const int position = ((data[0] << 8) | data[1]) % (text.size() + 1);
    const int anchor = data[2] >= 128 ? qMax(0, position - (data[2] - 127)) : position;
    QTextCursor cursor(document);
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    widget->setTextCursor(cursor);

    CPlusPlus::Snapshot snapshot = CppTools::CppModelManager::instance()->snapshot();
    snapshot.remove(env.path);
    const CPlusPlus::Document::Ptr doc = snapshot.preprocessedDocument(text.toUtf8(), env.path);
    doc->check();
    CppTools::CppModelManager::instance()->replaceDocument(doc);
    unsigned revision = installSemanticInfo(env, doc);

    const auto provider = CppEditor::Internal::CppEditorPlugin::instance()->quickFixProvider();
    const QSharedPointer<const TextEditor::AssistInterface> interface(
                new CppQuickFixInterface(widget, TextEditor::Explicit));
    env.insertVirtualDialog->choice = qHash(text);
    TextEditor::QuickFixOperations operations;
    for (TextEditor::QuickFixFactory *factory : provider->quickFixFactories())
        env.answering(factory)->matchingOperations(interface, operations);

    const int documents = Core::DocumentModel::entryCount();
    for (const TextEditor::QuickFixOperation::Ptr &operation : qAsConst(operations)) {
        check(!operation->description().isEmpty());
        operation->perform();
        check(Core::DocumentModel::entryCount() == documents);
        check(Core::EditorManager::currentDocument() == widget->textDocument());
        if (document->toPlainText() != text) {
            document->undo();
            check(document->toPlainText() == text);
        }
        if (unsigned(document->revision()) != revision)
            revision = installSemanticInfo(env, doc);
    }
    check(filesBelow(env.project.env.dir.path()) == env.diskFiles);
    return 0;
}
