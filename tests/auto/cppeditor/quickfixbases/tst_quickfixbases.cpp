/*
 * Checks two promises of the quick fix base classes: a factory is not asked to match an empty
 * path, and an operation keeps the state of its request. initTestCase puts one EagerFactory into
 * the plugin manager's object pool, and every test works on it through m_factory. The editor tests
 * load a source text, build a request from the editor widget and pass it to matchingOperations,
 * which fills the operation list through match. The call counter in the factory and the one in
 * each operation show what was really run.
 */
#include <cppeditor/cppquickfix.h>
#include <cppeditor/cppquickfixassistant.h>

#include <testlib/quickfixtestcase.h>

#include <cplusplus/ast.h>
#include <cplusplus/translationunit.h>
#include <cpptools/cppmodelmanager.h>
#include <extensionsystem/pluginmanager.h>

#include <QTextDocument>
#include <QtTest>

using namespace CppEditor;
using TestLib::QuickFixTestFile;

namespace {

class RecordingOperation : public CppQuickFixOperation
{
public:
    // The 7 is the priority, which operationKeepsItsCopiesAfterReparse reads back from the
    // finished operation.
    RecordingOperation(const Internal::CppQuickFixInterface &interface, const QString &text)
        : CppQuickFixOperation(interface, 7)
    {
        setDescription(text);
    }

    // Only counts, so running the operation leaves the document as it is.
    void perform() override { ++performed; }

    int performed = 0;
};

// Offers two operations whatever the path holds.
class EagerFactory : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const Internal::CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override
    {
        // Stays 0 when matchingOperations returns without calling match, which is how the empty
        // path test tells the two cases apart.
        ++matched;
        result << TextEditor::QuickFixOperation::Ptr(new RecordingOperation(interface, "One"))
               << TextEditor::QuickFixOperation::Ptr(new RecordingOperation(interface, "Two"));
    }

    int matched = 0;
};

} // namespace

class tst_QuickFixBases : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void factoryIsFoundByItsClass();
    void emptyPathGivesNoOperations();
    void operationKeepsItsCopiesAfterReparse();

private:
    void load(const QList<QuickFixTestFile> &files);

    TestLib::QuickFixTestCase m_case;
    // Created in initTestCase and deleted in cleanupTestCase; the pool only refers to it.
    EagerFactory *m_factory = nullptr;
};

void tst_QuickFixBases::initTestCase()
{
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
    m_factory = new EagerFactory;
    ExtensionSystem::PluginManager::addObject(m_factory);
}

void tst_QuickFixBases::cleanupTestCase()
{
    // Has to come before the delete, or the pool would be left with a dangling pointer.
    ExtensionSystem::PluginManager::removeObject(m_factory);
    delete m_factory;
    m_case.tearDown();
}

void tst_QuickFixBases::init()
{
    // The factory outlives the single test, so without this reset the counts compared with 0 and 1
    // would depend on the test order.
    m_factory->matched = 0;
}

void tst_QuickFixBases::load(const QList<QuickFixTestFile> &files)
{
    QString error;
    QVERIFY2(m_case.load(files, &error), qPrintable(error));
}

// The assist provider collects the factories from the pool by this class.
void tst_QuickFixBases::factoryIsFoundByItsClass()
{
    QCOMPARE(QLatin1String(CppQuickFixFactory::staticMetaObject.className()),
             QLatin1String("CppEditor::CppQuickFixFactory"));
    QObject *object = m_factory;
    QCOMPARE(qobject_cast<CppQuickFixFactory *>(object), m_factory);
    Internal::CppQuickFixAssistProvider provider;
    QVERIFY(provider.quickFixFactories().contains(m_factory));
}

void tst_QuickFixBases::emptyPathGivesNoOperations()
{
    // The @ marks the cursor, here behind the declaration and a blank line, where no syntax node
    // encloses it.
    load({{"a.cpp", "int a;\n\n@", ""}});
    // Declared outside the block so that it can tell, once request is gone, whether anything else
    // still holds the object.
    QWeakPointer<const TextEditor::AssistInterface> weak;
    {
        auto request = QSharedPointer<const Internal::CppQuickFixInterface>::create(
                    m_case.editorWidget(), TextEditor::Explicit);
        QVERIFY(request->path().isEmpty());
        weak = request;
        TextEditor::QuickFixOperations operations;
        m_factory->matchingOperations(request, operations);
        QVERIFY(operations.isEmpty());
        QCOMPARE(m_factory->matched, 0);
    }
    // The factory kept no reference to the request.
    QVERIFY(weak.isNull());
}

// Performed after the editor reparsed, an operation still sees the snapshot,
// tree, context and positions of its request; each operation owns its copy.
void tst_QuickFixBases::operationKeepsItsCopiesAfterReparse()
{
    load({{"a.cpp", "int f() { return 1 +@ 2; }\n", ""}});
    Internal::CppEditorWidget *widget = m_case.editorWidget();
    // Holding this copy keeps the old document alive, so comparing its pointer with a later one is
    // meaningful.
    const CppTools::SemanticInfo before = widget->semanticInfo();
    const CPlusPlus::Snapshot snapshotBefore = CppTools::CppModelManager::instance()->snapshot();
    const QString fileName = before.doc->fileName();

    TextEditor::QuickFixOperations operations;
    {
        // The request ends with this block, so whatever the operations report afterwards comes
        // from what they hold themselves.
        auto request = QSharedPointer<const Internal::CppQuickFixInterface>::create(
                    widget, TextEditor::Explicit);
        m_factory->matchingOperations(request, operations);
    }
    QCOMPARE(m_factory->matched, 1);
    QCOMPARE(operations.size(), 2);
    QCOMPARE(operations.at(0)->priority(), 7);
    QCOMPARE(operations.at(1)->description(), QStringLiteral("Two"));

    auto second = operations.at(1).dynamicCast<CppQuickFixOperation>();
    QVERIFY(second);
    // The path runs from the translation unit down to the innermost node, here the addition around
    // the cursor.
    CPlusPlus::AST *node = second->path().last();
    QVERIFY(node->asBinaryExpression());
    const int nodeStart = second->currentFile()->startOf(node);
    const int requestPosition = widget->textCursor().position();

    // Lines above the node shift every position in the new parse.
    QTextCursor cursor(widget->document());
    // A new cursor starts at position 0, so these 18 characters push the addition from offset 17
    // to 35 in the new text.
    cursor.insertText("int g();\nint h();\n");
    // The new parse arrives asynchronously; a changed doc pointer proves that the widget has moved
    // on from the one in before.
    QVERIFY(TestLib::waitUntil([widget, &before] {
        return widget->isSemanticInfoValidExceptLocalUses()
                && widget->semanticInfo().doc != before.doc;
    }, TestLib::QuickFixTestCase::TimeoutMs));

    // Dropping the first operation shows that the second does not lean on its data.
    operations.removeFirst();
    QCOMPARE(second->semanticInfo().doc, before.doc);
    QCOMPARE(second->snapshot().document(fileName), snapshotBefore.document(fileName));
    QCOMPARE(second->context().thisDocument(), before.doc);
    QCOMPARE(second->path().first(), before.doc->translationUnit()->ast());
    QCOMPARE(second->path().last(), node);
    QCOMPARE(second->currentFile()->startOf(node), nodeStart);
    QCOMPARE(second->editor(), widget);
    // The widget's own cursor moved along with the inserted text, from 20 to 38, while the
    // operation must still say 20.
    QCOMPARE(second->position(), requestPosition);
    second->perform();
    QCOMPARE(static_cast<RecordingOperation *>(second.data())->performed, 1);
}

QTEST_MAIN(tst_QuickFixBases)
#include "tst_quickfixbases.moc"
