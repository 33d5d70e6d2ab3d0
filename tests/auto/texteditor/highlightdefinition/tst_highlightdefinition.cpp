/*
 * Checks the in-memory model of a syntax definition without reading a definition from disk.
 * HighlightDefinition creates contexts, item data and keyword lists by name and returns them again
 * by that name; failed creations and lookups throw HighlighterException, whose exact text is
 * compared. The remaining tests cover the string setters, which take attribute values as text, and
 * the way a Context copies, orders and fills in its rules. Each test makes its own objects, so
 * none depends on the order in which they run.
 */
#include <texteditor/generichighlighter/context.h>
#include <texteditor/generichighlighter/highlightdefinition.h>
#include <texteditor/generichighlighter/highlighterexception.h>
#include <texteditor/generichighlighter/itemdata.h>
#include <texteditor/generichighlighter/keywordlist.h>
#include <texteditor/generichighlighter/specificrules.h>

#include <QtTest>

#include <functional>

using namespace TextEditor::Internal;

using DefinitionPtr = QSharedPointer<HighlightDefinition>;

// Allows whole operations to be table values: QVariant needs the type declared before
// errors_data() adds a column of it.
Q_DECLARE_METATYPE(std::function<void(HighlightDefinition &)>)

class tst_HighlightDefinition : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void toBool_data();
    void toBool();
    void errors_data();
    void errors();
    void lookupsReturnCreatedElements();
    void failedInitialContextKeepsName();
    void emptyDefinitionIsInvalid();
    void defaultDelimiters();
    void changedDelimiters();
    void singleLineCommentPosition_data();
    void singleLineCommentPosition();
    void keywordsSensitive_data();
    void keywordsSensitive();
    void itemData_data();
    void itemData();
    void keywordList();
    void contextCopyDuplicatesRules();
    void contextAppliesCapturesToDynamicRules();
    void contextInsertsAtClampedIndex();
    void backPointersDoNotKeepDefinitionAlive();
};

void tst_HighlightDefinition::toBool_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("value");

    QTest::newRow("empty") << "" << false;
    QTest::newRow("true") << "true" << true;
    QTest::newRow("TRUE") << "TRUE" << true;
    QTest::newRow("True") << "True" << true;
    QTest::newRow("one") << "1" << true;
    // Spaces are not trimmed, so the text has to be the bare digit or the word, the latter in any
    // letter case.
    QTest::newRow("space-one") << " 1" << false;
    QTest::newRow("one-space") << "1 " << false;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("yes") << "yes" << false;
    QTest::newRow("false") << "false" << false;
    QTest::newRow("true-trailing") << "truex" << false;
}

void tst_HighlightDefinition::toBool()
{
    QFETCH(QString, text);
    QFETCH(bool, value);
    // Qualified because the test slot of the same name hides the free function inside this class.
    QCOMPARE(TextEditor::Internal::toBool(text), value);
}

void tst_HighlightDefinition::errors_data()
{
    using Operation = std::function<void(HighlightDefinition &)>;
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("message");

    const QString empty = "Element name is empty.";
    // Each operation receives a new, empty definition. Where it has several steps, the earlier
    // ones prepare the state and the last one is expected to throw.
    QTest::newRow("empty-context") << Operation([](HighlightDefinition &d) {
        d.createContext("", false);
    }) << empty;
    QTest::newRow("empty-initial-context") << Operation([](HighlightDefinition &d) {
        d.createContext("", true);
    }) << empty;
    QTest::newRow("empty-item-data") << Operation([](HighlightDefinition &d) {
        d.createItemData("");
    }) << empty;
    QTest::newRow("empty-list") << Operation([](HighlightDefinition &d) {
        d.createKeywordList("");
    }) << empty;
    QTest::newRow("duplicate-item-data") << Operation([](HighlightDefinition &d) {
        d.createItemData("Comment");
        d.createItemData("Comment");
    }) << "Duplicate element name \"Comment\".";
    QTest::newRow("duplicate-context") << Operation([](HighlightDefinition &d) {
        d.createContext("Normal", true);
        d.createContext("Normal", false);
    }) << "Duplicate element name \"Normal\".";
    QTest::newRow("duplicate-list") << Operation([](HighlightDefinition &d) {
        d.createKeywordList("types");
        d.createKeywordList("types");
    }) << "Duplicate element name \"types\".";
    QTest::newRow("missing-list") << Operation([](HighlightDefinition &d) {
        // The names differ in the first letter alone, which shows that lookups respect letter
        // case.
        d.createKeywordList("Types");
        d.keywordList("types");
    }) << "Name \"types\" not found.";
    QTest::newRow("missing-context") << Operation([](HighlightDefinition &d) {
        d.context("Normal");
    }) << "Name \"Normal\" not found.";
    QTest::newRow("missing-item-data") << Operation([](HighlightDefinition &d) {
        d.itemData("Comment");
    }) << "Name \"Comment\" not found.";
    // No context was created as the initial one, so the remembered name is still empty and appears
    // that way in the message.
    QTest::newRow("missing-initial-context") << Operation([](HighlightDefinition &d) {
        d.initialContext();
    }) << "Name \"\" not found.";
    QTest::newRow("keyword-rule-missing-list") << Operation([](HighlightDefinition &d) {
        // The rule looks its list up in the definition it belongs to.
        const DefinitionPtr owner(&d, [](HighlightDefinition *) {});
        // The definition lives on the stack of errors(). The pointer above therefore has a deleter
        // that does nothing; the default one would try to delete a local object.
        KeywordRule rule(owner);
        // The list is looked up while it is being set, so a missing one is reported here and not
        // later during highlighting.
        rule.setList("types");
    }) << "Name \"types\" not found.";
}

void tst_HighlightDefinition::errors()
{
    QFETCH(std::function<void(HighlightDefinition &)>, operation);
    QFETCH(QString, message);

    HighlightDefinition definition;
    try {
        operation(definition);
    } catch (const HighlighterException &e) {
        // Compares the whole message, quotes and full stop included. The return after it is
        // needed, as the end of the function counts as a failure.
        QCOMPARE(e.message, message);
        return;
    }
    QFAIL("no HighlighterException");
}

void tst_HighlightDefinition::lookupsReturnCreatedElements()
{
    HighlightDefinition definition;
    const QSharedPointer<Context> normal = definition.createContext("Normal", true);
    const QSharedPointer<Context> string = definition.createContext("String", false);
    const QSharedPointer<ItemData> comment = definition.createItemData("Comment");
    const QSharedPointer<KeywordList> types = definition.createKeywordList("types");

    QCOMPARE(normal->name(), QString("Normal"));
    // The id starts out equal to the name. They part when a number is appended, as in
    // contextCopyDuplicatesRules().
    QCOMPARE(normal->id(), QString("Normal"));
    // Compares shared pointers, so the lookups must return the very object that was created and
    // not an equal copy.
    QCOMPARE(definition.initialContext(), normal);
    QCOMPARE(definition.context("String"), string);
    QCOMPARE(definition.itemData("Comment"), comment);
    QCOMPARE(definition.keywordList("types"), types);
    QCOMPARE(definition.contexts().size(), 2);
    QVERIFY(definition.isValid());
}

void tst_HighlightDefinition::failedInitialContextKeepsName()
{
    HighlightDefinition definition;
    const QSharedPointer<Context> taken = definition.createContext("Normal", false);
    // A context exists, but none has been named as initial, and that is what validity asks for.
    QVERIFY(!definition.isValid());
    // The call throws because the name is taken, but the name has been recorded as the initial one
    // by then. The definition thus turns valid and leads to the context created earlier.
    QVERIFY_EXCEPTION_THROWN(definition.createContext("Normal", true), HighlighterException);
    QVERIFY(definition.isValid());
    QCOMPARE(definition.initialContext(), taken);
}

void tst_HighlightDefinition::emptyDefinitionIsInvalid()
{
    HighlightDefinition definition;
    definition.createItemData("Normal Text");
    definition.createContext("Other", false);
    // Item data and an ordinary context do not make up for the missing initial context.
    QVERIFY(!definition.isValid());
}

void tst_HighlightDefinition::defaultDelimiters()
{
    HighlightDefinition definition;
    const QString delimiters = QStringLiteral(".():!+,-<=>%&/;?[]^{|}~\\* \t");
    // Guards the literal itself: the escaped backslash and tab count as one character each, so a
    // slip in the escaping changes the size.
    QCOMPARE(delimiters.size(), 27);
    for (const QChar c : delimiters)
        QVERIFY2(definition.isDelimiter(c), qPrintable(QString(c)));
    // Quotes, the underscore and line breaks are not delimiters, nor is U+3000, although Unicode
    // classes it as a space. The failure message prints the code number, as some of these
    // characters cannot be seen.
    for (const QChar c : QStringLiteral("aZ0_#\"'@$`\n\r") + QChar(0xe9) + QChar(0x3000))
        QVERIFY2(!definition.isDelimiter(c), qPrintable(QString::number(c.unicode())));
}

void tst_HighlightDefinition::changedDelimiters()
{
    HighlightDefinition definition;
    // The strings are sets of single characters, not words; their order has no meaning.
    definition.removeDelimiters(".");
    QVERIFY(!definition.isDelimiter('.'));
    definition.addDelimiters(QString("#") + QChar(0x3000));
    QVERIFY(definition.isDelimiter('#'));
    QVERIFY(definition.isDelimiter(QChar(0x3000)));
    // "x" was never a delimiter, and removing it does no harm. The comma below shows that the
    // other defaults survive both calls.
    definition.removeDelimiters(QString(QChar(0x3000)) + "x");
    QVERIFY(!definition.isDelimiter(QChar(0x3000)));
    QVERIFY(definition.isDelimiter(','));
}

void tst_HighlightDefinition::singleLineCommentPosition_data()
{
    QTest::addColumn<QStringList>("positions");
    QTest::addColumn<bool>("afterWhiteSpace");

    QTest::newRow("none") << QStringList() << false;
    QTest::newRow("exact") << QStringList{"afterwhitespace"} << true;
    // The comparison respects letter case, unlike the one for boolean texts.
    QTest::newRow("letter-case") << QStringList{"AfterWhitespace"} << false;
    // Later values do not take the flag back: after the exact word, both an empty and an unknown
    // position leave it set.
    QTest::newRow("never-reset") << QStringList{"afterwhitespace", "", "other"} << true;
}

void tst_HighlightDefinition::singleLineCommentPosition()
{
    QFETCH(QStringList, positions);
    QFETCH(bool, afterWhiteSpace);

    HighlightDefinition definition;
    for (const QString &position : positions)
        definition.setSingleLineCommentPosition(position);
    QCOMPARE(definition.isSingleLineCommentAfterWhiteSpaces(), afterWhiteSpace);
}

void tst_HighlightDefinition::keywordsSensitive_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("sensitivity");

    QTest::newRow("default") << QStringList() << int(Qt::CaseSensitive);
    // An empty text counts as "not given" and keeps the current value. Read as a boolean it would
    // be false and switch to insensitive.
    QTest::newRow("empty") << QStringList{""} << int(Qt::CaseSensitive);
    QTest::newRow("zero") << QStringList{"0"} << int(Qt::CaseInsensitive);
    QTest::newRow("TRUE") << QStringList{"0", "TRUE"} << int(Qt::CaseSensitive);
    // "false" switches to insensitive and the empty text then leaves it so, which shows that empty
    // does not restore the default either.
    QTest::newRow("empty-keeps-insensitive") << QStringList{"false", ""} << int(Qt::CaseInsensitive);
}

void tst_HighlightDefinition::keywordsSensitive()
{
    QFETCH(QStringList, texts);
    QFETCH(int, sensitivity);

    HighlightDefinition definition;
    for (const QString &text : texts)
        definition.setKeywordsSensitive(text);
    QCOMPARE(int(definition.keywordsSensitive()), sensitivity);
}

void tst_HighlightDefinition::itemData_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("customized");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("boldSpecified");
    QTest::addColumn<bool>("colorValid");

    QTest::newRow("nothing") << "" << "" << false << false << false << false;
    QTest::newRow("color-only") << "color" << "#ff0000" << true << false << false << true;
    QTest::newRow("color-name") << "color" << "red" << true << false << false << true;
    // Setting a colour marks the item as customized even if the text cannot be read as one; the
    // colour itself stays invalid.
    QTest::newRow("color-unreadable") << "color" << "nocolour" << true << false << false << false;
    QTest::newRow("selection-color") << "selColor" << "#00f" << true << false << false << false;
    // An explicit "false" is a choice too: the item is not bold, but it counts as specified and
    // customized.
    QTest::newRow("bold-false") << "bold" << "false" << true << false << true << false;
    QTest::newRow("bold-one") << "bold" << "1" << true << true << true << false;
    // An empty value is ignored, so the attribute is not even marked as specified.
    QTest::newRow("bold-empty") << "bold" << "" << false << false << false << false;
    QTest::newRow("italic") << "italic" << "true" << true << false << false << false;
    // Naming a style is not a customization; it merely records which style the item refers to.
    QTest::newRow("style") << "style" << "dsKeyword" << false << false << false << false;
}

void tst_HighlightDefinition::itemData()
{
    QFETCH(QString, attribute);
    QFETCH(QString, value);
    QFETCH(bool, customized);
    QFETCH(bool, bold);
    QFETCH(bool, boldSpecified);
    QFETCH(bool, colorValid);

    ItemData item;
    // One setter per row. The row without an attribute matches no branch and checks a freshly made
    // item.
    if (attribute == "color")
        item.setColor(value);
    else if (attribute == "selColor")
        item.setSelectionColor(value);
    else if (attribute == "bold")
        item.setBold(value);
    else if (attribute == "italic")
        item.setItalic(value);
    else if (attribute == "style")
        item.setStyle(value);
    QCOMPARE(item.isCustomized(), customized);
    QCOMPARE(item.isBold(), bold);
    QCOMPARE(item.isBoldSpecified(), boldSpecified);
    QCOMPARE(item.color().isValid(), colorValid);
    // These expectations come from the attribute's name, not from columns. That works because the
    // one italic row uses "true"; a row with "false" would need columns as bold has them.
    QCOMPARE(item.isItalicSpecified(), attribute == "italic");
    QCOMPARE(item.isItalic(), attribute == "italic");
    QCOMPARE(item.selectionColor().isValid(), attribute == "selColor");
    QCOMPARE(item.style(), attribute == "style" ? value : QString());
}

void tst_HighlightDefinition::keywordList()
{
    KeywordList list;
    list.addKeyword("Begin");
    list.addKeyword(QString::fromUtf8("\u00c4rger"));
    // The empty keyword is dropped, hence the size of two and the failed lookups of "" at the end.
    list.addKeyword("");
    QCOMPARE(list.keywords().size(), 2);
    QVERIFY(list.isKeyword("Begin", Qt::CaseSensitive));
    QVERIFY(!list.isKeyword("begin", Qt::CaseSensitive));
    QVERIFY(list.isKeyword("begin", Qt::CaseInsensitive));
    QVERIFY(list.isKeyword("BEGIN", Qt::CaseInsensitive));
    // Ignoring case has to work beyond ASCII: the stored word starts with the capital umlaut, the
    // text with the small one.
    QVERIFY(list.isKeyword(QString::fromUtf8("\u00e4RGER"), Qt::CaseInsensitive));
    // A keyword must match as a whole; a longer word that starts with one does not count.
    QVERIFY(!list.isKeyword("Begins", Qt::CaseInsensitive));
    QVERIFY(!list.isKeyword("", Qt::CaseSensitive));
    QVERIFY(!list.isKeyword("", Qt::CaseInsensitive));
}

void tst_HighlightDefinition::contextCopyDuplicatesRules()
{
    DefinitionPtr definition(new HighlightDefinition);
    const QSharedPointer<Context> source = definition->createContext("Here", true);
    source->setDefinition(definition);
    source->setLineEndContext("#pop");
    source->setFallthrough("true");
    source->setDynamic("1");
    auto rule = QSharedPointer<StringDetectRule>::create();
    // A placeholder for capture number 1, which is filled in later because the rule is dynamic.
    rule->setString("%1");
    rule->setDynamic("true");
    source->addRule(rule);
    source->addIncludeRulesRecord({"Other", 0, true});

    Context copy(*source);
    // Changes the id alone. The copy can then be told apart from its source while both keep the
    // name "Here".
    copy.appendIdNumber(0);
    QCOMPARE(copy.id(), QString("Here0"));
    QCOMPARE(copy.name(), QString("Here"));
    QCOMPARE(source->id(), QString("Here"));
    QCOMPARE(copy.lineEndContext(), QString("#pop"));
    QVERIFY(copy.isFallthrough());
    QVERIFY(copy.isDynamic());
    QCOMPARE(copy.definition(), definition);
    QCOMPARE(copy.includeRulesRecords().size(), 1);
    QCOMPARE(copy.rules().size(), 1);
    // The rules are duplicated, not shared. With shared rules, filling in captures for the copy
    // would overwrite the placeholder of the source.
    QVERIFY(copy.rules().first() != source->rules().first());

    // The captures are counted from zero: entry 0 is the whole match "<<EOT" and entry 1 is "EOT",
    // which replaces "%1" in the copy. The source keeps its placeholder for the next match.
    copy.applyCaptures({"<<EOT", "EOT"});
    QCOMPARE(copy.rules().first().staticCast<StringDetectRule>()->string(), QString("EOT"));
    QCOMPARE(rule->string(), QString("%1"));
}

void tst_HighlightDefinition::contextAppliesCapturesToDynamicRules()
{
    Context context;
    auto dynamicRule = QSharedPointer<DetectCharRule>::create();
    // For a dynamic character rule the digit is the number of a capture, so "1" stands for the
    // second entry of the list below.
    dynamicRule->setChar("1");
    dynamicRule->setDynamic("true");
    auto staticRule = QSharedPointer<DetectCharRule>::create();
    staticRule->setChar("1");
    // A rule without any text to replace, put first to show that applying captures passes over it
    // and goes on.
    context.addRule(QSharedPointer<IntRule>::create());
    context.addRule(dynamicRule);
    context.addRule(staticRule);
    context.applyCaptures({"'", "'"});
    QCOMPARE(dynamicRule->character(), QChar('\''));
    // The same "1" in a rule that is not dynamic is the character itself and stays.
    QCOMPARE(staticRule->character(), QChar('1'));
}

void tst_HighlightDefinition::contextInsertsAtClampedIndex()
{
    Context context;
    auto first = QSharedPointer<IntRule>::create();
    auto second = QSharedPointer<FloatRule>::create();
    auto third = QSharedPointer<HlCOctRule>::create();
    context.addRule(first);
    context.addRule(second, 0);
    // The index 7 lies beyond the two rules present and is treated as the end. The list grows from
    // first, to second and first, to second, first and third.
    context.addRule(third, 7);
    QCOMPARE(context.rules(), (QList<QSharedPointer<Rule>>{second, first, third}));
}

void tst_HighlightDefinition::backPointersDoNotKeepDefinitionAlive()
{
    // Weak pointers declared outside the block, so that they can tell afterwards whether the
    // objects are gone without keeping them alive.
    QWeakPointer<HighlightDefinition> watcher;
    QWeakPointer<Context> contextWatcher;
    {
        DefinitionPtr definition(new HighlightDefinition);
        const QSharedPointer<Context> context = definition->createContext("Normal", true);
        // The definition owns the context, and context and rule point back to the definition. If
        // one of those pointers were a strong one, the ring would never be freed.
        context->setDefinition(definition);
        auto rule = QSharedPointer<KeywordRule>::create(definition);
        rule->setDefinition(definition);
        context->addRule(rule);
        watcher = definition;
        contextWatcher = context;
    }
    // The block held the last strong pointers, so leaving it must destroy the definition, and with
    // it the context it owned.
    QVERIFY(watcher.isNull());
    QVERIFY(contextWatcher.isNull());
}

// These tests need no window system, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(tst_HighlightDefinition)

#include "tst_highlightdefinition.moc"
