/*
 * Checks how HighlightDefinitionHandler::parse turns the XML of a language definition into a
 * HighlightDefinition, and which error text it gives when it refuses one. Small definitions are
 * built as strings by helper functions and read in one of two ways: through read(), which passes
 * no lookup, or through FakeLookup, which passes itself to the parser so that an include of
 * another language re-enters the lookup while the first is still being read. describe() flattens
 * the resulting rules into a short text that the expected values are written in. Each test builds
 * its own definitions and lookup, so the tests share no parsed state. The last test reads the
 * definitions installed with the application instead of made-up ones.
 */
#include <texteditor/generichighlighter/context.h>
#include <texteditor/generichighlighter/definitionlookup.h>
#include <texteditor/generichighlighter/highlightdefinition.h>
#include <texteditor/generichighlighter/highlightdefinitionhandler.h>
#include <texteditor/generichighlighter/itemdata.h>
#include <texteditor/generichighlighter/keywordlist.h>
#include <texteditor/generichighlighter/rule.h>
#include <texteditor/generichighlighter/specificrules.h>

#include <core/icore.h>

#include <QBuffer>
#include <QXmlStreamReader>
#include <QtTest>

using namespace TextEditor::Internal;

using DefinitionPtr = QSharedPointer<HighlightDefinition>;

// Definitions by language name, read on first use through the reader itself,
// the way the definition manager does it.
class FakeLookup : public DefinitionLookup
{
public:
    // Uses the language name as the id too. realDefinitions() fills the two hashes itself because
    // there the id is a file name.
    void add(const QString &name, const QByteArray &xml)
    {
        idByName.insert(name, name);
        contents.insert(name, xml);
    }

    // A name that was not added gives an empty id, for which highlightDefinition() then finds no
    // contents.
    QString definitionIdForName(const QString &name) const override
    {
        return idByName.value(name);
    }
    // True just while the parse of that id is still on the call stack.
    bool isLoadingDefinition(const QString &id) const override { return loading.contains(id); }
    // Returns the cached result or parses the contents now. The result is null for an unknown id
    // and for a definition that failed to parse; errors tells the two apart, as it has an entry
    // for the second.
    DefinitionPtr highlightDefinition(const QString &id) override
    {
        // Tests for the key and not for a non-null value: a failed parse is cached as a null
        // pointer and must not be run again.
        if (cache.contains(id))
            return cache.value(id);
        // An unknown id leaves no cache entry, so the size of the cache equals the number of
        // definitions that were parsed.
        if (!contents.contains(id))
            return {};
        // QBuffer works on this array through a pointer, so the array has to outlive the buffer.
        QByteArray xml = contents.value(id);
        QBuffer buffer(&xml);
        buffer.open(QIODevice::ReadOnly);
        DefinitionPtr definition(new HighlightDefinition);
        // Must come before parse(), which can call back into this object. Until the parse ends
        // there is no cache entry, so a definition that leads back to itself can be recognised
        // just by this set. This method does not consult the set itself; the caller does so
        // through isLoadingDefinition().
        loading.insert(id);
        QString error;
        const bool ok = HighlightDefinitionHandler::parse(&buffer, definition, this, &error);
        // Cleared after a failure as well as after a success, or the id would count as loading for
        // good.
        loading.remove(id);
        // Since successes add nothing here, an empty errors hash means that every parse so far
        // succeeded.
        if (!ok)
            errors.insert(id, error);
        // A partly filled definition from a failed parse is replaced by null, so callers cannot
        // pick it up.
        cache.insert(id, ok ? definition : DefinitionPtr());
        return cache.value(id);
    }

    // Language name, as written after "##" in an include, to id.
    QHash<QString, QString> idByName;
    // XML text by id; an id needs an entry here to be loadable.
    QHash<QString, QByteArray> contents;
    // Finished parses by id, with null for those that failed.
    QHash<QString, DefinitionPtr> cache;
    QHash<QString, QString> errors;
    // Ids being parsed at the moment; several at once when one definition loads another.
    QSet<QString> loading;
};

// Wraps the two sections in a complete document. The language is named T in each case, even in the
// text that tests register as "Other"; FakeLookup goes by the name given to add(), not by this
// attribute.
static QByteArray language(const QByteArray &highlighting, const QByteArray &general = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language name=\"T\"><highlighting>"
           + highlighting + "</highlighting><general>" + general + "</general></language>\n";
}

// Parses without a lookup, so it suits XML that refers to no other language. Returns null on
// failure and then stores the message in error, if given; on success error is left as it was.
static DefinitionPtr read(const QByteArray &xml, QString *error = nullptr)
{
    QByteArray data = xml;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    DefinitionPtr definition(new HighlightDefinition);
    QString message;
    if (!HighlightDefinitionHandler::parse(&buffer, definition, nullptr, &message)) {
        if (error)
            *error = message;
        return {};
    }
    return definition;
}

// One context holding a chain of rules, each the only child of the one before.
static QByteArray nestedRules(int depth)
{
    // A depth of 2 gives a rule inside a rule, which describe() would write as r[r].
    return language("<contexts><context name=\"c\">"
                    + QByteArray("<Int attribute=\"r\">").repeated(depth)
                    + QByteArray("</Int>").repeated(depth) + "</context></contexts>");
}

// Each context includes the one before it twice: a few kilobytes that would
// ask for 2^levels rules.
static QByteArray doublingIncludes(int levels)
{
    // The context main asks for the top level, and c0 at the bottom holds the one real rule.
    QByteArray contexts = "<context name=\"main\"><IncludeRules context=\"c"
                          + QByteArray::number(levels) + "\"/></context>"
                          "<context name=\"c0\"><Int attribute=\"i\"/></context>";
    for (int i = 1; i <= levels; ++i) {
        // Used twice below, so the count doubles per level: c0 has 1 rule, c1 asks for 2, c2 for 4
        // and c40 for 2^40, about a million million.
        const QByteArray below = "<IncludeRules context=\"c" + QByteArray::number(i - 1) + "\"/>";
        contexts += "<context name=\"c" + QByteArray::number(i) + "\">" + below + below
                    + "</context>";
    }
    return language("<contexts>" + contexts + "</contexts>");
}

// An entity of length characters, used count times in one keyword.
static QByteArray repeatedEntity(int count, int length)
{
    // Written out in full instead of using language(), because the DOCTYPE with the entity must
    // stand between the XML declaration and the root element.
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE language [<!ENTITY a \""
           + QByteArray(length, 'a') + "\">]>\n<language name=\"T\"><highlighting>"
           "<list name=\"l\"><item>" + QByteArray("&a;").repeated(count) + "</item></list>"
           "<contexts><context name=\"c\"/></contexts></highlighting></language>\n";
}

// A context's rules by their "attribute" texts, children in brackets.
static QString describe(const QList<QSharedPointer<Rule>> &rules)
{
    // Keeps the order of the list, which is what the include tests are about. A rule m1 with the
    // child c1, followed by a rule t1, gives "m1[c1],t1"; no rules give an empty string.
    QStringList parts;
    for (const QSharedPointer<Rule> &rule : rules) {
        QString part = rule->itemData();
        if (rule->hasChildren())
            part += '[' + describe(rule->children()) + ']';
        parts.append(part);
    }
    return parts.join(',');
}

// Qt Test calls the private slots as tests. A slot ending in _data fills the table for the slot
// with the same name without that ending, which then runs once per row.
class tst_HighlightDefinitionReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void errors_data();
    void errors();
    void includes_data();
    void includes();
    void failedIncludeKeepsRecords();
    void longIncludeChain();
    void rulesNestedToTheLimit();
    void longChainOfDefinitions();
    void replaceItemData();
    void elementsOutsideTheirParents();
    void ruleAttributes();
    void contextAttributes();
    void fallthrough_data();
    void fallthrough();
    void toBool_data();
    void toBool();
    void comments_data();
    void comments();
    void keywordsAndItems();
    void itemData();
    void withoutContext();
    void realDefinitions();
};

void tst_HighlightDefinitionReader::initTestCase()
{
    // Points the standard paths to separate test locations, so the run does not touch the user's
    // own settings and data.
    QStandardPaths::setTestModeEnabled(true);
}

// Rows of a faulty definition and its exact message. Rewording a message or changing a limit in
// the reader means changing the rows here too.
void tst_HighlightDefinitionReader::errors_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing-list")
        << language("<contexts><context name=\"c\"><keyword String=\"x\"/></context></contexts>")
        << "Name \"x\" not found.";
    // The list does exist, but after the context. A keyword's list is looked up when the rule is
    // read, so lists have to come first; includes, in contrast, may name a later context.
    QTest::newRow("list-after-use")
        << language("<contexts><context name=\"c\"><keyword String=\"types\"/></context></contexts>"
                    "<list name=\"types\"><item>int</item></list>")
        << "Name \"types\" not found.";
    QTest::newRow("empty-list-name") << language("<list name=\"\"/>") << "Element name is empty.";
    QTest::newRow("context-without-name")
        << language("<contexts><context attribute=\"a\"/></contexts>") << "Element name is empty.";
    QTest::newRow("duplicate-item-data")
        << language("<itemDatas><itemData name=\"Comment\"/><itemData name=\"Comment\"/></itemDatas>")
        << "Duplicate element name \"Comment\".";
    QTest::newRow("duplicate-context")
        << language("<contexts><context name=\"c\"/><context name=\"c\"/></contexts>")
        << "Duplicate element name \"c\".";
    // A missing context of the same definition is an error, while a missing other definition is
    // skipped; see "unknown-definition-skipped".
    QTest::newRow("missing-local-include")
        << language("<contexts><context name=\"c\"><IncludeRules context=\"nope\"/></context>"
                    "</contexts>")
        << "Name \"nope\" not found.";
    // The two tags take 10 + 14 = 24 characters, so the end of the input is at column 25, counted
    // from 1.
    QTest::newRow("unclosed") << QByteArray("<language><highlighting>")
                              << "unexpected end of file (line 1, column 25)";
    // The second line has 6 + 11 = 17 characters, so column 17 is the closing bracket of the wrong
    // end tag.
    QTest::newRow("mismatched-tag") << QByteArray("<language>\n<item></language>")
                                    << "tag mismatch (line 2, column 17)";
    QTest::newRow("empty-file") << QByteArray() << "unexpected end of file (line 1, column 1)";
    // One past the limit. rulesNestedToTheLimit() reads 100 levels successfully, and together they
    // fix the boundary.
    QTest::newRow("rules-one-level-too-deep")
        << nestedRules(101) << "Rules are nested deeper than 100 levels.";
    // Far beyond the limit the reader must still stop with a message instead of using up the
    // stack.
    QTest::newRow("rules-50000-deep")
        << nestedRules(50000) << "Rules are nested deeper than 100 levels.";
    // These rules stand outside a context and would be dropped, yet their depth counts all the
    // same.
    QTest::newRow("ignored-rules-50000-deep")
        << language(QByteArray("<Int>").repeated(50000) + QByteArray("</Int>").repeated(50000))
        << "Rules are nested deeper than 100 levels.";
    // Elements that are not rules have a limit of their own. It leaves room for the deepest
    // permitted rules: 100 of them inside language, highlighting, contexts and context make 104
    // levels.
    QTest::newRow("other-elements-200000-deep")
        << language(QByteArray("<x>").repeated(200000) + QByteArray("</x>").repeated(200000))
        << "Elements are nested deeper than 128 levels.";
    // 2^40 rules could not be built in memory, so the reader has to give up while resolving the
    // includes. The limit of 1000000 is already passed at 2^20 = 1048576.
    QTest::newRow("includes-doubling-40-times")
        << doublingIncludes(40) << "The definition includes more than 1000000 rules.";
    // 20000 * 1000 characters would break the limit on the expanded size as well; the expected
    // message shows that the number of references is what stops the reading.
    QTest::newRow("entity-repeated-20000-times")
        << repeatedEntity(20000, 1000) << "The definition refers to entities more than 4096 times.";
    // One reference over the limit with an entity of one character, so the size of the expansion
    // plays no part.
    QTest::newRow("entity-repeated-4097-times")
        << repeatedEntity(4097, 1) << "The definition refers to entities more than 4096 times.";
    // 4096 references are still allowed, and 4096 * 4096 = 16777216 characters just equal the size
    // limit. Going over it depends on the other characters of the document being counted too.
    QTest::newRow("entity-repeated-into-16-million-characters")
        << repeatedEntity(4096, 4096) << "The definition expands to more than 16777216 characters.";
}

void tst_HighlightDefinitionReader::errors()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);

    QString error;
    // A failed read must return no definition at all, not just set the message.
    QVERIFY(!read(xml, &error));
    QCOMPARE(error, message);
}

// Each row gives the XML of T, the context to look at and its expected rules in the notation of
// describe().
void tst_HighlightDefinitionReader::includes_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("rules");

    // Shared target contexts, with two and three rules so that a wrong offset shows. The rows put
    // them after the context that includes them, so includes can only be resolved once the
    // contexts have been read.
    const QByteArray other = "<context name=\"two\"><DetectChar attribute=\"t1\" char=\"a\"/>"
                             "<DetectChar attribute=\"t2\" char=\"b\"/></context>"
                             "<context name=\"three\"><DetectChar attribute=\"h1\" char=\"c\"/>"
                             "<DetectChar attribute=\"h2\" char=\"d\"/>"
                             "<DetectChar attribute=\"h3\" char=\"e\"/></context>";

    // Both includes stand at the same place, after m1. Once the two rules of the first are in, the
    // second has to move from index 1 to 3; left at index 1 it would give m1,h1,h2,h3,t1,t2,m2.
    QTest::newRow("two-includes-in-record-order")
        << language("<contexts><context name=\"main\"><DetectChar attribute=\"m1\" char=\"x\"/>"
                    "<IncludeRules context=\"two\"/><IncludeRules context=\"three\"/>"
                    "<DetectChar attribute=\"m2\" char=\"y\"/></context>" + other + "</contexts>")
        << "main" << "m1,t1,t2,h1,h2,h3,m2";
    // mid has to be complete before main takes its rules, or main would get d without t1 and t2.
    QTest::newRow("nested-include-resolved-first")
        << language("<contexts><context name=\"main\"><IncludeRules context=\"mid\"/></context>"
                    "<context name=\"mid\"><DetectChar attribute=\"d\" char=\"x\"/>"
                    "<IncludeRules context=\"two\"/></context>" + other + "</contexts>")
        << "main" << "d,t1,t2";
    // A rule whose context names another definition brings in the rules of that definition's first
    // context, here init with o1 and o2. They go directly before the rule, not to the end.
    QTest::newRow("other-definition-before-the-rule")
        << language("<contexts><context name=\"main\"><DetectChar attribute=\"m1\" char=\"x\"/>"
                    "<DetectChar attribute=\"m2\" char=\"y\" context=\"##Other\"/></context>"
                    "</contexts>")
        << "main" << "m1,o1,o2,m2";
    // A name before "##" selects that context instead of the first one.
    QTest::newRow("context-of-other-definition")
        << language("<contexts><context name=\"main\"><IncludeRules context=\"Sub##Other\"/>"
                    "<DetectChar attribute=\"m1\" char=\"x\"/></context></contexts>")
        << "main" << "s1,m1";
    // T is the definition being read: it is in the loading set and has no cache entry yet. The
    // include adds nothing, and reading goes on.
    QTest::newRow("self-reference-skipped")
        << language("<contexts><context name=\"main\"><IncludeRules context=\"##T\"/>"
                    "<DetectChar attribute=\"m1\" char=\"x\"/></context></contexts>")
        << "main" << "m1";
    // The lookup has no id for Nobody. That costs the included rules but does not fail the
    // definition.
    QTest::newRow("unknown-definition-skipped")
        << language("<contexts><context name=\"main\"><IncludeRules context=\"##Nobody\"/>"
                    "<DetectChar attribute=\"m1\" char=\"x\"/></context></contexts>")
        << "main" << "m1";
    // The part after "!" counts as a reference to another definition just as a plain "Sub##Other"
    // does.
    QTest::newRow("pop-then-context-of-other-definition")
        << language("<contexts><context name=\"main\"><DetectChar attribute=\"m1\" char=\"x\""
                    " context=\"#pop!Sub##Other\"/></context></contexts>")
        << "main" << "s1,m1";
    // A name starting with "#" is an instruction for switching contexts, not the name of one, so
    // it does not end in a "not found" error.
    QTest::newRow("hash-name-skipped")
        << language("<contexts><context name=\"main\"><IncludeRules context=\"#stay\"/>"
                    "<DetectChar attribute=\"m1\" char=\"x\"/></context></contexts>")
        << "main" << "m1";
    // A context that includes itself must neither loop nor get its own rules a second time.
    QTest::newRow("self-include")
        << language("<contexts><context name=\"main\"><DetectChar attribute=\"m1\" char=\"x\"/>"
                    "<IncludeRules context=\"main\"/></context></contexts>")
        << "main" << "m1";
    // While a is resolved, b is resolved for it and leads back to a. That inner include adds
    // nothing, so a ends with its own a1 and then b1.
    QTest::newRow("include-cycle")
        << language("<contexts><context name=\"a\"><DetectChar attribute=\"a1\" char=\"x\"/>"
                    "<IncludeRules context=\"b\"/></context>"
                    "<context name=\"b\"><DetectChar attribute=\"b1\" char=\"y\"/>"
                    "<IncludeRules context=\"a\"/></context></contexts>")
        << "a" << "a1,b1";
    // The include is written inside m1, but its rules join the context after m1. The real child c1
    // stays with m1.
    QTest::newRow("include-inside-rule-goes-to-context")
        << language("<contexts><context name=\"main\"><DetectChar attribute=\"m1\" char=\"x\">"
                    "<IncludeRules context=\"two\"/><DetectChar attribute=\"c1\" char=\"z\"/>"
                    "</DetectChar></context>" + other + "</contexts>")
        << "main" << "m1[c1],t1,t2";
}

// Reads T through the lookup, so that names after "##" can be found. "Other" is registered for all
// rows and is parsed when a row refers to it.
void tst_HighlightDefinitionReader::includes()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, context);
    QFETCH(QString, rules);

    FakeLookup lookup;
    lookup.add("T", xml);
    lookup.add("Other",
               language("<contexts><context name=\"init\"><DetectChar attribute=\"o1\" char=\"a\"/>"
                        "<DetectChar attribute=\"o2\" char=\"b\"/></context>"
                        "<context name=\"Sub\"><DetectChar attribute=\"s1\" char=\"c\"/></context>"
                        "</contexts>"));
    const DefinitionPtr definition = lookup.highlightDefinition("T");
    QVERIFY2(definition, qPrintable(lookup.errors.value("T")));

    QCOMPARE(describe(definition->context(context)->rules()), rules);
    // Holds for the skipped and circular includes as well: dealing with a record removes it, even
    // when it added no rules.
    for (const QSharedPointer<Context> &c : definition->contexts())
        QVERIFY(c->includeRulesRecords().isEmpty());
}

// The malformed include in the middle does not fail the definition, but leaves its context half
// resolved.
void tst_HighlightDefinitionReader::failedIncludeKeepsRecords()
{
    // "a##b##c" stops the context's resolution: later records stay unprocessed.
    FakeLookup lookup;
    lookup.add("T", language("<contexts><context name=\"main\">"
                             "<IncludeRules context=\"two\"/>"
                             "<IncludeRules context=\"a##b##c\"/>"
                             "<IncludeRules context=\"two\"/>"
                             "<DetectChar attribute=\"m1\" char=\"x\"/></context>"
                             "<context name=\"two\"><DetectChar attribute=\"t1\" char=\"a\"/>"
                             "</context>"
                             "<context name=\"user\"><IncludeRules context=\"main\"/></context>"
                             "</contexts>"));
    const DefinitionPtr definition = lookup.highlightDefinition("T");
    QVERIFY(definition);
    const QSharedPointer<Context> main = definition->context("main");
    // The first include has put t1 before m1. Had the third been processed too, this would read
    // t1,t1,m1.
    QCOMPARE(describe(main->rules()), QString("t1,m1"));
    // The first record is still there although its rules are already in: the records are dropped
    // together after the last one, not one by one. Resolving this context again would therefore
    // add t1 twice.
    QCOMPARE(main->includeRulesRecords().size(), 3);
    QCOMPARE(main->includeRulesRecords().at(1).sourceContext, QString("a##b##c"));
    // A context that includes it gets what it holds, and it is not resolved twice.
    QCOMPARE(describe(definition->context("user")->rules()), QString("t1,m1"));
}

void tst_HighlightDefinitionReader::longIncludeChain()
{
    // Each context includes the next; resolving the first must not recurse
    // once per context (a crash when it did). What deep links get is not
    // specified, only that the file reads.
    const int count = 100000;
    QByteArray contexts;
    for (int i = 0; i < count; ++i) {
        contexts += "<context name=\"c" + QByteArray::number(i) + "\"><IncludeRules context=\"c"
                    + QByteArray::number(i + 1) + "\"/></context>";
    }
    contexts += "<context name=\"c" + QByteArray::number(count)
                + "\"><Int attribute=\"i\"/></context>";
    const DefinitionPtr definition = read(language("<contexts>" + contexts + "</contexts>"));
    QVERIFY(definition);
    // The loop adds c0 to c99999, and the last context, which holds the rule, is added after it.
    QCOMPARE(definition->contexts().size(), count + 1);
}

// Counterpart of the row "rules-one-level-too-deep": exactly 100 levels must be read, and none may
// get lost.
void tst_HighlightDefinitionReader::rulesNestedToTheLimit()
{
    QString error;
    const DefinitionPtr definition = read(nestedRules(100), &error);
    QVERIFY2(definition, qPrintable(error));
    // Follows the single child down from the context's rule. The walk ends at the rule without
    // children, so depth is the number of rules in the chain.
    int depth = 0;
    for (QList<QSharedPointer<Rule>> rules = definition->context("c")->rules(); !rules.isEmpty();
         rules = rules.first()->children()) {
        QCOMPARE(rules.size(), 1);
        ++depth;
    }
    QCOMPARE(depth, 100);
}

void tst_HighlightDefinitionReader::longChainOfDefinitions()
{
    // Each definition's first context reaches the next definition at the end
    // of a long chain of its own includes; each definition loads inside the
    // reading of the one before, which crashed on the stack 200 definitions down.
    const int count = 200;
    // Contexts c0 to c498 include the next one, and c499, added after the loop, leads to the next
    // definition: 500 contexts in each definition.
    const int local = 499;
    FakeLookup lookup;
    for (int d = 0; d < count; ++d) {
        QByteArray contexts;
        for (int i = 0; i < local; ++i) {
            contexts += "<context name=\"c" + QByteArray::number(i) + "\"><IncludeRules context=\"c"
                        + QByteArray::number(i + 1) + "\"/></context>";
        }
        // D199 names D200, which is not added. That does not matter, since loading stops long
        // before it.
        contexts += "<context name=\"c" + QByteArray::number(local)
                    + "\"><IncludeRules context=\"##D" + QByteArray::number(d + 1)
                    + "\"/><Int attribute=\"i\"/></context>";
        // Does not use language(), because each definition needs its own name.
        lookup.add("D" + QString::number(d), "<language name=\"D" + QByteArray::number(d)
                                                 + "\"><highlighting><contexts>" + contexts
                                                 + "</contexts></highlighting></language>");
    }
    QVERIFY(lookup.highlightDefinition("D0"));
    // Leaving out an include because of the depth is not an error of the definition that has it.
    QVERIFY(lookup.errors.isEmpty());
    // Sixteen definitions inside one another; the deeper ones are skipped.
    QCOMPARE(lookup.cache.size(), 16);
    // The deepest one loaded is itself complete; just its include of D16 is left out.
    QVERIFY(lookup.cache.value("D15"));
}

// With includeAttrib a context takes over the item data and the definition of the context it
// includes. The two contexts of T differ in this flag alone, apart from their names.
void tst_HighlightDefinitionReader::replaceItemData()
{
    FakeLookup lookup;
    lookup.add("T", language("<contexts><context name=\"main\" attribute=\"Normal\">"
                             "<IncludeRules context=\"Code##Other\" includeAttrib=\"true\"/>"
                             "</context><context name=\"keep\" attribute=\"Normal\">"
                             "<IncludeRules context=\"Code##Other\"/></context></contexts>"));
    lookup.add("Other", language("<contexts><context name=\"Code\" attribute=\"Source\">"
                                 "<DetectChar attribute=\"c\" char=\"a\"/></context></contexts>"));
    const DefinitionPtr definition = lookup.highlightDefinition("T");
    QVERIFY(definition);
    const QSharedPointer<Context> main = definition->context("main");
    QCOMPARE(main->itemData(), QString("Source"));
    // Compares pointers: main now belongs to the very object that the lookup holds for Other.
    QCOMPARE(main->definition(), lookup.cache.value("Other"));
    const QSharedPointer<Context> keep = definition->context("keep");
    // Without the flag the rules are still included, but the context keeps its own item data and
    // definition.
    QCOMPARE(keep->itemData(), QString("Normal"));
    QCOMPARE(keep->definition(), definition);
    // The rule objects are shared, not copied.
    QCOMPARE(main->rules().first(), lookup.cache.value("Other")->context("Code")->rules().first());
}

void tst_HighlightDefinitionReader::elementsOutsideTheirParents()
{
    // Inside a context the unknown include and the missing keyword list would each be an error, as
    // the rows of errors_data() show. Outside one they must be dropped without being looked up.
    const DefinitionPtr definition = read(language(
        "<DetectChar attribute=\"stray\" char=\"x\"><Int attribute=\"strayChild\"/></DetectChar>"
        "<IncludeRules context=\"nowhere\"/><keyword String=\"missing\"/>"
        "<contexts><context name=\"main\"><DetectChar attribute=\"m1\" char=\"x\">"
        "<Int attribute=\"child\"><Float attribute=\"grandChild\"/></Int></DetectChar>"
        "<AnyChar attribute=\"m2\" String=\"ab\"/></context></contexts>"));
    QVERIFY(definition);
    // Shows that nesting is left again correctly: after two levels of children, m2 is back at the
    // level of the context.
    QCOMPARE(describe(definition->context("main")->rules()), QString("m1[child[grandChild]],m2"));

    // An item before any list is dropped, not a crash.
    const DefinitionPtr items = read(language("<item>lost</item><list name=\"l\"><item>kept</item>"
                                              "</list>"));
    QVERIFY(items);
    QCOMPARE(items->keywordList("l")->keywords(), QSet<QString>{"kept"});
}

void tst_HighlightDefinitionReader::ruleAttributes()
{
    // The values are picked for their edge cases: two characters where one is wanted, booleans as
    // "1" and "TRUE", and a column that is not a number. The list stands before the contexts
    // because the keyword rule needs it when it is read.
    const DefinitionPtr definition = read(language(
        "<list name=\"kw\"><item>if</item></list><contexts><context name=\"main\">"
        "<DetectChar attribute=\"a\" char=\"xy\" dynamic=\"true\" context=\"#pop\" beginRegion=\"B\""
        " endRegion=\"E\" lookAhead=\"1\" firstNonSpace=\"TRUE\" column=\"3\"/>"
        "<RegExpr attribute=\"r\" String=\"a+\" minimal=\"true\" insensitive=\"true\" column=\"x\"/>"
        "<keyword attribute=\"k\" String=\"kw\" insensitive=\"false\"/>"
        "<StringDetect attribute=\"s\" String=\"abc\" insensitive=\"1\"/>"
        "<RangeDetect attribute=\"g\" char=\"(\" char1=\")\"/>"
        "</context></contexts>"));
    QVERIFY(definition);
    const auto rules = definition->context("main")->rules();
    QCOMPARE(rules.size(), 5);

    // The cast gives null if the reader made a rule of another class; the check after it stops the
    // test before the pointer is used.
    const auto detect = rules.at(0).dynamicCast<DetectCharRule>();
    QVERIFY(detect);
    // Of the text "xy" just the first character counts.
    QCOMPARE(detect->character(), QChar('x'));
    QVERIFY(detect->isDynamic());
    QCOMPARE(detect->context(), QString("#pop"));
    QCOMPARE(detect->beginRegion(), QString("B"));
    QCOMPARE(detect->endRegion(), QString("E"));
    QVERIFY(detect->isLookAhead());
    QVERIFY(detect->isFirstNonSpace());
    QCOMPARE(detect->column(), 3);
    QCOMPARE(detect->definition(), definition);

    const auto regExp = rules.at(1).dynamicCast<RegExprRule>();
    QVERIFY(regExp);
    QCOMPARE(regExp->pattern(), QString("a+"));
    QVERIFY(regExp->expression().isMinimal());
    QCOMPARE(regExp->expression().caseSensitivity(), Qt::CaseInsensitive);
    // A column that is not a number is read as -1 and does not fail the definition.
    QCOMPARE(regExp->column(), -1);

    const auto keyword = rules.at(2).dynamicCast<KeywordRule>();
    QVERIFY(keyword);
    // The rule points to the definition's own list object, not to an equal one.
    QCOMPARE(keyword->list(), definition->keywordList("kw"));
    // The attribute says "false", yet the rule overrides the case setting of the definition:
    // stating a value is what counts, whichever it is.
    QVERIFY(keyword->isOverrideGlobalCase());

    const auto string = rules.at(3).dynamicCast<StringDetectRule>();
    QVERIFY(string);
    QCOMPARE(string->string(), QString("abc"));
    QCOMPARE(string->caseSensitivity(), Qt::CaseInsensitive);

    const auto range = rules.at(4).dynamicCast<RangeDetectRule>();
    QVERIFY(range);
    QCOMPARE(range->character1(), QChar(')'));
}

void tst_HighlightDefinitionReader::contextAttributes()
{
    const DefinitionPtr definition = read(language(
        "<contexts><context name=\"first\" attribute=\"Normal\" lineEndContext=\"#stay\""
        " lineBeginContext=\"#pop!Other\" dynamic=\"true\"/>"
        "<context name=\"second\" attribute=\"Other\"/></contexts>"));
    QVERIFY(definition);
    QVERIFY(definition->isValid());
    // The initial context is the first one in the document.
    QCOMPARE(definition->initialContext()->name(), QString("first"));
    const QSharedPointer<Context> first = definition->context("first");
    QCOMPARE(first->itemData(), QString("Normal"));
    QCOMPARE(first->lineEndContext(), QString("#stay"));
    // Kept as written. No context here is called Other, and still the definition reads: these
    // names are not checked while reading.
    QCOMPARE(first->lineBeginContext(), QString("#pop!Other"));
    QVERIFY(first->isDynamic());
    QCOMPARE(first->definition(), definition);
    QVERIFY(!definition->context("second")->isDynamic());
}

void tst_HighlightDefinitionReader::fallthrough_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<bool>("fallthrough");
    QTest::addColumn<QString>("fallthroughContext");

    QTest::newRow("classic") << QByteArray("fallthrough=\"true\" fallthroughContext=\"#pop\"")
                             << true << "#pop";
    // Newer files drop the flag; the context alone means fall-through.
    QTest::newRow("bare-context") << QByteArray("fallthroughContext=\"#pop!Next\"") << true
                                  << "#pop!Next";
    // An explicit "false" wins over the context, which is stored nevertheless.
    QTest::newRow("explicitly-off") << QByteArray("fallthrough=\"false\" fallthroughContext=\"x\"")
                                    << false << "x";
    QTest::newRow("flag-only") << QByteArray("fallthrough=\"1\"") << true << "";
    QTest::newRow("neither") << QByteArray() << false << "";
}

void tst_HighlightDefinitionReader::fallthrough()
{
    // The attributes go into the context's tag as they are, so a row can also leave them out.
    QFETCH(QByteArray, attributes);
    QFETCH(bool, fallthrough);
    QFETCH(QString, fallthroughContext);

    const DefinitionPtr definition = read(
        language("<contexts><context name=\"c\" " + attributes + "/></contexts>"));
    QVERIFY(definition);
    QCOMPARE(definition->context("c")->isFallthrough(), fallthrough);
    QCOMPARE(definition->context("c")->fallthroughContext(), fallthroughContext);
}

// Just "1" and "true" in any case mean true. Any other text, even with a mere blank before the 1,
// is false and not an error.
void tst_HighlightDefinitionReader::toBool_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("value");

    QTest::newRow("true") << "true" << true;
    QTest::newRow("TRUE") << "TRUE" << true;
    QTest::newRow("True") << "True" << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("yes") << "yes" << false;
    QTest::newRow("blank-1") << " 1" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("false") << "false" << false;
}

// Every flag of the format reads the same way; one of each owner is enough.
void tst_HighlightDefinitionReader::toBool()
{
    QFETCH(QString, text);
    QFETCH(bool, value);

    // The qualified name is needed: inside this class a plain toBool would find the test method
    // and not the function.
    QCOMPARE(TextEditor::Internal::toBool(text), value);
    const QByteArray t = text.toUtf8();
    const DefinitionPtr definition = read(language(
        "<contexts><context name=\"c\" dynamic=\"" + t + "\"><Int attribute=\"i\" lookAhead=\""
            + t + "\"/></context><context name=\"d\"><IncludeRules context=\"c\" includeAttrib=\""
            + t + "\"/></context></contexts><itemDatas><itemData name=\"n\" bold=\"" + t
            + "\"/></itemDatas>",
        "<folding indentationsensitive=\"" + t + "\"/>"));
    QVERIFY(definition);
    QCOMPARE(definition->context("c")->isDynamic(), value);
    QCOMPARE(definition->context("c")->rules().first()->isLookAhead(), value);
    QCOMPARE(definition->itemData("n")->isBold(), value);
    QCOMPARE(definition->isIndentationBasedFolding(), value);
    // The included context belongs to the same definition, so this holds whether includeAttrib is
    // true or false.
    QCOMPARE(definition->context("d")->definition(), definition);
}

// The last column joins start, end and region of the multi-line comment with "|". Left empty, it
// means that the row does not check them; "||" means that all three must be empty.
void tst_HighlightDefinitionReader::comments_data()
{
    QTest::addColumn<QByteArray>("comments");
    QTest::addColumn<QString>("singleLine");
    QTest::addColumn<bool>("afterWhiteSpace");
    QTest::addColumn<QString>("multiLine");

    QTest::newRow("after-white-space")
        << QByteArray("<comment name=\"singleLine\" start=\"//\" position=\"afterwhitespace\"/>")
        << "//" << true << "";
    // Only the exact lower-case text places the marker after white space.
    QTest::newRow("position-other-case")
        << QByteArray("<comment name=\"SINGLELINE\" start=\"#\" position=\"AfterWhitespace\"/>")
        << "#" << false << "";
    // The name of the comment is matched without regard to case, here and in the row above, unlike
    // the value of position.
    QTest::newRow("multi-line")
        << QByteArray("<comment name=\"MultiLine\" start=\"/*\" end=\"*/\" region=\"R\"/>") << ""
        << false << "/*|*/|R";
    // An unknown name sets neither kind of comment and is no error.
    QTest::newRow("other-name")
        << QByteArray("<comment name=\"block\" start=\"{\" end=\"}\"/>") << "" << false << "||";
}

void tst_HighlightDefinitionReader::comments()
{
    QFETCH(QByteArray, comments);
    QFETCH(QString, singleLine);
    QFETCH(bool, afterWhiteSpace);
    QFETCH(QString, multiLine);

    const DefinitionPtr definition = read(
        language("<contexts><context name=\"c\"/></contexts>", "<comments>" + comments + "</comments>"));
    QVERIFY(definition);
    QCOMPARE(definition->singleLineComment(), singleLine);
    QCOMPARE(definition->isSingleLineCommentAfterWhiteSpaces(), afterWhiteSpace);
    if (!multiLine.isEmpty()) {
        QCOMPARE(QStringList({definition->multiLineCommentStart(), definition->multiLineCommentEnd(),
                              definition->multiLineCommentRegion()})
                     .join('|'),
                 multiLine);
    }
}

// Covers the clean-up of list items and the settings in the general section.
void tst_HighlightDefinitionReader::keywordsAndItems()
{
    const DefinitionPtr definition = read(language(
        "<list name=\"l\"><item>  while\n  </item><item></item><item> </item>"
        "<item>do</item></list><contexts><context name=\"c\"/></contexts>",
        "<keywords casesensitive=\"0\" weakDeliminator=\".#\" additionalDeliminator=\"#@\"/>"));
    QVERIFY(definition);
    // White space around an item, line breaks included, is removed, and items with nothing left
    // are dropped: four items give two keywords.
    QCOMPARE(definition->keywordList("l")->keywords(), QSet<QString>({"while", "do"}));
    QCOMPARE(definition->keywordsSensitive(), Qt::CaseInsensitive);
    // weakDeliminator takes characters out of the default delimiters, and additionalDeliminator
    // puts characters in.
    QVERIFY(!definition->isDelimiter('.'));
    // Removed, then added again: still a delimiter.
    QVERIFY(definition->isDelimiter('#'));
    QVERIFY(definition->isDelimiter('@'));
    // A default delimiter that neither attribute names stays one.
    QVERIFY(definition->isDelimiter('('));

    // Without the attribute keywords stay case-sensitive.
    const DefinitionPtr plain = read(language("<contexts><context name=\"c\"/></contexts>",
                                              "<keywords weakDeliminator=\"\"/>"));
    QVERIFY(plain);
    QCOMPARE(plain->keywordsSensitive(), Qt::CaseSensitive);
}

void tst_HighlightDefinitionReader::itemData()
{
    const DefinitionPtr definition = read(language(
        "<contexts><context name=\"c\"/></contexts><itemDatas>"
        "<itemData name=\"Key\" defStyleNum=\"dsKeyword\" color=\"#ff0000\" selColor=\"blue\""
        " italic=\"true\" bold=\"false\" underline=\"1\" strikeout=\"0\"/>"
        "<itemData name=\"Plain\" defStyleNum=\"dsNormal\"/></itemDatas>"));
    QVERIFY(definition);
    // Key sets each attribute and Plain the style alone, to compare a customized entry with one
    // that is not.
    const QSharedPointer<ItemData> key = definition->itemData("Key");
    QCOMPARE(key->style(), QString("dsKeyword"));
    QCOMPARE(key->color(), QColor(Qt::red));
    QCOMPARE(key->selectionColor(), QColor(Qt::blue));
    QVERIFY(key->isItalic() && key->isItalicSpecified());
    // The "specified" flags tell an attribute that says "false" from one that is absent; isBold()
    // alone would be false for both.
    QVERIFY(!key->isBold() && key->isBoldSpecified());
    QVERIFY(key->isUnderlined());
    QVERIFY(!key->isStrikeOut() && key->isStrikeOutSpecified());
    QVERIFY(key->isCustomized());
    // Naming a default style is not a customization.
    QVERIFY(!definition->itemData("Plain")->isCustomized());
}

// A definition without contexts is read without an error but is not valid. Callers therefore have
// to check both the pointer and isValid(), as realDefinitions() does.
void tst_HighlightDefinitionReader::withoutContext()
{
    const DefinitionPtr definition = read(language("<list name=\"l\"><item>a</item></list>"));
    QVERIFY(definition);
    QVERIFY(!definition->isValid());
}

// Reads no further than the start tag of the language element. The result is empty if the file
// cannot be opened, or has no such element or no name in it.
static QString languageName(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("language"))
            return xml.attributes().value("name").toString();
    }
    return {};
}

void tst_HighlightDefinitionReader::realDefinitions()
{
    const QDir dir(Core::ICore::resourcePath() + "/generic-highlighter");
    const QStringList files = dir.entryList({"*.xml"}, QDir::Files, QDir::Name);
    // Guards against a wrong resource path: with an empty list the loops below would pass without
    // testing anything.
    QVERIFY2(files.size() >= 300, qPrintable(dir.path()));

    // All files are registered before the first is parsed, because a definition may include one
    // that comes later in the list.
    FakeLookup lookup;
    for (const QString &fileName : files) {
        QFile file(dir.filePath(fileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString name = languageName(file.fileName());
        QVERIFY2(!name.isEmpty(), qPrintable(fileName));
        // Here the id is the file name, so an include goes from language name to file name and
        // from there to the contents.
        lookup.idByName.insert(name, fileName);
        lookup.contents.insert(fileName, file.readAll());
    }

    // Collects the failures so that a single run names every broken file. A file that read well
    // but has no context appears without a message.
    QStringList broken;
    for (const QString &fileName : files) {
        // May come straight from the cache if an earlier file has already included this one.
        const DefinitionPtr definition = lookup.highlightDefinition(fileName);
        if (!definition || !definition->isValid())
            broken.append(fileName + ": " + lookup.errors.value(fileName));
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));

    // Contexts hold rules of the definitions they include.
    auto includesFrom = [&](const QString &file, const QString &otherName) {
        // The first argument is a file name and thus an id; the second is a language name and has
        // to go through idByName.
        const DefinitionPtr definition = lookup.cache.value(file);
        const DefinitionPtr other = lookup.cache.value(lookup.idByName.value(otherName));
        // A definition that did not load counts as not included, so the check fails instead of
        // using a null pointer.
        if (!definition || !other)
            return false;
        for (const QSharedPointer<Context> &context : definition->contexts()) {
            for (const QSharedPointer<Rule> &rule : context->rules()) {
                // Included rules are shared and still name the definition they were read in, so a
                // rule's origin can be told by comparing pointers.
                if (rule->definition() == other)
                    return true;
            }
        }
        return false;
    };
    QVERIFY(includesFrom("cpp.xml", "ISO C++"));
    QVERIFY(includesFrom("isocpp.xml", "Doxygen"));
    // Records left over would mean that resolving stopped partway, as in
    // failedIncludeKeepsRecords().
    for (const QSharedPointer<Context> &context : lookup.cache.value("cpp.xml")->contexts())
        QVERIFY(context->includeRulesRecords().isEmpty());
}

// Runs with a QCoreApplication, so no display is needed. The .moc file included below is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_HighlightDefinitionReader)

#include "tst_highlightdefinitionreader.moc"
