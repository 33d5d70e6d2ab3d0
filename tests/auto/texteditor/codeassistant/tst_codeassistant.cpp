/*
 * Drives a real CodeAssistant inside a real text editor widget, using fake providers, processors,
 * proposals and popups that the tests control. Keys typed into an Editor, or direct invoke()
 * calls, make the assistant ask a provider for a processor; its answer arrives as a TestProposal
 * and ends up on screen as a TestPopup, reachable through TestPopup::current. A semaphore in the
 * provider's state or a delayed delivery holds a request open, so that a test can type, edit,
 * cancel or shut down in between. Atomic counters track live processors, proposals and models, and
 * cleanup() requires them to be back at zero after each test.
 */
#include <texteditor/codeassist/assistinterface.h>
#include <texteditor/codeassist/assistproposalitem.h>
#include <texteditor/codeassist/codeassistant.h>
#include <texteditor/codeassist/completionassistprovider.h>
#include <texteditor/codeassist/iassistprocessor.h>
#include <texteditor/codeassist/iassistproposal.h>
#include <texteditor/codeassist/iassistproposalmodel.h>
#include <texteditor/codeassist/iassistproposalwidget.h>
#include <texteditor/codeassist/quickfixassistprovider.h>
#include <texteditor/completionsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <extensionsystem/pluginmanager.h>

#include <testlib/timerfirings.h>

#include <QKeyEvent>
#include <QPointer>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

using namespace TextEditor;

namespace {

// Objects alive, counted across threads.
std::atomic<int> liveProcessors{0};
// Decremented by the proposal's destructor, which may run on a worker thread or the GUI thread.
std::atomic<int> liveProposals{0};
std::atomic<int> liveModels{0};
// Counts every proposal built and is not reset between tests. Tests that need a number of runs
// therefore take its value first and compare the difference.
std::atomic<int> proposalSerial{0};

// Owns its items and is itself owned by the popup it is set on. A proposal dropped before it gets
// a popup leaves its model to whoever drops it; a leak there shows up as a non-zero liveModels.
class TestModel : public IAssistProposalModel
{
public:
    explicit TestModel(const QStringList &names)
    {
        ++liveModels;
        for (const QString &name : names) {
            auto item = new AssistProposalItem;
            item->setText(name);
            m_items.append(item);
        }
    }
    ~TestModel() override
    {
        qDeleteAll(m_items);
        --liveModels;
    }

    void reset() override {}
    int size() const override { return m_items.size(); }
    QString text(int index) const override { return m_items.at(index)->text(); }
    // Linear search by exact text; an unknown name gives nullptr, which TestPopup::choose() would
    // pass on in its signal.
    AssistProposalItem *item(const QString &text) const
    {
        for (AssistProposalItem *item : m_items) {
            if (item->text() == text)
                return item;
        }
        return nullptr;
    }

private:
    QList<AssistProposalItem *> m_items;
};

class TestProposal;

// Stands in for the list popup: records what the assistant tells it and
// lets the test choose, abort and type through it.
class TestPopup : public IAssistProposalWidget
{
public:
    // The newest popup takes over current, even while an older one still waits for its deferred
    // deletion.
    TestPopup(int serial, int base) : serial(serial), base(base) { current = this; }
    // The model goes with the popup. Items handed out by choose() are valid until then.
    ~TestPopup() override { delete model; }

    void setAssistant(CodeAssistant *a) override { assistant = a; }
    void setReason(AssistReason r) override { reason = r; }
    void setKind(AssistKind k) override { kind = k; }
    void setUnderlyingWidget(QWidget *w) override { underlying = w; }
    // The cast is unchecked, so this popup may only be given a TestModel.
    void setModel(IAssistProposalModel *m) override { model = static_cast<TestModel *>(m); }
    void setDisplayRect(const QRect &) override {}
    void setIsSynchronized(bool isSync) override { synchronized = isSync; }
    void showProposal(const QString &p) override { prefix = p; }
    void updateProposal(const QString &p) override { prefix = p; ++updates; }
    // Deletion is deferred to the event loop, so current stays non-null right after closing. That
    // is why tests wait with QTRY_VERIFY(!TestPopup::current) instead of checking at once.
    void closeProposal() override { deleteLater(); }

    // Picks an item as Return would in a real list. The text should name an item of the model.
    void choose(const QString &text)
    {
        // Closing before emitting works because deleteLater() leaves this object and its model
        // alive while the slots run.
        closeProposal();
        emit proposalItemActivated(model->item(text));
    }
    // Reports the abort while the popup is still open, then closes it, the reverse order of
    // choose().
    void escape()
    {
        emit explicitlyAborted();
        closeProposal();
    }
    // A key the popup passes on to the editor.
    void type(const QString &text)
    {
        // Each character goes to the editor as its own key press with key code 0, so the text
        // alone carries it. The assistant is told once at the end: typing "et" changes the
        // document twice but gives one updateProposal().
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(underlying, &press);
        }
        assistant->notifyChange();
    }

    // A QPointer, so it turns null by itself when the popup is destroyed.
    static QPointer<TestPopup> current;

    int serial;
    int base;
    CodeAssistant *assistant = nullptr;
    AssistReason reason = Idle;
    AssistKind kind = Completion;
    QWidget *underlying = nullptr;
    TestModel *model = nullptr;
    // Starts true and is changed by setIsSynchronized() alone, so a popup that was never told
    // otherwise counts as synchronized.
    bool synchronized = true;
    QString prefix;
    // Counts updateProposal() calls but not showProposal(), so 0 means the popup has been shown
    // and never refiltered.
    int updates = 0;
};

QPointer<TestPopup> TestPopup::current;

class TestProposal : public IAssistProposal
{
public:
    // May run on a worker thread, which is why the serial and the live counters are atomic. The
    // serial identifies the proposal and is passed on to its popup.
    TestProposal(int base, const QStringList &names, bool fragile)
        : m_base(base), m_model(new TestModel(names)), m_fragile(fragile)
        , m_serial(++proposalSerial)
    {
        ++liveProposals;
    }
    // Leaves m_model alone, since the popup created from this proposal may still be using it.
    ~TestProposal() override { --liveProposals; }

    bool isFragile() const override { return m_fragile; }
    int basePosition() const override { return m_base; }
    bool isCorrective() const override { return false; }
    void makeCorrection(TextEditorWidget *) override {}
    IAssistProposalModel *model() const override { return m_model; }
    // Hands over serial and base so that a test can tell which request a popup came from after the
    // proposal itself is gone.
    IAssistProposalWidget *createWidget() const override { return new TestPopup(m_serial, m_base); }

private:
    int m_base;
    TestModel *m_model;
    bool m_fragile;
    int m_serial;
};

QStringList names()
{
    // Gives 2000 entries: this one, then name1 to name1999.
    QStringList result{"getActionController"};
    for (int i = 1; i < 2000; ++i)
        result.append(QString("name%1").arg(i));
    return result;
}

// The proposal starts at the identifier before the cursor, or at it after ".".
TestProposal *proposalFor(const AssistInterface *interface, bool fragile)
{
    // For "x = gAC" the position is 7 and the loop steps back over C, A and g to base 4. For "a."
    // the position is 2 and the dot at index 1 stops it at once, so the base is 2 and the prefix
    // is empty.
    int base = interface->position();
    while (base > 0 && interface->characterAt(base - 1).isLetterOrNumber())
        --base;
    return new TestProposal(base, names(), fragile);
}

// Shared by a provider and its processors through a raw pointer, so the provider has to outlive
// every processor. The flags are atomic because threaded processors write them off the GUI thread.
struct ProviderState
{
    // Copied into each proposal as it is built; changing it later does not affect earlier ones.
    bool fragile = false;
    QSemaphore *gate = nullptr; // held by perform until released
    std::atomic<bool> ranOnGuiThread{false};
    std::atomic<bool> ranOnOtherThread{false};
    // Holds the thread of the last processor destroyed, overwritten each time, whereas the two
    // flags above stay true once set.
    std::atomic<bool> destroyedOnGuiThread{false};
};

class TestProcessor : public IAssistProcessor
{
public:
    // Keeps the state pointer without owning it.
    explicit TestProcessor(ProviderState *state) : m_state(state) { ++liveProcessors; }
    ~TestProcessor() override
    {
        --liveProcessors;
        m_state->destroyedOnGuiThread = QThread::currentThread() == qApp->thread();
    }

    // Builds the proposal in the calling thread, which is how the run flags tell a synchronous
    // request from a threaded one.
    IAssistProposal *perform(const AssistInterface *interface) override
    {
        // Takes ownership, so the interface is freed on return, on the thread that ran the request
        // and after proposalFor() has read it.
        std::unique_ptr<const AssistInterface> owned(interface);
        if (QThread::currentThread() == qApp->thread())
            m_state->ranOnGuiThread = true;
        else
            m_state->ranOnOtherThread = true;
        // Blocks until the test releases a permit. A synchronous request would block the GUI
        // thread here, so tests that set a gate use threaded or asynchronous providers.
        if (m_state->gate)
            m_state->gate->acquire();
        return proposalFor(interface, m_state->fragile);
    }

private:
    ProviderState *m_state;
};

// Answers later, when the test delivers.
class AsyncProcessor : public IAssistProcessor
{
public:
    // Enters itself in the provider's list, from which the destructor removes it. The list
    // therefore holds exactly the processors still alive, and tests use it to reach one or to see
    // it gone.
    AsyncProcessor(ProviderState *state, QList<AsyncProcessor *> *live)
        : m_state(state), m_live(live)
    {
        ++liveProcessors;
        m_live->append(this);
    }
    ~AsyncProcessor() override
    {
        m_live->removeAll(this);
        --liveProcessors;
    }

    // Returning null means there is no answer yet. The interface is kept because deliver() needs
    // its position and text later. The gate in the state is not used here.
    IAssistProposal *perform(const AssistInterface *interface) override
    {
        m_interface.reset(interface);
        return nullptr;
    }
    // Each call builds a fresh proposal, so calling it twice imitates a processor that answers
    // twice.
    void deliver() { setAsyncProposalAvailable(proposalFor(m_interface.get(), m_state->fragile)); }

private:
    ProviderState *m_state;
    QList<AsyncProcessor *> *m_live;
    std::unique_ptr<const AssistInterface> m_interface;
};

// Serves all three run types. createProcessor() is const, so the state and the list it passes on
// are mutable.
class TestProvider : public CompletionAssistProvider
{
public:
    explicit TestProvider(RunType runType) : m_runType(runType) {}

    RunType runType() const override { return m_runType; }
    bool supportsEditor(Core::Id) const override { return true; }
    // With length 1 the assistant checks single characters, and the dot is the one that activates.
    int activationCharSequenceLength() const override { return 1; }
    bool isActivationCharSequence(const QString &sequence) const override
    {
        return sequence == ".";
    }
    // Synchronous and threaded requests use the same processor; the thread on which perform() runs
    // makes the difference.
    IAssistProcessor *createProcessor() const override
    {
        if (m_runType == Asynchronous)
            return new AsyncProcessor(&state, &asyncProcessors);
        return new TestProcessor(&state);
    }

    mutable ProviderState state;
    mutable QList<AsyncProcessor *> asyncProcessors;

private:
    RunType m_runType;
};

// A quick-fix provider in the object pool, for the editors it supports.
class TestQuickFixProvider : public QuickFixAssistProvider
{
public:
    // Keeps the pointer and not a copy of the text, so the id must outlive the provider; the tests
    // pass string literals.
    explicit TestQuickFixProvider(const char *editorId) : m_editorId(editorId) {}

    RunType runType() const override { return Synchronous; }
    bool supportsEditor(Core::Id id) const override { return id == Core::Id(m_editorId); }
    IAssistProcessor *createProcessor() const override
    {
        // Counted so that a test can tell which of several pooled providers was asked.
        ++created;
        return new TestProcessor(&state);
    }

    mutable ProviderState state;
    mutable int created = 0;

private:
    const char *m_editorId;
};

// What the editor widget does for its assistant: owns it, binds it and lets
// it look at each printable key.
class Editor : public TextEditorWidget
{
public:
    // The document id "Test.Editor" is what TestQuickFixProvider compares against. The idle
    // timeout can be shortened so that tests of the automatic trigger need not wait 400 ms for
    // each popup.
    Editor(CompletionAssistProvider *provider, CompletionSettings::CompletionTrigger trigger,
           int idleTimeoutMs = 400)
        : document(new TextDocument(Core::Id("Test.Editor")))
    {
        // The completion provider is registered on the document and nowhere else;
        // invoke(Completion) without a provider argument has to find it there.
        document->setCompletionAssistProvider(provider);
        setTextDocument(document);
        assistant.reset(new CodeAssistant);
        assistant->configure(this);
        CompletionSettings settings;
        settings.completionTrigger = trigger;
        settings.automaticProposalTimeoutInMs = idleTimeoutMs;
        assistant->updateFromCompletionSettings(settings);
    }
    // Destroys the assistant while the widget it is bound to is still whole. Left to the members,
    // this would happen after the destructor body; the shutdown tests rely on this reset to wait
    // for runners and close popups.
    ~Editor() override { assistant.reset(); }

    TextDocumentPtr document;
    std::unique_ptr<CodeAssistant> assistant;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // The base class goes first so that the character is already in the document when the
        // assistant looks at the text before the cursor.
        TextEditorWidget::keyPressEvent(e);
        // Arrows and Shift carry no text, and control characters such as the one from Return are
        // not printable, so none of them reach process().
        if (!e->text().isEmpty() && e->text().at(0).isPrint())
            assistant->process();
    }
};

} // namespace

// Slots ending in _data fill the table for the test of the same name, which then runs once per
// row.
class tst_CodeAssistant : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void idlePauseShowsAndReturnApplies_data();
    void idlePauseShowsAndReturnApplies();
    void triggers_data();
    void triggers();
    void escapeKeepsSameBaseQuietUntilExplicit();
    void proposalFollowsTyping();
    void newerProposalReplacesOnlyFragile_data();
    void newerProposalReplacesOnlyFragile();
    void secondRequestCancelsFirstThreaded_data();
    void secondRequestCancelsFirstThreaded();
    void typingWhileWaiting_data();
    void typingWhileWaiting();
    void firstKeyAfterQuickFixStartsNothing();
    void quickFixFromSupportingProvider();
    void explicitRequestReplacesFragile();
    void appliedItemIsFollowedByProcess();
    void expandedPrefixReplacesTypedPrefix();
    void continuationActivationCancelsPending();
    void textMovedWhileWaiting_data();
    void textMovedWhileWaiting();
    void cancelledAsyncProcessorIsDestroyed();
    void asyncDeliveryShowsAndFinishes();
    void nothingInBlockSelection();
    void activationSequencePaddedAtDocumentStart();
    void shutDownWaitsForRunners();
    void shutDownClosesPopupShownWhileWaiting();

private:
    // Declared before the plugin manager, so it is destroyed after it and the settings file's
    // directory outlives the manager.
    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
};

void tst_CodeAssistant::initTestCase()
{
    // Redirects the standard locations to test directories, so that the run does not touch the
    // user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // Needed for the settings set next and for the object pool that
    // quickFixFromSupportingProvider() fills.
    m_pluginManager.reset(new ExtensionSystem::PluginManager);
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

// Runs after each test row, when the row's local editor and provider are already destroyed.
// Anything still alive here has leaked or is waiting for the event loop.
void tst_CodeAssistant::cleanup()
{
    // Closed popups go on the next turn of the event loop, with their models.
    QTRY_VERIFY(!TestPopup::current);
    // Processors may still be going, so this waits. Proposals and models are compared once
    // afterwards and must already be gone.
    QTRY_COMPARE(liveProcessors.load(), 0);
    QCOMPARE(liveProposals.load(), 0);
    QCOMPARE(liveModels.load(), 0);
}

void tst_CodeAssistant::idlePauseShowsAndReturnApplies_data()
{
    QTest::addColumn<int>("runType");
    QTest::newRow("synchronous") << int(IAssistProvider::Synchronous);
    QTest::newRow("threaded") << int(IAssistProvider::Threaded);
}

void tst_CodeAssistant::idlePauseShowsAndReturnApplies()
{
    QFETCH(int, runType);
    TestProvider provider{IAssistProvider::RunType(runType)};
    auto editor = std::make_unique<Editor>(&provider, CompletionSettings::AutomaticCompletion);

    TestLib::TimerFirings timers([] { return !TestPopup::current.isNull(); });
    QTest::keyClicks(editor.get(), "x = gAC");
    // The keys are sent without waiting for the idle timer, so even a synchronous provider must
    // not have been asked yet.
    QVERIFY(!TestPopup::current);
    QTRY_VERIFY(TestPopup::current);
    // The proposal waited for the assistant's idle timer of the settings'
    // 400 ms: no popup until that timer fired.
    QVERIFY(timers.waitedFor(400));
    QCOMPARE(TestPopup::current->reason, Idle);
    // The base is 4 and the cursor is at 7, which leaves "gAC" as the prefix.
    QCOMPARE(TestPopup::current->prefix, QString("gAC"));
    QCOMPARE(TestPopup::current->model->size(), 2000);
    QCOMPARE(provider.state.ranOnOtherThread.load(), runType == IAssistProvider::Threaded);
    QCOMPARE(provider.state.ranOnGuiThread.load(), runType != IAssistProvider::Threaded);
    // A threaded request's copy of the document is freed off the GUI thread.
    QCOMPARE(provider.state.destroyedOnGuiThread.load(), runType != IAssistProvider::Threaded);
    QVERIFY(editor->assistant->isActive());

    TestPopup::current->choose("getActionController");
    // The item replaces the text from the base to the cursor: "x = " stays and "gAC" gives way to
    // the full name.
    QCOMPARE(editor->toPlainText(), QString("x = getActionController"));
    QVERIFY(!editor->assistant->isActive());
}

// The numbers are cast to CompletionTrigger in triggers(). The row names give their meaning as
// manual, triggered and always, so reordering that enum would break this table.
void tst_CodeAssistant::triggers_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("shown");
    QTest::newRow("manual-activation") << 0 << "a." << false;
    QTest::newRow("manual-idle") << 0 << "ab" << false;
    QTest::newRow("triggered-activation") << 1 << "a." << true;
    QTest::newRow("triggered-idle") << 1 << "ab" << false;
    QTest::newRow("always-activation") << 2 << "a." << true;
    QTest::newRow("always-idle") << 2 << "ab" << true;
}

void tst_CodeAssistant::triggers()
{
    QFETCH(int, trigger);
    QFETCH(QString, typed);
    QFETCH(bool, shown);
    TestProvider provider(IAssistProvider::Threaded);
    Editor editor(&provider, CompletionSettings::CompletionTrigger(trigger), 50);

    QTest::keyClicks(&editor, typed);
    // Six times the 50 ms idle timeout, so a popup still missing afterwards means that none was
    // asked for.
    QTest::qWait(300);
    QCOMPARE(!TestPopup::current.isNull(), shown);
    if (shown) {
        const bool activation = typed.endsWith('.');
        QCOMPARE(TestPopup::current->reason, activation ? ActivationSequence : Idle);
        // After "a." the base equals the cursor and the prefix is empty; after "ab" the base is 0
        // and both letters are the prefix.
        QCOMPARE(TestPopup::current->prefix, activation ? QString() : typed);
    }

    // A command asks whatever the trigger.
    editor.assistant->dismiss();
    // Waits for the old popup to be deleted; otherwise the check after invoke() could be satisfied
    // by it.
    QTRY_VERIFY(!TestPopup::current);
    editor.assistant->invoke(Completion);
    QTRY_VERIFY(TestPopup::current);
    QCOMPARE(TestPopup::current->reason, Explicit);
}

void tst_CodeAssistant::escapeKeepsSameBaseQuietUntilExplicit()
{
    TestProvider provider(IAssistProvider::Synchronous);
    Editor editor(&provider, CompletionSettings::AutomaticCompletion, 50);

    // The identifier starts at 2, and this is the base that escape() is expected to silence.
    QTest::keyClicks(&editor, "x ge");
    QTRY_VERIFY(TestPopup::current);
    TestPopup::current->escape();
    QTRY_VERIFY(!TestPopup::current);

    // "get" still starts at 2, so four idle timeouts pass without a popup. The " se" that follows
    // starts at 6, a different base.
    QTest::keyClicks(&editor, "t");
    QTest::qWait(200);
    QVERIFY(!TestPopup::current);

    // Another place is offered again.
    QTest::keyClicks(&editor, " se");
    QTRY_VERIFY(TestPopup::current);
    TestPopup::current->escape();
    QTRY_VERIFY(!TestPopup::current);

    editor.assistant->invoke(Completion);
    // No waiting is needed, as a synchronous provider answers within invoke().
    QVERIFY(TestPopup::current);
    QCOMPARE(TestPopup::current->prefix, QString("se"));
    // The explicit request forgot the place.
    TestPopup::current->choose("name1");
    QTRY_VERIFY(!TestPopup::current);
    QTest::keyClicks(&editor, " q");
    QTRY_VERIFY(TestPopup::current);
    editor.assistant->dismiss();
}

void tst_CodeAssistant::proposalFollowsTyping()
{
    TestProvider provider(IAssistProvider::Synchronous);
    // With the manual trigger, typing starts no request of its own, so every change seen below
    // comes from invoke() or notifyChange().
    Editor editor(&provider, CompletionSettings::ManualCompletion);
    QTest::keyClicks(&editor, "x g");
    editor.assistant->invoke(Completion);
    QPointer<TestPopup> popup = TestPopup::current;
    QVERIFY(popup);
    QCOMPARE(popup->prefix, QString("g"));

    popup->type("et");
    QCOMPARE(popup->prefix, QString("get"));
    QCOMPARE(popup->updates, 1);

    // An explicit request on a shown proposal of the same kind only refreshes it.
    editor.assistant->invoke(Completion);
    QCOMPARE(TestPopup::current, popup);
    // The same popup with one more update shows that the request was answered by refiltering, not
    // by a new proposal.
    QCOMPARE(popup->updates, 2);

    // Before the base the popup closes.
    QTextCursor cursor = editor.textCursor();
    // The base is 2, so position 1 lies before the proposal's text.
    cursor.setPosition(1);
    editor.setTextCursor(cursor);
    editor.assistant->notifyChange();
    // The assistant lets go of the popup at once, although the widget itself is deleted later.
    QVERIFY(!editor.assistant->isActive());
}

void tst_CodeAssistant::newerProposalReplacesOnlyFragile_data()
{
    QTest::addColumn<bool>("fragile");
    QTest::newRow("fragile") << true;
    QTest::newRow("firm") << false;
}

void tst_CodeAssistant::newerProposalReplacesOnlyFragile()
{
    QFETCH(bool, fragile);
    TestProvider provider(IAssistProvider::Synchronous);
    provider.state.fragile = fragile;
    Editor editor(&provider, CompletionSettings::AutomaticCompletion, 50);

    QTest::keyClicks(&editor, "x g");
    QTRY_VERIFY(TestPopup::current);
    QPointer<TestPopup> first = TestPopup::current;
    // Saved because the first popup may be deleted below.
    const int firstSerial = first->serial;

    // A fragile proposal is asked for again after the next pause.
    first->type("e");
    QTest::qWait(200);
    QTRY_VERIFY(TestPopup::current);
    // Serials are compared and not pointers, since a new popup could be allocated at the address
    // of a deleted one.
    QCOMPARE(TestPopup::current->serial != firstSerial, fragile);
    // Both rows end with the same prefix: the fragile one from a new popup, the firm one from
    // refiltering the old.
    QCOMPARE(TestPopup::current->prefix, QString("ge"));
    editor.assistant->dismiss();
}

void tst_CodeAssistant::secondRequestCancelsFirstThreaded_data()
{
    QTest::addColumn<bool>("firstEndsBeforeCancel");
    QTest::newRow("first-still-running") << false;
    // Its end is already queued when the second request cancels it.
    QTest::newRow("first-end-queued") << true;
}

void tst_CodeAssistant::secondRequestCancelsFirstThreaded()
{
    QFETCH(bool, firstEndsBeforeCancel);
    TestProvider provider(IAssistProvider::Threaded);
    // Starts without permits, so each runner stops in perform() until the test releases it.
    QSemaphore gate;
    provider.state.gate = &gate;
    Editor editor(&provider, CompletionSettings::TriggeredCompletion);
    QSignalSpy finished(editor.assistant.get(), &CodeAssistant::finished);

    // The difference to this value tells how many requests have built a proposal.
    const int serialBefore = proposalSerial;
    QTest::keyClicks(&editor, "a.");
    QVERIFY(editor.assistant->isActive());
    if (firstEndsBeforeCancel) {
        gate.release();
        // Polls without running the event loop. The serial goes up while the proposal is being
        // constructed, before perform() returns, hence the extra pause for the runner to finish.
        while (proposalSerial.load() != serialBefore + 1)
            QThread::msleep(5);
        QThread::msleep(50); // without events: the end stays queued
    }
    // The b merely continues the identifier after the first dot; the second dot is the new
    // activation.
    QTest::keyClicks(&editor, "b.");
    // Two runners need two permits in total: 1 + 1 if the first was let go early, otherwise 0 + 2.
    // A cancelled runner needs its permit too, or it would never end.
    gate.release(firstEndsBeforeCancel ? 1 : 2);

    QTRY_COMPARE(finished.count(), 2);
    QTRY_VERIFY(TestPopup::current);
    // Both ran; only the newer one is shown, the older one was destroyed.
    QCOMPARE(TestPopup::current->base, 4);
    QCOMPARE(proposalSerial.load(), serialBefore + 2);
    QCOMPARE(liveProposals.load(), 1);
    QCOMPARE(TestPopup::current->prefix, QString());
    QCOMPARE(editor.toPlainText(), QString("a.b."));
    // Lets queued events run, so that a late answer of the first request would show up in the
    // count.
    QTest::qWait(50);
    QCOMPARE(liveProposals.load(), 1);
    editor.assistant->dismiss();
}

// Names in angle brackets are not typed but turned into key or focus events by the test. The
// synchronized column is read only in rows where a popup is shown.
void tst_CodeAssistant::typingWhileWaiting_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("synchronized");
    // The request was made at position 2. The x typed since then extends the prefix, so the
    // proposal is still usable but no longer matches the text it was computed from.
    QTest::newRow("continuation") << "x" << true << false;
    QTest::newRow("other-character") << " " << false << false;
    // Keys without text: Shift alone keeps the request, others end it.
    QTest::newRow("shift") << "<shift>" << true << true;
    QTest::newRow("arrow") << "<left>" << false << false;
    QTest::newRow("focus-out") << "<focus-out>" << false << false;
}

void tst_CodeAssistant::typingWhileWaiting()
{
    QFETCH(QString, typed);
    QFETCH(bool, shown);
    QFETCH(bool, synchronized);
    TestProvider provider(IAssistProvider::Threaded);
    QSemaphore gate;
    provider.state.gate = &gate;
    Editor editor(&provider, CompletionSettings::TriggeredCompletion);
    QSignalSpy finished(editor.assistant.get(), &CodeAssistant::finished);

    // The dot starts a request that stays blocked on the gate until the release below.
    QTest::keyClicks(&editor, "a.");
    if (typed == "<shift>") {
        QTest::keyClick(&editor, Qt::Key_Shift);
    } else if (typed == "<left>") {
        QTest::keyClick(&editor, Qt::Key_Left);
    } else if (typed == "<focus-out>") {
        // Sent directly, so the test does not depend on the window really having focus.
        QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(&editor, &focusOut);
    } else {
        QTest::keyClicks(&editor, typed);
    }
    // Needed in the cancelled rows as well, because finished is expected once for each request,
    // shown or not.
    gate.release();
    QTRY_COMPARE(finished.count(), 1);
    QTest::qWait(20);
    QCOMPARE(!TestPopup::current.isNull(), shown);
    // The popup may be read only if there is one.
    if (shown)
        QCOMPARE(TestPopup::current->synchronized, synchronized);
    editor.assistant->dismiss();
}

void tst_CodeAssistant::firstKeyAfterQuickFixStartsNothing()
{
    TestProvider provider(IAssistProvider::Synchronous);
    Editor editor(&provider, CompletionSettings::TriggeredCompletion);
    // The provider is passed explicitly, so nothing is looked up in the object pool and the
    // completion provider can serve as a quick-fix source.
    editor.assistant->invoke(QuickFix, &provider);
    QVERIFY(TestPopup::current);
    QCOMPARE(TestPopup::current->kind, QuickFix);
    editor.assistant->dismiss();
    QTRY_VERIFY(!TestPopup::current);

    // The dot would normally activate at once. Here the first one after the quick fix is swallowed
    // and the second starts a completion.
    QTest::keyClicks(&editor, ".");
    QVERIFY(!TestPopup::current);
    QTest::keyClicks(&editor, ".");
    QVERIFY(TestPopup::current);
    QCOMPARE(TestPopup::current->kind, Completion);
    editor.assistant->dismiss();
}

void tst_CodeAssistant::quickFixFromSupportingProvider()
{
    TestQuickFixProvider other("Other.Editor");
    TestQuickFixProvider supporting("Test.Editor");
    // Out of the pool again however the test ends.
    struct Pooled
    {
        explicit Pooled(QObject *object) : object(object) { ExtensionSystem::PluginManager::addObject(object); }
        ~Pooled() { ExtensionSystem::PluginManager::removeObject(object); }
        QObject *object;
    };
    // Declared after the providers and so destroyed before them: each provider leaves the pool
    // while it still exists.
    const Pooled pooledOther(&other);
    const Pooled pooledSupporting(&supporting);
    TestProvider provider(IAssistProvider::Synchronous);
    Editor editor(&provider, CompletionSettings::ManualCompletion);
    // No provider is given, so one has to be found by the document's id: "Test.Editor" matches
    // supporting and not other, whose created stays 0.
    editor.assistant->invoke(QuickFix);
    QVERIFY(TestPopup::current);
    QCOMPARE(TestPopup::current->kind, QuickFix);
    QCOMPARE(other.created, 0);
    QCOMPARE(supporting.created, 1);
    editor.assistant->dismiss();
}

void tst_CodeAssistant::explicitRequestReplacesFragile()
{
    TestProvider provider(IAssistProvider::Synchronous);
    provider.state.fragile = true;
    Editor editor(&provider, CompletionSettings::ManualCompletion);
    QTest::keyClicks(&editor, "x g");
    editor.assistant->invoke(Completion);
    QPointer<TestPopup> first = TestPopup::current;
    QVERIFY(first);
    // A fragile proposal is asked for anew, not refiltered.
    editor.assistant->invoke(Completion);
    // The first popup is deleted by the event loop, after the second has already been shown.
    QTRY_VERIFY(!first);
    QVERIFY(TestPopup::current);
    // The new popup was only shown. An update count of 1 would mean that the request refiltered
    // instead of asking again.
    QCOMPARE(TestPopup::current->updates, 0);
    editor.assistant->dismiss();
}

void tst_CodeAssistant::appliedItemIsFollowedByProcess()
{
    TestProvider provider(IAssistProvider::Synchronous);
    Editor editor(&provider, CompletionSettings::AutomaticCompletion, 50);
    QTest::keyClicks(&editor, "x g");
    QTRY_VERIFY(TestPopup::current);
    const int serial = TestPopup::current->serial;
    TestPopup::current->choose("name1");
    QCOMPARE(editor.toPlainText(), QString("x name1"));
    // The applied text counts as typed: the next pause asks again.
    QTRY_VERIFY(TestPopup::current && TestPopup::current->serial != serial);
    QCOMPARE(TestPopup::current->prefix, QString("name1"));
    editor.assistant->dismiss();
}

void tst_CodeAssistant::expandedPrefixReplacesTypedPrefix()
{
    TestProvider provider(IAssistProvider::Synchronous);
    Editor editor(&provider, CompletionSettings::ManualCompletion);
    QTest::keyClicks(&editor, "x gA");
    editor.assistant->invoke(Completion);
    QPointer<TestPopup> popup = TestPopup::current;
    QVERIFY(popup);
    // Emits the signal the popup would send after completing a common prefix. The base is 2, so
    // "gA" is replaced by nine characters and the cursor ends at 2 + 9 = 11.
    emit popup->prefixExpanded("getAction");
    QCOMPARE(editor.toPlainText(), QString("x getAction"));
    QCOMPARE(editor.textCursor().position(), 11);
    QCOMPARE(popup->prefix, QString("getAction"));
    editor.assistant->dismiss();
}

void tst_CodeAssistant::continuationActivationCancelsPending()
{
    // Activates on a letter, which the key filter lets through.
    struct LetterProvider : TestProvider
    {
        LetterProvider() : TestProvider(Threaded) {}
        bool isActivationCharSequence(const QString &sequence) const override
        {
            return sequence == "x";
        }
    } provider;
    QSemaphore gate;
    provider.state.gate = &gate;
    Editor editor(&provider, CompletionSettings::TriggeredCompletion);
    QSignalSpy finished(editor.assistant.get(), &CodeAssistant::finished);

    const int serialBefore = proposalSerial;
    // The a does nothing and the x activates. The next x is a letter that could count as
    // continuing the pending request, yet it has to start a new one.
    QTest::keyClicks(&editor, "ax");
    QVERIFY(editor.assistant->isActive());
    QTest::keyClicks(&editor, "x");
    gate.release(2);
    QTRY_COMPARE(finished.count(), 2);
    QTRY_VERIFY(TestPopup::current);
    // Both ran; the older one was cancelled and its answer destroyed.
    QCOMPARE(proposalSerial.load(), serialBefore + 2);
    QCOMPARE(liveProposals.load(), 1);
    editor.assistant->dismiss();
}

void tst_CodeAssistant::textMovedWhileWaiting_data()
{
    QTest::addColumn<int>("runType");
    QTest::addColumn<int>("changeAt");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("added");
    QTest::addColumn<bool>("shown");
    for (int runType : {int(IAssistProvider::Asynchronous), int(IAssistProvider::Threaded)}) {
        const QByteArray type = runType == IAssistProvider::Threaded ? "threaded-" : "async-";
        // An undo, a reload or a refactoring changed the text before the
        // request: its base would point at other text.
        QTest::newRow(type + "inserted-before") << runType << 0 << 0 << "int " << false;
        // In "a = ge" the request is made at 6 with base 4. Removing the character at 0 would move
        // the identifier to 3, while removing two characters from 4 deletes it altogether. Adding
        // a "t" at 6 leaves the base alone and extends the prefix to "get".
        QTest::newRow(type + "removed-before") << runType << 0 << 1 << "" << false;
        QTest::newRow(type + "removed-across") << runType << 4 << 2 << "" << false;
        QTest::newRow(type + "added-at-cursor") << runType << 6 << 0 << "t" << true;
        // No text changed, but the cursor went before the base.
        QTest::newRow(type + "cursor-before-base") << runType << 3 << 0 << "" << false;
    }
}

void tst_CodeAssistant::textMovedWhileWaiting()
{
    QFETCH(int, runType);
    QFETCH(int, changeAt);
    QFETCH(int, removed);
    QFETCH(QString, added);
    QFETCH(bool, shown);
    TestProvider provider{IAssistProvider::RunType(runType)};
    QSemaphore gate;
    provider.state.gate = &gate;
    Editor editor(&provider, CompletionSettings::ManualCompletion);
    QSignalSpy finished(editor.assistant.get(), &CodeAssistant::finished);
    QTest::keyClicks(&editor, "a = ge");
    editor.assistant->invoke(Completion);
    QVERIFY(editor.assistant->isActive());

    // Qualified because Editor's own document member hides the function.
    QTextCursor cursor(editor.QPlainTextEdit::document());
    cursor.setPosition(changeAt);
    // Selects the characters to remove; insertText() then replaces the selection. With nothing
    // removed it is a plain insertion.
    cursor.setPosition(changeAt + removed, QTextCursor::KeepAnchor);
    cursor.insertText(added);
    // Marks the row that changes no text: the editor's own cursor is moved instead. In the other
    // rows this separate cursor edits the document behind the editor's back.
    if (removed == 0 && added.isEmpty())
        editor.setTextCursor(cursor);

    gate.release();
    // The asynchronous processor does not wait on the gate, so the test has to deliver. The
    // processor must still be pending here, because the decision to drop the answer is taken when
    // it arrives.
    if (runType == IAssistProvider::Asynchronous)
        provider.asyncProcessors.first()->deliver();
    QTRY_COMPARE(finished.count(), 1);
    QTest::qWait(20);
    QCOMPARE(!TestPopup::current.isNull(), shown);
    QCOMPARE(editor.assistant->isActive(), shown);
    if (shown) {
        QCOMPARE(TestPopup::current->base, 4);
        QCOMPARE(TestPopup::current->prefix, QString("get"));
        editor.assistant->dismiss();
    }
}

void tst_CodeAssistant::cancelledAsyncProcessorIsDestroyed()
{
    TestProvider provider(IAssistProvider::Asynchronous);
    Editor editor(&provider, CompletionSettings::TriggeredCompletion);

    QTest::keyClicks(&editor, "a.");
    QCOMPARE(provider.asyncProcessors.size(), 1);
    QVERIFY(editor.assistant->isActive());

    // A newer activation replaces the pending request: the old processor goes,
    // so its answer can never reach the assistant.
    QTest::keyClicks(&editor, "b.");
    // Still one: the first processor removed itself from the list on destruction and the second
    // was added. There is no waiting, so the old one must go within the key press.
    QCOMPARE(provider.asyncProcessors.size(), 1);
    QCOMPARE(liveProcessors.load(), 1);

    editor.assistant->dismiss();
    QVERIFY(provider.asyncProcessors.isEmpty());
    QVERIFY(!editor.assistant->isActive());
}

void tst_CodeAssistant::asyncDeliveryShowsAndFinishes()
{
    TestProvider provider(IAssistProvider::Asynchronous);
    Editor editor(&provider, CompletionSettings::TriggeredCompletion);
    QSignalSpy finished(editor.assistant.get(), &CodeAssistant::finished);

    QTest::keyClicks(&editor, "a.");
    QCOMPARE(provider.asyncProcessors.size(), 1);
    AsyncProcessor *processor = provider.asyncProcessors.first();
    // The popup is expected before this call returns, since the test checks it without running
    // events.
    processor->deliver();
    QVERIFY(TestPopup::current);
    QCOMPARE(TestPopup::current->reason, ActivationSequence);
    QCOMPARE(finished.count(), 1);
    // An answer from a request that already answered is dropped.
    QPointer<TestPopup> popup = TestPopup::current;
    // The pointer is still valid because no events have run since the first delivery and the
    // processor's deletion is deferred.
    processor->deliver();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(TestPopup::current, popup);
    // The second proposal has to be destroyed on arrival; only the shown one remains.
    QCOMPARE(liveProposals.load(), 1);
    // The processor that answered goes once its call returned.
    QTRY_VERIFY(provider.asyncProcessors.isEmpty());
    editor.assistant->dismiss();
}

void tst_CodeAssistant::nothingInBlockSelection()
{
    TestProvider provider(IAssistProvider::Synchronous);
    Editor editor(&provider, CompletionSettings::AutomaticCompletion);
    QTest::keyClicks(&editor, "x g");
    // Alt+Shift+Left turns the cursor into a block selection, in which even an explicit request
    // must show nothing.
    QTest::keyClick(&editor, Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier);
    QVERIFY(editor.property("verticalBlockSelectionFirstColumn").toInt() >= 0);
    editor.assistant->invoke(Completion);
    QVERIFY(!TestPopup::current);
    QVERIFY(!editor.assistant->isActive());
}

void tst_CodeAssistant::activationSequencePaddedAtDocumentStart()
{
    struct PairProvider : TestProvider
    {
        PairProvider() : TestProvider(Synchronous) {}
        int activationCharSequenceLength() const override { return 3; }
        bool isActivationCharSequence(const QString &sequence) const override
        {
            // Records what the assistant asks about and refuses, so that no request is ever
            // started.
            seen.append(sequence);
            return false;
        }
        mutable QStringList seen;
    } provider;
    Editor editor(&provider, CompletionSettings::TriggeredCompletion);
    QTest::keyClicks(&editor, "ab");
    // With a length of 3, the a is seen as two null characters plus "a", and the b as one null
    // character plus "ab". The nulls stand for the positions before the document start.
    QCOMPARE(provider.seen, (QStringList{QString(QChar(0)) + QChar(0) + 'a',
                                         QString(QChar(0)) + "ab"}));
}

void tst_CodeAssistant::shutDownWaitsForRunners()
{
    TestProvider provider(IAssistProvider::Threaded);
    QSemaphore gate;
    provider.state.gate = &gate;
    auto editor = std::make_unique<Editor>(&provider, CompletionSettings::TriggeredCompletion);

    QTest::keyClicks(editor.get(), "a.");
    QTest::keyClicks(editor.get(), "b."); // the first runner is cancelled, still running
    // Neither runner can finish, as the gate has no permits yet.
    QCOMPARE(liveProcessors.load(), 2);

    // The permits must come from another thread, because the GUI thread is blocked in
    // editor.reset() waiting for the runners. The delay lets that wait begin first.
    std::thread releaser([&gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        gate.release(2);
    });
    editor.reset();
    // Joined before gate goes out of scope, since the thread refers to it.
    releaser.join();
    // Both runners ended and took their processors and proposals with them.
    QCOMPARE(liveProcessors.load(), 0);
    // Compared without waiting: everything must be gone when the editor's destructor returns, with
    // no turn of the event loop.
    QCOMPARE(liveProposals.load(), 0);
    QCOMPARE(liveModels.load(), 0);
}

void tst_CodeAssistant::shutDownClosesPopupShownWhileWaiting()
{
    TestProvider provider(IAssistProvider::Threaded);
    provider.state.fragile = true;
    QSemaphore gate;
    provider.state.gate = &gate;
    auto editor = std::make_unique<Editor>(&provider, CompletionSettings::TriggeredCompletion);

    QTest::keyClicks(editor.get(), "a.");
    // One permit for the first request; the second one stays blocked until the releaser thread
    // runs.
    gate.release();
    QTRY_VERIFY(TestPopup::current);
    QPointer<TestPopup> popup = TestPopup::current;
    // A fragile popup stays up while the next request runs.
    QTest::keyClicks(editor.get(), "b.");
    // Active here because of the pending second request, while the popup still belongs to the
    // first.
    QVERIFY(editor->assistant->isActive());
    QCOMPARE(TestPopup::current, popup);

    std::thread releaser([&gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gate.release();
    });
    editor.reset();
    releaser.join();
    // The popup would otherwise stay open with pointers to the editor and
    // its assistant.
    QTRY_VERIFY(!popup);
}

// Supplies main() with an application object, which the widgets in these tests need.
QTEST_MAIN(tst_CodeAssistant)

#include "tst_codeassistant.moc"
