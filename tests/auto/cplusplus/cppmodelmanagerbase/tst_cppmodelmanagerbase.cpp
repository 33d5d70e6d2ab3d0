/*
 * Tests the base class of the code model manager: its single instance, its debug switches and the
 * images in its resources. Two of the tests need a process of their own, one because it must crash
 * and one because it needs another environment. For these runChild() starts this same executable
 * with a mode in an environment variable, and main() acts on the mode before any test is set up.
 * The parent then judges the child by its exit status and output.
 */
#include <cplusplus/cppmodelmanagerbase.h>

#include <QImage>
#include <QProcess>
#include <QtTest>

#include <cstdio>

using namespace CPlusPlus;

// What a child run of this test does instead of the tests.
static const char childMode[] = "TST_CPPMODELMANAGERBASE_CHILD";

class tst_CppModelManagerBase : public QObject
{
    Q_OBJECT

private slots:
    void oneInstance();
    void secondInstanceStops();
    void lookupDebugSwitch_data();
    void lookupDebugSwitch();
    void images();
};

namespace {

// Overrides snapshot() so that oneInstance() can see a call through the base pointer reach the
// derived class.
class Model : public CppModelManagerBase
{
public:
    Snapshot snapshot() const override { return m_snapshot; }
    Snapshot m_snapshot;
};

// Blocks until the child ends or a minute has passed. The caller owns the returned process; both
// callers hold it in a QScopedPointer.
QProcess *runChild(const QString &mode, const QProcessEnvironment &base)
{
    auto child = new QProcess;
    QProcessEnvironment environment = base;
    environment.insert(QLatin1String(childMode), mode);
    child->setProcessEnvironment(environment);
    child->start(QCoreApplication::applicationFilePath(), QStringList());
    child->waitForFinished(60000);
    return child;
}

} // namespace

void tst_CppModelManagerBase::oneInstance()
{
    QVERIFY(!CppModelManagerBase::instance());
    {
        // The inner block ends this object's life, so that the check after it can see instance()
        // become null again and model below can be the next one.
        CppModelManagerBase base;
        QCOMPARE(CppModelManagerBase::instance(), &base);
        QVERIFY(base.snapshot().isEmpty());
        QVERIFY(!base.extension(0, nullptr));
        QCOMPARE(base.metaObject()->className(), "CPlusPlus::CppModelManagerBase");
    }
    QVERIFY(!CppModelManagerBase::instance());

    Model model;
    model.m_snapshot.insert(Document::create(QStringLiteral("a.cpp")));
    CppModelManagerBase *base = CppModelManagerBase::instance();
    QCOMPARE(base, &model);
    QCOMPARE(base->snapshot().size(), 1);
}

void tst_CppModelManagerBase::secondInstanceStops()
{
    QScopedPointer<QProcess> child(runChild("second", QProcessEnvironment::systemEnvironment()));
    // The second constructor must stop the child. If it returned, main() would end with 0 and the
    // status would be NormalExit.
    QCOMPARE(child->exitStatus(), QProcess::CrashExit);
    const QByteArray errors = child->readAllStandardError();
    QVERIFY2(errors.contains("\"!g_instance\" in file cplusplus/cppmodelmanagerbase"),
             errors.constData());
}

void tst_CppModelManagerBase::lookupDebugSwitch_data()
{
    QTest::addColumn<QString>("value"); // a null text leaves the variable out
    QTest::addColumn<QByteArray>("switches");

    QTest::newRow("unset") << QString() << QByteArray("0 0");
    QTest::newRow("empty") << QString("") << QByteArray("0 0");
    QTest::newRow("one") << QString("1") << QByteArray("1 1");
    QTest::newRow("zero-is-set") << QString("0") << QByteArray("1 1");
}

void tst_CppModelManagerBase::lookupDebugSwitch()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, switches);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed first, so that a value set in the caller's environment does not reach the "unset"
    // row.
    environment.remove("ORB_LOOKUPCONTEXT_DEBUG");
    // QString() is null and QString("") is empty but not null; this is what tells the "unset" row
    // from the "empty" one.
    if (!value.isNull())
        environment.insert("ORB_LOOKUPCONTEXT_DEBUG", value);
    QScopedPointer<QProcess> child(runChild("switches", environment));
    QCOMPARE(child->exitStatus(), QProcess::NormalExit);
    QCOMPARE(child->readAllStandardOutput().trimmed(), switches);
}

void tst_CppModelManagerBase::images()
{
    // Resources linked in from a static library are not registered unless this is called.
    Q_INIT_RESOURCE(codemodel);
    const QStringList names{
        "class", "struct", "enum", "enumerator", "namespace", "macro", "keyword",
        "func", "func_prot", "func_priv", "func_st", "func_prot_st", "func_priv_st",
        "var", "var_prot", "var_priv", "var_st", "var_prot_st", "var_priv_st",
        "signal", "slot", "slot_prot", "slot_priv"};
    // Comparing the number as well catches an image that is missing from the list above.
    QCOMPARE(QDir(":/codemodel/images").entryList().size(), names.size());
    for (const QString &name : names) {
        const QImage image(":/codemodel/images/" + name + ".png");
        QVERIFY2(!image.isNull(), qPrintable(name));
        QCOMPARE(image.size(), QSize(16, 16));
    }
}

int main(int argc, char **argv)
{
    const QByteArray mode = qgetenv(childMode);
    // Prints the two switches as numbers, "1 1" when both are on, which is the text the rows
    // expect.
    if (mode == "switches") {
        std::printf("%d %d\n", int(debugLookupContext), int(debugResolveExpression));
        return 0;
    }
    if (mode == "second") {
        // The first object is still alive when the second is made, which is the case under test.
        CppModelManagerBase first;
        CppModelManagerBase second;
        return 0;
    }
    QCoreApplication app(argc, argv);
    tst_CppModelManagerBase test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cppmodelmanagerbase.moc"
