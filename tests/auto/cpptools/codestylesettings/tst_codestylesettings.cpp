/*
 * Checks how C++ code style and comment settings travel to and from key maps and INI files, and
 * how a code style behaves once it delegates to another. A style has its own value and a current
 * value; the current one comes from the delegate if one is set. TwoStyles supplies such a pair in
 * a pool and ValueSignalLog records the signals of one style, so a test sets up delegation first,
 * attaches the log, changes a value and compares names and values. The plugin manager and its
 * settings are installed once, before the tests run.
 */
#include <cpptools/commentssettings.h>
#include <cpptools/cppcodestylepreferences.h>
#include <cpptools/cppcodestylesettings.h>

#include <texteditor/codestylepool.h>

#include <extensionsystem/pluginmanager.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace CppTools;

// Names the value signals of one C++ code style in the order they come.
class ValueSignalLog : public QObject
{
public:
    // Attach the log after the setup steps, as it records from here on. Passing this as context
    // ends the connections when the log is destroyed, so the lambdas never run on a dead object.
    explicit ValueSignalLog(CppCodeStylePreferences *p)
    {
        using P = CppCodeStylePreferences;
        connect(p, &P::valueChanged, this, [this] { names << "value"; });
        connect(p, &P::codeStyleSettingsChanged, this, [this] { names << "codeStyleSettings"; });
        connect(p, &P::currentValueChanged, this, [this] { names << "currentValue"; });
        connect(p, &P::currentCodeStyleSettingsChanged, this,
                [this](const CppCodeStyleSettings &s) {
            names << "currentCodeStyleSettings";
            lastCurrent = s;
        });
    }

    QStringList names;
    // Payload of the latest currentCodeStyleSettingsChanged. It stays at the defaults if that
    // signal never came, so check the names before relying on it.
    CppCodeStyleSettings lastCurrent;
};

// Two C++ code styles of one pool, the first able to delegate to the second.
struct TwoStyles
{
    TwoStyles()
    {
        // The member initializers have already created both styles here. They get distinct ids
        // before the pool receives them.
        style->setId("own");
        target->setId("target");
        pool.addCodeStyle(style);
        pool.addCodeStyle(target);
    }

    TextEditor::CodeStylePool pool{nullptr};
    CppCodeStylePreferences *style = new CppCodeStylePreferences;
    CppCodeStylePreferences *target = new CppCodeStylePreferences;
};

// Differs from the defaults in one member, which is false by default, so a value that did not
// arrive cannot be mistaken for this one.
static CppCodeStyleSettings alignedAssignments()
{
    CppCodeStyleSettings s;
    s.alignAssignments = true;
    return s;
}

class tst_CodeStyleSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void mapKeysInOrder();
    void fromMapKeepsAbsentKeys();
    void starBinding_data();
    void starBinding();

    void setCodeStyleSettingsSignals_data();
    void setCodeStyleSettingsSignals();
    void currentSettingsFollowDelegate();
    void delegatingStyleWritesNoOwnSettings();
    void unconvertibleValues();

    void commentsSettingsGroup();
    void briefNeedsDoxygen();

private:
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    QTemporaryDir m_dir;
};

void tst_CodeStyleSettings::initTestCase()
{
    // Must come first, since the settings file installed below lies in this directory.
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new ExtensionSystem::PluginManager);
    ExtensionSystem::PluginManager::setSettings(
                new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

void tst_CodeStyleSettings::mapKeysInOrder()
{
    QVariantMap map;
    // The prefix is put in front of the key as it stands, so the caller supplies the slash: "P/"
    // gives "P/AlignAssignments".
    CppCodeStyleSettings().toMap("P/", &map);
    // QVariantMap sorts; the defaults tell each key's member apart.
    const QVariantMap expected{
        {"P/IndentBlockBraces", false}, {"P/IndentBlockBody", true},
        {"P/IndentClassBraces", false}, {"P/IndentEnumBraces", false},
        {"P/IndentNamespaceBraces", false}, {"P/IndentNamespaceBody", false},
        {"P/IndentAccessSpecifiers", false},
        {"P/IndentDeclarationsRelativeToAccessSpecifiers", true},
        {"P/IndentFunctionBody", true}, {"P/IndentFunctionBraces", false},
        {"P/IndentSwitchLabels", false}, {"P/IndentStatementsRelativeToSwitchLabels", true},
        {"P/IndentBlocksRelativeToSwitchLabels", false},
        {"P/IndentControlFlowRelativeToSwitchLabels", true},
        {"P/BindStarToIdentifier", true}, {"P/BindStarToTypeName", false},
        {"P/BindStarToLeftSpecifier", false}, {"P/BindStarToRightSpecifier", false},
        {"P/ExtraPaddingForConditionsIfConfusingAlign", true}, {"P/AlignAssignments", false},
    };
    QCOMPARE(map, expected);

    // Each key reaches its own member: flip every value and read it back.
    QVariantMap flipped;
    // A key that fromMap() passed over would leave its member at the default and show up in the
    // comparison. AlignAssignments, for one, goes from false to true.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        flipped.insert(it.key(), !it.value().toBool());
    CppCodeStyleSettings s;
    s.fromMap("P/", flipped);
    QVariantMap back;
    s.toMap("P/", &back);
    QCOMPARE(back, flipped);
    QVERIFY(s != CppCodeStyleSettings());
}

void tst_CodeStyleSettings::fromMapKeepsAbsentKeys()
{
    CppCodeStyleSettings s;
    s.indentNamespaceBody = true;
    // An empty map is no reset: the true set above survives, although the default is false.
    s.fromMap("CppCodeStyleSettings/", QVariantMap());
    CppCodeStyleSettings expected;
    expected.indentNamespaceBody = true;
    QCOMPARE(s, expected);

    // Only the key under the given prefix is taken. The one under "Other/" must leave
    // indentBlockBody at true.
    s.fromMap("CppCodeStyleSettings/", {{"CppCodeStyleSettings/AlignAssignments", true},
                                         {"Other/IndentBlockBody", false}});
    expected.alignAssignments = true;
    QCOMPARE(s, expected);
}

void tst_CodeStyleSettings::starBinding_data()
{
    QTest::addColumn<bool>("identifier");
    QTest::addColumn<bool>("typeName");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");
    // The result combines one flag per member. By the rows below, the identifier gives 1, left
    // gives 4, and type name with right gives 10, so all four make 1 + 4 + 10 = 15.
    QTest::addColumn<int>("flags");
    QTest::newRow("defaults") << true << false << false << false << 1;
    QTest::newRow("none") << false << false << false << false << 0;
    QTest::newRow("all") << true << true << true << true << 15;
    QTest::newRow("type name and right") << false << true << false << true << 10;
    QTest::newRow("left") << false << false << true << false << 4;
}

void tst_CodeStyleSettings::starBinding()
{
    QFETCH(bool, identifier);
    QFETCH(bool, typeName);
    QFETCH(bool, left);
    QFETCH(bool, right);
    CppCodeStyleSettings s;
    s.bindStarToIdentifier = identifier;
    s.bindStarToTypeName = typeName;
    s.bindStarToLeftSpecifier = left;
    s.bindStarToRightSpecifier = right;
    // QTEST compares with the "flags" column of the current row, so that column needs no QFETCH.
    QTEST(starBindingForCodeStyle(s), "flags");
}

void tst_CodeStyleSettings::setCodeStyleSettingsSignals_data()
{
    QTest::addColumn<bool>("delegating");
    QTest::addColumn<bool>("sameValue");
    QTest::addColumn<QStringList>("signalNames");
    // The object's own relay of currentValueChanged was connected first.
    QTest::newRow("end of chain")
            << false << false
            << QStringList{"value", "codeStyleSettings", "currentCodeStyleSettings",
                           "currentValue"};
    // With a delegate set, a new own value leaves the current value as it was, so the two signals
    // about the current value stay away.
    QTest::newRow("delegating") << true << false << QStringList{"value", "codeStyleSettings"};
    // Setting an equal value is silent, which keeps listeners from reacting to nothing.
    QTest::newRow("unchanged") << false << true << QStringList();
}

void tst_CodeStyleSettings::setCodeStyleSettingsSignals()
{
    QFETCH(bool, delegating);
    QFETCH(bool, sameValue);
    TwoStyles styles;
    CppCodeStylePreferences *style = styles.style;
    CppCodeStylePreferences *target = styles.target;
    if (delegating) {
        // Done before the log exists, so signals caused by switching the delegate are not among
        // the recorded names.
        style->setCurrentDelegate(target);
        QCOMPARE(style->currentDelegate(), target);
    }

    ValueSignalLog log(style);
    // A new style holds the default settings, so passing the defaults is the case of an unchanged
    // value.
    const CppCodeStyleSettings value = sameValue ? CppCodeStyleSettings() : alignedAssignments();
    style->setCodeStyleSettings(value);
    QTEST(log.names, "signalNames");
    QCOMPARE(style->codeStyleSettings(), value);
    // lastCurrent was filled only if the style emitted its current settings, which the unchanged
    // and delegating rows do not.
    if (!log.names.isEmpty() && !delegating)
        QCOMPARE(log.lastCurrent, value);
}

void tst_CodeStyleSettings::currentSettingsFollowDelegate()
{
    TwoStyles styles;
    CppCodeStylePreferences *global = styles.style;
    CppCodeStylePreferences *target = styles.target;
    global->setCurrentDelegate(target);

    ValueSignalLog log(global);
    // The change is made on the target, yet the delegating style must announce it and pass on the
    // target's value, while its own value keeps the defaults.
    target->setCodeStyleSettings(alignedAssignments());
    QCOMPARE(global->currentCodeStyleSettings(), alignedAssignments());
    QCOMPARE(global->codeStyleSettings(), CppCodeStyleSettings());
    QVERIFY(log.names.contains("currentCodeStyleSettings"));
    QCOMPARE(log.lastCurrent, alignedAssignments());
}

void tst_CodeStyleSettings::delegatingStyleWritesNoOwnSettings()
{
    TwoStyles styles;
    CppCodeStylePreferences *global = styles.style;
    CppCodeStylePreferences *target = styles.target;
    // The own value is set before the delegate, so the style has something of its own that toMap()
    // could write. The first map proves that it does so without a delegate.
    global->setCodeStyleSettings(alignedAssignments());

    QVariantMap own;
    global->toMap("G/", &own);
    QCOMPARE(own.value("G/AlignAssignments"), QVariant(true));

    global->setCurrentDelegate(target);
    QVariantMap delegating;
    global->toMap("G/", &delegating);
    QVERIFY(!delegating.contains("G/AlignAssignments"));
    // What is written in place of the own values is the reference to the delegate.
    QVERIFY(delegating.contains("G/CurrentPreferences"));

    // Reading a map that names a delegate leaves the own settings alone.
    QVariantMap stored = delegating;
    stored.insert("G/AlignAssignments", false);
    // The map says false where the own value is true. Had fromMap() read that key, the comparison
    // below would fail.
    global->fromMap("G/", stored);
    QCOMPARE(global->codeStyleSettings(), alignedAssignments());

    QCOMPARE(global->settingsSuffix(), QString("CodeStyleSettings"));
}

void tst_CodeStyleSettings::unconvertibleValues()
{
    CppCodeStylePreferences style;
    style.setCodeStyleSettings(alignedAssignments());
    ValueSignalLog log(&style);
    // The variant holds no code style settings, so setValue() must ignore it. The style starts
    // from a value other than the default, so a fallback to default settings would be noticed too.
    style.setValue(QVariant(QStringLiteral("text")));
    QCOMPARE(style.codeStyleSettings(), alignedAssignments());
    QVERIFY(log.names.isEmpty());

    style.setValue(QVariant::fromValue(CppCodeStyleSettings()));
    QCOMPARE(style.codeStyleSettings(), CppCodeStyleSettings());
    QCOMPARE(style.value().value<CppCodeStyleSettings>(), CppCodeStyleSettings());
    // The type has to be registered under its fully qualified name, so that a lookup by string
    // finds the same id as the template.
    QCOMPARE(QMetaType::type("CppTools::CppCodeStyleSettings"), qMetaTypeId<CppCodeStyleSettings>());
}

void tst_CodeStyleSettings::commentsSettingsGroup()
{
    QSettings s(m_dir.filePath("comments.ini"), QSettings::IniFormat);
    CommentsSettings c;
    c.leadingAsterisks = false;
    // The group name is the category with "DocumentationComments" appended, without a slash, so
    // this gives one top-level group and not a nested one.
    c.toSettings("CppTools", &s);
    QCOMPARE(s.childGroups(), QStringList{"CppToolsDocumentationComments"});
    s.beginGroup("CppToolsDocumentationComments");
    QCOMPARE(s.childKeys(), (QStringList{"AddLeadingAsterisks", "EnableDoxygenBlocks",
                                         "GenerateBrief"}));
    // Has to be closed before the load below; otherwise fromSettings() would look for its group
    // inside this one.
    s.endGroup();

    CommentsSettings back;
    back.fromSettings("CppTools", &s);
    QCOMPARE(back, c);

    CommentsSettings missing;
    missing.enableDoxygen = false;
    // Unlike fromMap() of the code style, loading from an absent group does not keep what the
    // object held: the enableDoxygen set above is replaced and the result equals a new object.
    missing.fromSettings("Nothing", &s);
    QCOMPARE(missing, CommentsSettings());
}

void tst_CodeStyleSettings::briefNeedsDoxygen()
{
    QSettings s(m_dir.filePath("brief.ini"), QSettings::IniFormat);
    s.setValue("CppToolsDocumentationComments/EnableDoxygenBlocks", false);
    // The stored true loses against the disabled Doxygen blocks, so the brief comes back as false.
    // The key for leading asterisks is absent and yields its default, true.
    s.setValue("CppToolsDocumentationComments/GenerateBrief", true);
    CommentsSettings c;
    c.fromSettings("CppTools", &s);
    QVERIFY(!c.enableDoxygen);
    QVERIFY(!c.generateBrief);
    QVERIFY(c.leadingAsterisks);
}

QTEST_GUILESS_MAIN(tst_CodeStyleSettings)

#include "tst_codestylesettings.moc"
