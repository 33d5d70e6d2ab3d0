// The snippet helper needs the symbol classes complete.
#include <cplusplus/symbols.h>

#include <testlib/assistenvironment.h>
#include <testlib/cppsnippet.h>
#include <testlib/markedtext.h>

#include <cpptools/completefunctiondeclaration.h>
#include <cpptools/cppassistproposal.h>
#include <cpptools/cppassistproposalitem.h>
#include <cpptools/cppassistproposalmodel.h>
#include <cpptools/cppfunctionhintmodel.h>
#include <cpptools/cpptoolsreuse.h>

#include <cplusplus/token.h>
#include <texteditor/codeassist/genericproposalwidget.h>
#include <texteditor/completionsettings.h>
#include <texteditor/texteditorsettings.h>
#include <texteditor/texteditorwidget.h>

#include <QListView>
#include <QtTest>

#include <memory>

using namespace CPlusPlus;
using namespace CppTools::Internal;
using namespace TextEditor;

namespace {

// The symbols the items of the tables refer to.
const char symbolsSource[] =
    "void foo();\n"
    "int bar(int);\n"
    "void baz(int);\n"
    "int value;\n"
    "struct Class { Class(); ~Class(); void method(); };\n"
    "struct S { void f(int a) const; };\n"
    "template <class T> struct V {};\n"
    "void hint(int a, int b, V<int> &c, int d);\n";

// Selects which type of data makeItem() stores in an item. The tables tell the items apart by that
// data alone, so a snippet and a symbol may carry the same display text.
enum DataKind { NoData, SymbolData, DeclarationData, TextData };

// How an item of a row is made: "foo" a symbol, "decl:f" a signature
// completion of f, "text:..." a snippet, "" nothing.
struct ItemSpec
{
    // The default makes the empty braces returned for an empty spec mean "leave the item's data
    // unset".
    DataKind kind = NoData;
    QString name;
};

// Splits a table's spec into kind and name. The prefixes are tested first and whatever has none is
// taken as a symbol name, so "~Class" passes through whole, while "decl:f" gives DeclarationData
// with "f".
ItemSpec parseSpec(const QString &spec)
{
    if (spec.isEmpty())
        return {};
    if (spec.startsWith(QLatin1String("decl:")))
        return {DeclarationData, spec.mid(5)};
    // Both prefixes are five characters long, hence mid(5): "text:for ($cond$) {}" leaves "for
    // ($cond$) {}" as the snippet body.
    if (spec.startsWith(QLatin1String("text:")))
        return {TextData, spec.mid(5)};
    return {SymbolData, spec};
}

// Proposes its items at the cursor, through a model marked for the '.' to
// "->" correction.
class ArrowProcessor : public IAssistProcessor
{
public:
    // The items are held as raw pointers and never deleted here; perform() passes them on to the
    // model.
    explicit ArrowProcessor(const QList<AssistProposalItem *> &items) : m_items(items) {}

    // Builds a new model and proposal per call, with the cursor position as the base. Nothing has
    // been typed after the '.' yet, so base and cursor coincide.
    IAssistProposal *perform(const AssistInterface *interface) override
    {
        // Takes over the request and frees it on return. The position is read in the return
        // expression, while the request still exists.
        std::unique_ptr<const AssistInterface> owned(interface);
        auto model = new CppAssistProposalModel;
        model->setCompletionOperator(T_DOT);
        // Has to be set before the proposal is constructed, because the proposal copies the flag
        // then and ignores later changes to the model.
        model->setDotToArrow(true);
        model->loadContent(m_items);
        return new CppAssistProposal(interface->position(), model);
    }

private:
    QList<AssistProposalItem *> m_items;
};

// Hands the code assistant a fixed list of items. Each processor gets the same raw pointers, so
// the list has to be filled afresh before another request is started with it.
class ArrowProvider : public CompletionAssistProvider
{
public:
    // A synchronous run lets the test look at the editor directly after invoke(), without waiting
    // for a thread.
    RunType runType() const override { return Synchronous; }
    bool supportsEditor(Core::Id) const override { return true; }
    IAssistProcessor *createProcessor() const override { return new ArrowProcessor(items); }

    QList<AssistProposalItem *> items;
};

} // namespace

// The symbols and one editor are made once and shared by the tests. Each test that uses the shared
// editor sets its own text first, and init() restores the completion settings, so no row depends
// on the one before it.
class tst_CompletionProposals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void prematurelyApplies_data();
    void prematurelyApplies();
    void apply_data();
    void apply();
    void isAfterAddressOf_data();
    void isAfterAddressOf();

    void modelSortsOnlyWithOperatorOrPrefix_data();
    void modelSortsOnlyWithOperatorOrPrefix();
    void modelHandsOperatorAndTyperToSymbolItems();
    void dotBecomesArrow();
    void correctedProposalAppliesAfterArrow();

    void hintActiveArgument_data();
    void hintActiveArgument();
    void hintTextOutsideListIsEmpty();

private:
    // The result belongs to the caller, which either wraps it in a unique_ptr or passes it to a
    // model.
    CppAssistProposalItem *makeItem(const QString &text, const QString &spec) const;
    void setCompletionSettings(bool autoBrackets, bool spaceAfterName);

    TestLib::AssistEnvironment m_environment;
    // Items and hint models hold raw pointers obtained from this snippet, so it is kept for the
    // whole run instead of being made per test.
    std::unique_ptr<TestLib::CppSnippet> m_symbols;
    // Used where a test drives an item or a proposal directly. The test that goes through the code
    // assistant uses the environment's own editor instead.
    std::unique_ptr<TextEditorWidget> m_editor;
};

// Sets the environment up before the first widget is created. A failed check here makes Qt Test
// skip the test functions, which could not work without symbols or editor.
void tst_CompletionProposals::initTestCase()
{
    QVERIFY(m_environment.setUp());
    m_symbols = std::make_unique<TestLib::CppSnippet>(symbolsSource);
    // Checked here so that a mistake in the source text shows up with its messages, not later as a
    // puzzling missing symbol.
    QVERIFY2(m_symbols->diagnostics().isEmpty(), qPrintable(m_symbols->diagnostics().join('\n')));
    m_editor = std::make_unique<TextEditorWidget>();
    m_editor->setTextDocument(TextDocumentPtr(new TextDocument));
}

// Undoes initTestCase() in reverse: the editors go before the environment they were created in.
// The destroyEditor() call also covers a run in which the popup test returned early at a failed
// check.
void tst_CompletionProposals::cleanupTestCase()
{
    m_editor.reset();
    m_environment.destroyEditor();
    m_environment.tearDown();
}

// Qt Test calls this before each test function and, with a data table, before each row. A row of
// apply() that switches brackets off therefore does not affect what runs next.
void tst_CompletionProposals::init()
{
    setCompletionSettings(true, false);
}

// Changes two values in a copy of the current global settings and writes the copy back, which
// leaves the other completion settings as they were.
void tst_CompletionProposals::setCompletionSettings(bool autoBrackets, bool spaceAfterName)
{
    CompletionSettings settings = TextEditorSettings::completionSettings();
    settings.autoInsertBrackets = autoBrackets;
    settings.spaceAfterFunctionName = spaceAfterName;
    TextEditorSettings::setCompletionSettings(settings);
}

// Creates an item the way a completion would fill it: display text plus a QVariant whose type
// tells what the item stands for. An unknown name only prints a warning, since QVERIFY contains a
// plain return and cannot be used in a function with a result.
CppAssistProposalItem *tst_CompletionProposals::makeItem(const QString &text,
                                                         const QString &spec) const
{
    auto item = new CppAssistProposalItem;
    item->setText(text);
    const ItemSpec parsed = parseSpec(spec);
    switch (parsed.kind) {
    case NoData:
        break;
    case SymbolData: {
        Symbol *symbol = m_symbols->symbol(parsed.name);
        if (!symbol)
            qWarning("no symbol %s", qPrintable(parsed.name));
        // The variant holds a Symbol pointer, also when the lookup failed and the pointer is null.
        item->setData(QVariant::fromValue(symbol));
        break;
    }
    case DeclarationData: {
        Symbol *symbol = m_symbols->symbol(parsed.name);
        // The function is reached through the symbol's type, which yields null for something that
        // is not a function, such as "value".
        Function *function = symbol ? symbol->type()->asFunctionType() : nullptr;
        if (!function)
            qWarning("no function %s", qPrintable(parsed.name));
        // The wrapper type distinguishes "complete the signature of f" from "insert the name f",
        // though both start from the same symbol.
        item->setData(QVariant::fromValue(CompleteFunctionDeclaration(function)));
        break;
    }
    case TextData:
        // A plain string as data marks a snippet; the item's text remains the label shown for it.
        item->setData(parsed.name);
        break;
    }
    return item;
}

// Each row lists the characters that must accept the highlighted item while typing and those that
// must not. An operator of 0 means that none precedes the completed name.
void tst_CompletionProposals::prematurelyApplies_data()
{
    QTest::addColumn<int>("completionOperator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("accepting");
    QTest::addColumn<QString>("refused");

    QTest::newRow("signal") << int(T_SIGNAL) << "valueChanged(int)" << "" << "(," << ".;/";
    QTest::newRow("slot") << int(T_SLOT) << "setValue(int)" << "" << "(," << ".;";
    // A directory is accepted by the slash that its text already ends with. The file in the next
    // row accepts none of the tested characters, not even the closing quote.
    QTest::newRow("include-directory") << int(T_ANGLE_STRING_LITERAL) << "QtCore/" << ""
                                       << "/" << ".(>";
    QTest::newRow("include-file") << int(T_STRING_LITERAL) << "a.h" << "" << "" << "/\".";
    // The operator makes no difference to the characters accepted for a symbol, as the next row
    // shows with the same accepting list.
    QTest::newRow("symbol") << int(T_DOT) << "foo" << "foo" << "(,.:;" << ")/{ ";
    QTest::newRow("symbol-no-operator") << 0 << "foo" << "foo" << "(,.:;" << ")";
    // A signature contains commas and parentheses itself, so ',' does not accept it, although it
    // does accept a plain symbol.
    QTest::newRow("signature") << 0 << "int a) const" << "decl:f" << "(" << ",.;";
    // Snippets and keywords have to be chosen explicitly: even '(' after "for" or "while" is left
    // as ordinary typing.
    QTest::newRow("snippet") << 0 << "for" << "text:for ($cond$) {}" << "" << "(,.:;";
    QTest::newRow("keyword") << 0 << "while" << "" << "" << "(,.:;";
}

void tst_CompletionProposals::prematurelyApplies()
{
    QFETCH(int, completionOperator);
    QFETCH(QString, text);
    QFETCH(QString, spec);
    QFETCH(QString, accepting);
    QFETCH(QString, refused);

    const std::unique_ptr<CppAssistProposalItem> item(makeItem(text, spec));
    item->setCompletionOperator(unsigned(completionOperator));
    // An empty string makes its loop do nothing, so a row may leave either list empty. On failure
    // the message is the offending character.
    for (const QChar c : accepting)
        QVERIFY2(item->prematurelyApplies(c), qPrintable(QString(c)));
    for (const QChar c : refused)
        QVERIFY2(!item->prematurelyApplies(c), qPrintable(QString(c)));
}

// The editor text has "|" at the cursor; the base is the start of the
// identifier before it.
void tst_CompletionProposals::apply_data()
{
    // "typed" is the character that accepted the item; it is empty when the item is applied
    // without one.
    QTest::addColumn<QString>("editorText");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("spec");
    QTest::addColumn<int>("completionOperator");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("overloaded");
    QTest::addColumn<bool>("autoBrackets");
    QTest::addColumn<bool>("spaceAfterName");
    QTest::addColumn<QString>("expected");

    // Functions.
    QTest::newRow("void-no-arguments") << "fo|" << "foo" << "foo" << 0 << "" << false
                                       << true << false << "foo();|";
    // This row and the next differ only in what follows the semicolon. Before a blank the closing
    // parenthesis is inserted too; before the 'y' only the opening one is, giving "bar(|;y".
    QTest::newRow("arguments-blank-after-next") << "x = ba|; " << "bar" << "bar" << 0 << ""
                                                << true << true << false << "x = bar(|); ";
    QTest::newRow("arguments-identifier-after-next") << "x = ba|;y" << "bar" << "bar" << 0
                                                     << "" << true << true << false
                                                     << "x = bar(|;y";
    // A void function is completed as a statement with its semicolon, but the cursor stays between
    // the parentheses because an argument is needed.
    QTest::newRow("void-arguments") << "ba|  " << "baz" << "baz" << 0 << "" << true << true
                                    << false << "baz(|);  ";
    // foo() takes no arguments, yet the overload mark keeps the cursor inside, since another
    // overload may take some. Compare "foo();|" in the first row.
    QTest::newRow("overloaded-void") << "fo|  " << "foo" << "foo" << 0 << "" << true << true
                                     << false << "foo(|);  ";
    // bar() returns a value, so the semicolon comes from the typed character and not from the
    // completion itself.
    QTest::newRow("typed-semicolon") << "x = ba|  " << "bar" << "bar" << 0 << ";" << true
                                     << true << false << "x = bar(|);  ";
    // The typed parenthesis is not doubled, and it keeps the cursor inside even though foo() takes
    // nothing.
    QTest::newRow("typed-paren") << "fo|  " << "foo" << "foo" << 0 << "(" << false << true
                                 << false << "foo(|);  ";
    // The semicolon after the cursor is reused. The next row shows that typing another one gives
    // the same result.
    QTest::newRow("no-second-semicolon") << "fo|;" << "foo" << "foo" << 0 << "" << false
                                         << true << false << "foo()|;";
    QTest::newRow("typed-semicolon-before-semicolon") << "fo|;" << "foo" << "foo" << 0 << ";"
                                                      << false << true << false << "foo()|;";
    // After "::" a void function gets no automatic semicolon; the following row gets one because
    // it was typed.
    QTest::newRow("scope-void-no-semicolon") << "N::fo|" << "foo" << "foo" << int(T_COLON_COLON)
                                             << "" << false << true << false << "N::foo()|";
    QTest::newRow("scope-typed-semicolon") << "N::fo|" << "foo" << "foo" << int(T_COLON_COLON)
                                           << ";" << false << true << false << "N::foo();|";
    QTest::newRow("constructor") << "Cla|" << "Class" << "Class" << 0 << "" << false << true
                                 << false << "Class|";
    // Nothing is typed after the dot, so the base equals the cursor and the item is a pure
    // insertion.
    QTest::newRow("destructor") << "c.|" << "~Class" << "~Class" << int(T_DOT) << "" << false
                                << true << false << "c.~Class()|";
    // Behind '&' and a qualified name the function is named, not called, so neither parentheses
    // nor semicolon follow.
    QTest::newRow("address-of") << "&Class::met|" << "method" << "method"
                                << int(T_COLON_COLON) << "" << false << true << false
                                << "&Class::method|";
    QTest::newRow("space-after-name") << "fo|" << "foo" << "foo" << 0 << "" << false << true
                                      << true << "foo ();|";
    QTest::newRow("brackets-off") << "fo|" << "foo" << "foo" << 0 << "" << false << false
                                  << false << "foo|";
    QTest::newRow("typed-dot-on-variable") << "val|" << "value" << "value" << 0 << "."
                                           << false << true << false << "value.|";

    // Text already after the cursor.
    QTest::newRow("inside-identifier") << "x = val|ue;" << "value" << "value" << 0 << ""
                                       << false << true << false << "x = value|;";
    // The rest of the identifier is replaced only if it completes the item. "ue" does in the row
    // above; "uex" does not, so it stays behind the cursor.
    QTest::newRow("into-longer-identifier") << "val|uex" << "value" << "value" << 0 << ""
                                            << false << true << false << "value|uex";

    // Include paths, SIGNAL( and SLOT(.
    QTest::newRow("include-directory-typed-slash")
        << "#include <Qt|" << "QtCore/" << "" << int(T_ANGLE_STRING_LITERAL) << "/" << false
        << true << false << "#include <QtCore/|";
    // The closing '>' is added because there is none yet. In the next row the quote already
    // exists, and the cursor moves past it instead.
    QTest::newRow("include-file-angle") << "#include <qst|" << "qstring.h" << ""
                                        << int(T_ANGLE_STRING_LITERAL) << "" << false << true
                                        << false << "#include <qstring.h>|";
    QTest::newRow("include-file-quote-present") << "#include \"a|\"" << "a.h" << ""
                                                << int(T_STRING_LITERAL) << "" << false << true
                                                << false << "#include \"a.h\"|";
    // The item's text brings its own '(', so the typed one is dropped, while the ')' that closes
    // SIGNAL( is added.
    QTest::newRow("signal-typed-paren") << "SIGNAL(val|" << "valueChanged(int)" << ""
                                        << int(T_SIGNAL) << "(" << false << true << false
                                        << "SIGNAL(valueChanged(int))|";
    QTest::newRow("slot-typed-comma") << "SLOT(set|" << "setValue(int)" << "" << int(T_SLOT)
                                      << "," << false << true << false
                                      << "SLOT(setValue(int)),|";

    // Signature completion.
    QTest::newRow("signature-merges-auto-paren") << "void f(|)" << "int a) const" << "decl:f"
                                                 << 0 << "" << false << true << false
                                                 << "void f(int a) const|";
    // The item's text includes the ')'. The row above starts with that character after the cursor
    // and must end with the same single one as here.
    QTest::newRow("signature-at-end") << "void f(|" << "int a) const" << "decl:f" << 0 << ""
                                      << false << true << false << "void f(int a) const|";
}

void tst_CompletionProposals::apply()
{
    QFETCH(QString, editorText);
    QFETCH(QString, text);
    QFETCH(QString, spec);
    QFETCH(int, completionOperator);
    QFETCH(QString, typed);
    QFETCH(bool, overloaded);
    QFETCH(bool, autoBrackets);
    QFETCH(bool, spaceAfterName);
    QFETCH(QString, expected);

    setCompletionSettings(autoBrackets, spaceAfterName);
    QTextCursor cursor = TestLib::setMarkedText(m_editor->document(), editorText);
    m_editor->setTextCursor(cursor);
    // Walks back over identifier characters to the start of the name: "N::fo|" has its cursor at 5
    // and its base at 3. For "c.|" the loop stops at once.
    int base = cursor.position();
    while (base > 0 && CppTools::isValidIdentifierChar(m_editor->characterAt(base - 1)))
        --base;

    const std::unique_ptr<CppAssistProposalItem> item(makeItem(text, spec));
    item->setCompletionOperator(unsigned(completionOperator));
    if (overloaded)
        item->markAsOverloaded();
    // More than a check: apply() is not told the typed character, so the item has to have seen it
    // here first.
    if (!typed.isEmpty())
        QVERIFY(item->prematurelyApplies(typed.at(0)));
    // Replaces the text from the base up to the cursor, which is why the cursor is set beforehand.
    item->apply(m_editor.get(), base);

    QCOMPARE(TestLib::markedText(m_editor->textCursor()), expected);
}

void tst_CompletionProposals::isAfterAddressOf_data()
{
    // A name qualified to any depth is skipped on the way back to the '&', whereas the ')' in
    // "&f()::" ends the search. The "start" row has nothing before the cursor to read.
    QTest::addColumn<QString>("editorText");
    QTest::addColumn<bool>("expected");

    QTest::newRow("qualified") << "connect(a, &Class::|" << true;
    QTest::newRow("nested") << "x = &N::Class::|" << true;
    QTest::newRow("plain") << "p = &|" << true;
    QTest::newRow("no-ampersand") << "x = Class::|" << false;
    QTest::newRow("call-between") << "&f()::|" << false;
    QTest::newRow("start") << "|" << false;
}

void tst_CompletionProposals::isAfterAddressOf()
{
    QFETCH(QString, editorText);
    QFETCH(bool, expected);

    const QTextCursor cursor = TestLib::setMarkedText(m_editor->document(), editorText);
    // The full qualification is needed: inside this class the bare name would find the test slot.
    QCOMPARE(CppTools::Internal::isAfterAddressOf(m_editor.get(), cursor.position()), expected);
}

void tst_CompletionProposals::modelSortsOnlyWithOperatorOrPrefix_data()
{
    QTest::addColumn<int>("completionOperator");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("expected");

    // Without operator and prefix there is nothing to rank the items by, so this is the one
    // combination that must not be sorted.
    QTest::newRow("nothing") << 0 << "" << false;
    QTest::newRow("prefix") << 0 << "a" << true;
    QTest::newRow("operator") << int(T_ARROW) << "" << true;
}

void tst_CompletionProposals::modelSortsOnlyWithOperatorOrPrefix()
{
    QFETCH(int, completionOperator);
    QFETCH(QString, prefix);
    QFETCH(bool, expected);

    CppAssistProposalModel model;
    model.setCompletionOperator(unsigned(completionOperator));
    QCOMPARE(model.isSortable(prefix), expected);
}

void tst_CompletionProposals::modelHandsOperatorAndTyperToSymbolItems()
{
    CppAssistProposalModel model;
    // The model provides its type evaluator from the start, with template expansion already
    // switched on.
    QVERIFY(model.typeOfExpression());
    QVERIFY(model.typeOfExpression()->expandTemplates());
    model.setCompletionOperator(T_ARROW);
    model.loadContent({makeItem("foo", "foo"), makeItem("for", "text:for ($c$) {}")});

    // No filter or sort has run, so the indices follow the order of the loaded list.
    auto symbolItem = static_cast<CppAssistProposalItem *>(model.proposalItem(0));
    QCOMPARE(symbolItem->completionOperator(), unsigned(T_ARROW));
    QCOMPARE(symbolItem->typeOfExpression(), model.typeOfExpression());
    auto snippetItem = static_cast<CppAssistProposalItem *>(model.proposalItem(1));
    // A snippet does not depend on the expression before the cursor, so it keeps the default
    // operator and gets no evaluator.
    QCOMPARE(snippetItem->completionOperator(), 0u);
    QVERIFY(!snippetItem->typeOfExpression());
}

void tst_CompletionProposals::dotBecomesArrow()
{
    const QTextCursor cursor = TestLib::setMarkedText(m_editor->document(), "p.me|;");
    m_editor->setTextCursor(cursor);
    // Index 2 is the 'm' in "p.me", directly behind the dot that will be replaced.
    const int base = 2;

    // The popup owns the model; here the test does.
    CppAssistProposalModel plainModel;
    QVERIFY(!CppAssistProposal(base, &plainModel).isCorrective());

    CppAssistProposalModel model;
    model.setDotToArrow(true);
    CppAssistProposal proposal(base, &model);
    model.setDotToArrow(false); // the proposal keeps its own copy
    QVERIFY(proposal.isCorrective());
    proposal.makeCorrection(m_editor.get());
    QCOMPARE(TestLib::markedText(m_editor->textCursor()), QString("p->me|;"));
    // "->" is one character longer than ".", so the base moves from 2 to 3 and still points at the
    // 'm'.
    QCOMPARE(proposal.basePosition(), base + 1);
}

// The assistant corrects before it shows the popup; the accepted item then
// replaces nothing of the "->".
void tst_CompletionProposals::correctedProposalAppliesAfterArrow()
{
    QVERIFY(m_environment.createEditor(QPoint(50, 50)));
    TextEditorWidget *editor = m_environment.editor.get();
    editor->setPlainText("p.");
    // setPlainText() leaves the cursor at the start, but the request is to be made behind the dot.
    editor->moveCursor(QTextCursor::End);
    ArrowProvider provider;
    // Two, so that the popup shows rather than one applying at once.
    provider.items = {makeItem("method", "method"), makeItem("value", "value")};

    m_environment.assistant->invoke(Completion, &provider);
    QCOMPARE(editor->toPlainText(), QString("p->"));
    QWidget *popup = TestLib::shownPopup<GenericProposalWidget>();
    QVERIFY(popup);
    // The key goes to the list inside the popup and accepts its current item. The item is then
    // applied at the corrected base, 3, behind the arrow.
    QTest::keyClick(popup->findChild<QListView *>(), Qt::Key_Return);
    QCOMPARE(TestLib::markedText(editor->textCursor()), QString("p->method();|"));
    m_environment.destroyEditor();
}

void tst_CompletionProposals::hintActiveArgument_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("expectedText");

    // The hint is rich text: the active argument is bold, and the '<', '>' and '&' of the types
    // appear as entities.
    const QString first = "void hint(<b>int a</b>, int b, V&lt;int&gt; &amp;c, int d)";
    const QString third = "void hint(int a, int b, <b>V&lt;int&gt; &amp;c</b>, int d)";
    QTest::newRow("empty") << "" << 0 << first;
    // Three commas, but the one inside g(b, c) does not count, so the active index is 2. In the
    // next row the commas within the string literal are ignored in the same way.
    QTest::newRow("nested-call") << "a, g(b, c), " << 2 << third;
    QTest::newRow("comma-in-string") << "a, \",,\", x" << 2 << third;
    // The last parenthesis has no partner in the prefix, so it closes the call itself and the
    // result is -1.
    QTest::newRow("closed") << "a, g(b, c), d)" << -1 << QString();
}

void tst_CompletionProposals::hintActiveArgument()
{
    QFETCH(QString, prefix);
    QFETCH(int, expected);
    QFETCH(QString, expectedText);

    auto hint = m_symbols->symbol("hint");
    QVERIFY(hint && hint->type()->asFunctionType());
    CppAssistProposalModel model;
    CppFunctionHintModel hintModel({hint->type()->asFunctionType()}, model.typeOfExpression());
    QCOMPARE(hintModel.size(), 1);
    // Has to come before text(), which takes no argument index and marks the argument found by
    // this call.
    QCOMPARE(hintModel.activeArgument(prefix), expected);
    if (expected >= 0)
        QCOMPARE(hintModel.text(0), expectedText);
}

void tst_CompletionProposals::hintTextOutsideListIsEmpty()
{
    auto hint = m_symbols->symbol("hint");
    QVERIFY(hint && hint->type()->asFunctionType());
    CppFunctionHintModel hintModel({hint->type()->asFunctionType()},
                                   TypeOfExpression::Ptr(new TypeOfExpression));
    // The list holds one function, so 0 is its only valid index; one past the end and a negative
    // index both have to yield an empty string.
    QVERIFY(!hintModel.text(0).isEmpty());
    QCOMPARE(hintModel.text(1), QString());
    QCOMPARE(hintModel.text(-1), QString());
}

// Supplies a main() with an application object, which the widgets need. The moc output is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_CompletionProposals)

#include "tst_completionproposals.moc"
