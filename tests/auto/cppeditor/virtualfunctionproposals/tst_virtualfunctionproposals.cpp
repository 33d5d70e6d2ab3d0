/*
 * Checks the list of functions a virtual call may reach, at two levels: some tests drive the
 * assist provider and its processor directly and compare text, link and order of the items, while
 * others ask FollowSymbolUnderCursor from an open editor and look at the link, the popup or the
 * cursor. Both work on one small two-file project that is written, indexed and opened once, so
 * expected line numbers point into the two string literals below. Data-driven tests take markers
 * from the source text, and the shared editor widget carries its cursor from one test to the next.
 */
#include <cppeditor/cppeditorwidget.h>
#include <cppeditor/cppfollowsymbolundercursor.h>
#include <cppeditor/cppvirtualfunctionassistprovider.h>
#include <cppeditor/cppvirtualfunctionproposalitem.h>

#include <cplusplus/control.h>
#include <cplusplus/literals.h>
#include <cplusplus/names.h>
#include <cplusplus/scope.h>
#include <cplusplus/symbols.h>
#include <cplusplus/typeofexpression.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cppsemanticinfo.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <texteditor/codeassist/genericproposalmodel.h>
#include <texteditor/codeassist/genericproposalwidget.h>
#include <texteditor/codeassist/iassistprocessor.h>
#include <texteditor/codeassist/iassistproposal.h>
#include <texteditor/textdocument.h>

#include <testlib/assistenvironment.h>
#include <testlib/followsymbolproject.h>

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QTextBlock>
#include <QtTest>

#include <memory>

using namespace CPlusPlus;
using CppEditor::Internal::CppEditorWidget;
using CppEditor::Internal::FollowSymbolUnderCursor;
using CppEditor::Internal::VirtualFunctionAssistProvider;
using CppEditor::Internal::VirtualFunctionProposalItem;

namespace {

// Becomes a.h. The trailing numbers are its line numbers, and expected values depend on them:
// Base::paint has no definition in a.cpp, so its row must lead to a.h:6. A line inserted near the
// top shifts what follows.
const char header[] =
        "#pragma once\n"                       // 1
        "class Base\n"                         // 2
        "{\n"                                  // 3
        "public:\n"                            // 4
        "    virtual void draw();\n"           // 5
        "    virtual void paint() = 0;\n"      // 6
        "};\n"                                 // 7
        "class Derived : public Base\n"        // 8
        "{\n"                                  // 9
        "public:\n"                            // 10
        "    void draw() override;\n"          // 11
        "    void paint() override;\n"         // 12
        "};\n"                                 // 13
        "class Lone\n"                         // 14
        "{\n"                                  // 15
        "public:\n"                            // 16
        "    virtual void solo();\n"           // 17
        "};\n"                                 // 18
        "class Pane\n"                         // 19
        "{\n"                                  // 20
        "public:\n"                            // 21
        "    virtual void show();\n"           // 22
        "    void open();\n"                   // 23
        "};\n"                                 // 24
        "template <class T>\n"                 // 25
        "struct Holder\n"                      // 26
        "{\n"                                  // 27
        "    virtual void hold(T);\n"          // 28
        "};\n"                                 // 29
        "struct IntHolder : Holder<int>\n"     // 30
        "{\n"                                  // 31
        "    void hold(int) override;\n"       // 32
        "};\n"                                 // 33
        "struct DoubleHolder : Holder<double>\n" // 34
        "{\n"                                  // 35
        "    void hold(double) override;\n"    // 36
        "};\n"                                 // 37
        "template <class T>\n"                 // 38
        "struct Holder2 : Holder<T>\n"         // 39
        "{\n"                                  // 40
        "};\n"                                 // 41
        "template <class T>\n"                 // 42
        "struct Ticker\n"                      // 43
        "{\n"                                  // 44
        "    virtual void tick();\n"           // 45
        "};\n"                                 // 46
        "template <class T>\n"                 // 47
        "struct Relay : Ticker<T>\n"           // 48
        "{\n"                                  // 49
        "    void tick() override;\n"          // 50
        "};\n"                                 // 51
        "struct IntRelay : Relay<int>\n"       // 52
        "{\n"                                  // 53
        "    void tick() override;\n"          // 54
        "};\n";                                // 55

const char source[] =
        "#include \"a.h\"\n"                   // 1
        "void Base::draw() {}\n"               // 2
        "void Derived::draw() {}\n"            // 3
        "void Derived::paint() {}\n"           // 4
        "void Lone::solo() {}\n"               // 5
        "void use(Base *p, Base obj, Lone *lone)\n" // 6
        "{\n"                                  // 7
        "    p->draw();\n"                     // 8
        "    obj.draw();\n"                    // 9
        "    p->Base::draw();\n"               // 10
        "    lone->solo();\n"                  // 11
        "}\n"                                  // 12
        "void Pane::show() {}\n"               // 13
        "void Pane::open()\n"                  // 14
        "{\n"                                  // 15
        "    show();\n"                        // 16
        "}\n"                                  // 17
        "void useRef(Base &ref)\n"             // 18
        "{\n"                                  // 19
        "    ref.draw();\n"                    // 20
        "}\n"                                  // 21
        "class Tab\n"                          // 22
        "{\n"                                  // 23
        "public:\n"                            // 24
        "    virtual void show() {}\n"         // 25
        "    void open() { show(); }\n"        // 26
        "};\n"                                 // 27
        "template <class T> void Holder<T>::hold(T) {}\n" // 28
        "void IntHolder::hold(int) {}\n"       // 29
        "void DoubleHolder::hold(double) {}\n" // 30
        "void useHolder(Holder<int> *h)\n"     // 31
        "{\n"                                  // 32
        "    h->hold(1);\n"                    // 33
        "}\n"                                  // 34
        "void useHolder2(Holder2<int> *h2)\n"  // 35
        "{\n"                                  // 36
        "    h2->hold(2);\n"                   // 37
        "}\n"                                  // 38
        "template <class T> void Relay<T>::tick() {}\n" // 39
        "void IntRelay::tick() {}\n"           // 40
        "void useRelay(Relay<int> *r)\n"       // 41
        "{\n"                                  // 42
        "    r->tick();\n"                     // 43
        "}\n"                                  // 44
        "void useIntHolder(IntHolder *ih)\n"   // 45
        "{\n"                                  // 46
        "    ih->hold(3);\n"                   // 47
        "}\n";                                 // 48

// Returns the first direct member whose identifier equals name, or null if there is none or scope
// itself is null. Nested scopes are not searched, and of several overloads the first one declared
// is returned.
Symbol *member(Scope *scope, const QByteArray &name)
{
    for (int i = 0; scope && i < scope->memberCount(); ++i) {
        Symbol *symbol = scope->memberAt(i);
        // Symbols may be unnamed, and a name may have no plain identifier, so both pointers are
        // checked before the comparison.
        const Identifier *id = symbol->name() ? symbol->name()->identifier() : nullptr;
        if (id && QByteArray(id->chars(), int(id->size())) == name)
            return symbol;
    }
    return nullptr;
}

// Reads the first column of the popup's list as shown. Without a popup or a view the result is an
// empty list, which lets a polling comparison start before any popup is there.
QStringList rows(QWidget *popup)
{
    QStringList texts;
    auto view = popup ? popup->findChild<QAbstractItemView *>() : nullptr;
    for (int row = 0; view && row < view->model()->rowCount(); ++row)
        texts << view->model()->index(row, 0).data().toString();
    return texts;
}

} // namespace

// The list of functions a virtual call may reach: the processor's two
// proposals, and the list as the editor shows it for follow symbol.
class tst_VirtualFunctionProposals : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order of declaration. The one that splits the window comes
    // last, as it can leave m_widget pointing at another editor.
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void processorProposals_data();
    void processorProposals();
    void templateInstanceProposals();
    void pointerCallListsOverrides_data();
    void pointerCallListsOverrides();
    void pointerCallOnlyMarked();
    void callsThatJump_data();
    void callsThatJump();
    void singleOverrideOpensAtOnce_data();
    void singleOverrideOpensAtOnce();
    void hintRowDoesNothing();
    void followKeyPicksTheCurrentRowWhileSearching();
    void pickedRowOpensInTheNextSplit();

private:
    // Puts the editor's cursor offset characters into marker and returns the link found there.
    // With resolveTarget false the link is merely looked up, as for marking it under the mouse.
    FollowSymbolUnderCursor::Link follow(const QString &marker, int offset,
                                         bool resolveTarget = true);
    QString itemText(const TextEditor::AssistProposalItem *item) const;
    QStringList texts(TextEditor::IAssistProposal *proposal) const;

    TestLib::FollowSymbolProject m_project;
    // Not deleted by the test. It is set in initTestCase and set again after the splits are
    // removed.
    CppEditorWidget *m_widget = nullptr;
};

// The files must exist before they are indexed. If a check fails here, Qt Test skips the test
// functions, so they can rely on m_widget being set.
void tst_VirtualFunctionProposals::initTestCase()
{
    QString error;
    QVERIFY2(m_project.setUp(&error), qPrintable(error));
    QVERIFY(m_project.write("a.h", header));
    QVERIFY(m_project.write("a.cpp", source));
    QVERIFY(m_project.index({"a.cpp", "a.h"}));
    Core::ICore::mainWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(Core::ICore::mainWindow()));
    m_widget = m_project.open("a.cpp");
    QVERIFY(m_widget);
}

void tst_VirtualFunctionProposals::cleanupTestCase()
{
    m_project.tearDown();
}

// Runs after each data row too, and also when a check has failed and left the test early.
// pointerCallListsOverrides ends with its list still open; without this, the through-reference row
// could match the list left by through-pointer, since both expect the same two names.
void tst_VirtualFunctionProposals::cleanup()
{
    if (QWidget *popup = TestLib::shownPopup<TextEditor::GenericProposalWidget>())
        popup->close();
}

FollowSymbolUnderCursor::Link tst_VirtualFunctionProposals::follow(const QString &marker,
                                                                   int offset, bool resolveTarget)
{
    const int position = TestLib::FollowSymbolProject::position(m_widget->document(), marker,
                                                                offset);
    QTextCursor cursor(m_widget->document());
    cursor.setPosition(position);
    m_widget->setTextCursor(cursor);
    FollowSymbolUnderCursor followSymbol(m_widget);
    CppTools::CppModelManager *manager = CppTools::CppModelManager::instance();
    return followSymbol.findLink(cursor, resolveTarget, manager->snapshot(), m_widget->semanticInfo().doc,
                                 manager->symbolFinder(), false);
}

// Formats the items in the order of the model. A model of another type gives an empty list, which
// makes the caller's comparison fail instead of crashing.
QStringList tst_VirtualFunctionProposals::texts(TextEditor::IAssistProposal *proposal) const
{
    QStringList result;
    auto model = dynamic_cast<TextEditor::GenericProposalModel *>(proposal->model());
    for (int i = 0; model && i < model->size(); ++i)
        result << itemText(model->proposalItem(i));
    return result;
}

// "text @file:line order" of an item.
QString tst_VirtualFunctionProposals::itemText(const TextEditor::AssistProposalItem *item) const
{
    auto virtualItem = dynamic_cast<const VirtualFunctionProposalItem *>(item);
    // Shows up as a readable mismatch in the compared lists.
    if (!virtualItem)
        return QString("<other item>");
    // Paths are made relative to the project directory so that expected values hold wherever it is
    // created. An empty file name stays empty, which is why the hint row reads "...searching
    // overrides @:0 -1000".
    const QString file = virtualItem->link().fileName.isEmpty()
            ? QString()
            : QDir(m_project.env.dir.path()).relativeFilePath(virtualItem->link().fileName);
    return QString("%1 @%2:%3 %4").arg(item->text(), file).arg(virtualItem->link().line)
            .arg(item->order());
}

void tst_VirtualFunctionProposals::processorProposals_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QByteArray>("functionName");
    QTest::addColumn<QStringList>("complete");

    QTest::newRow("overridden")
            << QByteArray("Base") << QByteArray("draw")
            << QStringList{"Base::draw @a.cpp:2 1000", "Derived::draw @a.cpp:3 0"};
    // Without a definition the row leads to the declaration.
    QTest::newRow("pure-virtual")
            << QByteArray("Base") << QByteArray("paint")
            << QStringList{"Base::paint = 0 @a.h:6 1000", "Derived::paint @a.cpp:4 0"};
    // The processor still delivers a list of one here. Opening that single target without showing
    // a list is checked through the editor, in singleOverrideOpensAtOnce.
    QTest::newRow("no-override")
            << QByteArray("Lone") << QByteArray("solo") << QStringList{"Lone::solo @a.cpp:5 1000"};
}

// Asks one processor for its two proposals in the order an editor needs them: first the immediate
// one with a hint row, then the full one from perform(). Neither call needs an assist interface
// here, so null is passed.
void tst_VirtualFunctionProposals::processorProposals()
{
    QFETCH(QByteArray, className);
    QFETCH(QByteArray, functionName);
    QFETCH(QStringList, complete);

    const Snapshot snapshot = CppTools::CppModelManager::instance()->snapshot();
    // The symbols found below belong to this document, so it has to stay alive as long as the
    // processor uses them.
    const Document::Ptr document = snapshot.document(m_project.path("a.h"));
    QVERIFY(document);
    Symbol *classSymbol = member(document->globalNamespace(), className);
    QVERIFY(classSymbol && classSymbol->asClass());
    Symbol *declaration = member(classSymbol->asClass(), functionName);
    QVERIFY(declaration && declaration->type()->asFunctionType());

    VirtualFunctionAssistProvider provider;
    VirtualFunctionAssistProvider::Parameters params;
    params.function = declaration->type()->asFunctionType();
    params.staticClass = classSymbol->asClass();
    params.snapshot = snapshot;
    // An arbitrary position, checked again below as the proposal's base position.
    params.cursorPosition = 7;
    QVERIFY(provider.configure(params));
    std::unique_ptr<TextEditor::IAssistProcessor> processor(provider.createProcessor());
    // The processor keeps its own copy.
    provider.clearParameters();

    // The text expected at the start of the first row, such as "Base::draw" or, for the pure
    // virtual function, "Base::paint = 0".
    const QString first = QString::fromUtf8(className + "::" + functionName)
            + (functionName == "paint" ? " = 0" : "");

    std::unique_ptr<TextEditor::IAssistProposal> immediate(processor->immediateProposal(nullptr));
    QVERIFY(immediate);
    QCOMPARE(immediate->basePosition(), 7);
    QVERIFY(immediate->isFragile());
    // value() yields an empty string if the list is too short, so the comparison fails cleanly
    // instead of reading past the end. The order of -1000 keeps the hint below the real row.
    QCOMPARE(texts(immediate.get()).value(1), QString("...searching overrides @:0 -1000"));
    QVERIFY(texts(immediate.get()).value(0).startsWith(first + " @"));
    QCOMPARE(texts(immediate.get()).size(), 2);
    // The proposal does not free its model, so the test does it while the proposal can still hand
    // out the pointer.
    delete immediate->model();

    std::unique_ptr<TextEditor::IAssistProposal> full(processor->perform(nullptr));
    QVERIFY(full);
    QCOMPARE(texts(full.get()), complete);
    delete full->model();
}

// Through a class template's instance the call resolves to the instance's
// copy of the member, made for its arguments.
void tst_VirtualFunctionProposals::templateInstanceProposals()
{
    const Snapshot snapshot = CppTools::CppModelManager::instance()->snapshot();
    const Document::Ptr source = snapshot.document(m_project.path("a.cpp"));
    const Document::Ptr header = snapshot.document(m_project.path("a.h"));
    QVERIFY(source && header);
    Symbol *holder = member(header->globalNamespace(), "Holder");
    // A class template is found as a template symbol that wraps the class, and the class is what
    // staticClass needs.
    if (holder && holder->asTemplate())
        holder = holder->asTemplate()->declaration();
    QVERIFY(holder && holder->asClass());

    // Shared rather than local because the instance's function is made by its lookup. Handing it
    // on in the parameters keeps that function alive for the processor.
    auto typeOfExpression = QSharedPointer<TypeOfExpression>::create();
    typeOfExpression->init(source, snapshot);
    // As follow symbol does.
    typeOfExpression->setExpandTemplates(true);
    const QList<LookupItem> items = (*typeOfExpression)("h->hold", source->scopeAt(33, 5));
    QCOMPARE(items.size(), 1);
    QVERIFY(items.first().declaration());
    Function *function = items.first().declaration()->type()->asFunctionType();
    QVERIFY(function);

    VirtualFunctionAssistProvider provider;
    VirtualFunctionAssistProvider::Parameters params;
    params.function = function;
    // The class is the template's own, while the function above is the copy made for int. The
    // processor has to bring the two together.
    params.staticClass = holder->asClass();
    params.typeOfExpression = typeOfExpression;
    params.snapshot = snapshot;
    params.cursorPosition = 7;
    QVERIFY(provider.configure(params));
    std::unique_ptr<TextEditor::IAssistProcessor> processor(provider.createProcessor());

    std::unique_ptr<TextEditor::IAssistProposal> immediate(processor->immediateProposal(nullptr));
    QVERIFY(immediate);
    // The function's own row has order 0 while the search is pending and 1000 in the full list
    // below.
    QCOMPARE(texts(immediate.get()),
             QStringList({"Holder::hold @a.cpp:28 0", "...searching overrides @:0 -1000"}));
    delete immediate->model();

    std::unique_ptr<TextEditor::IAssistProposal> full(processor->perform(nullptr));
    QVERIFY(full);
    // DoubleHolder::hold is left out, because it overrides the function of Holder<double> and
    // cannot be reached through a Holder<int> pointer.
    QCOMPARE(texts(full.get()),
             QStringList({"Holder::hold @a.cpp:28 1000", "IntHolder::hold @a.cpp:29 0"}));
    delete full->model();
}

// The offset counts from the start of the marker and must land in the called name: 4 in p->draw is
// the r of draw, and 3 in h->hold is the first letter of hold. The name column is the text the
// link has to cover.
void tst_VirtualFunctionProposals::pointerCallListsOverrides_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");

    const QStringList drawRows{"Base::draw", "Derived::draw"};
    QTest::newRow("through-pointer") << "p->draw" << 4 << "draw" << drawRows;
    QTest::newRow("through-reference") << "ref.draw" << 5 << "draw" << drawRows;
    // Only the override for this instance's arguments.
    QTest::newRow("through-template-instance")
            << "h->hold" << 3 << "hold" << QStringList{"Holder::hold", "IntHolder::hold"};
    // Virtual only by what the template overrides.
    QTest::newRow("overriding-template-instance")
            << "r->tick" << 3 << "tick" << QStringList{"Relay::tick", "IntRelay::tick"};
}

// A link that covers the name but has no file tells the caller that there is nothing to jump to,
// because the list has taken over.
void tst_VirtualFunctionProposals::pointerCallListsOverrides()
{
    QFETCH(QString, marker);
    QFETCH(int, offset);
    QFETCH(QString, name);
    QFETCH(QStringList, expected);

    const FollowSymbolUnderCursor::Link link = follow(marker, offset);
    QCOMPARE(m_widget->document()->toPlainText().mid(link.begin, link.end - link.begin), name);
    QVERIFY(link.fileName.isEmpty());

    // The popup is looked up anew on each try, since the list with the hint row gives way to the
    // complete one. The 30 seconds are an upper limit and not a fixed wait.
    QTRY_COMPARE_WITH_TIMEOUT(rows(TestLib::shownPopup<TextEditor::GenericProposalWidget>()),
                              expected, 30000);
}

// Marking the link under the mouse searches nothing and opens no list.
void tst_VirtualFunctionProposals::pointerCallOnlyMarked()
{
    // With resolveTarget false the link stays at the declaration, a.h:5, instead of going on to
    // the definition at a.cpp:2.
    const FollowSymbolUnderCursor::Link link = follow("p->draw", 4, false);
    QCOMPARE(QFileInfo(link.fileName).fileName(), QString("a.h"));
    QCOMPARE(link.line, 5);
    QVERIFY(!TestLib::shownPopup<TextEditor::GenericProposalWidget>());
}

// Calls that cannot reach an override: an object held by value has exactly its declared type, and
// a qualified name switches off virtual dispatch.
void tst_VirtualFunctionProposals::callsThatJump_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("offset");

    QTest::newRow("through-object") << "obj.draw" << 5;
    QTest::newRow("qualified") << "p->Base::draw" << 10;
}

void tst_VirtualFunctionProposals::callsThatJump()
{
    QFETCH(QString, marker);
    QFETCH(int, offset);

    const FollowSymbolUnderCursor::Link link = follow(marker, offset);
    QCOMPARE(QFileInfo(link.fileName).fileName(), QString("a.cpp"));
    QCOMPARE(link.line, 2);
    QVERIFY(!TestLib::shownPopup<TextEditor::GenericProposalWidget>());
}

// The line column is where the editor's cursor must end up, counted from 1 in a.cpp.
void tst_VirtualFunctionProposals::singleOverrideOpensAtOnce_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("line");

    QTest::newRow("through-pointer") << "lone->solo" << 7 << 5;
    // Called unqualified inside a member: through the member's class.
    QTest::newRow("unqualified-in-member") << "show();" << 1 << 13;
    QTest::newRow("unqualified-in-member-defined-in-class") << "show(); }" << 1 << 25;
    // Holder<int>'s own overrides do not derive from Holder2<int>.
    QTest::newRow("inherited-from-template-instance") << "h2->hold" << 4 << 28;
    // Virtual by the base instance's function, whose parameter is the
    // template's.
    QTest::newRow("overriding-template-instance-member") << "ih->hold" << 4 << 29;
}

// With one candidate the link still has no file, as for a list, but the editor then moves to the
// target by itself once the search is done.
void tst_VirtualFunctionProposals::singleOverrideOpensAtOnce()
{
    QFETCH(QString, marker);
    QFETCH(int, offset);
    QFETCH(int, line);

    const FollowSymbolUnderCursor::Link link = follow(marker, offset);
    QVERIFY(link.fileName.isEmpty());
    // The called names solo, show and hold all have four letters.
    QCOMPARE(link.end - link.begin, 4);
    // Block numbers start at 0, hence the 1 added. The jump follows the search, so it has to be
    // waited for.
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->textCursor().blockNumber() + 1, line, 30000);
    QTRY_VERIFY(!TestLib::shownPopup<TextEditor::GenericProposalWidget>());
}

// Applying the hint row must not move the cursor, open a split or change the document. Position 3
// is used so that a jump to the start of the text would be noticed.
void tst_VirtualFunctionProposals::hintRowDoesNothing()
{
    QTextCursor cursor(m_widget->document());
    cursor.setPosition(3);
    m_widget->setTextCursor(cursor);
    const int editors = Core::EditorManager::visibleEditors().size();

    // The extra parentheses keep this from being parsed as the declaration of a function named
    // hint.
    VirtualFunctionProposalItem hint((FollowSymbolUnderCursor::Link()));
    hint.apply(m_widget, 0);

    QCOMPARE(m_widget->textCursor().position(), 3);
    QCOMPARE(Core::EditorManager::visibleEditors().size(), editors);
    QCOMPARE(Core::EditorManager::currentDocument(), m_widget->textDocument());
}

// The follow-symbol key pressed again before the search's answer is in opens
// the current row, and no list comes back when the answer would have.
void tst_VirtualFunctionProposals::followKeyPicksTheCurrentRowWhileSearching()
{
    // The key is read from the command, so the test follows whatever shortcut is set. It must be a
    // single key press, since just one event is built from it.
    Core::Command *command = Core::ActionManager::command("TextEditor.FollowSymbolUnderCursor");
    QVERIFY(command);
    const QKeySequence sequence = command->keySequence();
    QCOMPARE(sequence.count(), 1);

    const FollowSymbolUnderCursor::Link link = follow("p->draw", 4);
    QVERIFY(link.fileName.isEmpty());
    QWidget *popup = TestLib::shownPopup<TextEditor::GenericProposalWidget>();
    QVERIFY(popup);
    // Checked without waiting, so that no search result can be delivered first: follow() returns
    // with the immediate list already on screen.
    QCOMPARE(rows(popup), QStringList({"Base::draw", "...searching overrides"}));
    auto view = popup->findChild<QAbstractItemView *>();
    QVERIFY(view);

    // A key sequence entry holds key and modifiers in one number. The mask splits them, so Ctrl+X
    // would give Key_X and ControlModifier.
    QKeyEvent shortcut(QEvent::ShortcutOverride, sequence[0] & ~Qt::KeyboardModifierMask,
                       Qt::KeyboardModifiers(sequence[0] & Qt::KeyboardModifierMask));
    QApplication::sendEvent(view, &shortcut);
    // An accepted override keeps Qt from also running the shortcut's own action, which would
    // follow the symbol a second time.
    QVERIFY(shortcut.isAccepted());

    QCOMPARE(m_widget->textCursor().blockNumber() + 1, 2);
    QTRY_VERIFY(!TestLib::shownPopup<TextEditor::GenericProposalWidget>());
    // Nor does the search's list come later.
    QTest::qWait(200);
    QVERIFY(!TestLib::shownPopup<TextEditor::GenericProposalWidget>());
}

// The split that was current keeps its place; the other one shows the row.
void tst_VirtualFunctionProposals::pickedRowOpensInTheNextSplit()
{
    Core::EditorManager::activateEditorForDocument(m_widget->textDocument());
    m_widget->gotoLine(7, 0);
    QCOMPARE(Core::EditorManager::visibleEditors().size(), 1);
    // Points at Derived in "void Derived::draw() {}". The link's column counts from 0.
    FollowSymbolUnderCursor::Link link;
    link.fileName = m_project.path("a.cpp");
    link.line = 3;
    link.column = 5;

    // The second argument asks for the next split. As there is one editor so far, applying the
    // item has to create the second.
    VirtualFunctionProposalItem(link, true).apply(m_widget, 0);

    const QList<Core::IEditor *> visible = Core::EditorManager::visibleEditors();
    QCOMPARE(visible.size(), 2);
    Core::IEditor *opened = Core::EditorManager::currentEditor();
    QVERIFY(opened && visible.contains(opened));
    QCOMPARE(opened->currentLine(), 3);
    // The editor counts columns from 1, so the link's column 5 is reported as 6.
    QCOMPARE(opened->currentColumn(), 6);
    // Takes the one of the two visible editors that was not opened by the row.
    Core::IEditor *other = visible.at(visible.at(0) == opened ? 1 : 0);
    QCOMPARE(other->currentLine(), 7);

    // Restores the single view the test started with, by way of the registered action as the user
    // would trigger it.
    Core::Command *removeSplits = Core::ActionManager::command("Vortane.RemoveAllSplits");
    QVERIFY(removeSplits && removeSplits->action());
    removeSplits->action()->trigger();
    QCOMPARE(Core::EditorManager::visibleEditors().size(), 1);
    // Either editor may be the one that stays.
    m_widget = qobject_cast<CppEditorWidget *>(
                Core::EditorManager::visibleEditors().first()->widget());
    QVERIFY(m_widget);
}

// Creates the application object that widgets need and runs the slots. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_VirtualFunctionProposals)

#include "tst_virtualfunctionproposals.moc"
