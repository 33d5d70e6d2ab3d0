/*
 * Drives quick fixes from the request to the applied edit. request() puts text and cursor into a
 * widget and passes an interface to a processor, which asks the provider's factories for
 * operations and returns a proposal, or null if there are none. ProposalHolder owns that proposal
 * and gives the tests its model, whose items carry the operations. The operations share ownership
 * of the interface, and destroyedInterfaces shows when the last of them has let it go.
 */
#include <texteditor/codeassist/assistinterface.h>
#include <texteditor/codeassist/assistproposalitem.h>
#include <texteditor/codeassist/genericproposal.h>
#include <texteditor/codeassist/genericproposalmodel.h>
#include <texteditor/codeassist/quickfixassistprocessor.h>
#include <texteditor/codeassist/quickfixassistprovider.h>
#include <texteditor/codeassist/quickfixfactory.h>
#include <texteditor/codeassist/quickfixoperation.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <extensionsystem/pluginmanager.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using ExtensionSystem::PluginManager;

namespace {

// Raised by the destructor of CountedInterface and set back to 0 in init(), so a test sees just
// the interfaces of its own request.
int destroyedInterfaces = 0;

class CountedInterface : public AssistInterface
{
public:
    CountedInterface(QTextDocument *document, int position)
        : AssistInterface(document, position, QString(), Explicit)
    {}
    ~CountedInterface() override { ++destroyedInterfaces; }
};

// Inserts its text at the request's position, through the interface it keeps.
class InsertOperation : public QuickFixOperation
{
public:
    // The shared pointer keeps the interface alive as long as the operation exists. Null is
    // accepted here, as in metaTypeRegisteredByName(), but perform() dereferences it and needs a
    // real one.
    InsertOperation(const QSharedPointer<const AssistInterface> &interface,
                    const QString &description, int priority, const QString &text)
        : QuickFixOperation(priority), m_interface(interface), m_text(text)
    {
        setDescription(description);
    }

    void perform() override
    {
        ++performed;
        // The cursor works on the document the interface was created with, so the edit shows up in
        // the widget that request() filled.
        QTextCursor cursor(m_interface->textDocument());
        cursor.setPosition(m_interface->position());
        cursor.insertText(m_text);
    }

    int performed = 0;

private:
    QSharedPointer<const AssistInterface> m_interface;
    QString m_text;
};

// Offers "description@priority" entries when the character before the cursor
// is the trigger, or always when the trigger is null.
class TestFactory : public QuickFixFactory
{
public:
    TestFactory(const QStringList &entries, QChar trigger = QChar())
        : m_entries(entries), m_trigger(trigger)
    {}

    void matchingOperations(const QSharedPointer<const AssistInterface> &interface,
                            QuickFixOperations &result) override
    {
        // Counted before the trigger is looked at, so a factory that offers nothing still shows
        // that it was asked.
        ++asked;
        // The size on entry tells how many operations earlier factories have already put into the
        // shared list.
        seenResultSize.append(result.size());
        // The character in front of the cursor decides: for "int x = getA;" and position 12 it is
        // the one at index 11, the 'A'.
        if (!m_trigger.isNull() && interface->characterAt(interface->position() - 1) != m_trigger)
            return;
        for (const QString &entry : m_entries) {
            // Splits at the last '@', so a description may contain one itself. "a@-1" gives the
            // description "a" and the priority -1, as toInt() accepts the sign.
            const int at = entry.lastIndexOf(QLatin1Char('@'));
            result.append(QuickFixOperation::Ptr(
                    new InsertOperation(interface, entry.left(at), entry.mid(at + 1).toInt(),
                                        QLatin1String("(int)"))));
        }
    }

    int asked = 0;
    QList<int> seenResultSize;

private:
    QStringList m_entries;
    QChar m_trigger;
};

// Runs synchronously, so perform() on its processor returns the proposal directly. The list holds
// plain pointers and owns nothing: the factories have to outlive the request.
class TestProvider : public QuickFixAssistProvider
{
public:
    RunType runType() const override { return Synchronous; }
    bool supportsEditor(Core::Id) const override { return true; }
    IAssistProcessor *createProcessor() const override { return new QuickFixAssistProcessor(this); }
    QList<QuickFixFactory *> quickFixFactories() const override { return factories; }

    QList<QuickFixFactory *> factories;
};

// The proposal's owner destroys the proposal and, until a popup takes it, the model.
struct ProposalHolder
{
    explicit ProposalHolder(IAssistProposal *proposal) : proposal(proposal) {}
    // The model is deleted first, while the proposal can still name it; the unique_ptr member
    // destroys the proposal after this body. The check covers a request that gave no proposal.
    ~ProposalHolder()
    {
        if (proposal)
            delete proposal->model();
    }
    // Needs a proposal, so tests verify that first. The cast gives null for a model of another
    // type, which they check as well.
    GenericProposalModel *model() const
    {
        return dynamic_cast<GenericProposalModel *>(proposal->model());
    }

    std::unique_ptr<IAssistProposal> proposal;
};

// Reads the items in the model's present order, so the effect of sort() is visible in the result.
QStringList texts(const GenericProposalModel *model)
{
    QStringList result;
    for (int i = 0; i < model->size(); ++i)
        result.append(model->text(i));
    return result;
}

} // namespace

class tst_QuickFixAssist : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void metaTypeRegisteredByName();
    void noProposal_data();
    void noProposal();
    void operationsOfAllFactories();
    void ordering_data();
    void ordering();
    void performThroughItem();

private:
    // Returns a proposal the caller owns, or null. Tests that expect one wrap it in a
    // ProposalHolder at once.
    IAssistProposal *request(TestProvider &provider, const QString &text, int position);

    std::unique_ptr<PluginManager> m_pluginManager;
    QTemporaryDir m_dir;
    std::unique_ptr<TextEditorWidget> m_widget;
};

void tst_QuickFixAssist::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager = std::make_unique<PluginManager>();
    // The settings file lies in the temporary folder, so the test neither reads nor changes the
    // user's own settings.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

void tst_QuickFixAssist::init()
{
    destroyedInterfaces = 0;
    // A new widget and document for each test and each data row, so no text or cursor carries
    // over.
    m_widget = std::make_unique<TextEditorWidget>();
    m_widget->setTextDocument(TextDocumentPtr::create());
}

IAssistProposal *tst_QuickFixAssist::request(TestProvider &provider, const QString &text,
                                              int position)
{
    // The text goes in first because a cursor position is only valid for the text it was set in.
    m_widget->setPlainText(text);
    QTextCursor cursor = m_widget->textCursor();
    cursor.setPosition(position);
    m_widget->setTextCursor(cursor);
    // The processor is gone when this returns, so whatever the proposal needs later, the interface
    // included, must be kept alive by the operations.
    std::unique_ptr<IAssistProcessor> processor(provider.createProcessor());
    return processor->perform(new CountedInterface(m_widget->document(), position));
}

// Must run before anything puts an operation into a QVariant.
void tst_QuickFixAssist::metaTypeRegisteredByName()
{
    InsertOperation operation({}, QString(), 0, QString());
    // The lookup by name has to come before qMetaTypeId(), which registers the type itself on
    // first use and would hide a missing registration.
    const int typeId = QMetaType::type("TextEditor::QuickFixOperation::Ptr");
    QVERIFY(typeId != QMetaType::UnknownType);
    QCOMPARE(typeId, qMetaTypeId<QuickFixOperation::Ptr>());
}

void tst_QuickFixAssist::noProposal_data()
{
    QTest::addColumn<int>("factories");
    QTest::addColumn<bool>("nullInterface");

    // This row needs at least one factory, as the test looks at owned.front() to see that it was
    // not asked.
    QTest::newRow("null-interface") << 1 << true;
    QTest::newRow("no-factories") << 0 << false;
    QTest::newRow("no-factory-matches") << 2 << false;
}

void tst_QuickFixAssist::noProposal()
{
    QFETCH(int, factories);
    QFETCH(bool, nullInterface);

    TestProvider provider;
    // Owns the factories until the test ends, since the provider only stores their addresses.
    std::vector<std::unique_ptr<TestFactory>> owned;
    for (int i = 0; i < factories; ++i) {
        owned.push_back(std::make_unique<TestFactory>(QStringList{"Add cast@0"}, QLatin1Char('#')));
        provider.factories.append(owned.back().get());
    }

    if (nullInterface) {
        std::unique_ptr<IAssistProcessor> processor(provider.createProcessor());
        QVERIFY(!processor->perform(nullptr));
        QCOMPARE(owned.front()->asked, 0);
        return;
    }

    // Position 9 puts 'a' before the cursor, so the factories waiting for '#' offer nothing, yet
    // each is asked once. With no operation to hold it, the interface is destroyed by the time
    // request() returns.
    QVERIFY(!request(provider, QLatin1String("int x = a;"), 9));
    for (const auto &factory : owned)
        QCOMPARE(factory->asked, 1);
    QCOMPARE(destroyedInterfaces, 1);
}

void tst_QuickFixAssist::operationsOfAllFactories()
{
    // No trigger, so it offers both entries for any text. Of the other two, only the one waiting
    // for 'A' matches at position 12.
    TestFactory first({"Add cast@5", "Add include@1"});
    TestFactory notMatching({"Never@100"}, QLatin1Char('#'));
    TestFactory last({"Rename@3"}, QLatin1Char('A'));
    TestProvider provider;
    provider.factories = {&first, &notMatching, &last};

    ProposalHolder holder(request(provider, QLatin1String("int x = getA;"), 12));
    QVERIFY(holder.proposal);
    QCOMPARE(holder.proposal->basePosition(), 12);
    QVERIFY(!holder.proposal->isFragile());
    GenericProposalModel *model = holder.model();
    QVERIFY(model);

    // One result list, filled factory by factory in the provider's order.
    QCOMPARE(first.seenResultSize, QList<int>{0});
    QCOMPARE(notMatching.seenResultSize, QList<int>{2});
    QCOMPARE(last.seenResultSize, QList<int>{2});

    // Before sorting, the items stand in the order in which they were offered; the priorities 5,
    // 1, 3 show that nothing has been rearranged.
    QCOMPARE(texts(model), QStringList({"Add cast", "Add include", "Rename"}));
    const QList<int> priorities{5, 1, 3};
    for (int i = 0; i < model->size(); ++i) {
        AssistProposalItem *item = model->proposalItem(i);
        QCOMPARE(item->order(), priorities.at(i));
        QCOMPARE(item->data().typeName(), "TextEditor::QuickFixOperation::Ptr");
        // value() gives a null pointer if the variant holds another type, hence the check that
        // follows.
        const QuickFixOperation::Ptr operation = item->data().value<QuickFixOperation::Ptr>();
        QVERIFY(operation);
        QCOMPARE(operation->description(), item->text());
        QVERIFY(!item->implicitlyApplies());
    }
}

void tst_QuickFixAssist::ordering_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("expected");

    // In every row the expected list is the entry list reversed, so a model left in the order of
    // insertion fails each of them.
    QTest::newRow("higher-priority-first")
            << QStringList{"Low@5", "High@10"} << QStringList{"High", "Low"};
    QTest::newRow("equal-priority-lower-case-order")
            << QStringList{"add y@0", "Add x@0"} << QStringList{"Add x", "add y"};
    // "z" comes last by description but has the highest priority; "a" and "b" tie at 5, and only
    // there does the description decide.
    QTest::newRow("priority-before-description")
            << QStringList{"b@5", "a@5", "z@10"} << QStringList{"z", "a", "b"};
    // Compared as plain text, "Fix 10" would come first, because '1' sorts before '9'.
    QTest::newRow("numbers-by-value")
            << QStringList{"Fix 10@2", "Fix 9@2"} << QStringList{"Fix 9", "Fix 10"};
    QTest::newRow("negative-priority-last")
            << QStringList{"a@-1", "b@0"} << QStringList{"b", "a"};
}

void tst_QuickFixAssist::ordering()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, expected);

    TestFactory factory(entries);
    TestProvider provider;
    provider.factories = {&factory};
    ProposalHolder holder(request(provider, QLatin1String("x"), 1));
    QVERIFY(holder.proposal);
    GenericProposalModel *model = holder.model();
    QVERIFY(model);

    // What the popup does before showing: nothing typed yet.
    model->reset();
    QVERIFY(model->isSortable(QString()));
    model->sort(QString());
    QCOMPARE(texts(model), expected);
}

void tst_QuickFixAssist::performThroughItem()
{
    TestFactory factory({"Add cast@5", "Add parentheses@1"});
    TestProvider provider;
    provider.factories = {&factory};
    // Held by pointer so that the proposal can be closed in the middle of the test.
    auto holder = std::make_unique<ProposalHolder>(
            request(provider, QLatin1String("int x = getA;"), 8));
    QVERIFY(holder->proposal);
    GenericProposalModel *model = holder->model();
    QVERIFY(model);

    // The operations keep the interface, so it outlives the processor.
    QCOMPARE(destroyedInterfaces, 0);

    AssistProposalItem *item = model->proposalItem(0);
    QCOMPARE(item->text(), QLatin1String("Add cast"));
    // The base position is 8, just in front of "getA", where the operation inserts "(int)".
    item->apply(m_widget.get(), holder->proposal->basePosition());
    QCOMPARE(m_widget->toPlainText(), QLatin1String("int x = (int)getA;"));
    // staticCast checks nothing at run time; it holds because TestFactory creates every operation
    // as an InsertOperation.
    auto chosen = item->data().value<QuickFixOperation::Ptr>().staticCast<InsertOperation>();
    auto other = model->proposalItem(1)->data().value<QuickFixOperation::Ptr>()
            .staticCast<InsertOperation>();
    QCOMPARE(chosen->performed, 1);
    QCOMPARE(other->performed, 0);

    // Closing releases the items; the last operation releases the interface.
    QuickFixOperation::Ptr kept = chosen;
    // Once these two and the holder are gone, kept is the last reference to any operation, and
    // through it to the interface.
    chosen.reset();
    other.reset();
    holder.reset();
    QCOMPARE(destroyedInterfaces, 0);
    // An operation works without its proposal: it needs only its interface and the document, which
    // the widget still shows.
    kept->perform();
    QCOMPARE(m_widget->toPlainText(), QLatin1String("int x = (int)(int)getA;"));
    kept.reset();
    QCOMPARE(destroyedInterfaces, 1);
}

QTEST_MAIN(tst_QuickFixAssist)

#include "tst_quickfixassist.moc"
