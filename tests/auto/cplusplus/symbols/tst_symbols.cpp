/*
 * Checks symbols and their scopes on objects put together by hand: a Control makes names, types
 * and symbols, addMember() hangs them into a scope, and the queries are compared with what was put
 * in. Only the position test tokenizes real text. A scope numbers its members in order, looks them
 * up by identifier or operator, and accepts a symbol only while no other scope holds it.
 * Functions, templates and methods are scopes too, whose arguments or parameters are the members
 * in front of a body or declaration, so the order of the addMember() calls decides what the
 * queries answer.
 */
#include <cplusplus/control.h>
#include <cplusplus/literals.h>
#include <cplusplus/names.h>
#include <cplusplus/symbols.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>

#include <testlib/capturefd.h>

#include "../countedargument.h"

#include <QtTest>

using namespace CPlusPlus;

namespace {

// Records the walk as "pre X", "visit X", "post X" with the symbols' names.
class RecordingVisitor : public SymbolVisitor
{
public:
    // Answering false leaves out visit() and all the children, but postVisit() still follows, so
    // pre and post stay paired.
    bool preVisit(Symbol *symbol) override
    {
        events.append("pre " + spelling(symbol));
        return enter;
    }
    void postVisit(Symbol *symbol) override { events.append("post " + spelling(symbol)); }

    // One override for each kind that is to be recorded. A kind without one would leave only its
    // pre and post in the events, as nothing else here appends a visit.
    bool visit(Class *symbol) override { return record(symbol); }
    bool visit(BaseClass *symbol) override { return record(symbol); }
    bool visit(Declaration *symbol) override { return record(symbol); }
    bool visit(Function *symbol) override { return record(symbol); }
    bool visit(Argument *symbol) override { return record(symbol); }
    bool visit(ObjCProtocol *symbol) override { return record(symbol); }
    bool visit(ObjCBaseProtocol *symbol) override { return record(symbol); }
    bool visit(ObjCMethod *symbol) override { return record(symbol); }
    bool visit(ObjCClass *symbol) override { return record(symbol); }
    bool visit(ObjCBaseClass *symbol) override { return record(symbol); }

    bool enter = true;
    QStringList events;

private:
    // Nameless symbols and names without an identifier, such as an operator's, come out as "?", so
    // a null name is not followed.
    static QString spelling(Symbol *symbol)
    {
        const Identifier *id = symbol->name() ? symbol->name()->identifier() : nullptr;
        return id ? QString::fromLatin1(id->chars()) : QStringLiteral("?");
    }
    bool record(Symbol *symbol)
    {
        events.append("visit " + spelling(symbol));
        return true;
    }
};

} // namespace

class tst_Symbols : public QObject
{
    Q_OBJECT

private slots:
    void emptyScopeFindsNothing();
    void tableGrowth_data();
    void tableGrowth();
    void findReturnsLastEntered();
    void findByKindOfName_data();
    void findByKindOfName();
    void foreignScopeAddIsRefused();
    void secondEnclosingScopeIsReported();
    void enclosingScopes();
    void withoutTranslationUnit();
    void positionFromToken();
    void copyKeepsUnavailable();
    void visitorProtocol();
    void argumentCounts_data();
    void argumentCounts();
    void defaultArguments_data();
    void defaultArguments();
    void signatureEquality();
    void argumentQueriesAreLinear();
    void functionTypeFlags();
    void templateDeclaration();
    void objCMethodArguments();
};

void tst_Symbols::emptyScopeFindsNothing()
{
    Control control;
    // Nothing has been added, so the scope has no table yet: members() is null, and memberBegin()
    // and memberEnd() are both null, which makes a loop between them end at once.
    Namespace *scope = control.newNamespace(0, nullptr);
    QCOMPARE(scope->memberCount(), 0);
    QVERIFY(scope->isEmpty());
    QVERIFY(!scope->memberAt(0));
    QVERIFY(!scope->memberBegin());
    QVERIFY(!scope->memberEnd());
    QVERIFY(!scope->members());
    QVERIFY(!scope->find(control.identifier("x")));
    QVERIFY(!scope->find(OperatorNameId::PlusOp));
}

void tst_Symbols::tableGrowth_data()
{
    QTest::addColumn<int>("members");
    QTest::addColumn<int>("buckets");
    QTest::addColumn<int>("allocated");

    // The buckets double once the members before the newest reach three fifths of them: the 5th
    // member has 4 before it, 4 of 8 is too few and 8 stays; the 6th has 5, which is above 4.8,
    // and brings 16. The symbol array starts with 4 places and doubles only when a member no
    // longer fits, so 4 members still need 4 places and the 5th needs 8. The two sizes therefore
    // grow at different counts.
    QTest::newRow("1") << 1 << 4 << 4;
    QTest::newRow("3") << 3 << 4 << 4;
    QTest::newRow("4") << 4 << 8 << 4;
    QTest::newRow("5") << 5 << 8 << 8;
    QTest::newRow("6") << 6 << 16 << 8;
    QTest::newRow("9") << 9 << 16 << 16;
    QTest::newRow("11") << 11 << 32 << 16;
    QTest::newRow("21") << 21 << 64 << 32;
}

void tst_Symbols::tableGrowth()
{
    QFETCH(int, members);
    QFETCH(int, buckets);
    QFETCH(int, allocated);

    Control control;
    Namespace *scope = control.newNamespace(0, nullptr);
    for (int i = 0; i < members; ++i)
        scope->addMember(control.newDeclaration(0, control.identifier(QByteArray::number(i).prepend('m'))));
    QCOMPARE(scope->memberCount(), members);
    QCOMPARE(scope->members()->bucketCount(), buckets);
    QCOMPARE(scope->members()->allocatedSymbols(), allocated);
    QCOMPARE(int(scope->memberEnd() - scope->memberBegin()), members);
    // Every member stays findable through the rehashes, at its index.
    for (int i = 0; i < members; ++i) {
        Symbol *member = scope->memberAt(i);
        QCOMPARE(member->index(), i);
        QCOMPARE(member->enclosingScope(), scope);
        QCOMPARE(scope->find(member->name()->identifier()), member);
    }
}

void tst_Symbols::findReturnsLastEntered()
{
    Control control;
    Namespace *scope = control.newNamespace(0, nullptr);
    const Identifier *x = control.identifier("x");
    Declaration *first = control.newDeclaration(0, x);
    Declaration *second = control.newDeclaration(0, x);
    scope->addMember(first);
    scope->addMember(control.newDeclaration(0, control.identifier("y")));
    scope->addMember(second);
    QCOMPARE(scope->find(x), second);
    // Any identifier of the same text, also from another control.
    Control other;
    QCOMPARE(scope->find(other.identifier("x")), second);
}

void tst_Symbols::findByKindOfName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("byIdentifier");
    QTest::addColumn<bool>("byPlusOperator");

    // A member is entered under the identifier its name rests on: the template-id, the destructor,
    // the selector and A::vector are all found by "vector". An operator is found only by its own
    // kind, and a conversion has neither, so no lookup here reaches it.
    QTest::newRow("identifier") << "identifier" << true << false;
    QTest::newRow("template-id") << "template-id" << true << false;
    QTest::newRow("destructor") << "destructor" << true << false;
    QTest::newRow("selector") << "selector" << true << false;
    QTest::newRow("operator+") << "operator+" << false << true;
    QTest::newRow("operator-") << "operator-" << false << false;
    QTest::newRow("qualified A::vector") << "qualified" << true << false;
    QTest::newRow("conversion") << "conversion" << false << false;
}

void tst_Symbols::findByKindOfName()
{
    QFETCH(QString, kind);
    QFETCH(bool, byIdentifier);
    QFETCH(bool, byPlusOperator);

    Control control;
    const Identifier *vector = control.identifier("vector");
    const FullySpecifiedType intType(control.integerType(IntegerType::Int));
    const Name *name = nullptr;
    if (kind == "identifier")
        name = vector;
    else if (kind == "template-id")
        name = control.templateNameId(vector, false, &intType, 1);
    else if (kind == "destructor")
        name = control.destructorNameId(vector);
    else if (kind == "selector") {
        const Name *parts[] = {vector};
        name = control.selectorNameId(parts, 1, true);
    }
    else if (kind == "operator+")
        name = control.operatorNameId(OperatorNameId::PlusOp);
    else if (kind == "operator-")
        name = control.operatorNameId(OperatorNameId::MinusOp);
    else if (kind == "qualified")
        name = control.qualifiedNameId(control.identifier("A"), vector);
    else if (kind == "conversion")
        name = control.conversionNameId(intType);

    Namespace *scope = control.newNamespace(0, nullptr);
    Declaration *member = control.newDeclaration(0, name);
    scope->addMember(member);
    // A lookup that fails gives null, which is not the member, so both outcomes come down to one
    // comparison.
    QCOMPARE(scope->find(vector) == member, byIdentifier);
    QCOMPARE(scope->find(OperatorNameId::PlusOp) == member, byPlusOperator);
}

void tst_Symbols::foreignScopeAddIsRefused()
{
    Control control;
    Namespace *first = control.newNamespace(0, nullptr);
    Namespace *second = control.newNamespace(0, nullptr);
    const Identifier *x = control.identifier("x");
    Declaration *other = control.newDeclaration(0, control.identifier("other"));
    Declaration *member = control.newDeclaration(0, x);
    // The second scope gets a member first, so that the refused add meets a scope with a table and
    // that table can be seen unchanged.
    second->addMember(other);
    first->addMember(member);

    TestLib::CaptureFd capture(stderr);
    // The failed condition is printed to stderr and the program goes on; the symbol keeps its
    // first scope and index, and the second scope keeps its one member.
    second->addMember(member);
    const QByteArray printed = capture.finish();

    QCOMPARE(printed, QByteArray("SOFT ASSERT: \"! symbol->_enclosingScope || "
                                 "symbol->enclosingScope() == _owner\" in file cplusplus/Scope, "
                                 "line 112\n"));
    QCOMPARE(member->enclosingScope(), first);
    QCOMPARE(member->index(), 0);
    QCOMPARE(first->memberCount(), 1);
    QCOMPARE(first->find(x), member);
    QCOMPARE(second->memberCount(), 1);
    QVERIFY(!second->find(x));
    QCOMPARE(second->memberAt(0), other);
}

void tst_Symbols::secondEnclosingScopeIsReported()
{
    Control control;
    Namespace *first = control.newNamespace(0, nullptr);
    Namespace *second = control.newNamespace(0, nullptr);
    Declaration *symbol = control.newDeclaration(0, nullptr);
    symbol->setEnclosingScope(first);

    TestLib::CaptureFd capture(stderr);
    // Unlike addMember() with a foreign symbol, setting the scope directly reports the second
    // scope but still takes it.
    symbol->setEnclosingScope(second);
    QCOMPARE(capture.finish(),
             QByteArray("SOFT ASSERT: \"! _enclosingScope\" in file cplusplus/Symbol, line 238\n"));
    QCOMPARE(symbol->enclosingScope(), second);
    symbol->resetEnclosingScope();
    QVERIFY(!symbol->enclosingScope());
}

void tst_Symbols::enclosingScopes()
{
    Control control;
    Namespace *global = control.newNamespace(0, nullptr);
    Class *outer = control.newClass(0, control.identifier("Outer"));
    Class *inner = control.newClass(0, control.identifier("Inner"));
    Function *method = control.newFunction(0, control.identifier("f"));
    Block *body = control.newBlock(0);
    Declaration *local = control.newDeclaration(0, control.identifier("v"));
    // Each scope goes into the one around it, giving the chain global, Outer, Inner, f, body, v
    // that the queries climb.
    global->addMember(outer);
    outer->addMember(inner);
    inner->addMember(method);
    method->addMember(body);
    body->addMember(local);

    QVERIFY(!outer->enclosingClass());
    QCOMPARE(inner->enclosingClass(), outer);
    QCOMPARE(inner->enclosingNamespace(), global);
    QCOMPARE(local->enclosingBlock(), body);
    QCOMPARE(local->enclosingFunction(), method);
    // The nearest class wins: from v the walk passes body and f and stops at Inner, not at Outer.
    QCOMPARE(local->enclosingClass(), inner);
    // The walk starts at the enclosing scope, never at the symbol itself.
    QVERIFY(!body->enclosingBlock());
    QVERIFY(!local->enclosingTemplate());
    QVERIFY(!local->enclosingEnum());
}

void tst_Symbols::withoutTranslationUnit()
{
    Control control;
    // The 7 is a token index and is kept as given, but without a translation unit it cannot be
    // turned into a place, so line and column are 0 and the file is null.
    Declaration *symbol = control.newDeclaration(7, control.identifier("x"));
    QCOMPARE(symbol->sourceLocation(), 7u);
    QCOMPARE(symbol->line(), 0u);
    QCOMPARE(symbol->column(), 0u);
    QVERIFY(!symbol->fileId());
    QVERIFY(!symbol->isGenerated());
    // The hash code comes from the name's identifier and follows setName(): without a name it is
    // 0.
    QCOMPARE(symbol->hashCode(), control.identifier("x")->hashCode());
    symbol->setName(nullptr);
    QCOMPARE(symbol->hashCode(), 0u);
}

void tst_Symbols::positionFromToken()
{
    Control control;
    TranslationUnit unit(&control, control.stringLiteral("/p/a.cpp", 8));
    const QByteArray source = "int a;\n  int bb;\n";
    unit.setSource(source.constData(), std::size_t(source.size()));
    unit.tokenize();
    // 0 means not found, which the check after the loop relies on.
    unsigned bb = 0;
    for (unsigned i = 0; i < unit.tokenCount(); ++i) {
        // Of the identifiers a and bb only the second has two characters. The kind is tested
        // first, so the literal is read for identifiers only.
        if (unit.tokenAt(i).kind == T_IDENTIFIER && unit.tokenAt(i).literal->size() == 2)
            bb = i;
    }
    QVERIFY(bb);
    Declaration symbol(&unit, bb, nullptr);
    int line = 0;
    int column = 0;
    // The unit's own answer is the yardstick, so the test does not fix how lines and columns are
    // counted, only that the symbol agrees and the line is above 0.
    unit.getTokenStartPosition(bb, &line, &column);
    QVERIFY(line > 0);
    QCOMPARE(symbol.line(), unsigned(line));
    QCOMPARE(symbol.column(), unsigned(column));
    QCOMPARE(QByteArray(symbol.fileName()), QByteArray("/p/a.cpp"));
    QVERIFY(!symbol.isGenerated());
    // Past the last token: the empty token's position.
    Declaration past(&unit, 1000, nullptr);
    QCOMPARE(past.sourceLocation(), 1000u);
    QCOMPARE(past.fileId(), unit.fileId());
}

void tst_Symbols::copyKeepsUnavailable()
{
    Control control;
    Declaration *source = control.newDeclaration(3, control.identifier("x"));
    source->setStorage(Symbol::Static);
    source->setVisibility(Symbol::Protected);
    source->setDeprecated(true);
    Declaration *target = control.newDeclaration(0, nullptr);
    // Set on the target only: copy() replaces the name, location, storage, visibility and
    // deprecation, but must leave this flag standing although the source does not have it.
    target->setUnavailable(true);
    target->copy(source);
    QCOMPARE(target->name(), source->name());
    QCOMPARE(target->hashCode(), source->hashCode());
    QCOMPARE(target->sourceLocation(), 3u);
    QVERIFY(target->isStatic());
    QVERIFY(target->isProtected());
    QVERIFY(target->isDeprecated());
    QVERIFY(target->isUnavailable());
}

void tst_Symbols::visitorProtocol()
{
    Control control;
    Class *klass = control.newClass(0, control.identifier("C"));
    BaseClass *base = control.newBaseClass(0, control.identifier("B"));
    // Base classes and members are added by separate calls. The walk takes the base first, then
    // the member, and the class's own post event closes after both.
    klass->addBaseClass(base);
    klass->addMember(control.newDeclaration(0, control.identifier("m")));

    RecordingVisitor visitor;
    visitor.accept(klass);
    QCOMPARE(visitor.events, QStringList({"pre C", "visit C", "pre B", "visit B", "post B",
                                          "pre m", "visit m", "post m", "post C"}));

    RecordingVisitor refusing;
    refusing.enter = false;
    refusing.accept(klass);
    QCOMPARE(refusing.events, QStringList({"pre C", "post C"}));

    RecordingVisitor none;
    none.accept(nullptr);
    QVERIFY(none.events.isEmpty());

    // A protocol's walk reaches its base protocols and none of its methods.
    ObjCProtocol *protocol = control.newObjCProtocol(0, control.identifier("P"));
    protocol->addProtocol(control.newObjCBaseProtocol(0, control.identifier("Q")));
    protocol->addMember(control.newObjCMethod(0, control.identifier("method")));
    RecordingVisitor protocolVisitor;
    protocolVisitor.accept(protocol);
    QCOMPARE(protocolVisitor.events,
             QStringList({"pre P", "visit P", "pre Q", "visit Q", "post Q", "post P"}));

    // A class: base class, protocols, then members.
    ObjCClass *objcClass = control.newObjCClass(0, control.identifier("K"));
    objcClass->setBaseClass(control.newObjCBaseClass(0, control.identifier("S")));
    objcClass->addProtocol(control.newObjCBaseProtocol(0, control.identifier("Q")));
    objcClass->addMember(control.newObjCMethod(0, control.identifier("run")));
    RecordingVisitor classVisitor;
    classVisitor.accept(objcClass);
    QCOMPARE(classVisitor.events,
             QStringList({"pre K", "visit K", "pre S", "visit S", "post S", "pre Q", "visit Q",
                          "post Q", "pre run", "visit run", "post run", "post K"}));
}

namespace {

// A function f whose arguments have the given types (void for "void"),
// the ones from firstDefault on with a default value.
Function *functionWith(Control &control, const QStringList &types, int firstDefault = -1)
{
    // Types are told apart by their exact text: anything but "void" and "void*" becomes int. The
    // arguments are nameless, so only their types, defaults and order make these functions differ.
    Function *function = control.newFunction(0, control.identifier("f"));
    for (int i = 0; i < types.size(); ++i) {
        Argument *argument = control.newArgument(0, nullptr);
        if (types.at(i) == "void")
            argument->setType(control.voidType());
        else if (types.at(i) == "void*")
            argument->setType(control.pointerType(control.voidType()));
        else
            argument->setType(control.integerType(IntegerType::Int));
        // A firstDefault of -1 means no defaults at all. With three types and firstDefault 1, the
        // second and third argument get one and the first stays required.
        if (firstDefault >= 0 && i >= firstDefault)
            argument->setInitializer(control.stringLiteral("1", 1));
        function->addMember(argument);
    }
    return function;
}

} // namespace

void tst_Symbols::argumentCounts_data()
{
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("hasArguments");

    QTest::newRow("()") << QStringList() << 0 << false;
    // One argument of type void is a way of writing none: the member is there, but it is not
    // counted.
    QTest::newRow("(void)") << QStringList{"void"} << 0 << false;
    QTest::newRow("(int)") << QStringList{"int"} << 1 << true;
    QTest::newRow("(int, void*)") << QStringList{"int", "void*"} << 2 << true;
}

void tst_Symbols::argumentCounts()
{
    QFETCH(QStringList, types);
    QFETCH(int, count);
    QFETCH(bool, hasArguments);

    Control control;
    Function *function = functionWith(control, types);
    // A body block is a member but no argument.
    function->addMember(control.newBlock(0));
    QCOMPARE(function->argumentCount(), count);
    QCOMPARE(function->hasArguments(), hasArguments);
    if (count > 0)
        QCOMPARE(function->argumentAt(count - 1), function->memberAt(count - 1));
    // This is the index of the block, which argumentAt() does not hand out.
    QVERIFY(!function->argumentAt(types.size()));
}

void tst_Symbols::defaultArguments_data()
{
    QTest::addColumn<bool>("variadic");
    QTest::addColumn<int>("actual");
    QTest::addColumn<bool>("valid");

    QTest::newRow("0") << false << 0 << false;
    // Three parameters with two defaults take 1 to 3 arguments. An ellipsis lifts the upper bound,
    // so 4 is accepted, but not the lower one: 0 still fails.
    QTest::newRow("1") << false << 1 << true;
    QTest::newRow("2") << false << 2 << true;
    QTest::newRow("3") << false << 3 << true;
    QTest::newRow("4") << false << 4 << false;
    QTest::newRow("4 with an ellipsis") << true << 4 << true;
    QTest::newRow("0 with an ellipsis") << true << 0 << false;
}

void tst_Symbols::defaultArguments()
{
    QFETCH(bool, variadic);
    QFETCH(int, actual);
    QFETCH(bool, valid);

    // f(int a, int b = 1, int c = 2)
    Control control;
    Function *function = functionWith(control, {"int", "int", "int"}, 1);
    function->setVariadic(variadic);
    QCOMPARE(function->minimumArgumentCount(), 1);
    QCOMPARE(function->maybeValidPrototype(actual), valid);
}

void tst_Symbols::signatureEquality()
{
    Control control;
    Control other;
    Function *f = functionWith(control, {"int", "void*"});
    Function *g = functionWith(other, {"int", "void*"});
    f->setReturnType(control.integerType(IntegerType::Int));
    // The return types int and double differ, yet the signatures are equal: the return type is no
    // part of them. The argument types come from two controls, so they have to be compared by what
    // they are and not by which control made them.
    g->setReturnType(other.floatType(FloatType::Double));
    QVERIFY(f->isSignatureEqualTo(g));
    QVERIFY(!f->isSignatureEqualTo(nullptr));

    g->setConst(true);
    QVERIFY(!f->isSignatureEqualTo(g));
    QVERIFY(!g->isSignatureEqualTo(f));
    g->setConst(false);
    g->setVolatile(true);
    QVERIFY(!f->isSignatureEqualTo(g));
    g->setVolatile(false);

    Function *fewer = functionWith(other, {"int"});
    QVERIFY(!f->isSignatureEqualTo(fewer));
    Function *renamed = functionWith(other, {"int", "void*"});
    renamed->setName(other.identifier("h"));
    QVERIFY(!f->isSignatureEqualTo(renamed));
}

void tst_Symbols::argumentQueriesAreLinear()
{
    // f(int, ..., int = 0) { }: each query walks the members once, not once
    // per argument.
    const int count = 2000;
    // Both functions get 2000 arguments, of which the last has a default, so 1999 are required.
    // The block behind them is a member that the argument queries must not count.
    auto make = [count](Control &control) {
        Function *function = control.newFunction(0, control.identifier("f"));
        const FullySpecifiedType intType(control.integerType(IntegerType::Int));
        for (int i = 0; i < count; ++i) {
            // Made with new, as the control's newArgument() would not give a counting argument;
            // addSymbol() hands it to the control, and nothing here deletes it.
            auto argument = new CountedArgument(control.translationUnit(), 0, nullptr);
            control.addSymbol(argument);
            argument->setType(intType);
            if (i == count - 1)
                argument->setInitializer(control.stringLiteral("0", 1));
            function->addMember(argument);
        }
        function->addMember(control.newBlock(0));
        return function;
    };
    Control control;
    Control other;
    Function *f = make(control);
    Function *g = make(other);

    // Ten casts for each argument, 20000 in all, leave room for a walk over two functions. A walk
    // for each argument would need about 2000 * 2000 / 2, or 2 million.
    const int bound = 10 * count;
    // The counter is shared by all the arguments and must be reset before each measured query, or
    // the casts of earlier ones would add up.
    CountedArgument::casts = 0;
    QVERIFY(f->isSignatureEqualTo(g));
    QVERIFY2(CountedArgument::casts <= bound,
             qPrintable(QString::number(CountedArgument::casts)));
    CountedArgument::casts = 0;
    QCOMPARE(f->minimumArgumentCount(), count - 1);
    QVERIFY2(CountedArgument::casts <= bound,
             qPrintable(QString::number(CountedArgument::casts)));
    CountedArgument::casts = 0;
    // Between 1999 and 2000 arguments fit: 2000 passes, 2001 is too many and 1998 too few. These
    // are three calls, hence three times the bound.
    QVERIFY(f->maybeValidPrototype(count));
    QVERIFY(!f->maybeValidPrototype(count + 1));
    QVERIFY(!f->maybeValidPrototype(count - 2));
    QVERIFY2(CountedArgument::casts <= 3 * bound,
             qPrintable(QString::number(CountedArgument::casts)));
    CountedArgument::casts = 0;
    QVERIFY(f->hasArguments());
    QVERIFY2(CountedArgument::casts <= bound,
             qPrintable(QString::number(CountedArgument::casts)));

    // A different last argument is still seen.
    g->argumentAt(count - 1)->asArgument()->setType(other.integerType(IntegerType::Long));
    // Only the last pair differs, int against long, so the comparison has to go through to the
    // end.
    QVERIFY(!f->isSignatureEqualTo(g));
}

void tst_Symbols::functionTypeFlags()
{
    Control control;
    Function *function = control.newFunction(0, control.identifier("f"));
    QCOMPARE(function->type().flags(), 0u);
    QCOMPARE(function->type().type(), static_cast<Type *>(function));
    function->setConst(true);
    QVERIFY(function->type().isConst());
    QVERIFY(!function->type().isVolatile());
    QVERIFY(!function->hasReturnType());
    // A return type that has a flag but no type still counts as one.
    FullySpecifiedType onlyUnsigned;
    onlyUnsigned.setUnsigned(true);
    function->setReturnType(onlyUnsigned);
    QVERIFY(function->hasReturnType());

    function->setMethodKey(Function::SignalMethod);
    QVERIFY(function->isSignal());
    QVERIFY(function->isConst());
    // Constness and the signal key share one word without disturbing each other: 32 + 512 = 544,
    // and no other bit is set.
    QCOMPARE(function->flags(), quint32((1u << 5) | (2u << 8)));
    function->setMethodKey(Function::InvokableMethod);
    QVERIFY(!function->isSignal());
    QVERIFY(!function->isSlot());
    QCOMPARE(function->methodKey(), int(Function::InvokableMethod));

    // Kinds without a type answer the undefined one.
    QVERIFY(!control.newBlock(0)->type().isValid());
    QVERIFY(!control.newUsingDeclaration(0, nullptr)->type().isValid());
}

void tst_Symbols::templateDeclaration()
{
    Control control;
    Template *withClass = control.newTemplate(0, nullptr);
    withClass->addMember(control.newTypenameArgument(0, control.identifier("T")));
    Class *klass = control.newClass(0, control.identifier("C"));
    withClass->addMember(klass);
    // The class is taken as the declaration; the member before it is the parameter, here T alone.
    QCOMPARE(withClass->declaration(), klass);
    QCOMPARE(withClass->templateParameterCount(), 1);
    QVERIFY(withClass->templateParameterAt(0)->isTypenameArgument());

    Template *withUsing = control.newTemplate(0, nullptr);
    withUsing->addMember(control.newTypenameArgument(0, control.identifier("T")));
    // A using declaration is not taken for the template's declaration. Without one, no parameters
    // are counted, though T is a member.
    withUsing->addMember(control.newUsingDeclaration(0, control.identifier("u")));
    QVERIFY(!withUsing->declaration());
    QCOMPARE(withUsing->templateParameterCount(), 0);

    QVERIFY(!control.newTemplate(0, nullptr)->declaration());
}

void tst_Symbols::objCMethodArguments()
{
    Control control;
    ObjCMethod *method = control.newObjCMethod(0, control.identifier("setX"));
    method->addMember(control.newArgument(0, control.identifier("x")));
    method->addMember(control.newArgument(0, control.identifier("y")));
    QCOMPARE(method->argumentCount(), 2);
    // The block is a third member and ends the arguments, so the count stays at 2.
    method->addMember(control.newBlock(0));
    QCOMPARE(method->argumentCount(), 2);
    // Asking one control twice for the same text gives the same identifier, so comparing the
    // pointers is enough.
    QCOMPARE(method->argumentAt(1)->name(), control.identifier("y"));
}

QTEST_GUILESS_MAIN(tst_Symbols)

#include "tst_symbols.moc"
