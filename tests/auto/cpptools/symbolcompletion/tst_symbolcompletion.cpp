/*
 * Runs C++ completion requests from source text to proposal and checks what the user would be
 * offered. complete() takes code with a marker at the cursor, builds the document and snapshot for
 * it, lets the provider's processor work in a runner and returns an Answer that owns the proposal
 * and its model. The tests then look at the listed names, their order values, the base position or
 * the function hint. An Answer without a proposal reads as an empty list, so where nothing at all
 * is expected the proposal itself is checked.
 */
#include <cpptools/cppcompletionassistinterface.h>
#include <cpptools/internalcompletionassistprovider.h>

#include <texteditor/codeassist/assistproposalitem.h>
#include <texteditor/codeassist/genericproposalmodel.h>
#include <texteditor/codeassist/iassistprocessor.h>
#include <texteditor/codeassist/iassistproposal.h>
#include <texteditor/codeassist/ifunctionhintproposalmodel.h>
#include <texteditor/codeassist/processorrunner.h>

#include <cplusplus/symbols.h>
#include <testlib/cppsnippet.h>

#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>

#include <memory>

using namespace TextEditor;
using CppTools::Internal::CppCompletionAssistInterface;
using CppTools::Internal::InternalCompletionAssistProvider;
using TextEditor::Internal::ProcessorRunner;

namespace {

// A small QObject that spares the tests the real Qt headers. The template overload accepts
// pointers to members, the other one the strings of SIGNAL and SLOT: SIGNAL(reset()) becomes "2"
// "reset()". The code sees it only if it includes qobject.h.
const char qobjectHeader[] =
        "class QObject {\n"
        "public:\n"
        "    template <typename A, typename B, typename C, typename D>\n"
        "    static bool connect(A, B, C, D);\n"
        "    static bool connect(const QObject *, const char *, const QObject *, const char *);\n"
        "};\n"
        "#define SIGNAL(a) \"2\" #a\n"
        "#define SLOT(a) \"1\" #a\n";

// What one request through the provider and its processor on the worker gave.
struct Answer
{
    // The body runs before the members are destroyed, so the proposal can still be asked for its
    // model here; the unique_ptr deletes the proposal afterwards. That pointer also makes Answer
    // impossible to copy, which keeps the model from being deleted twice.
    ~Answer()
    {
        if (proposal)
            delete proposal->model();
    }

    GenericProposalModel *list() const
    {
        // The cast gives null for a proposal of another kind, so list() and hint() also tell the
        // two kinds apart.
        return proposal ? dynamic_cast<GenericProposalModel *>(proposal->model()) : nullptr;
    }
    IFunctionHintProposalModel *hint() const
    {
        return proposal ? dynamic_cast<IFunctionHintProposalModel *>(proposal->model()) : nullptr;
    }
    QStringList texts() const
    {
        // Keeps the model's order. No proposal, a function hint and a list without items all give
        // an empty result.
        QStringList result;
        if (GenericProposalModel *model = list()) {
            for (int i = 0; i < model->size(); ++i)
                result.append(model->text(i));
        }
        return result;
    }
    // The order of the first item with the text; none gives a value no item has.
    int order(const QString &text) const
    {
        if (GenericProposalModel *model = list()) {
            for (int i = 0; i < model->size(); ++i) {
                if (model->text(i) == text)
                    return model->proposalItem(i)->order();
            }
        }
        return -100;
    }

    // Stays null if the request failed, timed out or had nothing to propose.
    std::unique_ptr<IAssistProposal> proposal;
};

// The text with the marker at the cursor, checked as main.cpp after qobject.h.
std::unique_ptr<Answer> complete(const QByteArray &markedText, bool objectiveC = false,
                                 char marker = '@', AssistReason reason = Explicit)
{
    // The marker can be chosen because it must not occur elsewhere in the code: Objective-C has
    // its own '@', as in @interface, so those tests pass '#', which in turn would clash with
    // #include.
    const TestLib::CppSnippet snippet(markedText, {{"qobject.h", qobjectHeader}},
                                      QStringLiteral("main.cpp"), marker);
    auto answer = std::make_unique<Answer>();
    // Even then the caller gets an Answer, just without a proposal, so the tests may use the
    // returned pointer without a null check.
    if (snippet.markerCount() != 1) {
        qWarning("the text needs one cursor marker");
        return answer;
    }
    // Declared before the runner and therefore destroyed after it, like the provider below.
    QTextDocument text(QString::fromUtf8(snippet.source()));
    CPlusPlus::LanguageFeatures features;
    // The snippets use signals, slots and Q_OBJECT as well as scoped enums, lambdas and auto,
    // which need these features switched on.
    features.qtMacros = features.qtKeywords = features.cxx11 = true;
    features.objectiveC = objectiveC;
    auto interface = new CppCompletionAssistInterface(
                snippet.document()->fileName(), &text, snippet.position().offset,
                reason, snippet.snapshot(), {}, features);
    // Has to come before the runner starts: the text document belongs to this thread, and a
    // QTextDocument is not made for use from two threads at once.
    interface->prepareForAsyncUse();

    InternalCompletionAssistProvider provider;
    ProcessorRunner runner;
    runner.setProcessor(provider.createProcessor());
    runner.setAssistInterface(interface);
    runner.setReason(reason);
    runner.start();
    if (!runner.wait(60000)) {
        qWarning("the request did not finish");
        return answer;
    }
    // Fetched only after the wait has succeeded, when the worker is done with it. From here on the
    // Answer owns the proposal.
    answer->proposal.reset(runner.proposal());
    return answer;
}

} // namespace

// Most tests are driven by rows: the function ending in _data supplies code and expectations, and
// its partner runs once per row. The code in the rows often stops in mid-expression, with
// parentheses left open, as it does while somebody types.
class tst_SymbolCompletion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listedNames_data();
    void listedNames();
    void orders_data();
    void orders();
    void dotOnPointer_data();
    void dotOnPointer();
    void typedMemberAccess_data();
    void typedMemberAccess();
    void calls_data();
    void calls();
    void signalSignatures();
    void objectiveCSelectors_data();
    void objectiveCSelectors();
    void objectiveCMessageWithoutSelectors();
    void pointerToMemberGivesNothing();
    void hintBoldsCurrentArgument();
};

void tst_SymbolCompletion::initTestCase()
{
    // The snippet items read the user's snippets.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_SymbolCompletion::listedNames_data()
{
    // A row passes if all of the listed names and none of the absent ones are offered. Further
    // names are ignored, so a row need not spell out the whole proposal.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("absent");

    const QByteArray widget =
            "struct Base { int inherited; };\n"
            "class Widget : public Base {\n"
            "    Q_OBJECT\n"
            "    Q_PROPERTY(int depth READ width)\n"
            "    friend class Pal;\n"
            "    friend void befriended();\n"
            "public:\n"
            "    int width() const;\n"
            "    union { int asInt; float asFloat; };\n"
            "private:\n"
            "    int m_width;\n"
            "};\n";

    // Access does not filter: the private m_width is expected beside the public width. The members
    // of the anonymous union count as members of Widget, as C++ has it.
    QTest::newRow("members, bases and anonymous unions; no friends or property")
            << widget + "void f(Widget w) { w.@ }"
            << QStringList{"width", "m_width", "inherited", "asInt", "asFloat"}
            << QStringList{"depth", "Pal", "befriended"};
    // Red and Green belong to the scope around their enum as well, while Fast can be reached only
    // as Mode::Fast.
    QTest::newRow("namespace lists its unscoped enumerators, not scoped ones")
            << QByteArray("namespace N { enum Color { Red, Green }; enum class Mode { Fast };"
                          " int value; }\n"
                          "void f() { N::@ }")
            << QStringList{"Color", "Red", "Green", "Mode", "value"}
            << QStringList{"Fast"};
    // After "&Sender::" a pointer to member is being written, which takes the bare name;
    // "changed(int)" would be the form for SIGNAL().
    QTest::newRow("connect: the sender's signals as bare names")
            << QByteArray("#include \"qobject.h\"\n"
                          "class Sender : public QObject { Q_OBJECT\n"
                          "public: void plain();\n"
                          "signals: void changed(int); };\n"
                          "void f(Sender *s) { QObject::connect(s, &Sender::@ }\n")
            << QStringList{"changed"}
            << QStringList{"plain", "changed(int)"};
    // The struct has no name but its variable does, so field is reachable only through unnamed and
    // must not appear by itself.
    QTest::newRow("in a body: local enum, namespace used there, anonymous struct")
            << QByteArray("namespace Space { int spaceMember; }\n"
                          "void f() {\n"
                          "    enum Local { Alpha, Beta };\n"
                          "    using namespace Space;\n"
                          "    struct { int field; } unnamed;\n"
                          "    @\n"
                          "}\n")
            << QStringList{"Alpha", "Beta", "spaceMember", "unnamed"}
            << QStringList{"field"};
    QTest::newRow("global scope after ::")
            << QByteArray("int globalValue;\nnamespace N { int inner; }\n"
                          "void f() { ::@ }")
            << QStringList{"globalValue", "N", "f"}
            << QStringList{"inner"};
    // A macro that makes an attribute or nothing qualifies no name after it.
    const QByteArray attributeMacros =
            "#define API_ __attribute__((visibility(\"default\")))\n"
            "#define EXPORT_\n"
            "int globalValue;\nnamespace N { int inner; struct S { int field; }; }\n";
    QTest::newRow("global scope after an attribute macro")
            << attributeMacros + "API_ ::@"
            << QStringList{"globalValue", "N"} << QStringList{"inner"};
    // The leading "::" belongs to N and not to the macro before it, so the names of N are due and
    // the global ones are not.
    QTest::newRow("namespace after an attribute macro and ::")
            << attributeMacros + "API_ ::N::@"
            << QStringList{"inner", "S"} << QStringList{"globalValue"};
    // EXPORT_ expands to nothing, which leaves plain "N::" in front of the cursor.
    QTest::newRow("namespace after an empty macro")
            << attributeMacros + "EXPORT_ N::@"
            << QStringList{"inner", "S"} << QStringList{"globalValue"};
    // Resolved in two steps, N and then S: the struct's field is offered, the namespace's inner is
    // not.
    QTest::newRow("class after an attribute macro in a function")
            << attributeMacros + "void f() { API_ ::N::S::@ }"
            << QStringList{"field"} << QStringList{"inner"};
    // The "->" here starts a return type and is no access through s, although s stands right
    // before it. So the names of N are expected.
    QTest::newRow("namespace in a trailing return type")
            << attributeMacros + "auto f(N::S *s) -> N::@"
            << QStringList{"inner", "S"} << QStringList{"globalValue"};
    // As above, but inside a function body, where the parameter list belongs to a lambda.
    QTest::newRow("namespace in a lambda's trailing return type")
            << attributeMacros + "void f() { auto g = [](N::S *s) -> N::@ }"
            << QStringList{"inner", "S"} << QStringList{"globalValue"};
    // The qualifier narrows the access to the Base part of the object, which leaves out what
    // Derived adds.
    QTest::newRow("qualified member after ->")
            << QByteArray("struct Base { int base; };\n"
                          "struct Derived : Base { int own; };\n"
                          "void f(Derived *d) { d->Base::@ }")
            << QStringList{"base"} << QStringList{"own"};
    // After "X::" the names as the compiler lists them: operators spelled
    // as typed, and the destructors and assignment it declares itself.
    QTest::newRow("after X:: operators, implicit destructors and assignment")
            << QByteArray("struct Shape { bool operator==(const Shape &) const;\n"
                          "    int operator[](int) const; void *operator new(unsigned long);\n"
                          "    static Shape *create(); };\n"
                          "struct Circle : Shape { int radius; };\n"
                          "void f() { Circle::@ }")
            << QStringList{"operator==", "operator[]", "operator new", "operator=", "~Circle",
                           "~Shape", "create", "radius"}
            << QStringList{"operator ==", "operator []", "operator =", "operatornew"};
    // A const member or a reference member makes the implicit assignment deleted, so it is not
    // offered. The destructor is still there.
    QTest::newRow("after X:: no assignment that a member forbids")
            << QByteArray("struct Fixed { const int id; int &ref; };\n"
                          "void f() { Fixed::@ }")
            << QStringList{"~Fixed", "id", "ref"}
            << QStringList{"operator="};
    // Declaring a move constructor deletes the implicit copy assignment, and no move assignment is
    // declared in its place.
    QTest::newRow("after X:: no assignment besides a move constructor")
            << QByteArray("struct Moved { Moved(Moved &&other); };\n"
                          "void f() { Moved::@ }")
            << QStringList{"~Moved"}
            << QStringList{"operator="};
    // An enum has no destructor to list, so "~E" must not turn up beside the operator.
    QTest::newRow("in a namespace its operators as typed")
            << QByteArray("namespace N { enum E { A }; E operator|(E, E); }\n"
                          "void f() { N::@ }")
            << QStringList{"operator|", "A"}
            << QStringList{"operator |", "~E"};
}

void tst_SymbolCompletion::listedNames()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, absent);

    const std::unique_ptr<Answer> answer = complete(text);
    const QStringList texts = answer->texts();
    // On failure the message shows the whole list, since the missing name alone would not tell
    // what was offered instead.
    for (const QString &name : listed)
        QVERIFY2(texts.contains(name), qPrintable(name + " missing from " + texts.join(' ')));
    for (const QString &name : absent)
        QVERIFY2(!texts.contains(name), qPrintable(name + " listed in " + texts.join(' ')));
}

void tst_SymbolCompletion::orders_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("order");

    // A template, so that a template parameter is among the names to rank, with one public and one
    // private member to compare.
    const QByteArray klass =
            "#define LIMIT 10\n"
            "namespace Space { int spaceMember; }\n"
            "using namespace Space;\n"
            "template <typename T>\n"
            "class Holder {\n"
            "public:\n"
            "    void run(int argument);\n"
            "    int publicMember;\n"
            "private:\n"
            "    int privateMember;\n"
            "};\n";
    // The body stands outside the class: the lookup has to get from this definition back to Holder
    // for its members. At the cursor, names from the block up to the global scope and the macros
    // meet in one list.
    const QByteArray body = klass
            + "template <typename T>\n"
              "void Holder<T>::run(int argument) { int local = 0; @ }\n";

    // The values fall with the distance from the cursor: 2 for what the function itself brings, 1
    // for public members, 0 for private members and names of a used namespace, -2 for keywords and
    // macros.
    QTest::newRow("local") << body << "local" << 2;
    QTest::newRow("argument") << body << "argument" << 2;
    QTest::newRow("template parameter") << body << "T" << 2;
    QTest::newRow("public member") << body << "publicMember" << 1;
    QTest::newRow("private member") << body << "privateMember" << 0;
    QTest::newRow("namespace member") << body << "spaceMember" << 0;
    QTest::newRow("keyword") << body << "while" << -2;
    QTest::newRow("macro") << body << "LIMIT" << -2;

    const QByteArray scope = "class Shape { public: static int count(); enum Kind { Round }; };\n"
                             "void f() { Shape::@ }\n";
    // A class's name is also a name inside the class, so it is offered after "Shape::", but below
    // the real members, which get 1.
    QTest::newRow("class's own name") << scope << "Shape" << -1;
    QTest::newRow("public static member") << scope << "count" << 1;
    QTest::newRow("enumerator of a member enum") << scope << "Round" << 1;

    // The cursor is at the receiver's method, the fourth argument, where slots matter most. So
    // plain gets 0 here, although it is public and a public member otherwise gets 1.
    const QByteArray connect = QByteArray(
            "#include \"qobject.h\"\n"
            "class Sender : public QObject { Q_OBJECT\n"
            "signals: void changed(); };\n"
            "class Receiver : public QObject { Q_OBJECT\n"
            "public: void plain();\n"
            "public slots: void react(); };\n"
            "void f(Sender *s, Receiver *r) { QObject::connect(s, &Sender::changed, r, &Receiver::@ }\n");
    QTest::newRow("connect: slot first") << connect << "react" << 1;
    QTest::newRow("connect: other member function") << connect << "plain" << 0;
}

void tst_SymbolCompletion::orders()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, name);
    QFETCH(int, order);

    const std::unique_ptr<Answer> answer = complete(text);
    // Comes before the comparison because order() gives -100 for a missing name; this way the
    // failure shows the list instead of a puzzling number.
    QVERIFY2(answer->texts().contains(name), qPrintable(answer->texts().join(' ')));
    QCOMPARE(answer->order(name), order);
}

void tst_SymbolCompletion::dotOnPointer_data()
{
    QTest::addColumn<bool>("objectiveC");
    QTest::addColumn<bool>("corrective");

    QTest::newRow("C++: members, corrected to ->") << false << true;
    // There a '.' on a pointer reaches no members.
    QTest::newRow("Objective-C: no correction") << true << false;
}

void tst_SymbolCompletion::dotOnPointer()
{
    QFETCH(bool, objectiveC);
    QFETCH(bool, corrective);

    const QByteArray text = "struct Point { int x; };\n"
                            "void f(Point *obj) { obj.@ }\n";
    // The same code is completed in both rows, so only the language switch can make the
    // difference.
    const std::unique_ptr<Answer> answer = complete(text, objectiveC);
    QCOMPARE(answer->texts().contains("x"), corrective);
    // No proposal at all counts as not corrective, so the Objective-C row passes with or without
    // one.
    QCOMPARE(answer->proposal && answer->proposal->isCorrective(), corrective);
    // The base position is right behind the dot. "obj." occurs once, at offset 46, since the
    // parameter is followed by a parenthesis; 46 + 4 gives 50.
    if (corrective)
        QCOMPARE(answer->proposal->basePosition(), text.indexOf("obj.") + 4);
}

// A "." or "->" typed after an object pops its members up by itself, as
// Ctrl+Space does, whatever the object's type is written with.
void tst_SymbolCompletion::typedMemberAccess_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("member");

    // Just enough of std for the rows, so that no system header is needed. string is a typedef of
    // a template instance, as in the real library, and has to be seen through to find size().
    const QByteArray library = "namespace std {\n"
                               "template <class C> class basic_string {\n"
                               "public: unsigned long size() const; bool empty() const; };\n"
                               "typedef basic_string<char> string;\n"
                               "template <class A, class B> struct pair { A first; B second; };\n"
                               "}\n"
                               "struct Point { int x; int y; };\n";
    QTest::newRow("variable") << library + "void f() { std::string s; s.@ }" << "size";
    QTest::newRow("const-variable") << library + "void f() { const std::string s; s.@ }"
                                    << "size";
    QTest::newRow("pointer") << library + "void f(Point *p) { p->@ }" << "x";
    // The constructor call is spread out so that its beginning, which gives the object its type,
    // lies 13 lines above the dot. The twelve literals are adjacent and form a single argument.
    QByteArray lines = "struct Text { Text(const char *s); Text arg(int a) const; };\n"
                       "void f() {\n    Text(\n";
    for (int i = 1; i <= 12; ++i)
        lines += "        \"line " + QByteArray::number(i) + "\"\n";
    QTest::newRow("call-of-many-lines") << lines + "    ).@\n}\n" << "arg";
    // The name a has no type of its own: it stands for the pair's first member, a const
    // std::string.
    QTest::newRow("structured-binding-const-string")
            << library + "void f() { auto [a, b] = std::pair<const std::string, int>(); a.@ }"
            << "size";
    QTest::newRow("structured-binding-const-string-lines")
            << library + "void f()\n{\n    auto [a, b] = std::pair<const std::string, int>();\n"
                         "    a.@\n}\n"
            << "size";
    // Here the pair's type is known only from the declared return type of make().
    QTest::newRow("structured-binding-of-a-call")
            << library + "std::pair<const std::string, int> make();\n"
                         "void f() { auto [a, b] = make(); a.@ }"
            << "size";
    // The position of the name decides: v is the second one and so a Point with x, whereas k would
    // be a string.
    QTest::newRow("structured-binding-reference")
            << library + "void f(std::pair<const std::string, Point> &p) {\n"
                         "  auto &[k, v] = p; v.@ }"
            << "x";
    // For an array the names stand for its elements, so first is a Point.
    QTest::newRow("structured-binding-array")
            << library + "void f() { Point points[2]; auto [first, second] = points; first.@ }"
            << "x";
    // The element type has to be worked out from what begin() points to, and only then does key
    // become the first member of that pair.
    QTest::newRow("structured-binding-range-for")
            << library + "struct Map { std::pair<const std::string, int> *begin();\n"
                         "  std::pair<const std::string, int> *end(); };\n"
                         "void f(Map &m) { for (const auto &[key, value] : m) key.@ }"
            << "size";
}

void tst_SymbolCompletion::typedMemberAccess()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, member);

    const auto asked = complete(text);
    // Same code, but the reason says that the typed characters set off the request. The reason is
    // the last parameter, so the defaults before it are spelled out.
    const auto typed = complete(text, false, '@', ActivationSequence);
    // Makes sure there is something to compare: two empty lists would be equal as well.
    QVERIFY2(asked->texts().contains(member), qPrintable(asked->texts().join(' ')));
    QCOMPARE(typed->texts(), asked->texts());
}

void tst_SymbolCompletion::calls_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("hintEntries"); // -1: no hint
    QTest::addColumn<QStringList>("listed"); // none: no proposal at all

    // draw(int) is declared twice on purpose. Together with draw(double) that makes three
    // declarations but two functions.
    const QByteArray shapes =
            "struct Shape {\n"
            "    Shape();\n"
            "    explicit Shape(int sides);\n"
            "    ~Shape();\n"
            "    void resize(int width, int height = 2) const;\n"
            "};\n"
            "void draw(int);\n"
            "void draw(double);\n"
            "void draw(int);\n";

    // The two constructors written in the class count; the copy constructor that the compiler adds
    // does not.
    QTest::newRow("constructors of a class")
            << shapes + "void f() { Shape(@ }" << 2 << QStringList();
    QTest::newRow("overloads, redeclaration once")
            << shapes + "void f() { draw(@ }" << 2 << QStringList();
    // A definition gets the rest of the signature as one list item, with the closing parenthesis
    // and the const. The "= 2" is left out because C++ does not allow a default argument to be
    // given again.
    QTest::newRow("signature of a member in a definition, without defaults")
            << shapes + "void Shape::resize(@" << -1 << QStringList{"int width, int height) const"};
    QTest::newRow("destructor: nothing")
            << shapes + "Shape::~Shape(@" << -1 << QStringList();
}

void tst_SymbolCompletion::calls()
{
    QFETCH(QByteArray, text);
    QFETCH(int, hintEntries);
    QFETCH(QStringList, listed);

    const std::unique_ptr<Answer> answer = complete(text);
    // The hint count is looked at first, so a row with 2 and an empty list expects a hint. Only
    // with -1 does the empty list mean no proposal, as for the destructor.
    if (hintEntries >= 0) {
        QVERIFY(answer->hint());
        QCOMPARE(answer->hint()->size(), hintEntries);
    } else if (listed.isEmpty()) {
        QVERIFY(!answer->proposal);
    } else {
        QVERIFY(!answer->hint());
        // Compares the whole list, so an additional item fails the row too.
        QCOMPARE(answer->texts(), listed);
    }
}

void tst_SymbolCompletion::signalSignatures()
{
    // Each default argument adds a shorter signature: valueChanged has three parameters, two of
    // them with defaults, and so appears three times. QPrivateSignal is left out of the signature
    // of reset.
    const QByteArray text =
            "#include \"qobject.h\"\n"
            "struct Range : QObject { Q_OBJECT\n"
            "signals:\n"
            "    void valueChanged(int value, bool notify = true, const char *why = 0);\n"
            "    void reset(QPrivateSignal);\n"
            "public slots:\n"
            "    void apply();\n"
            "};\n"
            "void f(Range *r) { QObject::connect(r, SIGNAL(valueChanged@ }\n";
    const std::unique_ptr<Answer> answer = complete(text);
    QStringList texts = answer->texts();
    texts.sort();
    // Being exact, this also shows that the slot apply is not offered inside SIGNAL() and that the
    // typed "valueChanged" does not filter out reset(). Parameter names are gone and "const char
    // *" is written without the space.
    QCOMPARE(texts, (QStringList{"reset()", "valueChanged(int)", "valueChanged(int,bool)",
                                 "valueChanged(int,bool,const char*)"}));
}

void tst_SymbolCompletion::objectiveCSelectors_data()
{
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("one-line") << QByteArray("[[Mover create] #]");
    // The receiver's message is found however many lines it takes.
    QByteArray lines = "[[Mover\n";
    // The blank lines put "create" 13 lines below the "[[Mover" that it belongs to.
    for (int i = 0; i < 12; ++i)
        lines += "        \n";
    QTest::newRow("receiver-of-many-lines") << lines + "    create] #]";
}

void tst_SymbolCompletion::objectiveCSelectors()
{
    QFETCH(QByteArray, message);

    // The message goes to what the inner message gives: instance methods as
    // snippets with the argument names as placeholders, no class methods.
    const QByteArray text = "@interface Mover\n"
                            "- (void)moveTo:(int)x y:(int)y;\n"
                            "- (void)stop;\n"
                            "+ (Mover *)create;\n"
                            "@end\n"
                            "void f() { " + message + "; }\n";
    const std::unique_ptr<Answer> answer = complete(text, true, '#');
    QStringList shown = answer->texts();
    shown.sort();
    // The dollar signs enclose the placeholders: the two arguments of moveTo:y: give two of them,
    // while stop takes none and stays plain text.
    QCOMPARE(shown, (QStringList{"moveTo:$(int)x$ y:$(int)y$", "stop"}));
}

// A message whose receiver types to nothing falls back to the names in
// scope, on the typer the receiver was typed with.
void tst_SymbolCompletion::objectiveCMessageWithoutSelectors()
{
    // The receiver [count stop] sends a message to an int, so it has no class whose methods could
    // be listed.
    const QByteArray text = "@interface Mover\n"
                            "- (void)stop;\n"
                            "@end\n"
                            "void f(int count) { [[count stop] #]; }\n";
    const std::unique_ptr<Answer> answer = complete(text, true, '#');
    const QStringList shown = answer->texts();
    // One name from the function and one from the global scope show that the fallback covers both.
    QVERIFY2(shown.contains("count") && shown.contains("Mover"), qPrintable(shown.join(' ')));
    QVERIFY(!shown.contains("stop"));
}

void tst_SymbolCompletion::pointerToMemberGivesNothing()
{
    // What follows "->*" is an expression that gives a pointer to member, not a member's name, so
    // x would be wrong here.
    const QByteArray text = "struct Point { int x; };\n"
                            "void f(Point *p) { p->*@ }\n";
    const std::unique_ptr<Answer> answer = complete(text);
    QVERIFY(!answer->proposal);
}

void tst_SymbolCompletion::hintBoldsCurrentArgument()
{
    // The nested call contains a comma of its own. Counting it would put the cursor at a fourth
    // argument, which f does not have.
    const QByteArray text = "int g(int b, int c);\n"
                            "void f(int a, int second, int third);\n"
                            "void h(int a, int b, int c) { f(a, g(b, c),@ }\n";
    const std::unique_ptr<Answer> answer = complete(text);
    IFunctionHintProposalModel *hint = answer->hint();
    QVERIFY(hint);
    QCOMPARE(hint->size(), 1);
    // The base is right behind the parenthesis of the call. The search includes the brace because
    // "f(" alone would first match the declaration.
    QCOMPARE(answer->proposal->basePosition(), text.indexOf("{ f(") + 4);
    // Takes the text from the base position on and counts from 0. The commas after a and after
    // g(b, c) count, the one inside the parentheses does not, which makes 2.
    QCOMPARE(hint->activeArgument("a, g(b, c), "), 2);
    // text() is not told which argument is current, so the bold part follows from the
    // activeArgument() call before it; the order of these two checks matters.
    QCOMPARE(hint->text(0), QString("void f(int a, int second, <b>int third</b>)"));
    // The last parenthesis has no partner in this text, so it closes the call to f itself and no
    // argument is active any more.
    QCOMPARE(hint->activeArgument("a, g(b, c), x)"), -1);
}

QTEST_MAIN(tst_SymbolCompletion)

#include "tst_symbolcompletion.moc"
