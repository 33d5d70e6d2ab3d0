/*
 * Checks how the text editor's settings value classes are stored, read back, compared and mapped,
 * and what the Tab key setting answers for a cursor position. Each data row works on its own ini
 * file: a changed value or single keys go into the store, the class reads them, and the outcome is
 * compared with the written value, the defaults or a map. Key names, and the defaults for display
 * and completion, are spelt out by hand, so renaming a key or changing such a default fails here.
 * Reading from the store resets fields whose keys are absent, while reading from a map keeps them.
 */
#include <texteditor/behaviorsettings.h>
#include <texteditor/completionsettings.h>
#include <texteditor/displaysettings.h>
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
    void readFromStore_data();
    void readFromStore();
    void everyFieldCountsAndMaps();
    void tabKeyIndents_data();
    void tabKeyIndents();

private:
    // Declared before the settings and so destroyed after them: QSettings writes pending changes
    // when it is destroyed, and needs the directory for that.
    QTemporaryDir m_dir;
    QScopedPointer<QSettings> m_settings;
};

void tst_SettingsValues::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // A failure here makes Qt Test skip the test functions, which would have no place for their
    // ini files.
    QVERIFY(m_dir.isValid());
}

void tst_SettingsValues::init()
{
    // Function name and data tag form the name, such as keystyping.ini; a function without data
    // adds an empty tag. One file per row matters because QSettings objects on the same path share
    // their values within a process.
    const QString file = m_dir.filePath(QString("%1.ini").arg(QTest::currentTestFunction()
                                                               + QString(QTest::currentDataTag())));
    QFile::remove(file);
    m_settings.reset(new QSettings(file, QSettings::IniFormat));
}

// Each of these changed values has to differ from the defaults of its class, or writeAndRead could
// not tell "written" from "defaults". Not every field needs to change; everyFieldCountsAndMaps
// goes through the fields one by one.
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

static DisplaySettings changedDisplay()
{
    DisplaySettings s;
    s.m_displayLineNumbers = false;
    s.m_textWrapping = true;
    s.m_highlightCurrentLine = true;
    s.m_highlightMatchingParentheses = false;
    s.m_scrollBarHighlights = false;
    return s;
}

static CompletionSettings changedCompletion()
{
    CompletionSettings s;
    s.caseSensitivity = CompletionSettings::FirstLetterCaseSensitive;
    s.completionTrigger = CompletionSettings::ManualCompletion;
    s.automaticProposalTimeoutInMs = 150;
    s.autoInsertBrackets = false;
    s.spaceAfterFunctionName = true;
    s.autoSplitStrings = false;
    return s;
}

// Writes the changed value of the named class under the write category, reads
// it back under the read category into a changed value and tells whether it
// equals the written one or the defaults; anything else is "mixed".
static QString writeAndRead(const QString &which, QSettings *settings,
                            const QString &writeCategory, const QString &readCategory)
{
    // One body serves all the classes, so each needs toSettings, fromSettings, equality and a
    // default constructor.
    const auto check = [&](auto written) {
        written.toSettings(writeCategory, settings);
        // The value read into starts as a copy of the written one, so a field that fromSettings
        // fails to reset keeps its change and shows up where defaults are expected.
        auto read = written;
        read.fromSettings(readCategory, settings);
        if (read == written)
            return QString("written");
        // The parameter is taken by value, so decltype gives the plain class and this builds its
        // default value.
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
    if (which == "display")
        return check(changedDisplay());
    if (which == "completion")
        return check(changedCompletion());
    // No row expects this, so a misspelt class name in a table fails its comparison.
    return QString("unknown");
}

// Sorted, because keys() compares with a sorted list. Group CppTools/Completion and name
// CaseSensitivity give CppTools/Completion/CaseSensitivity.
static QStringList keysIn(const QString &group, const QStringList &names)
{
    QStringList keys;
    for (const QString &name : names)
        keys.append(group + '/' + name);
    keys.sort();
    return keys;
}

// Names as they stand in the store, which are not always those of the fields:
// m_highlightCurrentLine is kept under HighlightCurrentLine2Key. With a changed name, values saved
// earlier would no longer be read. A new key belongs here and in displayDefaults.
static const QStringList displayKeys{
    "DisplayLineNumbers", "TextWrapping", "VisualizeWhitespace", "DisplayFoldingMarkers",
    "HighlightCurrentLine2Key", "HighlightBlocksKey", "AnimateMatchingParenthesesKey",
    "HightlightMatchingParenthesesKey", "MarkTextChanges", "AutoFoldFirstComment",
    "CenterCursorOnScroll", "OpenLinksInNextSplitKey", "DisplayFileEncoding",
    "ScrollBarHighlights"};

// Here too names differ from fields: autoInsertBrackets is stored as AutoInsertBraces,
// automaticProposalTimeoutInMs as AutomaticProposalTimeout.
static const QStringList completionKeys{
    "CaseSensitivity", "CompletionTrigger", "AutomaticProposalTimeout", "AutoInsertBraces",
    "SurroundingAutoBrackets", "PartiallyComplete", "SpaceAfterFunctionName",
    "AutoSplitStrings"};

void tst_SettingsValues::keys_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("expected");

    // Lists written out here have to be in sorted order already, since keys() sorts only what it
    // finds in the store. The category is put straight before the group name: text and
    // TypingSettings give textTypingSettings.
    QTest::newRow("typing") << "typing" << "text"
                            << QStringList{"textTypingSettings/AutoIndent",
                                           "textTypingSettings/SmartBackspaceBehavior",
                                           "textTypingSettings/TabKeyBehavior"};
    QTest::newRow("storage") << "storage" << "text"
                             << QStringList{"textStorageSettings/addFinalNewLine",
                                            "textStorageSettings/cleanIndentation",
                                            "textStorageSettings/cleanWhitespace",
                                            "textStorageSettings/inEntireDocument"};
    QTest::newRow("behavior") << "behavior" << "text"
                              << QStringList{"textBehaviorSettings/CamelCaseNavigation",
                                             "textBehaviorSettings/ConstrainTooltips",
                                             "textBehaviorSettings/KeyboardTooltips",
                                             "textBehaviorSettings/MouseHiding",
                                             "textBehaviorSettings/MouseNavigation",
                                             "textBehaviorSettings/ScrollWheelZooming"};
    QTest::newRow("encoding ignores the category") << "encoding" << "text"
                                                   << QStringList{"EditorManager/Utf8BomBehavior"};
    QTest::newRow("margin") << "margin" << "text"
                            << QStringList{"textMarginSettings/MarginColumn",
                                           "textMarginSettings/ShowMargin"};
    QTest::newRow("display") << "display" << "text"
                             << keysIn("textDisplaySettings", displayKeys);
    QTest::newRow("display empty category") << "display" << ""
                                            << keysIn("DisplaySettings", displayKeys);
    // This category brings its own slash, so Completion becomes a subgroup of CppTools instead of
    // part of one joined name.
    QTest::newRow("completion") << "completion" << "CppTools/"
                                << keysIn("CppTools/Completion", completionKeys);
    QTest::newRow("completion empty prefix") << "completion" << ""
                                             << keysIn("Completion", completionKeys);
}

void tst_SettingsValues::keys()
{
    QFETCH(QString, which);
    QFETCH(QString, category);
    QFETCH(QStringList, expected);

    QCOMPARE(writeAndRead(which, m_settings.data(), category, category), QString("written"));
    // Comparing the whole list catches keys that are missing as well as keys written in addition.
    QStringList keys = m_settings->allKeys();
    keys.sort();
    QCOMPARE(keys, expected);
}

void tst_SettingsValues::roundTripAndReset_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("writeCategory");
    QTest::addColumn<QString>("readCategory");
    QTest::addColumn<QString>("expected");

    // With a value written under text and read under other, none of its keys is found, so the
    // defaults have to come out. Completion and encoding have rows of their own, as one takes a
    // prefix with a slash and the other ignores the category.
    for (const char *which : {"typing", "storage", "behavior", "margin", "display"}) {
        QTest::addRow("%s same category", which) << which << "text" << "text" << "written";
        QTest::addRow("%s other category resets", which)
            << which << "text" << "other" << "defaults";
    }
    QTest::newRow("encoding any category") << "encoding" << "text" << "other" << "written";
    QTest::newRow("display empty category") << "display" << "" << "" << "written";
    QTest::newRow("completion same prefix") << "completion" << "CppTools/" << "CppTools/"
                                            << "written";
    QTest::newRow("completion other prefix resets") << "completion" << "CppTools/" << "Other/"
                                                    << "defaults";
    QTest::newRow("completion empty prefix") << "completion" << "" << "" << "written";
}

void tst_SettingsValues::roundTripAndReset()
{
    QFETCH(QString, which);
    QFETCH(QString, writeCategory);
    QFETCH(QString, readCategory);
    QFETCH(QString, expected);
    QCOMPARE(writeAndRead(which, m_settings.data(), writeCategory, readCategory), expected);
}

// Written out instead of taken from DisplaySettings(), so that a changed default in the class is
// noticed. The keys are those of the map form with an empty prefix, equal to the store keys
// without their group.
static QVariantMap displayDefaults()
{
    return {{"DisplayLineNumbers", true},
            {"TextWrapping", false},
            {"VisualizeWhitespace", false},
            {"DisplayFoldingMarkers", true},
            {"HighlightCurrentLine2Key", false},
            {"HighlightBlocksKey", false},
            {"AnimateMatchingParenthesesKey", true},
            {"HightlightMatchingParenthesesKey", true},
            {"MarkTextChanges", true},
            {"AutoFoldFirstComment", true},
            {"CenterCursorOnScroll", false},
            {"OpenLinksInNextSplitKey", false},
            {"DisplayFileEncoding", false},
            {"ScrollBarHighlights", true}};
}

static QVariantMap completionDefaults()
{
    return {{"CaseSensitivity", int(CompletionSettings::CaseInsensitive)},
            {"CompletionTrigger", int(CompletionSettings::AutomaticCompletion)},
            {"AutomaticProposalTimeout", 400},
            {"AutoInsertBraces", true},
            {"SurroundingAutoBrackets", true},
            {"PartiallyComplete", true},
            {"SpaceAfterFunctionName", false},
            {"AutoSplitStrings", true}};
}

// The store holds only the given keys; reading them into a changed value
// gives the defaults with the listed changes (in the map form, no prefix).
void tst_SettingsValues::readFromStore_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QVariantMap>("store");
    QTest::addColumn<QVariantMap>("changes");

    QTest::newRow("display empty store") << "display" << QVariantMap() << QVariantMap();
    QTest::newRow("display lone wrapping key")
        << "display" << QVariantMap{{"textDisplaySettings/TextWrapping", true}}
        << QVariantMap{{"TextWrapping", true}};
    QTest::newRow("display current line needs 2Key")
        << "display"
        << QVariantMap{{"textDisplaySettings/HighlightCurrentLine", true},
                       {"textDisplaySettings/HighlightCurrentLine2Key", true}}
        << QVariantMap{{"HighlightCurrentLine2Key", true}};
    // changedDisplay has this field off, so getting the default true back shows both that the
    // field was reset and that the false under this key was ignored.
    QTest::newRow("display parentheses key spelt right is not read")
        << "display" << QVariantMap{{"textDisplaySettings/HighlightMatchingParenthesesKey", false}}
        << QVariantMap();
    QTest::newRow("display parentheses key as stored")
        << "display"
        << QVariantMap{{"textDisplaySettings/HightlightMatchingParenthesesKey", false}}
        << QVariantMap{{"HightlightMatchingParenthesesKey", false}};
    // The row is read with category text, so the group is textDisplaySettings and this key lies
    // outside it.
    QTest::newRow("display key outside the group")
        << "display" << QVariantMap{{"DisplaySettings/TextWrapping", true}} << QVariantMap();

    QTest::newRow("completion empty store") << "completion" << QVariantMap() << QVariantMap();
    QTest::newRow("completion lone timeout")
        << "completion" << QVariantMap{{"CppTools/Completion/AutomaticProposalTimeout", 100}}
        << QVariantMap{{"AutomaticProposalTimeout", 100}};
    // Completion choices come back as stored, 7 as 7 and -1 as -1, whereas the typing and encoding
    // rows below expect the default for such numbers.
    QTest::newRow("completion case sensitivity out of range kept")
        << "completion" << QVariantMap{{"CppTools/Completion/CaseSensitivity", 7}}
        << QVariantMap{{"CaseSensitivity", 7}};
    QTest::newRow("completion trigger out of range kept")
        << "completion" << QVariantMap{{"CppTools/Completion/CompletionTrigger", -1}}
        << QVariantMap{{"CompletionTrigger", -1}};
    QTest::newRow("completion split strings off")
        << "completion" << QVariantMap{{"CppTools/Completion/AutoSplitStrings", false}}
        << QVariantMap{{"AutoSplitStrings", false}};

    // Out-of-range choices would show as empty combo boxes on the behaviour page.
    QTest::newRow("typing backspace out of range reads the default")
        << "typing" << QVariantMap{{"textTypingSettings/SmartBackspaceBehavior", 7}}
        << QVariantMap();
    QTest::newRow("typing tab key negative reads the default")
        << "typing" << QVariantMap{{"textTypingSettings/TabKeyBehavior", -1}} << QVariantMap();
    QTest::newRow("typing tab key not a number reads the default")
        << "typing" << QVariantMap{{"textTypingSettings/TabKeyBehavior", "two"}}
        << QVariantMap();
    // The last choice, 2, still counts as valid, where the 7 above falls back to the default.
    QTest::newRow("typing last choices read")
        << "typing"
        << QVariantMap{{"textTypingSettings/SmartBackspaceBehavior", 2},
                       {"textTypingSettings/TabKeyBehavior", 2}}
        << QVariantMap{{"SmartBackspaceBehavior", 2}, {"TabKeyBehavior", 2}};
    QTest::newRow("encoding out of range reads the default")
        << "encoding" << QVariantMap{{"EditorManager/Utf8BomBehavior", 9}} << QVariantMap();
    QTest::newRow("encoding first choice read")
        << "encoding" << QVariantMap{{"EditorManager/Utf8BomBehavior", 0}}
        << QVariantMap{{"Utf8BomBehavior", 0}};
}

void tst_SettingsValues::readFromStore()
{
    QFETCH(QString, which);
    QFETCH(QVariantMap, store);
    QFETCH(QVariantMap, changes);

    for (auto it = store.constBegin(); it != store.constEnd(); ++it)
        m_settings->setValue(it.key(), it.value());
    // Reads into a changed value, so that a default shows the reset before the read.
    QVariantMap expected;
    QVariantMap read;
    // Fills both maps: expected from a default value of the class, read from the changed value
    // after fromSettings. Both use an empty prefix, so their keys match.
    const auto readBack = [&](auto value, const QString &category) {
        decltype(value)().toMap(QString(), &expected);
        value.fromSettings(category, m_settings.data());
        value.toMap(QString(), &read);
    };
    if (which == "typing") {
        readBack(changedTyping(), "text");
    } else if (which == "encoding") {
        readBack(changedEncoding(), "text");
    } else if (which == "display") {
        readBack(changedDisplay(), "text");
        // Replaces what readBack took from the class with the hand-written table, so the defaults
        // themselves are checked. Typing and encoding keep the defaults of their class.
        expected = displayDefaults();
    } else {
        readBack(changedCompletion(), "CppTools/");
        expected = completionDefaults();
    }
    // insert overwrites: in the row with the lone timeout, 400 becomes 100 and the other entries
    // stay at their defaults. Comparing whole maps then also catches a field that changed without
    // being listed.
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
        expected.insert(it.key(), it.value());
    QCOMPARE(read, expected);
}

// Flipping any one field breaks equality, and the map form carries it.
template <class Value, class Field>
static bool eachFieldCounts(const QList<Field Value::*> &fields,
                            const std::function<void(Field &)> &change)
{
    // Each round starts from a default value, so exactly one field differs and a failure cannot be
    // hidden by another field.
    for (Field Value::*field : fields) {
        Value changed;
        // The change has to move the field off its default, otherwise the next check returns
        // false.
        change(changed.*field);
        // Both operators are tried, so neither can leave out a field or disagree with the other.
        if (changed == Value() || !(changed != Value()))
            return false;
        QVariantMap map;
        changed.toMap("p/", &map);
        // Starting from the defaults, this equals the changed value only if toMap wrote the field
        // and fromMap found it under the same prefix.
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
    // The extra parentheses keep the commas of the template arguments and lists from splitting the
    // macro's argument. The field lists are kept by hand, so a new field is covered only once it
    // is added.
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
    // An enum cannot be flipped, so a fixed choice other than the default is set; the same goes
    // for the enums and ints below.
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
    QVERIFY((eachFieldCounts<DisplaySettings, bool>(
        {&DisplaySettings::m_displayLineNumbers, &DisplaySettings::m_textWrapping,
         &DisplaySettings::m_visualizeWhitespace, &DisplaySettings::m_displayFoldingMarkers,
         &DisplaySettings::m_highlightCurrentLine, &DisplaySettings::m_highlightBlocks,
         &DisplaySettings::m_animateMatchingParentheses,
         &DisplaySettings::m_highlightMatchingParentheses, &DisplaySettings::m_markTextChanges,
         &DisplaySettings::m_autoFoldFirstComment, &DisplaySettings::m_centerCursorOnScroll,
         &DisplaySettings::m_openLinksInNextSplit, &DisplaySettings::m_displayFileEncoding,
         &DisplaySettings::m_scrollBarHighlights},
        flip)));
    QVERIFY((eachFieldCounts<CompletionSettings, bool>(
        {&CompletionSettings::autoInsertBrackets, &CompletionSettings::surroundingAutoBrackets,
         &CompletionSettings::partiallyComplete, &CompletionSettings::spaceAfterFunctionName,
         &CompletionSettings::autoSplitStrings},
        flip)));
    // Zero has to survive the map and must not be taken for a missing key.
    QVERIFY((eachFieldCounts<CompletionSettings, int>(
        {&CompletionSettings::automaticProposalTimeoutInMs}, [](int &t) { t = 0; })));
    QVERIFY((eachFieldCounts<CompletionSettings, CompletionSettings::CaseSensitivity>(
        {&CompletionSettings::caseSensitivity},
        [](CompletionSettings::CaseSensitivity &c) { c = CompletionSettings::CaseSensitive; })));
    QVERIFY((eachFieldCounts<CompletionSettings, CompletionSettings::CompletionTrigger>(
        {&CompletionSettings::completionTrigger},
        [](CompletionSettings::CompletionTrigger &t) {
            // Neither the default nor the choice in changedCompletion, so a third trigger value is
            // tried as well.
            t = CompletionSettings::TriggeredCompletion;
        })));
}

void tst_SettingsValues::tabKeyIndents_data()
{
    // The behavior travels as an int, which a QTest column takes without a metatype declaration,
    // and is cast back in the test.
    QTest::addColumn<int>("behavior");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<int>("suggested");

    const int never = TypingSettings::TabNeverIndents;
    const int always = TypingSettings::TabAlwaysIndents;
    const int leading = TypingSettings::TabIndentsInLeadingWhiteSpace;
    // -7 is the start value of suggestedPosition, so this row expects that no suggestion is
    // written.
    QTest::newRow("never on empty line") << never << "" << 0 << false << -7;
    // Outside leading white space the suggestion is the cursor position itself, 5 here. Inside it,
    // the suggestion is the first position after the white space: 4 for four spaces with the
    // cursor at 2.
    QTest::newRow("always mid-word") << always << "abc def" << 5 << true << 5;
    QTest::newRow("always in leading white space") << always << "    foo" << 2 << true << 4;
    QTest::newRow("leading on empty line") << leading << "" << 0 << true << 0;
    // The paragraph separator counts as white space: the empty line must answer before it.
    QTest::newRow("leading on empty line before text") << leading << "\n  foo" << 0 << true << 0;
    QTest::newRow("leading inside white space") << leading << "    foo" << 2 << true << 4;
    // At 4 only white space lies before the cursor, so the key still indents; with no white space
    // before the word, as in the last row, it does not.
    QTest::newRow("leading at first word") << leading << "    foo" << 4 << true << 4;
    // A suggestion is written here even though the answer is false.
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
    // No position in a document is negative, so a remaining -7 means that nothing was written.
    int suggestedPosition = -7;
    QCOMPARE(settings.tabKeyIndents(&doc, cursor, &suggestedPosition), expected);
    QCOMPARE(suggestedPosition, suggested);
    // The position argument can be left out, and the answer must not depend on it.
    QCOMPARE(settings.tabKeyIndents(&doc, cursor), expected);
}

QTEST_MAIN(tst_SettingsValues)

#include "tst_settingsvalues.moc"
