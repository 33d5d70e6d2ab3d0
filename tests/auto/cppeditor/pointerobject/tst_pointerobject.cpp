/*
 * Checks the two conversions between a local pointer made with new and a local object: which of
 * them is offered at the cursor, what the code looks like afterwards, and where nothing may be
 * offered. The rows of the tables are mostly bare function bodies, which inFunction wraps in a
 * common set of types, macros and helper functions. Each test loads the result as main.cpp into
 * one shared fixture, compares the offers reduced to these two, and, where a change is expected,
 * performs it and compares the whole text. An @ marks the cursor.
 */
#include <testlib/quickfixtestcase.h>

#include <QtTest>

namespace {

// These texts serve both as filter and as expected value, and must equal the offered texts to the
// letter.
const char toStack[] = "Convert to Stack Variable";
const char toPointer[] = "Convert to Pointer";

// Source and expected text go through the same wrapper, so they differ in the body alone. A body
// must end with a line end, as the closing brace follows directly, and the wrapper itself must not
// contain an @, which would be a second cursor mark.
QByteArray inFunction(const QByteArray &body)
{
    // Traits is declared but never defined, so the result type of Vec<Foo>::front cannot be worked
    // out, whereas List::front gives a Foo & through a plain typedef. DEL, CALL, CALLD and TWICE
    // apply an operator in their own body; ID only passes its argument on; DECL and BAR_OF_P bring
    // in the declaration or the name p themselves.
    return "struct Foo { Foo(); Foo(int); Foo(int, int); void bar(); int value; };\n"
           "struct Derived : Foo { int more; };\n"
           "#define DEL(x) delete x\n"
           "#define CALL(x) x->bar()\n"
           "#define CALLD(x) x.bar()\n"
           "#define ID(x) x\n"
           "#define TWICE(x) x.bar(); x.bar()\n"
           "#define DECL(n) Foo *n = new Foo\n"
           "#define BAR_OF_P p->bar()\n"
           "Foo make();\n"
           "Foo &&moved(Foo &);\n"
           "template<class T> struct Traits;\n"
           "template<class T> struct Vec\n"
           "{\n"
           "    typedef typename Traits<T>::reference reference;\n"
           "    reference front();\n"
           "};\n"
           "struct List { typedef Foo &reference; reference front(); };\n"
           "void take(Foo *);\n"
           "void takeRef(Foo &);\n"
           "Foo &pass(Foo &);\n"
           "Foo *self(Foo *);\n"
           "Foo global;\n"
           "void f(int x, int y)\n"
           "{\n" + body + "}\n";
}

// Compares the full text: other fixes may be offered at the same place and must not disturb the
// comparison.
bool isPointerObjectOffer(const QString &text)
{
    return text == QLatin1String(toStack) || text == QLatin1String(toPointer);
}

} // namespace

// Qt Test runs every private slot as a test, apart from the _data functions and the set-up and
// clean-up slots, whose names it knows.
class tst_PointerObject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void converts_data();
    void converts();
    void offersNothing_data();
    void offersNothing();
    void convertsWholeFile_data();
    void convertsWholeFile();

private:
    // Kept out of the slots section, otherwise it would be run as a test of its own.
    QStringList pointerObjectOffers();

    TestLib::QuickFixTestCase m_case;
};

void tst_PointerObject::initTestCase()
{
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
}

void tst_PointerObject::cleanupTestCase()
{
    m_case.tearDown();
}

QStringList tst_PointerObject::pointerObjectOffers()
{
    QStringList result;
    // The order of the offers is kept, and an empty list is a valid result; offersNothing relies
    // on that.
    for (const QString &text : m_case.offers()) {
        if (isPointerObjectOffer(text))
            result << text;
    }
    return result;
}

void tst_PointerObject::converts_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("offer");
    QTest::addColumn<QByteArray>("expected");

    // The delete is commented out and not converted: the object on the stack is destroyed at the
    // end of its scope, and deleting it as well would be an error.
    QTest::newRow("new-member-access-delete")
            << QByteArray("    Foo *@p = new Foo;\n"
                          "    p->bar();\n"
                          "    delete p;\n")
            << toStack
            << QByteArray("    Foo p;\n"
                          "    p.bar();\n"
                          "    // delete p;\n");
    // Code follows on the same line, and a // would swallow the call to make(), so the block form
    // is used. The empty parentheses become braces because "Foo p();" would declare a function.
    QTest::newRow("code-after-delete-gets-block-comment")
            << QByteArray("    Foo *@p = new Foo();\n"
                          "    delete p; make();\n")
            << toStack
            << QByteArray("    Foo p{};\n"
                          "    /* delete p; */ make();\n");
    // Only a comment follows here, so nothing is lost behind the //, and the line form is kept.
    QTest::newRow("comment-after-delete-keeps-line-comment")
            << QByteArray("    Foo *@p = new Foo;\n"
                          "    delete p; // gone\n")
            << toStack
            << QByteArray("    Foo p;\n"
                          "    // delete p; // gone\n");
    QTest::newRow("one-constructor-argument")
            << QByteArray("    Foo *@p = new Foo(x);\n"
                          "    p->value = 1;\n")
            << toStack
            << QByteArray("    Foo p(x);\n"
                          "    p.value = 1;\n");
    // "Foo p(Foo());" is read by C++ as the declaration of a function p. The extra pair of
    // parentheses makes the argument an expression again.
    QTest::newRow("temporary-argument-not-a-declaration")
            << QByteArray("    Foo *@p = new Foo(Foo());\n"
                          "    p->bar();\n")
            << toStack
            << QByteArray("    Foo p((Foo()));\n"
                          "    p.bar();\n");
    // make() cannot be read as a parameter type, so this argument needs no extra parentheses.
    QTest::newRow("call-argument-kept")
            << QByteArray("    Foo *@p = new Foo(make());\n"
                          "    p->bar();\n")
            << toStack
            << QByteArray("    Foo p(make());\n"
                          "    p.bar();\n");
    // The arrow belongs to the pointer that self returns and has to stay. Only the p inside the
    // call changes, to &p, since self still takes a pointer.
    QTest::newRow("arrow-of-another-operand")
            << QByteArray("    Foo *@p = new Foo;\n"
                          "    self(p)->bar();\n")
            << toStack
            << QByteArray("    Foo p;\n"
                          "    self(&p)->bar();\n");
    QTest::newRow("two-constructor-arguments")
            << QByteArray("    Foo *@p = new Foo(x, y);\n"
                          "    p->bar();\n")
            << toStack
            << QByteArray("    Foo p(x, y);\n"
                          "    p.bar();\n");
    // Empty parentheses or braces value-initialise: so does "{}", where a
    // declaration without one would leave a scalar or an aggregate unset.
    QTest::newRow("value-initialised-scalar")
            << QByteArray("    int *@n = new int();\n"
                          "    *n += x;\n")
            << toStack
            << QByteArray("    int n{};\n"
                          "    n += x;\n");
    QTest::newRow("value-initialised-aggregate")
            << QByteArray("    Derived *@d = new Derived{};\n"
                          "    d->more += x;\n")
            << toStack
            << QByteArray("    Derived d{};\n"
                          "    d.more += x;\n");
    // Braces stay braces and do not turn into parentheses; the two forms can choose different
    // constructors.
    QTest::newRow("braced-arguments-kept")
            << QByteArray("    Foo *@p = new Foo{x};\n"
                          "    p->bar();\n")
            << toStack
            << QByteArray("    Foo p{x};\n"
                          "    p.bar();\n");
    // Two kinds of use in one row: "*p" meant the object and becomes plain p, while the bare p
    // meant the address and becomes &p.
    QTest::newRow("dereference-and-plain-use")
            << QByteArray("    Foo *@p = new Foo;\n"
                          "    *p = make();\n"
                          "    take(p);\n")
            << toStack
            << QByteArray("    Foo p;\n"
                          "    p = make();\n"
                          "    take(&p);\n");
    // auto takes its type from the initializer, so "auto p;" would not compile. The Foo from the
    // new expression is written out as a temporary instead.
    QTest::newRow("auto-new")
            << QByteArray("    auto @p = new Foo;\n"
                          "    p->bar();\n")
            << toStack
            << QByteArray("    auto p = Foo();\n"
                          "    p.bar();\n");
    // The mirror image: a dot becomes an arrow, and &f loses its &, because f is now the address
    // itself.
    QTest::newRow("object-without-initializer")
            << QByteArray("    Foo @f;\n"
                          "    f.bar();\n"
                          "    take(&f);\n")
            << toPointer
            << QByteArray("    Foo *f = new Foo;\n"
                          "    f->bar();\n"
                          "    take(f);\n");
    // The dot applies to what pass returns, not to f, so it stays. pass wants a reference, which
    // is now written as *f.
    QTest::newRow("dot-of-another-operand")
            << QByteArray("    Foo @f;\n"
                          "    pass(f).bar();\n")
            << toPointer
            << QByteArray("    Foo *f = new Foo;\n"
                          "    pass(*f).bar();\n");
    // Postfix ++ binds tighter than *, so "*n++" would move the pointer on. The parentheses make
    // it count up the int.
    QTest::newRow("postfix-operator")
            << QByteArray("    int @n;\n"
                          "    n++;\n")
            << toPointer
            << QByteArray("    int *n = new int;\n"
                          "    (*n)++;\n");
    // The initializer after the equals sign has to become the constructor argument of the new
    // object, or the pointer would be set to a Foo.
    QTest::newRow("object-from-call")
            << QByteArray("    Foo @f = make();\n"
                          "    takeRef(f);\n")
            << toPointer
            << QByteArray("    Foo *f = new Foo(make());\n"
                          "    takeRef(*f);\n");
    QTest::newRow("object-constructor-arguments")
            << QByteArray("    Foo @f(1, 2);\n"
                          "    f.bar();\n")
            << toPointer
            << QByteArray("    Foo *f = new Foo(1, 2);\n"
                          "    f->bar();\n");
    // A reference does not own an object, so no new is written: the pointer takes the address of
    // what was named.
    QTest::newRow("reference")
            << QByteArray("    Foo &@r = global;\n"
                          "    r.bar();\n")
            << toPointer
            << QByteArray("    Foo *r = &global;\n"
                          "    r->bar();\n");
    // The pointer points to what the reference named, never to a copy.
    QTest::newRow("reference-to-dereferenced-pointer")
            << QByteArray("    Foo *p = &global;\n"
                          "    Foo &@r = *p;\n"
                          "    r.bar();\n")
            << toPointer
            << QByteArray("    Foo *p = &global;\n"
                          "    Foo *r = &*p;\n"
                          "    r->bar();\n");
    // The call and the index bind tighter than &, so this is the address of element 0 and needs no
    // parentheses.
    QTest::newRow("reference-to-element")
            << QByteArray("    Foo &@r = self(&global)[0];\n"
                          "    r.bar();\n")
            << toPointer
            << QByteArray("    Foo *r = &self(&global)[0];\n"
                          "    r->bar();\n");
    // A plain assignment through the reference needs a star now; "v = 1" would otherwise try to
    // set the pointer.
    QTest::newRow("reference-to-member")
            << QByteArray("    int &@v = global.value;\n"
                          "    v = 1;\n")
            << toPointer
            << QByteArray("    int *v = &global.value;\n"
                          "    *v = 1;\n");
    // pass returns a Foo &, so the call names an object whose address can be taken, unlike make(),
    // which returns a value.
    QTest::newRow("reference-from-reference-call")
            << QByteArray("    Foo &@r = pass(global);\n"
                          "    r.bar();\n")
            << toPointer
            << QByteArray("    Foo *r = &pass(global);\n"
                          "    r->bar();\n");
    // A reference to a non-const object is bound to an object, whatever the
    // call's type says: never a copy.
    QTest::newRow("reference-from-typedef-reference-call")
            << QByteArray("    List list;\n"
                          "    Foo &@first = list.front();\n"
                          "    first.bar();\n")
            << toPointer
            << QByteArray("    List list;\n"
                          "    Foo *first = &list.front();\n"
                          "    first->bar();\n");
    // The type of the call stays unknown, yet a non-const reference cannot be bound to a
    // temporary. There must be an object, so taking its address is right without the type.
    QTest::newRow("reference-from-unresolved-call")
            << QByteArray("    Vec<Foo> v;\n"
                          "    Foo &@first = v.front();\n"
                          "    first.bar();\n")
            << toPointer
            << QByteArray("    Vec<Foo> v;\n"
                          "    Foo *first = &v.front();\n"
                          "    first->bar();\n");
    // A const reference could hold a temporary, so here the type of the call decides. The typedef
    // leads to Foo &, hence an address and not a copy.
    QTest::newRow("const-reference-from-typedef-reference-call")
            << QByteArray("    List list;\n"
                          "    const Foo &@first = list.front();\n"
                          "    (void)first.value;\n")
            << toPointer
            << QByteArray("    List list;\n"
                          "    const Foo *first = &list.front();\n"
                          "    (void)first->value;\n");
    // Only a temporary, bound to a const reference, is copied.
    QTest::newRow("const-reference-to-temporary")
            << QByteArray("    const Foo &@r = make();\n"
                          "    (void)r.value;\n")
            << toPointer
            << QByteArray("    const Foo *r = new Foo(make());\n"
                          "    (void)r->value;\n");
    // The capture drops its &. The lambda then copies the pointer, which still leads to the same
    // object.
    QTest::newRow("captured-by-reference")
            << QByteArray("    Foo @f;\n"
                          "    auto l = [&f] { f.bar(); };\n")
            << toPointer
            << QByteArray("    Foo *f = new Foo;\n"
                          "    auto l = [f] { f->bar(); };\n");
    // Both captures end up as &p. The second one copied only the pointer, so the two lambdas
    // shared one Foo; with [p] the second would now get a Foo of its own.
    QTest::newRow("pointer-captured-by-reference")
            << QByteArray("    Foo *@p = new Foo;\n"
                          "    auto l = [&p] { p->bar(); };\n"
                          "    auto m = [p] { p->bar(); };\n")
            << toStack
            << QByteArray("    Foo p;\n"
                          "    auto l = [&p] { p.bar(); };\n"
                          "    auto m = [&p] { p.bar(); };\n");
    // An operator a macro body applies stays; the operand in the argument
    // gets what the old variable gave it.
    QTest::newRow("dot-from-macro-body")
            << QByteArray("    Foo @f;\n"
                          "    CALLD(f);\n")
            << toPointer
            << QByteArray("    Foo *f = new Foo;\n"
                          "    CALLD((*f));\n");
    // The argument is edited once but used twice: the macro yields "(*f).bar(); (*f).bar()".
    // Without the parentheses the dot would bind first and be applied to the pointer.
    QTest::newRow("argument-expanded-twice")
            << QByteArray("    Foo @f;\n"
                          "    TWICE(f);\n")
            << toPointer
            << QByteArray("    Foo *f = new Foo;\n"
                          "    TWICE((*f));\n");
    // Here the arrow itself is written in the argument, so it can be replaced like one outside a
    // macro.
    QTest::newRow("arrow-written-in-macro-argument")
            << QByteArray("    Foo *@p = new Foo;\n"
                          "    ID(p->bar());\n")
            << toStack
            << QByteArray("    Foo p;\n"
                          "    ID(p.bar());\n");
    // auto now stands for Foo *, so the type on the left does not have to be touched.
    QTest::newRow("auto-object")
            << QByteArray("    auto @f = Foo();\n"
                          "    f.bar();\n")
            << toPointer
            << QByteArray("    auto f = new Foo();\n"
                          "    f->bar();\n");
}

void tst_PointerObject::converts()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, offer);
    QFETCH(QByteArray, expected);

    const QByteArray original = inFunction(source);
    QString error;
    // A file with an expected text. The same object keeps it for matchesExpected further down.
    QVERIFY2(m_case.load({{"main.cpp", original, inFunction(expected)}}, &error),
             qPrintable(error));
    // Exactly one of the two offers may appear: a declaration that could be turned both ways would
    // fail here, before anything is changed.
    QCOMPARE(pointerObjectOffers(), QStringList{offer});
    QVERIFY2(m_case.perform(offer, &error), qPrintable(error));
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));

    QTextDocument *document = m_case.editorWidget()->document();
    // One undo has to bring back the whole original, so declaration and uses must have been
    // changed in a single step. The cursor mark was never in the document and is removed before
    // comparing.
    document->undo();
    QCOMPARE(document->toPlainText(), QString::fromUtf8(original).remove(QLatin1Char('@')));
}

void tst_PointerObject::offersNothing_data()
{
    // The rows hold complete sources, already wrapped, because the last one needs a pointer
    // outside of any function.
    QTest::addColumn<QByteArray>("source");

    QTest::newRow("pointer-to-pointer") << inFunction("    Foo **@pp = nullptr;\n");
    QTest::newRow("reference-to-pointer")
            << inFunction("    Foo *p = nullptr;\n    Foo *&@rp = p;\n");
    // The cursor has to be on the declared name; a later use of the same variable does not count.
    QTest::newRow("cursor-on-use") << inFunction("    Foo *p = new Foo;\n    @p->bar();\n");
    // &p has the type Foo **. With an object in place of the pointer it would be a Foo *, and pp
    // could not be set from it.
    QTest::newRow("address-of-pointer")
            << inFunction("    Foo *@p = new Foo;\n    Foo **pp = &p;\n    (void)pp;\n");
    // The pointer is not made by new and is later set to an existing object. An object in its
    // place would become a copy of global.
    QTest::newRow("pointer-assigned")
            << inFunction("    Foo *@p;\n    p = &global;\n    p->bar();\n");
    // Moving a pointer has no counterpart on an object; "++p" would call an operator of Foo.
    QTest::newRow("pointer-incremented")
            << inFunction("    Foo *@p = new Foo;\n    ++p;\n");
    QTest::newRow("auto-without-initializer") << inFunction("    auto @a;\n");
    QTest::newRow("member-of-local-class")
            << inFunction("    struct Local { Foo *@member; };\n");
    QTest::newRow("parameter") << inFunction("    (void)@x;\n");
    // new made four objects, and a single Foo on the stack cannot stand for them; p[1] would have
    // no meaning.
    QTest::newRow("array-new")
            << inFunction("    Foo *@p = new Foo[4];\n    p[1].bar();\n    delete[] p;\n");
    // A copy in the lambda has no pointer counterpart.
    QTest::newRow("captured-by-copy")
            << inFunction("    Foo @f;\n    auto l = [f] { (void)f.value; };\n");
    // The call's result may be a reference: a copy would be another object.
    QTest::newRow("const-reference-from-unresolved-call")
            << inFunction("    Vec<Foo> v;\n    const Foo &@first = v.front();\n"
                          "    (void)first.value;\n");
    // A copy made with new would move from the argument.
    QTest::newRow("rvalue-reference-from-call")
            << inFunction("    Foo &&@r = moved(global);\n    r.bar();\n");
    // An & put in front would bind to x alone and not to the whole conditional expression.
    QTest::newRow("reference-to-conditional")
            << inFunction("    Foo &@r = x ? global : *self(nullptr);\n    r.bar();\n");
    // The macro may delete its argument: the stack object would be freed.
    QTest::newRow("delete-from-macro-body")
            << inFunction("    Foo *@p = new Foo;\n    p->bar();\n    DEL(p);\n");
    // The arrow stands in the body of CALL, which may be used elsewhere with real pointers, so it
    // cannot be rewritten for this one use.
    QTest::newRow("arrow-from-macro-body")
            << inFunction("    Foo *@p = new Foo;\n    CALL(p);\n");
    // The name p comes from the macro body. At the place of use there is no p that could be
    // changed, yet the arrow would no longer fit.
    QTest::newRow("use-written-by-macro-body")
            << inFunction("    Foo *@p = new Foo;\n    BAR_OF_P;\n");
    QTest::newRow("declared-by-macro") << inFunction("    DECL(@p);\n    p->bar();\n");
    // The object would be a Foo, not the Derived that was made.
    QTest::newRow("derived-object")
            << inFunction("    Foo *@p = new Derived;\n    p->bar();\n    delete p;\n");
    // Without a type to make, the pointer would point to nothing.
    QTest::newRow("object-of-unnamed-type")
            << inFunction("    decltype(global) @g;\n    g.bar();\n");
    // Written without the wrapper, as g has to be declared outside of a function; only local
    // variables are converted.
    QTest::newRow("global")
            << QByteArray("struct Foo { void bar(); };\n"
                          "Foo *@g = nullptr;\n"
                          "void f() { g->bar(); }\n");
}

void tst_PointerObject::offersNothing()
{
    QFETCH(QByteArray, source);

    QString error;
    // No expected text is needed, since nothing is performed. An error in loading is reported
    // apart from an unwanted offer.
    QVERIFY2(m_case.load({{"main.cpp", source, QByteArray()}}, &error), qPrintable(error));
    QCOMPARE(pointerObjectOffers(), QStringList());
}

// Declarations outside the one function of the rows above.
void tst_PointerObject::convertsWholeFile_data()
{
    // Both columns hold a whole file, since a template has to surround the function and inFunction
    // offers no room for that.
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("expected");

    // The printed name of the type would lose the pack expansion.
    const QByteArray tuple = "template<class... T> struct Tuple { Tuple(T... t); int size; };\n";
    // The type is needed twice in the result, once before the star and once after new, and both
    // times the dots of Args&&... have to be there.
    QTest::newRow("pack-expansion-in-type")
            << tuple + "template<class... Args>\n"
                       "int count(Args &&... args)\n"
                       "{\n"
                       "    Tuple<Args&&...> @t(static_cast<Args &&>(args)...);\n"
                       "    return t.size;\n"
                       "}\n"
            << tuple + "template<class... Args>\n"
                       "int count(Args &&... args)\n"
                       "{\n"
                       "    Tuple<Args&&...> *t = new Tuple<Args&&...>("
                       "static_cast<Args &&>(args)...);\n"
                       "    return t->size;\n"
                       "}\n";
}

void tst_PointerObject::convertsWholeFile()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, expected);

    QString error;
    // The same steps as in converts, but on the source as it stands and always towards the
    // pointer, which is why the table has no column for the offer.
    QVERIFY2(m_case.load({{"main.cpp", original, expected}}, &error), qPrintable(error));
    QCOMPARE(pointerObjectOffers(), QStringList{toPointer});
    QVERIFY2(m_case.perform(toPointer, &error), qPrintable(error));
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));
}

// Starts the test with a QApplication when Qt Widgets is in use, as the editor widget asked for
// its document in converts requires one. The moc output must follow the class it belongs to.
QTEST_MAIN(tst_PointerObject)
#include "tst_pointerobject.moc"
