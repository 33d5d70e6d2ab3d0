/*
 * Checks how Context behaves as an ordered list of ids and how IContext stores and hands out its
 * fields. Equality runs from a data table, editing takes one list through a chain of changes, and
 * the last two tests read an object's fields directly and through overridden getters. The tests
 * share no state, so their order does not matter.
 */
#include <core/context.h>

#include <QWidget>
#include <QtTest>

using namespace Core;

Q_DECLARE_METATYPE(Core::Context)

class tst_Context : public QObject
{
    Q_OBJECT

private slots:
    void equality_data();
    void equality();
    void editing();
    void contextObjectFields();
    void gettersOverridden();
};

void tst_Context::equality_data()
{
    QTest::addColumn<Context>("a");
    QTest::addColumn<Context>("b");
    QTest::addColumn<bool>("equal");
    const Id x("Tst.X");
    const Id y("Tst.Y");
    QTest::newRow("same-order") << Context(x, y) << Context(x, y) << true;
    QTest::newRow("other-order") << Context(x, y) << Context(y, x) << false;
    QTest::newRow("subset") << Context(x, y) << Context(x) << false;
    // Repeated ids count: {x, x} has two entries and so differs from {x}.
    QTest::newRow("duplicate") << Context(x, x) << Context(x) << false;
    QTest::newRow("both-empty") << Context() << Context() << true;
}

void tst_Context::equality()
{
    QFETCH(Context, a);
    QFETCH(Context, b);
    QFETCH(bool, equal);
    QCOMPARE(a == b, equal);
    QCOMPARE(a != b, !equal);
}

void tst_Context::editing()
{
    const Id x("Tst.X");
    const Id y("Tst.Y");
    const Id z("Tst.Z");
    Context c(x);
    // Adding keeps the repeated x, so {x} becomes {x, y, x}; with z put in front the size is 4.
    c.add(Context(y, x));
    c.prepend(z);
    QCOMPARE(c.size(), 4);
    QVERIFY(!c.isEmpty());
    const QList<Id> inOrder(c.begin(), c.end());
    QCOMPARE(inOrder, QList<Id>({z, x, y, x}));
    QCOMPARE(c.at(0), z);
    // x sits at 1 and at 3, and the first match is reported.
    QCOMPARE(c.indexOf(x), 1);
    QCOMPARE(c.indexOf(Id("Tst.Absent")), -1);
    QVERIFY(c.contains(y));
    // Removal goes by position: only the x at 1 leaves, the one at the end stays.
    c.removeAt(1);
    QCOMPARE(c, Context(z, y, x));
    QVERIFY(Context().isEmpty());
}

void tst_Context::contextObjectFields()
{
    IContext object;
    QCOMPARE(QByteArray(object.metaObject()->className()), QByteArray("Core::IContext"));
    // Nothing of its own in the meta-object beyond the class name.
    QCOMPARE(object.metaObject()->methodCount(), QObject::staticMetaObject.methodCount());
    QCOMPARE(object.metaObject()->propertyCount(), QObject::staticMetaObject.propertyCount());
    QVERIFY(object.context().isEmpty());
    QVERIFY(!object.widget());
    QVERIFY(object.contextHelpId().isEmpty());

    auto widget = new QWidget;
    object.setContext(Context(Id("Tst.Editor")));
    object.setWidget(widget);
    object.setContextHelpId(QStringLiteral("help.editor"));
    QCOMPARE(object.widget(), widget);

    // The object must notice that its widget is gone and return null, while its other fields stay
    // as set.
    delete widget;
    QVERIFY(!object.widget());
    QCOMPARE(object.context(), Context(Id("Tst.Editor")));
    QCOMPARE(object.contextHelpId(), QStringLiteral("help.editor"));
}

namespace {
// Owners may override the getters, and callers only hold an IContext.
class FixedContext : public IContext
{
public:
    Context context() const override { return Context(Id("Tst.Fixed")); }
    QString contextHelpId() const override { return QStringLiteral("help.fixed"); }
};
} // namespace

void tst_Context::gettersOverridden()
{
    FixedContext fixed;
    // Calling through the base pointer shows that the getters are virtual; otherwise the empty
    // base fields would come back.
    const IContext *object = &fixed;
    QCOMPARE(object->context(), Context(Id("Tst.Fixed")));
    QCOMPARE(object->contextHelpId(), QStringLiteral("help.fixed"));
}

QTEST_MAIN(tst_Context)

#include "tst_context.moc"
