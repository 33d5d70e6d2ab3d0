#include <texteditor/behaviorsettings.h>
#include <texteditor/extraencodingsettings.h>
#include <texteditor/marginsettings.h>
#include <texteditor/storagesettings.h>
#include <texteditor/typingsettings.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace TextEditor;

class tst_SettingsValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void keys_data();
    void keys();
    void roundTripAndReset_data();
    void roundTripAndReset();
    void everyFieldCountsAndMaps();
    void tabKeyIndents_data();
    void tabKeyIndents();

private:
    QTemporaryDir m_dir;
    QScopedPointer<QSettings> m_settings;
};

void tst_SettingsValues::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

void tst_SettingsValues::init()
{
    const QString file = m_dir.filePath(QString("%1.ini").arg(QTest::currentTestFunction()
                                                               + QString(QTest::currentDataTag())));
    QFile::remove(file);
    m_settings.reset(new QSettings(file, QSettings::IniFormat));
}

static TypingSettings changedTyping()
{
    TypingSettings s;
    s.autoIndent = false;
    s.tabKeyBehavior = TypingSettings::TabIndentsInLeadingWhiteSpace;
    s.smartBackspaceBehavior = TypingSettings::BackspaceUnindents;
    return s;
}

static StorageSettings changedStorage()
{
    StorageSettings s;
    s.cleanWhitespace = false;
    s.inEntireDocument = true;
    s.addFinalNewLine = false;
    s.cleanIndentation = false;
    return s;
}

static BehaviorSettings changedBehavior()
{
    BehaviorSettings s;
    s.mouseHiding = false;
    s.keyboardTooltips = true;
    return s;
}

static ExtraEncodingSettings changedEncoding()
{
    ExtraEncodingSettings s;
    s.utf8BomBehavior = ExtraEncodingSettings::AlwaysDelete;
    return s;
}

static MarginSettings changedMargin()
{
    MarginSettings s;
    s.showMargin = true;
    s.marginColumn = 100;
    return s;
}

// Writes the changed value of the named class, reads it back under the
// category into a changed value and tells whether it equals the written one
// (true) or the defaults (false); anything else is "mixed".
static QString writeAndRead(const QString &which, QSettings *settings, const QString &readCategory)
{
    const auto check = [&](auto written) {
        written.toSettings("text", settings);
        auto read = written;
        read.fromSettings(readCategory, settings);
        if (read == written)
            return QString("written");
        if (read == decltype(written)())
            return QString("defaults");
        return QString("mixed");
    };
    if (which == "typing")
        return check(changedTyping());
    if (which == "storage")
        return check(changedStorage());
    if (which == "behavior")
        return check(changedBehavior());
    if (which == "encoding")
        return check(changedEncoding());
    if (which == "margin")
        return check(changedMargin());
    return QString("unknown");
}

void tst_SettingsValues::keys_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("typing") << "typing"
                            << QStringList{"textTypingSettings/AutoIndent",
                                           "textTypingSettings/SmartBackspaceBehavior",
                                           "textTypingSettings/TabKeyBehavior"};
    QTest::newRow("storage") << "storage"
                             << QStringList{"textStorageSettings/addFinalNewLine",
                                            "textStorageSettings/cleanIndentation",
                                            "textStorageSettings/cleanWhitespace",
                                            "textStorageSettings/inEntireDocument"};
    QTest::newRow("behavior") << "behavior"
                              << QStringList{"textBehaviorSettings/CamelCaseNavigation",
                                             "textBehaviorSettings/ConstrainTooltips",
                                             "textBehaviorSettings/KeyboardTooltips",
                                             "textBehaviorSettings/MouseHiding",
                                             "textBehaviorSettings/MouseNavigation",
                                             "textBehaviorSettings/ScrollWheelZooming"};
    QTest::newRow("encoding ignores the category") << "encoding"
                                                   << QStringList{"EditorManager/Utf8BomBehavior"};
    QTest::newRow("margin") << "margin"
                            << QStringList{"textMarginSettings/MarginColumn",
                                           "textMarginSettings/ShowMargin"};
}

void tst_SettingsValues::keys()
{
    QFETCH(QString, which);
    QFETCH(QStringList, expected);

    QCOMPARE(writeAndRead(which, m_settings.data(), "text"), QString("written"));
    QStringList keys = m_settings->allKeys();
    keys.sort();
    QCOMPARE(keys, expected);
}

void tst_SettingsValues::roundTripAndReset_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("expected");

    for (const char *which : {"typing", "storage", "behavior", "margin"}) {
        QTest::addRow("%s same category", which) << which << "text" << "written";
        QTest::addRow("%s other category resets", which) << which << "other" << "defaults";
    }
    QTest::newRow("encoding any category") << "encoding" << "other" << "written";
}

void tst_SettingsValues::roundTripAndReset()
{
    QFETCH(QString, which);
    QFETCH(QString, category);
    QFETCH(QString, expected);
    QCOMPARE(writeAndRead(which, m_settings.data(), category), expected);
}

// Flipping any one field breaks equality, and the map form carries it.
template <class Value, class Field>
static bool eachFieldCounts(const QList<Field Value::*> &fields,
                            const std::function<void(Field &)> &change)
{
    for (Field Value::*field : fields) {
        Value changed;
        change(changed.*field);
        if (changed == Value() || !(changed != Value()))
            return false;
        QVariantMap map;
        changed.toMap("p/", &map);
        Value read;
        read.fromMap("p/", map);
        if (read != changed)
            return false;
        // Missing keys keep what the value holds.
        read.fromMap("p/", QVariantMap());
        if (read != changed)
            return false;
    }
    return true;
}

void tst_SettingsValues::everyFieldCountsAndMaps()
{
    const std::function<void(bool &)> flip = [](bool &b) { b = !b; };
    QVERIFY((eachFieldCounts<StorageSettings, bool>(
        {&StorageSettings::cleanWhitespace, &StorageSettings::inEntireDocument,
         &StorageSettings::addFinalNewLine, &StorageSettings::cleanIndentation},
        flip)));
    QVERIFY((eachFieldCounts<BehaviorSettings, bool>(
        {&BehaviorSettings::mouseHiding, &BehaviorSettings::mouseNavigation,
         &BehaviorSettings::scrollWheelZooming, &BehaviorSettings::constrainTooltips,
         &BehaviorSettings::camelCaseNavigation, &BehaviorSettings::keyboardTooltips},
        flip)));
    QVERIFY((eachFieldCounts<TypingSettings, bool>({&TypingSettings::autoIndent}, flip)));
    QVERIFY((eachFieldCounts<TypingSettings, TypingSettings::TabKeyBehavior>(
        {&TypingSettings::tabKeyBehavior},
        [](TypingSettings::TabKeyBehavior &b) { b = TypingSettings::TabAlwaysIndents; })));
    QVERIFY((eachFieldCounts<TypingSettings, TypingSettings::SmartBackspaceBehavior>(
        {&TypingSettings::smartBackspaceBehavior},
        [](TypingSettings::SmartBackspaceBehavior &b) {
            b = TypingSettings::BackspaceFollowsPreviousIndents;
        })));
    QVERIFY((eachFieldCounts<ExtraEncodingSettings, ExtraEncodingSettings::Utf8BomMode>(
        {&ExtraEncodingSettings::utf8BomBehavior},
        [](ExtraEncodingSettings::Utf8BomMode &m) { m = ExtraEncodingSettings::AddIfUtf8; })));
    QVERIFY((eachFieldCounts<MarginSettings, bool>({&MarginSettings::showMargin}, flip)));
    QVERIFY((eachFieldCounts<MarginSettings, int>({&MarginSettings::marginColumn},
                                                  [](int &c) { c = 72; })));
}

void tst_SettingsValues::tabKeyIndents_data()
{
    QTest::addColumn<int>("behavior");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<int>("suggested");

    const int never = TypingSettings::TabNeverIndents;
    const int always = TypingSettings::TabAlwaysIndents;
    const int leading = TypingSettings::TabIndentsInLeadingWhiteSpace;
    QTest::newRow("never on empty line") << never << "" << 0 << false << -7;
    QTest::newRow("always mid-word") << always << "abc def" << 5 << true << 5;
    QTest::newRow("always in leading white space") << always << "    foo" << 2 << true << 4;
    QTest::newRow("leading on empty line") << leading << "" << 0 << true << 0;
    QTest::newRow("leading inside white space") << leading << "    foo" << 2 << true << 4;
    QTest::newRow("leading at first word") << leading << "    foo" << 4 << true << 4;
    QTest::newRow("leading after first word") << leading << "    foo bar" << 8 << false << 8;
    QTest::newRow("leading without white space") << leading << "foo" << 0 << false << 0;
}

void tst_SettingsValues::tabKeyIndents()
{
    QFETCH(int, behavior);
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(bool, expected);
    QFETCH(int, suggested);

    QTextDocument doc(text);
    QTextCursor cursor(&doc);
    cursor.setPosition(position);
    TypingSettings settings;
    settings.tabKeyBehavior = TypingSettings::TabKeyBehavior(behavior);
    int suggestedPosition = -7;
    QCOMPARE(settings.tabKeyIndents(&doc, cursor, &suggestedPosition), expected);
    QCOMPARE(suggestedPosition, suggested);
    QCOMPARE(settings.tabKeyIndents(&doc, cursor), expected);
}

QTEST_MAIN(tst_SettingsValues)

#include "tst_settingsvalues.moc"
