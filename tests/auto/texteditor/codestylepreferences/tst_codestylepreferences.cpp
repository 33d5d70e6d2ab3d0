/*
 * Checks how a code style takes its current settings from a delegate, which may itself delegate,
 * so that the style at the end of the chain decides. Covered are the signals and their order, the
 * delegates that are refused, the replacement of one that leaves the pool, and the saved forms.
 * SignalLog records the signals of one style, and tests clear its list between steps so that each
 * comparison covers a single step. Styles from addToPool belong to m_pool, while those on the
 * stack are outside it even when setPool names it as their source of delegates.
 */
#include <texteditor/codestylepool.h>
#include <texteditor/simplecodestylepreferences.h>

#include <core/icore.h>

#include <extensionsystem/pluginmanager.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using ExtensionSystem::PluginManager;

Q_DECLARE_METATYPE(QList<QByteArray>)

// Names the signals of one code style in the order they come.
class SignalLog : public QObject
{
public:
    // Records only what comes after its construction, so tests create it once the setup is done.
    // The log is the context object of the connections, which therefore end when either side is
    // destroyed.
    explicit SignalLog(ICodeStylePreferences *p)
    {
        using P = ICodeStylePreferences;
        connect(p, &P::tabSettingsChanged, this, [this] { names << "tabSettings"; });
        connect(p, &P::currentTabSettingsChanged, this, [this](const TabSettings &s) {
            names << "currentTabSettings";
            lastTabSettings = s;
        });
        connect(p, &P::valueChanged, this, [this] { names << "value"; });
        connect(p, &P::currentValueChanged, this, [this] { names << "currentValue"; });
        connect(p, &P::currentDelegateChanged, this, [this](P *delegate) {
            names << "currentDelegate";
            lastDelegate = delegate;
        });
        connect(p, &P::currentPreferencesChanged, this, [this](P *current) {
            names << "currentPreferences";
            lastPreferences = current;
        });
        connect(p, &P::displayNameChanged, this, [this] { names << "displayName"; });
    }

    // Each "last" field keeps the argument of the latest emission only. The two pointers start as
    // null, so a null there tells of a signal only together with its name in this list.
    QStringList names;
    TabSettings lastTabSettings;
    ICodeStylePreferences *lastDelegate = nullptr;
    ICodeStylePreferences *lastPreferences = nullptr;
};

// What a style emits when its own delegate is set, cleared or lost to a change of pool. All four
// come even if the effective settings stay equal, as in newPoolClearsDelegate, where both styles
// have default settings.
static const QStringList delegateSignals{"currentDelegate", "currentPreferences",
                                         "currentTabSettings", "currentValue"};

static TabSettings tabSettingsOfSize(int size)
{
    TabSettings s;
    s.tabSize = size;
    return s;
}

class tst_CodeStylePreferences : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void delegateChangeSignals();
    void refusedDelegates_data();
    void refusedDelegates();
    void changesRelayAlongChain();
    void removedDelegateIsReplaced_data();
    void removedDelegateIsReplaced();
    void mapAndSettingsForms();
    void newPoolClearsDelegate();
    void typesTravelInVariants();

private:
    SimpleCodeStylePreferences *addToPool(const QByteArray &id);

    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CodeStylePool> m_pool;
};

void tst_CodeStylePreferences::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_pluginManager.reset(new PluginManager);
}

void tst_CodeStylePreferences::init()
{
    // Pool members write their files on every change.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    PluginManager::setSettings(new QSettings(m_dir->filePath("user.ini"), QSettings::IniFormat));
    QCOMPARE(Core::ICore::userResourcePath(), m_dir->filePath("vortane"));
    // Without a factory the pool holds just what the tests add to it.
    m_pool.reset(new CodeStylePool(nullptr));
}

void tst_CodeStylePreferences::cleanup()
{
    // Styles on the stack that refer to this pool are gone by now, since cleanup runs after the
    // test function has returned.
    m_pool.reset();
}

// The returned style is owned by m_pool and must not be deleted by the caller. The id is set
// before joining, because addCodeStyle makes ids unique as it adds.
SimpleCodeStylePreferences *tst_CodeStylePreferences::addToPool(const QByteArray &id)
{
    auto p = new SimpleCodeStylePreferences;
    p->setId(id);
    m_pool->addCodeStyle(p);
    return p;
}

void tst_CodeStylePreferences::delegateChangeSignals()
{
    SimpleCodeStylePreferences a;
    SimpleCodeStylePreferences b;
    a.setId("a");
    b.setId("b");
    a.setTabSettings(tabSettingsOfSize(2));
    b.setTabSettings(tabSettingsOfSize(3));
    SignalLog log(&a);

    a.setCurrentDelegate(&b);
    QCOMPARE(log.names, delegateSignals);
    QCOMPARE(log.lastDelegate, &b);
    QCOMPARE(log.lastPreferences, &b);
    // The signal carries the settings now in effect: 3 from the delegate here, and the style's own
    // 2 again once the delegate is cleared.
    QCOMPARE(log.lastTabSettings, tabSettingsOfSize(3));
    QCOMPARE(a.currentDelegateId(), QByteArray("b"));

    log.names.clear();
    // Setting the same delegate once more is no change and stays silent.
    a.setCurrentDelegate(&b);
    QVERIFY(log.names.isEmpty());

    a.setCurrentDelegate(nullptr);
    QCOMPARE(log.names, delegateSignals);
    QCOMPARE(log.lastDelegate, nullptr);
    QCOMPARE(log.lastPreferences, &a);
    QCOMPARE(log.lastTabSettings, tabSettingsOfSize(2));
    // Without a delegate the style's own id is returned, so an id equal to its own means "none".
    // removedDelegateIsReplaced relies on this.
    QCOMPARE(a.currentDelegateId(), QByteArray("a"));
}

void tst_CodeStylePreferences::refusedDelegates_data()
{
    // Each row builds delegations among a, b and c first, then asks a to
    // take the delegate at the given index (-1: a itself).
    QTest::addColumn<QList<QByteArray>>("ids");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<int>("candidate");
    QTest::addColumn<bool>("inPool");

    const QList<QByteArray> abc{"a", "b", "c"};
    QTest::newRow("itself") << abc << QStringList() << -1 << false;
    // Two separate objects, refused all the same: a delegate is saved by id, and a style's own id
    // stands for having no delegate.
    QTest::newRow("same-id") << QList<QByteArray>{"a", "a", "c"} << QStringList() << 1 << false;
    // Only a is given the pool, while b is no member of it. Without a pool the same delegate would
    // be accepted, as delegateChangeSignals shows.
    QTest::newRow("outside-pool") << abc << QStringList() << 1 << true;
    // "ba" makes b delegate to a, so a taking b would close the loop a, b, a.
    QTest::newRow("cycle-of-two") << abc << QStringList{"ba"} << 1 << false;
    // c leads to b and b to a, so a taking c closes a loop that shows only when the whole chain is
    // followed.
    QTest::newRow("cycle-of-three") << abc << QStringList{"cb", "ba"} << 2 << false;
}

void tst_CodeStylePreferences::refusedDelegates()
{
    QFETCH(QList<QByteArray>, ids);
    QFETCH(QStringList, links);
    QFETCH(int, candidate);
    QFETCH(bool, inPool);

    SimpleCodeStylePreferences objects[3];
    for (int i = 0; i < 3; ++i)
        objects[i].setId(ids.at(i));
    for (const QString &link : links) {
        // Turns letters into indexes: "cb" gives from 2 and to 1, so objects[2] delegates to
        // objects[1].
        const int from = link.at(0).unicode() - 'a';
        const int to = link.at(1).unicode() - 'a';
        objects[from].setCurrentDelegate(&objects[to]);
        // Makes sure the link was taken. Otherwise there would be no cycle, and the refusal below
        // would prove nothing.
        QCOMPARE(objects[from].currentDelegate(), &objects[to]);
    }
    ICodeStylePreferences &a = objects[0];
    if (inPool)
        a.setPool(m_pool.get());
    SignalLog log(&a);

    a.setCurrentDelegate(candidate < 0 ? &a : &objects[candidate]);
    // A refusal leaves the style as it was, with itself as the current preferences, and sends no
    // signal at all.
    QCOMPARE(a.currentDelegate(), nullptr);
    QCOMPARE(a.currentPreferences(), &a);
    QVERIFY(log.names.isEmpty());
}

void tst_CodeStylePreferences::changesRelayAlongChain()
{
    SimpleCodeStylePreferences a;
    SimpleCodeStylePreferences b;
    SimpleCodeStylePreferences c;
    SimpleCodeStylePreferences d;
    a.setId("a");
    b.setId("b");
    c.setId("c");
    d.setId("d");
    // Builds the chain a, b, c before the logs exist, so the signals of the setup are not counted.
    // d stays free for later.
    a.setCurrentDelegate(&b);
    b.setCurrentDelegate(&c);
    SignalLog logA(&a);
    SignalLog logB(&b);
    SignalLog logC(&c);

    c.setTabSettings(tabSettingsOfSize(5));
    // c is the end of the chain, so its change reaches a through b as a change of the current
    // settings. Only c also reports that its own settings changed.
    QCOMPARE(logA.names, QStringList{"currentTabSettings"});
    QCOMPARE(logB.names, QStringList{"currentTabSettings"});
    QCOMPARE(logC.names, QStringList({"tabSettings", "currentTabSettings"}));
    QCOMPARE(logA.lastTabSettings, tabSettingsOfSize(5));
    QCOMPARE(a.currentTabSettings(), tabSettingsOfSize(5));
    // The relay passes settings on without storing them: a still has its own defaults underneath.
    QCOMPARE(a.tabSettings(), TabSettings());

    // An object with a delegate changes only its own settings.
    logA.names.clear();
    logB.names.clear();
    b.setTabSettings(tabSettingsOfSize(6));
    QCOMPARE(logB.names, QStringList{"tabSettings"});
    QVERIFY(logA.names.isEmpty());

    // A new end of the chain is announced upward, the delegate change is not.
    logB.names.clear();
    b.setCurrentDelegate(&d);
    QCOMPARE(logA.names, QStringList({"currentPreferences", "currentTabSettings", "currentValue"}));
    QCOMPARE(logA.lastPreferences, &d);
    QCOMPARE(a.currentPreferences(), &d);

    // The old end is no longer heard; settings equal to the own ones are no change.
    logA.names.clear();
    logB.names.clear();
    logC.names.clear();
    c.setTabSettings(tabSettingsOfSize(7));
    QCOMPARE(logC.names, QStringList({"tabSettings", "currentTabSettings"}));
    QVERIFY(logB.names.isEmpty());
    QVERIFY(logA.names.isEmpty());
    logC.names.clear();
    c.setTabSettings(tabSettingsOfSize(7));
    QVERIFY(logC.names.isEmpty());
}

void tst_CodeStylePreferences::removedDelegateIsReplaced_data()
{
    // x is the object that delegates; it sits in its own pool.
    QTest::addColumn<QList<QByteArray>>("poolIds");
    QTest::addColumn<QByteArray>("removed");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QByteArray>("delegatesToX");

    // Removing "c" moves x on to the style that followed it in the pool, "d".
    const QList<QByteArray> abcd{"a", "b", "c", "d", "x"};
    QTest::newRow("next") << abcd << QByteArray("c") << QByteArray("d") << QByteArray();
    QTest::newRow("previous-at-end") << QList<QByteArray>{"a", "b", "c", "d"} << QByteArray("d")
                                     << QByteArray("c") << QByteArray();
    // The one after "c" is x itself, which cannot be its own delegate, so the search turns back
    // and finds "b".
    QTest::newRow("own-id-skipped") << QList<QByteArray>{"a", "b", "c", "x"} << QByteArray("c")
                                    << QByteArray("b") << QByteArray();
    QTest::newRow("none-left")
        << QList<QByteArray>{"x", "c"} << QByteArray("c") << QByteArray() << QByteArray();
    // The only candidate would close a cycle; x must not keep the deleted style.
    QTest::newRow("candidate-leads-back")
        << QList<QByteArray>{"x", "c", "r"} << QByteArray("c") << QByteArray() << QByteArray("r");
}

void tst_CodeStylePreferences::removedDelegateIsReplaced()
{
    QFETCH(QList<QByteArray>, poolIds);
    QFETCH(QByteArray, removed);
    QFETCH(QByteArray, replacement);
    QFETCH(QByteArray, delegatesToX);

    SimpleCodeStylePreferences outside;
    // Rows without an "x" in the pool test a delegating style that is no member. In the others the
    // loop below points this at the member.
    ICodeStylePreferences *x = &outside;
    for (const QByteArray &id : poolIds) {
        ICodeStylePreferences *p = addToPool(id);
        if (id == "x")
            x = p;
    }
    x->setId("x");
    x->setPool(m_pool.get());
    x->setCurrentDelegate(m_pool->codeStyle(removed));
    QCOMPARE(x->currentDelegateId(), removed);
    // Set only once x has its delegate, which gives the chain r, x, c. When c is removed, r is the
    // sole style left to offer, and it already leads to x.
    if (!delegatesToX.isEmpty())
        m_pool->codeStyle(delegatesToX)->setCurrentDelegate(x);

    m_pool->removeCodeStyle(m_pool->codeStyle(removed));
    QCOMPARE(m_pool->codeStyle(removed), nullptr);
    // An empty replacement means that no delegate is left, in which case currentDelegateId returns
    // the style's own "x".
    QCOMPARE(x->currentDelegateId(), replacement.isEmpty() ? QByteArray("x") : replacement);
}

void tst_CodeStylePreferences::mapAndSettingsForms()
{
    SimpleCodeStylePreferences *b = addToPool("b");
    SimpleCodeStylePreferences a;
    a.setId("a");
    a.setPool(m_pool.get());
    a.setTabSettings(tabSettingsOfSize(3));

    QVariantMap own;
    // The prefix is put before each key as it stands, so it must bring its own separator.
    a.toMap("p/", &own);
    QCOMPARE(own.value("p/TabSize"), QVariant(3));

    a.setCurrentDelegate(b);
    QVariantMap delegating;
    a.toMap("p/", &delegating);
    // With a delegate only its id is saved. The tab size 3 that a still has does not appear in the
    // map.
    QCOMPARE(delegating, (QVariantMap{{"p/CurrentPreferences", QByteArray("b")}}));

    SimpleCodeStylePreferences fresh;
    // The pool must be set before fromMap, which has only an id to go by and needs the pool to
    // find the style.
    fresh.setPool(m_pool.get());
    fresh.fromMap("p/", delegating);
    QCOMPARE(fresh.currentDelegate(), b);
    QCOMPARE(fresh.tabSettings(), TabSettings());
    // No delegate key: the delegate stays.
    fresh.fromMap("p/", own);
    QCOMPARE(fresh.currentDelegate(), b);
    QCOMPARE(fresh.tabSettings(), tabSettingsOfSize(3));

    QSettings settings(m_dir->filePath("forms.ini"), QSettings::IniFormat);
    a.toSettings("text", &settings);
    // The group is the given category followed by settingsSuffix: "text" and "TabPreferences" make
    // "textTabPreferences".
    QCOMPARE(settings.allKeys(), QStringList{"textTabPreferences/CurrentPreferences"});
    SimpleCodeStylePreferences restored;
    restored.setPool(m_pool.get());
    restored.fromSettings("text", &settings);
    QCOMPARE(restored.currentDelegate(), b);
}

void tst_CodeStylePreferences::newPoolClearsDelegate()
{
    SimpleCodeStylePreferences *b = addToPool("b");
    SimpleCodeStylePreferences a;
    a.setPool(m_pool.get());
    a.setCurrentDelegate(b);
    SignalLog log(&a);

    CodeStylePool other(nullptr);
    // b is no member of the new pool, so the delegate is dropped and announced just like an
    // explicit clearing.
    a.setPool(&other);
    QCOMPARE(log.names, delegateSignals);
    QCOMPARE(log.lastDelegate, nullptr);

    // Delegates now come from the new pool only.
    a.setCurrentDelegate(b);
    QCOMPARE(a.currentDelegate(), nullptr);
}

void tst_CodeStylePreferences::typesTravelInVariants()
{
    SimpleCodeStylePreferences p;
    // The lookup by name succeeds only for types registered at run time, so this guards the
    // registration and the exact spelling of both names.
    QVERIFY(QMetaType::type("TextEditor::ICodeStylePreferences*") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("TextEditor::TabSettings") != QMetaType::UnknownType);
    // setProperty returns true only for a declared property that can be written; an unknown name
    // would become a dynamic property and return false.
    QVERIFY(p.setProperty("readOnly", true));
    QVERIFY(p.isReadOnly());
    QCOMPARE(p.settingsSuffix(), QString("TabPreferences"));
}

// Nothing here shows a widget, so a core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(tst_CodeStylePreferences)

#include "tst_codestylepreferences.moc"
