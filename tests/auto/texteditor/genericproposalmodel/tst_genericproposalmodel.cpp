/*
 * Checks how GenericProposalModel filters, sorts, de-duplicates and owns its items, how
 * isPerfectMatch judges them, and what GenericProposal leaves behind when it is destroyed. Each
 * test builds items from plain strings, hands them to a model through loadContent, calls one or
 * two operations and reads the visible texts back. Small tables pin down single rules, while two
 * pseudo-random tests compare filter and sort with slow reference versions written out here. Case
 * sensitivity is application-wide state and destroyedItems a global counter, so init puts both
 * back before a test runs. The settings objects must exist before that, which initTestCase sees
 * to.
 */
#include <texteditor/codeassist/assistproposalitem.h>
#include <texteditor/codeassist/genericproposal.h>
#include <texteditor/codeassist/genericproposalmodel.h>
#include <texteditor/completionsettings.h>
#include <texteditor/texteditorsettings.h>

#include <extensionsystem/pluginmanager.h>

#include <QRegExp>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace TextEditor;
using ExtensionSystem::PluginManager;

namespace {

// Raised by ~CountedItem and zeroed by init. Tests compare it with the number of items they made
// to see who deleted what, and when.
int destroyedItems = 0;

class CountedItem : public AssistProposalItem
{
public:
    // The base destructor is virtual, so a delete through AssistProposalItem * is counted too.
    ~CountedItem() override { ++destroyedItems; }
};

// "text" or "text@order" per entry.
QList<AssistProposalItem *> makeItems(const QStringList &entries)
{
    // The items are raw pointers without an owner until the caller passes them to a model or a
    // proposal, so each returned list can be loaded only once.
    QList<AssistProposalItem *> items;
    for (const QString &entry : entries) {
        auto item = new CountedItem;
        // The last '@' splits the entry: "axe@-1" gives the text "axe" with order -1, and "@1"
        // gives an empty text with order 1.
        const int at = entry.lastIndexOf(QLatin1Char('@'));
        item->setText(at < 0 ? entry : entry.left(at));
        // Without an '@' the order keeps the value the item was constructed with.
        if (at >= 0)
            item->setOrder(entry.mid(at + 1).toInt());
        items.append(item);
    }
    return items;
}

// The filter as an anchored regular expression, spelled out piece by piece.
QRegExp filterExpression(const QString &prefix, int caseSensitivity)
{
    // caseSensitivity is 0 for insensitive, 1 for fully sensitive and 2 for sensitive in the first
    // letter only. For "gA" mode 1 yields ^g[a-z0-9_]*A, and mode 2 yields
    // ^g(?:[a-z0-9_]*A|(?:[a-zA-Z0-9]*_)?a).
    QString pattern(QLatin1Char('^'));
    bool first = true;
    for (const QChar c : prefix) {
        // Here the typed case does not matter, so both spellings are offered. The upper-case one
        // may follow skipped lower-case letters, digits and underscores, as in "getAll"; the
        // lower-case one has to come at once or right after an underscore, as in "gall" or
        // "get_all".
        if (caseSensitivity == 0 || (caseSensitivity == 2 && !first)) {
            pattern += QLatin1String("(?:");
            // The skipped class holds no capitals, so a hump cannot be jumped over: "gC" does not
            // match "getActionController", because the 'A' stops the skipping.
            if (!first)
                pattern += QLatin1String("[a-z0-9_]*");
            // Escaping keeps characters such as '.' and '[' literal.
            pattern += QRegExp::escape(QString(c.toUpper())) + QLatin1Char('|');
            if (!first)
                pattern += QLatin1String("(?:[a-zA-Z0-9]*_)?");
            pattern += QRegExp::escape(QString(c.toLower())) + QLatin1Char(')');
        } else {
            // With the case fixed, the typed letter picks the one way to skip: a capital looks for
            // the next hump, anything else for the next character or the start of a word after an
            // underscore.
            if (!first)
                pattern += QLatin1String(c.isUpper() ? "[a-z0-9_]*" : "(?:[a-zA-Z0-9]*_)?");
            pattern += QRegExp::escape(QString(c));
        }
        first = false;
    }
    return QRegExp(pattern);
}

// The order as one comparison of whole strings spelled it, before the sort
// computed its keys once per item: the reference for the faster one.
bool referenceCharacterLessThan(QChar left, QChar right)
{
    // Testing the left side first makes '_' against '_' false, as a strict ordering for
    // std::stable_sort requires. Otherwise '_' comes after every other character.
    if (left == QLatin1Char('_'))
        return false;
    if (right == QLatin1Char('_'))
        return true;
    return left.unicode() < right.unicode();
}

// Compares digits so that the longer number is the bigger one. For "item10" and "item9" the first
// difference, '1' against '9', suggests SmallerNumber, but then the left side still has the digit
// '0' while the right side is at its end, so the left one is bigger after all.
bool referenceNaturalLessThan(const QString &left, const QString &right)
{
    enum { Letter, SmallerNumber, BiggerNumber } state = Letter;
    auto l = left.cbegin();
    auto r = right.cbegin();
    for (; l != left.cend() && r != right.cend(); ++l, ++r) {
        if (*l == *r)
            continue;
        // Only the first difference sets the state. With "i20" and "i19" that is '2' against '1',
        // and the later '0' against '9' no longer changes the result.
        if (state == Letter) {
            if (!l->isDigit() || !r->isDigit())
                return referenceCharacterLessThan(*l, *r);
            state = referenceCharacterLessThan(*l, *r) ? SmallerNumber : BiggerNumber;
        } else if (!l->isDigit() || !r->isDigit()) {
            // One number has ended here, as in "a12" against "a9b" at '2' and 'b'. The checks
            // after the loop look at which side still has a digit.
            break;
        }
    }
    // No difference was found, so a text that is the start of the other comes first, and equal
    // texts are not less than each other.
    if (state == Letter)
        return l == left.cend() && r != right.cend();
    if (l != left.cend() && l->isDigit())
        return false;
    if (r != right.cend() && r->isDigit())
        return true;
    return state == SmallerNumber;
}

// The keys, from strongest to weakest: starts with the prefix in any case, starts with it exactly,
// higher order, natural order of the lower-case texts, natural order of the original texts. An
// empty prefix makes the first two tie for all items.
QStringList referenceSort(const QString &prefix, const QList<AssistProposalItem *> &items)
{
    // Sorts a copy, because the caller goes on to load the same list into the model in its
    // original order.
    QList<AssistProposalItem *> sorted = items;
    const QString lowerPrefix = prefix.toLower();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const AssistProposalItem *a, const AssistProposalItem *b) {
        const QString aLower = a->text().toLower();
        const QString bLower = b->text().toLower();
        const bool aLowerPrefix = aLower.startsWith(lowerPrefix);
        if (aLowerPrefix != bLower.startsWith(lowerPrefix))
            return aLowerPrefix;
        const bool aPrefix = a->text().startsWith(prefix);
        if (aPrefix != b->text().startsWith(prefix))
            return aPrefix;
        if (a->order() != b->order())
            return a->order() > b->order();
        // Reached by pairs like "Alpha" and "alpha", where only the original spelling can decide;
        // 'A' has the smaller code and goes first.
        if (aLower == bLower)
            return referenceNaturalLessThan(a->text(), b->text());
        return referenceNaturalLessThan(aLower, bLower);
    });
    QStringList result;
    for (const AssistProposalItem *item : qAsConst(sorted))
        result.append(item->text());
    return result;
}

// Reads the model through size() and text(), so it shows the rows left after filtering, in their
// current order.
QStringList texts(const GenericProposalModel &model)
{
    QStringList result;
    for (int i = 0; i < model.size(); ++i)
        result.append(model.text(i));
    return result;
}

} // namespace

// Qt Test runs the private slots as tests in the order of their declaration. A slot ending in
// _data fills the table for the slot of the same name, which then runs once per row; initTestCase,
// cleanupTestCase and init are hooks.
class tst_GenericProposalModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void filter_data();
    void filter();
    void filterStartsFromAllItems();
    void filterAgreesWithPattern();
    void sort_data();
    void sort();
    void sortAgreesWithReference();
    void removeDuplicates_data();
    void removeDuplicates();
    void proposalPrefix_data();
    void proposalPrefix();
    void persistentIdFollowsText();
    void isPerfectMatch_data();
    void isPerfectMatch();
    void proposalLeavesModelToPopup();
    void sortsBelowLimit();

private:
    static void setCaseSensitivity(int caseSensitivity);

    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<TextEditorSettings> m_settings;
    // Members are destroyed in reverse order, so this directory is removed before m_pluginManager
    // goes. By then cleanupTestCase has already replaced the settings that point into it.
    QTemporaryDir m_dir;
};

void tst_GenericProposalModel::initTestCase()
{
    // Has to come before anything looks up a standard path, so that the test stays out of the
    // user's real configuration.
    QStandardPaths::setTestModeEnabled(true);
    Q_INIT_RESOURCE(styles);
    QVERIFY(m_dir.isValid());
    // The order matters: the plugin manager exists first, then gets its settings, and only then is
    // TextEditorSettings created.
    m_pluginManager = std::make_unique<PluginManager>();
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_settings = std::make_unique<TextEditorSettings>();
}

void tst_GenericProposalModel::cleanupTestCase()
{
    // Takes things down in the opposite order to initTestCase: the editor settings go while the
    // plugin manager still has its QSettings.
    m_settings.reset();
    PluginManager::setSettings(nullptr);
}

// Runs before every test function and every data row, so a row that switches to another case
// sensitivity does not affect the next one.
void tst_GenericProposalModel::init()
{
    destroyedItems = 0;
    setCaseSensitivity(CompletionSettings::CaseInsensitive);
}

void tst_GenericProposalModel::setCaseSensitivity(int caseSensitivity)
{
    // Changes one field of the current settings and writes the whole set back, leaving the other
    // completion options as they were. Tests call this before they filter or match.
    CompletionSettings settings = TextEditorSettings::completionSettings();
    settings.caseSensitivity = CompletionSettings::CaseSensitivity(caseSensitivity);
    TextEditorSettings::setCompletionSettings(settings);
}

void tst_GenericProposalModel::filter_data()
{
    QTest::addColumn<int>("caseSensitivity");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("expected");

    // Expected lists keep the order of loading, since filter only drops items and does not sort.
    const QStringList gaItems{"getAll", "get_all", "GetAll", "GA", "gall", "bogus"};
    QTest::newRow("sensitive-hump") << 1 << "gA" << gaItems << QStringList{"getAll"};
    // "GetAll" and "GA" drop out because the first letter must be a lower-case 'g'; the 'A' may
    // match either case.
    QTest::newRow("first-letter-sensitive") << 2 << "gA" << gaItems
                                            << QStringList{"getAll", "get_all", "gall"};
    QTest::newRow("insensitive") << 0 << "ga" << gaItems
                                 << QStringList{"getAll", "get_all", "GetAll", "GA", "gall"};
    QTest::newRow("camel-case-humps")
        << 0 << "gAC"
        << QStringList{"getActionController", "get_action_controller", "getAll", "gac"}
        << QStringList{"getActionController", "get_action_controller", "gac"};
    QTest::newRow("sensitive-humps-need-upper-case")
        << 1 << "gAC" << QStringList{"getActionController", "get_action_controller"}
        << QStringList{"getActionController"};
    QTest::newRow("anchored-at-start") << 0 << "Act" << QStringList{"getActionController", "act"}
                                       << QStringList{"act"};
    // An unescaped dot would let "axb" through as well.
    QTest::newRow("dot-is-literal") << 0 << "a.b" << QStringList{"a.b", "axb", "a.bc", "ab"}
                                    << QStringList{"a.b", "a.bc"};
    QTest::newRow("brackets-are-literal") << 0 << "v[" << QStringList{"v[0]", "v0", "vector"}
                                          << QStringList{"v[0]"};
    QTest::newRow("nothing-matches") << 0 << "zz" << QStringList{"getAll"} << QStringList();
    QTest::newRow("empty-prefix-keeps-all") << 1 << "" << QStringList{"b", "a"}
                                            << QStringList{"b", "a"};
}

void tst_GenericProposalModel::filter()
{
    QFETCH(int, caseSensitivity);
    QFETCH(QString, prefix);
    QFETCH(QStringList, items);
    QFETCH(QStringList, expected);

    setCaseSensitivity(caseSensitivity);
    GenericProposalModel model;
    model.loadContent(makeItems(items));
    model.filter(prefix);
    QCOMPARE(texts(model), expected);
}

void tst_GenericProposalModel::filterStartsFromAllItems()
{
    GenericProposalModel model;
    model.loadContent(makeItems({"alpha", "beta", "alps"}));
    model.filter(QLatin1String("alph"));
    QCOMPARE(texts(model), QStringList{"alpha"});
    // Backspace widens the prefix again: the items filtered out come back.
    model.filter(QLatin1String("al"));
    // The round brackets shield the commas from the macro, which would otherwise see extra
    // arguments; braces alone do not.
    QCOMPARE(texts(model), QStringList({"alpha", "alps"}));
    model.reset();
    QCOMPARE(texts(model), QStringList({"alpha", "beta", "alps"}));
}

void tst_GenericProposalModel::filterAgreesWithPattern()
{
    const QStringList pieces{"get", "Get", "_", "Action", "action", "A", "a", "C", "c", "9",
                             "x", QString(QChar(0x00e9)), QString(QChar(0x00c9)), "ll", "."};
    QStringList names;
    // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same names on every run,
    // so a failure can be repeated. The index is taken from the upper half of the seed.
    quint32 seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        QString name;
        const int count = 1 + i % 5;
        for (int j = 0; j < count; ++j) {
            seed = seed * 1103515245u + 12345u;
            name += pieces.at(int((seed >> 16) % quint32(pieces.size())));
        }
        names.append(name);
    }
    const QStringList prefixes{"g", "gA", "gAC", "ga", "gac", "G_", "a_c", "_a", "9", "Ac",
                               "g9", "a.", "xx", "gAa", QString(QChar(0x00e9)),
                               QLatin1String("g") + QChar(0x00c9), "getactionc", "Gac"};

    for (int caseSensitivity = 0; caseSensitivity <= 2; ++caseSensitivity) {
        setCaseSensitivity(caseSensitivity);
        GenericProposalModel model;
        model.loadContent(makeItems(names));
        // One model serves all prefixes in turn, so this also fails if a filter leaves traces for
        // the next one.
        for (const QString &prefix : prefixes) {
            const QRegExp expression = filterExpression(prefix, caseSensitivity);
            QStringList expected;
            for (const QString &name : qAsConst(names)) {
                // The pattern is anchored, so a match is at 0 or absent. It need not cover the
                // whole name, since a prefix is being tested.
                if (expression.indexIn(name) == 0)
                    expected.append(name);
            }
            model.filter(prefix);
            QVERIFY2(texts(model) == expected,
                     qPrintable(QString::fromLatin1("prefix %1, case sensitivity %2")
                                    .arg(prefix).arg(caseSensitivity)));
        }
    }
}

void tst_GenericProposalModel::sort_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("exact-case-first") << "Fo" << QStringList{"foo", "Foo"}
                                      << QStringList{"Foo", "foo"};
    // "foo" begins with "fo" when case is ignored and "xFoo" does not, which outweighs the exact
    // "Fo" inside the latter.
    QTest::newRow("lower-case-prefix-before-case") << "Fo" << QStringList{"xFoo", "foo"}
                                                   << QStringList{"foo", "xFoo"};
    QTest::newRow("prefix-before-order") << "b" << QStringList{"abc@9", "bcd"}
                                         << QStringList{"bcd", "abc"};
    // The item without an order falls between 5 and -1, which shows that its default is neither
    // above the one nor below the other.
    QTest::newRow("higher-order-first") << "a" << QStringList{"apple", "avocado@5", "axe@-1"}
                                        << QStringList{"avocado", "apple", "axe"};
    QTest::newRow("numbers-by-value") << "item" << QStringList{"item10", "item9", "item1"}
                                      << QStringList{"item1", "item9", "item10"};
    QTest::newRow("equal-length-numbers") << "i" << QStringList{"i20", "i19"}
                                          << QStringList{"i19", "i20"};
    QTest::newRow("number-ended-by-letter") << "a" << QStringList{"a12", "a9b"}
                                            << QStringList{"a9b", "a12"};
    QTest::newRow("underscore-last") << "a" << QStringList{"a_b", "ab", "aB"}
                                     << QStringList{"aB", "ab", "a_b"};
    QTest::newRow("shorter-first") << "" << QStringList{"abc", "ab"} << QStringList{"ab", "abc"};
    QTest::newRow("case-blind-then-case") << "" << QStringList{"beta", "Alpha", "alpha"}
                                          << QStringList{"Alpha", "alpha", "beta"};
}

void tst_GenericProposalModel::sort()
{
    QFETCH(QString, prefix);
    QFETCH(QStringList, items);
    QFETCH(QStringList, expected);

    GenericProposalModel model;
    model.loadContent(makeItems(items));
    // isSortable is only a question to the model; sort has to be called separately.
    QVERIFY(model.isSortable(prefix));
    model.sort(prefix);
    QCOMPARE(texts(model), expected);
}

void tst_GenericProposalModel::sortAgreesWithReference()
{
    // Case pairs, numbers of every shape, '_', letters whose lower case is
    // longer (U+0130) or a surrogate pair (U+10400), digits beyond ASCII
    // (U+0663, U+FF11) and an empty text.
    const QStringList pieces{"get", "Get", "GET", "_", "a", "A", "b", "0", "1", "9", "10", "007",
                             "x", QString(QChar(0x00e9)), QString(QChar(0x00c9)),
                             QString(QChar(0x0130)), QString(QChar(0x00df)),
                             QString::fromUcs4(U"\U00010400"), QString(QChar(0x0663)),
                             QString(QChar(0xff11)), ""};
    QStringList entries;
    quint32 seed = 4711;
    // Captures the seed by reference, so each call moves the same sequence on.
    const auto next = [&seed](quint32 bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    for (int i = 0; i < 4000; ++i) {
        QString name;
        const int count = 1 + int(next(6));
        for (int j = 0; j < count; ++j)
            name += pieces.at(int(next(quint32(pieces.size()))));
        // A few orders, so that some ties are decided by them.
        if (next(4) == 0)
            name += QLatin1Char('@') + QString::number(int(next(3)) - 1);
        entries.append(name);
    }
    // Makes sure that an empty text, an empty text with an order, and three spellings differing
    // only in case are present whatever the sequence produced.
    entries << "" << "@1" << "get" << "GET" << "Get";

    const QStringList prefixes{"", "g", "G", "ge", "gE", "GET", "a_", "1", QString(QChar(0x0130)),
                               QString(QChar(0x00e9)), "zz"};
    for (const QString &prefix : prefixes) {
        // Fresh items for each prefix, because the model deletes those it was given at the end of
        // the round. The reference reads them before the model takes them over.
        const QList<AssistProposalItem *> items = makeItems(entries);
        const QStringList expected = referenceSort(prefix, items);
        GenericProposalModel model;
        model.loadContent(items);
        // Sorts directly, although the list is well past the size at which isSortable says no;
        // sort itself has to cope with it.
        model.sort(prefix);
        QVERIFY2(texts(model) == expected, qPrintable(QLatin1String("prefix ") + prefix));
    }
}

void tst_GenericProposalModel::removeDuplicates_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QVariantList>("data");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("same-text-same-data") << QStringList{"x", "y", "x"}
                                         << QVariantList{1, 1, 1} << QStringList{"x", "y"};
    QTest::newRow("same-text-other-data") << QStringList{"x", "x"} << QVariantList{1, 2}
                                          << QStringList{"x", "x"};
    // The latest data of a text is the one compared.
    QTest::newRow("data-replaced") << QStringList{"x", "x", "x", "x"} << QVariantList{1, 2, 1, 1}
                                   << QStringList{"x", "x", "x"};
    // Two invalid QVariants compare equal, so items without data count as duplicates by text
    // alone.
    QTest::newRow("no-data") << QStringList{"x", "x"} << QVariantList{QVariant(), QVariant()}
                             << QStringList{"x"};
}

void tst_GenericProposalModel::removeDuplicates()
{
    QFETCH(QStringList, items);
    QFETCH(QVariantList, data);
    QFETCH(QStringList, expected);

    {
        QList<AssistProposalItem *> loaded = makeItems(items);
        // The data column needs an entry for each item, since it is read by the same index.
        for (int i = 0; i < loaded.size(); ++i)
            loaded.at(i)->setData(data.at(i));
        GenericProposalModel model;
        model.loadContent(loaded);
        model.removeDuplicates();
        // Duplicates must be deleted at once, not just hidden: for "x", "y", "x" with equal data
        // one item is gone at this point.
        QCOMPARE(destroyedItems, items.size() - expected.size());
        QCOMPARE(texts(model), expected);
        // Both lists lost the duplicates: what reset brings back is the same.
        model.reset();
        QCOMPARE(texts(model), expected);
    }
    // The model went out of scope with the block above. An equal count means that the duplicates
    // were not deleted a second time and nothing was left over.
    QCOMPARE(destroyedItems, items.size());
}

void tst_GenericProposalModel::proposalPrefix_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("expected");

    // The names common0 to common98 share "common". One more item reaches the limit at which
    // proposalPrefix gives up and returns an empty string, although the texts still agree.
    QStringList ninetyNine;
    for (int i = 0; i < 99; ++i)
        ninetyNine.append(QString::fromLatin1("common%1").arg(i));
    QStringList hundred = ninetyNine;
    hundred.append(QLatin1String("common99"));

    QTest::newRow("99-items") << ninetyNine << "common";
    QTest::newRow("100-items") << hundred << "";
    QTest::newRow("none") << QStringList() << "";
    QTest::newRow("one") << QStringList{"abc"} << "abc";
    // The common part can be no longer than the shortest text, here the second item.
    QTest::newRow("one-is-the-prefix") << QStringList{"abcd", "ab", "abx"} << "ab";
    QTest::newRow("case-sensitive") << QStringList{"Foo", "foobar"} << "";
    QTest::newRow("nothing-common") << QStringList{"abc", "abd", "xyz", "abe"} << "";
}

void tst_GenericProposalModel::proposalPrefix()
{
    QFETCH(QStringList, items);
    QFETCH(QString, expected);

    GenericProposalModel model;
    model.loadContent(makeItems(items));
    QVERIFY(model.supportsPrefixExpansion());
    QCOMPARE(model.proposalPrefix(), expected);
}

void tst_GenericProposalModel::persistentIdFollowsText()
{
    GenericProposalModel model;
    model.loadContent(makeItems({"a", "b", "a", "c"}));
    // Ids follow the position at loading, and a repeated text takes the id of its last occurrence:
    // "a" is at 0 and 2, so row 0 reports 2.
    QCOMPARE(model.persistentId(0), 2);
    QCOMPARE(model.persistentId(1), 1);
    model.filter(QLatin1String("c"));
    // "c" is now row 0 but keeps the id 3 from loading, so filtering does not renumber.
    QCOMPARE(model.persistentId(0), 3);
}

void tst_GenericProposalModel::isPerfectMatch_data()
{
    QTest::addColumn<int>("caseSensitivity");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("perfect");

    // An empty prefix is no perfect match even for an item whose text is empty too.
    QTest::newRow("empty-prefix") << 0 << "" << QStringList{""} << false;
    QTest::newRow("equal") << 1 << "foo" << QStringList{"bar", "foo"} << true;
    // Characters at the end that cannot belong to a name are ignored, so "foo()" counts as "foo".
    // An underscore belongs to the name and stays, as the underscore rows show.
    QTest::newRow("trailing-punctuation-stripped") << 1 << "foo" << QStringList{"foo()"} << true;
    QTest::newRow("only-punctuation-never") << 0 << "(" << QStringList{"()"} << false;
    QTest::newRow("longer-is-not-perfect") << 0 << "fo" << QStringList{"foo"} << false;
    QTest::newRow("sensitive-case-differs") << 1 << "Foo" << QStringList{"foo"} << false;
    QTest::newRow("insensitive-case-differs") << 0 << "Foo" << QStringList{"foo"} << true;
    QTest::newRow("first-letter-rest-differs") << 2 << "fOO" << QStringList{"foo"} << true;
    QTest::newRow("first-letter-differs") << 2 << "Foo" << QStringList{"foo"} << false;
    QTest::newRow("underscore-kept") << 1 << "foo_" << QStringList{"foo_()"} << true;
    QTest::newRow("underscore-not-stripped") << 1 << "foo" << QStringList{"foo_"} << false;
    QTest::newRow("first-letter-only-punctuation") << 2 << "(" << QStringList{"()"} << false;
}

void tst_GenericProposalModel::isPerfectMatch()
{
    QFETCH(int, caseSensitivity);
    QFETCH(QString, prefix);
    QFETCH(QStringList, items);
    QFETCH(bool, perfect);

    setCaseSensitivity(caseSensitivity);
    GenericProposalModel model;
    model.loadContent(makeItems(items));
    // The qualification is needed: inside the class the plain name finds the test slot, which
    // hides the function in the namespace.
    QCOMPARE(TextEditor::isPerfectMatch(prefix, &model), perfect);
}

void tst_GenericProposalModel::proposalLeavesModelToPopup()
{
    auto proposal = std::make_unique<GenericProposal>(7, makeItems({"a", "b"}));
    // A raw pointer, as this test outlives the proposal with it and has to delete the model
    // itself.
    auto model = static_cast<GenericProposalModel *>(proposal->model());
    QCOMPARE(model->size(), 2);
    // The move is relative: 7 - 3 = 4.
    proposal->moveBasePosition(-3);
    QCOMPARE(proposal->basePosition(), 4);
    QVERIFY(!proposal->isFragile());
    QVERIFY(model->keepPerfectMatch(Explicit));
    QVERIFY(!model->keepPerfectMatch(Idle));

    proposal.reset();
    // Destroying the proposal must leave the model and both items alive, so that whoever took the
    // model can go on using it.
    QCOMPARE(destroyedItems, 0);
    QCOMPARE(texts(*model), QStringList({"a", "b"}));
    delete model;
    QCOMPARE(destroyedItems, 2);
}

void tst_GenericProposalModel::sortsBelowLimit()
{
    QStringList names;
    for (int i = 0; i < 1000; ++i)
        names.append(QString("n%1").arg(i));
    GenericProposalModel model;
    model.loadContent(makeItems(names));
    // The limit is exclusive: 1000 visible items are too many, and the 999 left further down are
    // accepted.
    QVERIFY(!model.isSortable(QString()));
    // The limit applies to the filtered rows. Digits may be skipped like lower-case letters, so
    // "n9" keeps each name with a 9 anywhere in its number, 271 of the 1000.
    model.filter("n9");
    QVERIFY(model.isSortable(QString()));
    names.removeLast();
    GenericProposalModel justBelow;
    justBelow.loadContent(makeItems(names));
    QVERIFY(justBelow.isSortable(QString()));
}

// Supplies main(). The moc output included after it is needed because the Q_OBJECT class is
// defined in a source file rather than a header.
QTEST_MAIN(tst_GenericProposalModel)

#include "tst_genericproposalmodel.moc"
