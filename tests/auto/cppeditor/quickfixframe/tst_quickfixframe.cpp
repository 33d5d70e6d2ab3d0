/*
 * Checks the frame around the quick fixes: which factories are asked and in what order, what an
 * operation keeps of its request, and the helpers that fixes share. Sources are loaded into a C++
 * editor through m_case, with "@" marking the cursor. Two stub factories stay registered for the
 * whole run; a test sets their offers, loads a source, then lists or performs operations through
 * m_case. init() empties the stubs before each test, so that offers and counts do not carry over.
 * Other tests build a request or a symbol resolver on the loaded editor and call the helper
 * directly.
 */
#include <cppeditor/cppcursorsymbolresolver.h>
#include <cppeditor/cppquickfix.h>
#include <cppeditor/cppquickfixassistant.h>
#include <cppeditor/cppquickfixhelpers.h>

#include <testlib/quickfixtestcase.h>

#include <cplusplus/ast.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbol.h>
#include <cplusplus/translationunit.h>
#include <cpptools/cppmodelmanager.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/changeset.h>

#include <QRegularExpression>
#include <QTextDocument>
#include <QtTest>

using namespace CppEditor;
using TestLib::QuickFixTestFile;

namespace {

// Offers one operation per description on every request; performing it
// appends a comment with its description at the request's position.
class StubOperation : public CppQuickFixOperation
{
public:
    // The text serves both as the description by which a test picks the operation and as the
    // comment that perform() inserts, so the changed source shows which operation ran.
    StubOperation(const Internal::CppQuickFixInterface &interface, const QString &text,
                  int priority)
        : CppQuickFixOperation(interface, priority)
    {
        setDescription(text);
    }

    void perform() override
    {
        // Snapshot, file name and position all come from the operation's own request, not from the
        // editor's present state; operationKeepsItsRequest() depends on this.
        CppTools::CppRefactoringChanges changes(snapshot());
        CppTools::CppRefactoringFilePtr file = changes.file(fileName());
        Utils::ChangeSet changeSet;
        changeSet.insert(position(), QStringLiteral("/*") + description() + QStringLiteral("*/"));
        file->setChangeSet(changeSet);
        file->apply();
    }
};

class StubFactory : public CppQuickFixFactory
{
    Q_OBJECT

public:
    // Description and priority of each operation, offered in list order. With an empty list the
    // factory is still asked but adds nothing.
    QList<QPair<QString, int>> offers;
    // Counts calls of match(), which tells a factory that was never asked from one that had
    // nothing to offer.
    int matched = 0;

    void match(const Internal::CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override
    {
        ++matched;
        for (const auto &offer : qAsConst(offers))
            result << TextEditor::QuickFixOperation::Ptr(
                          new StubOperation(interface, offer.first, offer.second));
    }
};

} // namespace

// Qt Test runs initTestCase() once before the tests, cleanupTestCase() once after them, and init()
// before each test function and each of its data rows.
class tst_QuickFixFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void factoriesInRegistrationOrder();
    void menuKeepsOrderPopupSortsByPriority();
    void emptyPathAsksNoFactory();
    void requestWithoutDocument();
    void operationKeepsItsRequest();
    void localUsesOfTheFunctionAtTheCursor();

    void memberBaseName_data();
    void memberBaseName();
    void replaceLiterals_data();
    void replaceLiterals();

    void resolveSymbolUnderCursor_data();
    void resolveSymbolUnderCursor();
    void resolveWithoutDocument();

private:
    void load(const QList<QuickFixTestFile> &files);

    TestLib::QuickFixTestCase m_case;
    // Both stubs are created in initTestCase() and deleted in cleanupTestCase(); registering them
    // does not hand over ownership.
    StubFactory *m_first = nullptr;
    StubFactory *m_second = nullptr;
};

void tst_QuickFixFrame::initTestCase()
{
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
    // Created and added only after setUp(), so that they follow the plugin's own factories, as
    // factoriesInRegistrationOrder() expects.
    m_first = new StubFactory;
    m_second = new StubFactory;
    ExtensionSystem::PluginManager::addObject(m_first);
    ExtensionSystem::PluginManager::addObject(m_second);
}

void tst_QuickFixFrame::cleanupTestCase()
{
    // Taken out of the pool before they are deleted, or the pool would be left with dangling
    // pointers.
    ExtensionSystem::PluginManager::removeObject(m_first);
    ExtensionSystem::PluginManager::removeObject(m_second);
    delete m_first;
    delete m_second;
    m_case.tearDown();
}

void tst_QuickFixFrame::init()
{
    m_first->offers.clear();
    m_second->offers.clear();
    m_first->matched = 0;
    m_second->matched = 0;
}

void tst_QuickFixFrame::load(const QList<QuickFixTestFile> &files)
{
    QString error;
    QVERIFY2(m_case.load(files, &error), qPrintable(error));
}

void tst_QuickFixFrame::factoriesInRegistrationOrder()
{
    // The order matters as much as the names: a factory that is added, removed or moved in the
    // registration needs the same change here.
    const QStringList expected = {
        "AddIncludeForUndefinedIdentifier", "FlipLogicalOperands", "InverseLogicalComparison",
        "RewriteLogicalAnd", "ConvertToCamelCase", "ConvertCStringToNSString",
        "ConvertNumericLiteral", "TranslateStringLiteral", "WrapStringLiteral",
        "MoveDeclarationOutOfIf", "MoveDeclarationOutOfWhile", "SplitIfStatement",
        "SplitSimpleDeclaration", "AddLocalDeclaration", "AddBracesToIf",
        "RearrangeParamDeclarationList", "ReformatPointerDeclaration",
        "CompleteSwitchCaseStatement", "InsertQtPropertyMembers", "ConvertQt4Connect",
        "ApplyDeclDefLinkChanges", "ConvertFromAndToPointer", "ExtractFunction",
        "ExtractLiteralAsParameter", "GenerateGetterSetter", "InsertDeclFromDef",
        "InsertDefFromDecl", "MoveFuncDefOutside", "MoveAllFuncDefOutside", "MoveFuncDefToDecl",
        "AssignToLocalVariable", "InsertVirtualMethods", "OptimizeForLoop",
        "EscapeStringLiteral", "ExtraRefactoringOperations"};
    QStringList qualified;
    for (const QString &name : expected)
        qualified << "CppEditor::Internal::" + name;
    // The two factories of this test joined the pool after the plugin's.
    qualified << "StubFactory" << "StubFactory";
    QCOMPARE(TestLib::QuickFixTestCase::factoryClassNames(), qualified);
}

void tst_QuickFixFrame::menuKeepsOrderPopupSortsByPriority()
{
    // Names and priorities are chosen so that the two orders differ: priorities tie at 1 within
    // and across factories, and "alpha 2" differs from "Alpha" in case.
    m_first->offers = {{"Beta", 1}, {"Alpha", 1}, {"Low", -1}};
    m_second->offers = {{"Zeta", 5}, {"alpha 2", 1}};
    load({{"a.cpp", "int f() { return 1 +@ 2; }\n",
           "int f() { return 1 +/*Alpha*/ 2; }\n"},
          {"a.h", "int g();\n", ""},
          {"b.h", "int h();\n", "", false}});
    // The menu goes factory by factory and keeps each one's own order, whatever the priorities.
    QCOMPARE(m_case.offers(), QStringList({"Beta", "Alpha", "Low", "Zeta", "alpha 2"}));
    // The popup puts higher priorities first and breaks ties by description without regard to
    // case: Zeta has 5, the next three have 1, Low has -1. A case-sensitive sort would put "alpha
    // 2" after "Beta".
    QCOMPARE(m_case.offersByPriority(), QStringList({"Zeta", "Alpha", "alpha 2", "Beta", "Low"}));

    QString error;
    // An unknown description must fail, and the error must list what was on offer, in menu order.
    QVERIFY(!m_case.perform("Gamma", &error));
    QVERIFY2(error.contains("\"Beta\", \"Alpha\", \"Low\", \"Zeta\", \"alpha 2\""),
             qPrintable(error));
    QVERIFY2(m_case.perform("Alpha", &error), qPrintable(error));
    QString diff;
    QVERIFY2(m_case.matchesExpected(&diff), qPrintable(diff));
}

// Past the last declaration no node encloses the cursor.
void tst_QuickFixFrame::emptyPathAsksNoFactory()
{
    m_first->offers = {{"Offer", 0}};
    load({{"a.cpp", "int a;\n\n@", ""}});
    Internal::CppQuickFixInterface request(m_case.editorWidget(), TextEditor::Explicit);
    QVERIFY(request.path().isEmpty());
    QVERIFY(m_case.offers().isEmpty());
    QCOMPARE(m_first->matched, 0);

    // The same stub with the cursor inside an expression: it is now asked, and exactly once for
    // one call of offers(). This shows that the zero above came from the empty path and not from
    // the stub.
    load({{"a.cpp", "int a = 1 @+ 2;\n", ""}});
    QCOMPARE(m_case.offers(), QStringList("Offer"));
    QCOMPARE(m_first->matched, 1);
}

// Built before the editor has its first semantic info, a request says what
// it lacks and asks no factory.
void tst_QuickFixFrame::requestWithoutDocument()
{
    if (!qEnvironmentVariableIsEmpty("ORB_FATAL_ASSERTS"))
        QSKIP("The soft assertion this checks would end the test.");
    m_first->offers = {{"Offer", 0}};
    // Written and opened directly instead of through load(), because the request has to be built
    // before the editor has a parsed document. The check on semanticInfo().doc below confirms that
    // this state was reached.
    QVERIFY(m_case.project().write("unparsed/a.cpp", "int a = 1 + 2;\n"));
    Core::IEditor *editor = Core::EditorManager::openEditor(
                m_case.project().path("unparsed/a.cpp"), "CppEditor.C++Editor");
    QVERIFY(editor);
    auto widget = qobject_cast<CppEditor::Internal::CppEditorWidget *>(editor->widget());
    QVERIFY(widget);
    QVERIFY(!widget->semanticInfo().doc);
    // Has to be registered before the request is built, since the constructor call is what logs
    // the message. Qt Test also fails the test if the message never comes.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(
                             "^SOFT ASSERT: \"m_semanticInfo.doc\" in file .*"));
    auto request = QSharedPointer<const Internal::CppQuickFixInterface>::create(
                widget, TextEditor::Explicit);
    QVERIFY(request->path().isEmpty());
    TextEditor::QuickFixOperations operations;
    m_first->matchingOperations(request, operations);
    QVERIFY(operations.isEmpty());
    // Zero calls show that matchingOperations() turned back before match(); an empty list alone
    // could also mean a factory without offers.
    QCOMPARE(m_first->matched, 0);
}

// Performed after the editor reparsed, an operation still works on the
// state its request saw; two operations of one request do not share it.
void tst_QuickFixFrame::operationKeepsItsRequest()
{
    m_first->offers = {{"One", 0}, {"Two", 0}};
    load({{"a.cpp", "int f() { return 1 +@ 2; }\n",
           "int f() { return 1 +/*Two*/ 2; }\nint g();\n"}});
    CppEditor::Internal::CppEditorWidget *widget = m_case.editorWidget();
    QList<TextEditor::QuickFixOperation::Ptr> operations = m_case.operations();
    QCOMPARE(operations.size(), 2);
    // A copy taken before the edit, to compare with what the operation holds after the reparse.
    const CppTools::SemanticInfo before = widget->semanticInfo();

    QTextCursor cursor(widget->document());
    // The text goes in at the end, behind the cursor's place in f(), so the request's position
    // still points between "+" and "2".
    cursor.movePosition(QTextCursor::End);
    cursor.insertText("int g();\n");
    // Parsing runs in the background, so the test waits for info that matches the edited text.
    // Local uses are left out of the condition because nothing here needs them.
    QVERIFY(TestLib::waitUntil([widget] { return widget->isSemanticInfoValidExceptLocalUses(); },
                               TestLib::QuickFixTestCase::TimeoutMs));
    // Without a new document the comparisons below would hold trivially.
    QVERIFY(widget->semanticInfo().doc != before.doc);

    // Drops the list's hold on "One"; "Two" must go on working without it.
    operations.removeFirst();
    auto second = operations.first().dynamicCast<CppQuickFixOperation>();
    QVERIFY(second);
    QCOMPARE(second->semanticInfo().revision, before.revision);
    QCOMPARE(second->semanticInfo().doc, before.doc);
    QVERIFY(!second->path().isEmpty());
    // The nodes of a path live in their document's translation unit, so the path is usable only as
    // long as that document is kept. Its first node must be the root of the old tree, not of the
    // reparsed one.
    QCOMPARE(second->path().first(), before.doc->translationUnit()->ast());
    QVERIFY(second->path().last()->asBinaryExpression());
    // The expected text has both changes: the comment from the old request and the g() typed after
    // it.
    second->perform();
    QString diff;
    QVERIFY2(m_case.matchesExpected(&diff), qPrintable(diff));
}

// Tests of local-use fixes rely on the harness waiting for these.
void tst_QuickFixFrame::localUsesOfTheFunctionAtTheCursor()
{
    load({{"a.cpp", "void f()\n{\n    int a = 1;\n}\nvoid g()\n{\n    int b = 2;\n    b@;\n}\n",
           ""}});
    Internal::CppQuickFixInterface request(m_case.editorWidget(), TextEditor::Explicit);
    if (!request.semanticInfo().localUsesUpdated)
        QSKIP("This build's editor does not report local uses.");
    // Only "b" may appear. An "a" would mean that the uses of f(), where the cursor is not, were
    // collected too.
    QStringList names;
    const CppTools::SemanticInfo::LocalUseMap uses = request.semanticInfo().localUses;
    for (auto it = uses.cbegin(); it != uses.cend(); ++it)
        names << CPlusPlus::Overview().prettyName(it.key()->name());
    QCOMPARE(names, QStringList("b"));
}

void tst_QuickFixFrame::memberBaseName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("baseName");
    // Nothing follows the "m", so it is the name itself and not a prefix.
    QTest::newRow("m alone") << "m" << "m";
    // The letter after a dropped "m" turns to lower case.
    QTest::newRow("mX") << "mX" << "x";
    QTest::newRow("underscores only") << "__" << "";
    QTest::newRow("both ends") << "_value_" << "value";
    QTest::newRow("m_ prefix") << "m_value" << "value";
    QTest::newRow("m and upper case") << "mValue" << "value";
    // The trailing underscore goes first, so the prefix rule never sees "m_".
    QTest::newRow("m_ alone") << "m_" << "m";
    // A name that loses an outer underscore keeps the "m_" behind it; only one of the two rules
    // applies.
    QTest::newRow("underscores first") << "_m_value" << "m_value";
    // Without an upper case letter or underscore after it, the "m" belongs to the word.
    QTest::newRow("m and lower case") << "mvalue" << "mvalue";
}

void tst_QuickFixFrame::memberBaseName()
{
    QFETCH(QString, name);
    QFETCH(QString, baseName);
    QCOMPARE(Internal::memberBaseName(name), baseName);
}

// Each row gives a source with the cursor on a literal, the text the helper must return for that
// literal, and the source after replacement.
void tst_QuickFixFrame::replaceLiterals_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("literalText");
    QTest::addColumn<QString>("replaced");
    // Spelling decides, not value: 3u stays although it equals 3, while the 3 in the next
    // declaration is replaced.
    QTest::newRow("numbers") << QByteArray("int a = @3 + 3u;\nint b = 3 + 4;\n") << "3"
                             << "int a = newParameter + 3u;\nint b = newParameter + 4;\n";
    QTest::newRow("char") << QByteArray("char a = @'a';\nchar b = 'a';\n") << "'a'"
                          << "char a = newParameter;\nchar b = newParameter;\n";
    QTest::newRow("wide char") << QByteArray("wchar_t a = @L'a';\n") << "L'a'"
                               << "wchar_t a = newParameter;\n";
    QTest::newRow("UTF-32 char") << QByteArray("char32_t a = @U'a';\n") << "U'a'"
                                 << "char32_t a = newParameter;\n";
    // The string kinds are another node kind: left alone.
    QTest::newRow("bool") << QByteArray("bool a = @true, b = false, c = true;\nconst char *s = \"true\";\n")
                          << "true"
                          << "bool a = newParameter, b = false, c = newParameter;\nconst char *s = \"true\";\n";
    // Adjacent pieces make a longer value.
    QTest::newRow("string") << QByteArray("const char *a = @\"hi\";\nconst char *b = \"hi\" \"hi\";\n")
                            << "\"hi\""
                            << "const char *a = newParameter;\nconst char *b = \"hi\" \"hi\";\n";
    // The returned text lacks the u8 prefix, yet the replacement covers the prefix as well. The
    // wide string below keeps its L in the returned text.
    QTest::newRow("UTF-8 string") << QByteArray("const char *a = @u8\"hi\";\n") << "\"hi\""
                                  << "const char *a = newParameter;\n";
    QTest::newRow("wide string") << QByteArray("const wchar_t *a = @L\"hi\";\n") << "L\"hi\""
                                 << "const wchar_t *a = newParameter;\n";
    // A macro's body is not written at its use: the use keeps its name.
    QTest::newRow("macro body") << QByteArray("#define N 3 + 1\nint a = @3 + N;\n") << "3"
                                << "#define N 3 + 1\nint a = newParameter + N;\n";
}

// The literal is the innermost node at the cursor; every literal of its kind
// and spelling below the translation unit is replaced.
void tst_QuickFixFrame::replaceLiterals()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, literalText);
    QFETCH(QString, replaced);
    load({{"a.cpp", source, ""}});
    Internal::CppQuickFixInterface request(m_case.editorWidget(), TextEditor::Explicit);
    QVERIFY(!request.path().isEmpty());
    // A path runs from the translation unit down to the innermost node, so the last entry is the
    // literal and the first is the root to search from.
    CPlusPlus::AST *node = request.path().last();
    CPlusPlus::AST *root = request.path().first();
    Utils::ChangeSet changes;
    std::pair<CPlusPlus::Token, QString> result;
    // The helper is a template over the node type, so the branch picks the instance. Character
    // literals need no branch of their own, as the parser makes them numeric literal nodes.
    if (CPlusPlus::NumericLiteralAST *literal = node->asNumericLiteral()) {
        result = Internal::ReplaceLiterals<CPlusPlus::NumericLiteralAST>(
                    request.currentFile(), &changes, literal).apply(root);
    } else if (CPlusPlus::BoolLiteralAST *literal = node->asBoolLiteral()) {
        result = Internal::ReplaceLiterals<CPlusPlus::BoolLiteralAST>(
                    request.currentFile(), &changes, literal).apply(root);
    } else if (CPlusPlus::StringLiteralAST *literal = node->asStringLiteral()) {
        result = Internal::ReplaceLiterals<CPlusPlus::StringLiteralAST>(
                    request.currentFile(), &changes, literal).apply(root);
    } else {
        QFAIL("no literal at the cursor");
    }
    QCOMPARE(result.second, literalText);
    // The changes are applied to a plain copy of the text, which leaves the editor's document as
    // it was loaded.
    QTextDocument document(m_case.editorWidget()->document()->toPlainText());
    QTextCursor cursor(&document);
    changes.apply(&cursor);
    QCOMPARE(document.toPlainText(), replaced);
}

// An empty name means that no symbol may be found; otherwise line is the one, counted from 1,
// where the expected declaration stands.
void tst_QuickFixFrame::resolveSymbolUnderCursor_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("line");
    const QByteArray values = "int value = 1;\nint b = 2;\n";
    // The cursor has a blank on both sides. Touching either end of an identifier is enough to find
    // it, as the next two rows show.
    QTest::newRow("blank between identifiers") << values + "int @ c = value;\n" << "" << 0;
    QTest::newRow("right after") << values + "int c = value@;\n" << "value" << 1;
    QTest::newRow("right before") << values + "int c = @value;\n" << "value" << 1;
    QTest::newRow("middle") << values + "int c = val@ue;\n" << "value" << 1;
    QTest::newRow("member through object")
            << values + "struct S {\n int b;\n};\nint g(S a) { return a.@b; }\n" << "b" << 4;
    QTest::newRow("last virtual among overloads")
            << QByteArray("struct B {\n void f(double);\n virtual void f(int);\n};\n"
                          "void g(B b) { b.@f(1); }\n") << "f" << 3;
    // The base's declaration comes last: a usage search from it finds the
    // overrides as well.
    QTest::newRow("virtual call in derived class")
            << QByteArray("struct B {\n virtual void draw();\n};\n"
                          "struct D : B {\n virtual void draw();\n};\n"
                          "void g(D *d) { d->dr@aw(); }\n") << "draw" << 2;
    QTest::newRow("class, not its constructor")
            << QByteArray("struct C {\n C();\n virtual ~C();\n virtual void run();\n};\n"
                          "void C::run() { C@(); }\n") << "C" << 1;
}

void tst_QuickFixFrame::resolveSymbolUnderCursor()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, name);
    QFETCH(int, line);
    load({{"a.cpp", source, ""}});
    CppEditor::Internal::CppEditorWidget *widget = m_case.editorWidget();
    Internal::CursorSymbolResolver resolver(widget->semanticInfo().doc,
                                            CppTools::CppModelManager::instance()->snapshot());
    CPlusPlus::Symbol *symbol = resolver(widget->textCursor());
    if (name.isEmpty()) {
        // The message asks for the symbol's name only if there is one, since the expected result
        // here is null.
        QVERIFY2(!symbol, symbol ? qPrintable(CPlusPlus::Overview().prettyName(symbol->name()))
                                 : "");
        return;
    }
    QVERIFY(symbol);
    QCOMPARE(CPlusPlus::Overview().prettyName(symbol->name()), name);
    // QCOMPARE wants both sides to have the same type, hence the cast.
    QCOMPARE(int(symbol->line()), line);
}

void tst_QuickFixFrame::resolveWithoutDocument()
{
    load({{"a.cpp", "int value = 1;\nint c = val@ue;\n", ""}});
    CppEditor::Internal::CppEditorWidget *widget = m_case.editorWidget();
    // The cursor is inside an identifier that the "middle" row resolves, so the null document
    // alone accounts for finding nothing. Both entry points, the call operator and
    // scopeAndExpressionAt(), must report failure.
    Internal::CursorSymbolResolver resolver(CPlusPlus::Document::Ptr(),
                                            CppTools::CppModelManager::instance()->snapshot());
    QVERIFY(!resolver(widget->textCursor()));
    QString expression;
    QVERIFY(!resolver.scopeAndExpressionAt(widget->textCursor(), &expression));
}

// The moc output is included below because classes with Q_OBJECT are defined in this source file
// and not in a header.
QTEST_MAIN(tst_QuickFixFrame)
#include "tst_quickfixframe.moc"
