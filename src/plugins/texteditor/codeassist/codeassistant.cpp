/*
 * Turns typing and explicit requests into proposals and keeps one popup at a time in step with one
 * editor. A request enters through invoke, process or the idle timer and reaches requestProposal,
 * which runs the provider's processor in place, with a callback, or on a ProcessorRunner thread;
 * the three routes meet in displayProposal. A pending request and a displayed proposal are
 * separate states that can hold together, because a threaded request may show an immediate
 * proposal before its runner ends. Proposals that cannot be shown are destroyed together with
 * their models. CodeAssistant itself is a thin front for the private object.
 */
#include "codeassistant.h"

#include "assistinterface.h"
#include "assistproposalitem.h"
#include "completionassistprovider.h"
#include "iassistprocessor.h"
#include "iassistproposal.h"
#include "iassistproposalmodel.h"
#include "iassistproposalwidget.h"
#include "processorrunner.h"
#include "quickfixassistprovider.h"

#include <texteditor/completionsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorsettings.h>
#include <texteditor/texteditorwidget.h>

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/orbassert.h>

#include <QKeyEvent>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace TextEditor {

using Internal::ProcessorRunner;

namespace {

// For proposals no popup has taken the model of.
void destroyProposal(IAssistProposal *proposal)
{
    // Null is accepted, so callers can pass on whatever a processor or runner returned without a
    // test of their own.
    if (!proposal)
        return;
    // The model goes first, while the proposal can still be asked for it; deleting a proposal such
    // as FunctionHintProposal leaves its model alive.
    delete proposal->model();
    delete proposal;
}

} // namespace

class CodeAssistantPrivate : public QObject
{
    Q_OBJECT

public:
    explicit CodeAssistantPrivate(CodeAssistant *assistant);
    ~CodeAssistantPrivate() override;

    void configure(TextEditorWidget *editorWidget);
    bool isConfigured() const { return m_editorWidget != nullptr; }
    // At most one of the two pointers is set, since requestProposal refuses to start while either
    // is.
    bool isWaitingForProposal() const { return m_requestRunner || m_asyncProcessor; }
    bool isDisplayingProposal() const { return m_proposalWidget != nullptr; }

    void invoke(AssistKind kind, IAssistProvider *provider);
    void process();
    void notifyChange();
    void dismiss();
    void updateFromCompletionSettings(const CompletionSettings &settings);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void requestProposal(AssistReason reason, AssistKind kind, IAssistProvider *provider);
    void runAsynchronous(IAssistProcessor *processor, AssistInterface *interface,
                         AssistReason reason);
    void runThreaded(IAssistProvider *provider, IAssistProcessor *processor,
                     AssistInterface *interface, AssistReason reason);
    void asyncProposalAvailable(IAssistProposal *newProposal, AssistReason reason);
    void displayProposal(IAssistProposal *newProposal, AssistReason reason);
    void cancelRequest();
    void clearRequest();
    void finalizeProposal();
    void automaticProposalTimeout();
    void startAutomaticProposalTimer();
    void stopAutomaticProposalTimer();
    CompletionAssistProvider *activationProvider() const;
    bool blockSelectionActive() const;
    QString typedPrefix() const;
    void anchorRequest(int position);
    bool requestStillInPlace() const;
    void retireProcessor(IAssistProcessor *processor);

    void onRunnerFinished();
    void applyItem(AssistProposalItem *item);
    void expandPrefix(const QString &newPrefix);
    void rememberAbort();

    CodeAssistant *q;
    TextEditorWidget *m_editorWidget = nullptr;
    QList<QuickFixAssistProvider *> m_quickFixProviders;
    ProcessorRunner *m_requestRunner = nullptr;
    IAssistProvider *m_requestProvider = nullptr;
    IAssistProcessor *m_asyncProcessor = nullptr;
    AssistKind m_assistKind = Completion;
    IAssistProposalWidget *m_proposalWidget = nullptr;
    IAssistProposal *m_proposal = nullptr;
    // Set by eventFilter when text arrives during a pending request, handed to the popup as "not
    // synchronized", and reset by finalizeProposal.
    bool m_contentAddedWhileWaiting = false;
    QTimer m_automaticProposalTimer;
    CompletionSettings m_settings;
    // Base position of the proposal the user explicitly aborted, or -1. Proposals at the same base
    // are then dropped unless the request was explicit, so that Escape is not answered by the same
    // popup again.
    int m_dismissedBasePosition = -1;

    // Numbers the asynchronous requests, so that a result the processor
    // delivers after its request was cancelled or replaced is dropped.
    quint64 m_asyncRequest = 0;
    // An asynchronous processor that delivered is still on the stack; it goes
    // on the next turn of the event loop.
    std::vector<std::unique_ptr<IAssistProcessor>> m_retiredProcessors;
    // Follows the position of a pending request through edits: when text
    // before it changed, the answer's base points at other text.
    QTextCursor m_requestAnchor;
    // Where the anchor stood when the request started; requestStillInPlace compares the two.
    int m_requestPosition = -1;
    // Every runner still alive, cancelled ones too: shut-down waits for them.
    QList<QPointer<ProcessorRunner>> m_runners;
};

CodeAssistantPrivate::CodeAssistantPrivate(CodeAssistant *assistant)
    : q(assistant)
{
    m_automaticProposalTimer.setSingleShot(true);
    connect(&m_automaticProposalTimer, &QTimer::timeout,
            this, &CodeAssistantPrivate::automaticProposalTimeout);
    // This only subscribes to later changes and reads no current values, so the first settings
    // have to be passed in through updateFromCompletionSettings.
    if (TextEditorSettings *settings = TextEditorSettings::instance()) {
        connect(settings, &TextEditorSettings::completionSettingsChanged,
                this, &CodeAssistantPrivate::updateFromCompletionSettings);
    }
    if (Core::EditorManager *editorManager = Core::EditorManager::instance()) {
        // A position means something in one document only, so a change of editor forgets the
        // aborted one.
        connect(editorManager, &Core::EditorManager::currentEditorChanged,
                this, [this] { m_dismissedBasePosition = -1; });
    }
}

CodeAssistantPrivate::~CodeAssistantPrivate()
{
    // A runner thread must not outlive its object; cancelled runners already
    // discard their proposals, a finished one whose proposal was taken keeps it.
    for (const QPointer<ProcessorRunner> &runner : qAsConst(m_runners)) {
        if (!runner)
            continue;
        // The wait must come before the delete, because Qt aborts the program when a QThread
        // object is destroyed while its thread runs. Runners already removed by deleteLater read
        // as null and are skipped above.
        runner->wait();
        delete runner.data();
    }
}

void CodeAssistantPrivate::configure(TextEditorWidget *editorWidget)
{
    m_editorWidget = editorWidget;

    if (ExtensionSystem::PluginManager::instance())
        m_quickFixProviders = ExtensionSystem::PluginManager::objectsOfType<QuickFixAssistProvider>();
    // An editor without a document is matched with an empty id.
    const Core::Id editorId = editorWidget->textDocument()
            ? editorWidget->textDocument()->id() : Core::Id();
    auto unsupported = [editorId](QuickFixAssistProvider *provider) {
        return !provider->supportsEditor(editorId);
    };
    // Only providers for this kind of editor stay in the list, so requestProposal can simply take
    // the first one.
    m_quickFixProviders.erase(std::remove_if(m_quickFixProviders.begin(),
                                             m_quickFixProviders.end(), unsupported),
                              m_quickFixProviders.end());

    // The filter lets eventFilter watch the keys and the focus of the editor while a request is
    // pending.
    m_editorWidget->installEventFilter(this);
}

// An explicit request for the kind already on show, when that popup is not fragile, only refilters
// it with the text typed so far. In the other cases the current activity is dismissed and a new
// request starts, with a null provider leaving the choice to requestProposal.
void CodeAssistantPrivate::invoke(AssistKind kind, IAssistProvider *provider)
{
    if (!isConfigured())
        return;
    stopAutomaticProposalTimer();

    if (isDisplayingProposal() && m_assistKind == kind && !m_proposal->isFragile()) {
        m_proposalWidget->setReason(Explicit);
        m_proposalWidget->updateProposal(typedPrefix());
        return;
    }
    dismiss();
    requestProposal(Explicit, kind, provider);
}

// Decides after a key whether completion starts. An activation sequence starts a request at once
// unless completion is manual, replacing one that is still pending; otherwise, in automatic mode,
// the idle timer is started and a pause in typing triggers the request.
void CodeAssistantPrivate::process()
{
    if (!isConfigured())
        return;
    stopAutomaticProposalTimer();

    // The first key after a quick fix or follow-symbol request starts nothing.
    if (m_assistKind != Completion) {
        m_assistKind = Completion;
        return;
    }

    if (m_settings.completionTrigger != CompletionSettings::ManualCompletion) {
        if (CompletionAssistProvider *provider = activationProvider()) {
            // requestProposal refuses to run while something is pending, so the older request has
            // to go first.
            if (isWaitingForProposal())
                cancelRequest();
            requestProposal(ActivationSequence, Completion, provider);
            return;
        }
    }

    if (m_settings.completionTrigger == CompletionSettings::AutomaticCompletion)
        startAutomaticProposalTimer();
}

// Picks the provider, creates processor and interface, and branches on the run type. Callers must
// have cancelled a pending request before; a popup on show may stay, since displayProposal decides
// whether it is replaced.
void CodeAssistantPrivate::requestProposal(AssistReason reason, AssistKind kind,
                                           IAssistProvider *provider)
{
    ORB_ASSERT(!isWaitingForProposal(), return);

    if (blockSelectionActive())
        return;

    // Without a given provider, completion asks the document for its own, and the other kinds take
    // the first quick-fix provider kept by configure.
    if (!provider) {
        if (kind == Completion) {
            if (TextDocument *document = m_editorWidget->textDocument())
                provider = document->completionAssistProvider();
        } else if (!m_quickFixProviders.isEmpty()) {
            provider = m_quickFixProviders.first();
        }
        if (!provider)
            return;
    }

    m_assistKind = kind;
    IAssistProcessor *processor = provider->createProcessor();
    if (!processor)
        return;
    // A completion provider may build the interface itself; when it returns null, as the base
    // class does, the editor widget makes it.
    AssistInterface *interface = nullptr;
    if (auto completion = qobject_cast<CompletionAssistProvider *>(provider))
        interface = completion->createInterface(m_editorWidget, reason);
    if (!interface)
        interface = m_editorWidget->createAssistInterface(kind, reason);
    // The processor has not been handed to a runner or stored as pending yet, so it has to be
    // deleted here.
    if (!interface) {
        delete processor;
        return;
    }

    switch (provider->runType()) {
    case IAssistProvider::Synchronous:
        // The processor is deleted only after displayProposal has returned, so it is still there
        // while the popup is being set up.
        displayProposal(processor->perform(interface), reason);
        delete processor;
        break;
    case IAssistProvider::Asynchronous:
        runAsynchronous(processor, interface, reason);
        break;
    case IAssistProvider::Threaded:
        runThreaded(provider, processor, interface, reason);
        break;
    default:
        delete interface;
        delete processor;
        break;
    }
}

void CodeAssistantPrivate::runAsynchronous(IAssistProcessor *processor,
                                           AssistInterface *interface, AssistReason reason)
{
    // The anchor is set before perform, because the handler may run inside perform and already
    // asks whether the request is in place.
    anchorRequest(interface->position());
    // Each request gets its own number. If request 4 is cancelled and request 5 is pending, a late
    // answer carrying 4 is destroyed although m_asyncProcessor is set again.
    const quint64 request = ++m_asyncRequest;
    // The handler can be called after this object is gone, so it holds a guarded pointer instead
    // of this.
    const QPointer<CodeAssistantPrivate> self(this);
    processor->setAsyncCompletionAvailableHandler(
                [self, request, reason](IAssistProposal *newProposal) {
        if (!self || !self->m_asyncProcessor || self->m_asyncRequest != request) {
            destroyProposal(newProposal);
            return;
        }
        self->asyncProposalAvailable(newProposal, reason);
    });

    // Waiting already, so that a processor answering from inside perform is heard.
    m_asyncProcessor = processor;
    IAssistProposal *proposal = processor->perform(interface);
    if (m_asyncProcessor != processor) {
        // The handler ran within perform and retired the processor.
        displayProposal(proposal, reason);
        return;
    }
    // A proposal returned directly, or a processor that found nothing to do, ends the request
    // here. Otherwise the processor stays pending until its handler is called or cancelRequest
    // deletes it.
    if (proposal || !processor->performWasApplicable()) {
        // Cleared before the display: with a request still pending, the dismiss in displayProposal
        // would cancel that request and leave the old popup open.
        clearRequest();
        delete processor;
        displayProposal(proposal, reason);
    }
}

void CodeAssistantPrivate::runThreaded(IAssistProvider *provider, IAssistProcessor *processor,
                                       AssistInterface *interface, AssistReason reason)
{
    // Shown before m_requestRunner is set, so that a dismiss inside displayProposal closes the
    // previous popup and does not cancel the request being started.
    displayProposal(processor->immediateProposal(interface), reason);

    anchorRequest(interface->position());
    m_requestProvider = provider;
    auto runner = new ProcessorRunner;
    m_requestRunner = runner;
    // Entries whose runner was deleted have become null and are dropped here, which keeps the list
    // from growing with every request.
    m_runners.removeAll(nullptr);
    m_runners.append(runner);
    // The runner object lives in the GUI thread, so this slot runs there and may create widgets.
    // It is connected ahead of deleteLater because it still reads the proposal from the runner.
    connect(runner, &QThread::finished, this, &CodeAssistantPrivate::onRunnerFinished);
    connect(runner, &QThread::finished, runner, &QObject::deleteLater);
    connect(runner, &QThread::finished, q, &CodeAssistant::finished);
    // The editor's document may keep its text at hand: gathering a big
    // file's text here held typing up.
    const TextDocument *document = m_editorWidget->textDocument();
    // The document's text may stand in only if the interface works on that same QTextDocument; a
    // provider's own interface could refer to another one.
    if (document && document->document() == interface->textDocument())
        interface->prepareForAsyncUse(document->plainText());
    else
        interface->prepareForAsyncUse();
    // The runner gets everything it works with before start, since afterwards its thread may read
    // it at any moment.
    runner->setReason(reason);
    runner->setProcessor(processor);
    runner->setAssistInterface(interface);
    runner->start(QThread::InheritPriority);
}

void CodeAssistantPrivate::asyncProposalAvailable(IAssistProposal *newProposal,
                                                  AssistReason reason)
{
    ORB_ASSERT(newProposal, return);
    // The handler that led here was called by this processor, so deleting it now would pull it
    // away under its own call. It is retired before clearRequest forgets the pointer.
    retireProcessor(m_asyncProcessor);
    // Must be asked before clearRequest, which resets the anchor and the position it is compared
    // with.
    const bool inPlace = requestStillInPlace();
    clearRequest();
    if (inPlace)
        displayProposal(newProposal, reason);
    else
        destroyProposal(newProposal);
    emit q->finished();
}

void CodeAssistantPrivate::retireProcessor(IAssistProcessor *processor)
{
    m_retiredProcessors.emplace_back(processor);
    // The timer is bound to this object, so it does not fire after destruction; the vector then
    // frees what is left. A second timer finding the vector empty does no harm.
    QTimer::singleShot(0, this, [this] { m_retiredProcessors.clear(); });
}

// Takes over the proposal in every case: it is shown, or destroyed with its model. Null means that
// there was nothing to propose and leaves a popup on show untouched.
void CodeAssistantPrivate::displayProposal(IAssistProposal *newProposal, AssistReason reason)
{
    if (!newProposal)
        return;

    // A popup that is not fragile keeps its place and the newcomer is dropped; a fragile one, such
    // as a function hint, gives way.
    if (isDisplayingProposal()) {
        if (!m_proposal->isFragile()) {
            destroyProposal(newProposal);
            return;
        }
        dismiss();
    }

    // A cursor in front of the base leaves no prefix to filter by. With base 40 and the cursor at
    // 38, typedPrefix would ask for -2 characters.
    const int basePosition = newProposal->basePosition();
    if (m_editorWidget->position() < basePosition
            || (basePosition == m_dismissedBasePosition && reason != Explicit)) {
        destroyProposal(newProposal);
        return;
    }

    m_dismissedBasePosition = -1;
    m_proposal = newProposal;
    if (m_proposal->isCorrective())
        m_proposal->makeCorrection(m_editorWidget);

    // Read again, because makeCorrection may have changed the text and with it the base; the popup
    // is placed at the corrected position.
    const int correctedBase = m_proposal->basePosition();
    m_proposalWidget = m_proposal->createWidget();
    if (!m_proposalWidget) {
        // No widget has taken over the model, so destroyProposal frees both. The member is cleared
        // first, so it does not keep a dangling pointer.
        m_proposal = nullptr;
        destroyProposal(newProposal);
        return;
    }
    // A popup can also close on its own; its destruction then brings the state back to "nothing
    // displayed".
    connect(m_proposalWidget, &QObject::destroyed,
            this, &CodeAssistantPrivate::finalizeProposal);
    connect(m_proposalWidget, &IAssistProposalWidget::prefixExpanded,
            this, &CodeAssistantPrivate::expandPrefix);
    connect(m_proposalWidget, &IAssistProposalWidget::proposalItemActivated,
            this, &CodeAssistantPrivate::applyItem);
    connect(m_proposalWidget, &IAssistProposalWidget::explicitlyAborted,
            this, &CodeAssistantPrivate::rememberAbort);

    // The widget gets all its context before showProposal, which for a function hint closes the
    // popup at once when model or assistant is missing.
    m_proposalWidget->setAssistant(q);
    m_proposalWidget->setReason(reason);
    m_proposalWidget->setKind(m_assistKind);
    m_proposalWidget->setUnderlyingWidget(m_editorWidget);
    m_proposalWidget->setModel(m_proposal->model());
    m_proposalWidget->setDisplayRect(m_editorWidget->globalCursorRect(correctedBase));
    m_proposalWidget->setIsSynchronized(!m_contentAddedWhileWaiting);
    m_proposalWidget->showProposal(typedPrefix());
}

void CodeAssistantPrivate::notifyChange()
{
    stopAutomaticProposalTimer();
    if (!isDisplayingProposal())
        return;
    ORB_ASSERT(m_proposal, return);

    // The cursor has moved in front of the proposal's start, so what the popup offers no longer
    // belongs to the text at the cursor.
    if (m_editorWidget->position() < m_proposal->basePosition()) {
        dismiss();
        return;
    }
    m_proposalWidget->updateProposal(typedPrefix());
    // The update may have applied the last item, which ends the proposal.
    if (m_proposal && m_proposal->isFragile()
            && m_settings.completionTrigger == CompletionSettings::AutomaticCompletion) {
        startAutomaticProposalTimer();
    }
}

// Ends one thing per call, with a pending request going before a displayed popup. When both exist,
// a second call is needed to close the popup.
void CodeAssistantPrivate::dismiss()
{
    stopAutomaticProposalTimer();
    if (isWaitingForProposal()) {
        cancelRequest();
    } else if (isDisplayingProposal()) {
        m_proposalWidget->closeProposal();
        // The widget may delete itself later, as the function hint does through deleteLater. Were
        // the connection kept, that late signal would finalize whichever proposal is on show by
        // then.
        disconnect(m_proposalWidget, &QObject::destroyed,
                   this, &CodeAssistantPrivate::finalizeProposal);
        finalizeProposal();
    }
}

void CodeAssistantPrivate::cancelRequest()
{
    if (m_requestRunner) {
        // A running thread is not stopped; it is told to throw its result away and goes through
        // deleteLater once it ends. Its connection to CodeAssistant::finished stays, so that
        // signal is still emitted for a cancelled request.
        m_requestRunner->setDiscardProposal(true);
        disconnect(m_requestRunner, &QThread::finished,
                   this, &CodeAssistantPrivate::onRunnerFinished);
    }
    // Destroying the processor also ends whatever it has pending.
    delete m_asyncProcessor;
    clearRequest();
}

// Only forgets the request and deletes nothing: a runner stays listed in m_runners, and a
// processor must have been deleted or retired by the caller.
void CodeAssistantPrivate::clearRequest()
{
    m_asyncProcessor = nullptr;
    m_requestRunner = nullptr;
    m_requestProvider = nullptr;
    m_requestAnchor = QTextCursor();
    m_requestPosition = -1;
}

void CodeAssistantPrivate::anchorRequest(int position)
{
    m_requestAnchor = QTextCursor(m_editorWidget->document());
    // characterCount includes the final paragraph separator, so the last valid position is one
    // less. An empty document has a count of 1 and allows position 0 only.
    m_requestAnchor.setPosition(qBound(0, position, m_editorWidget->document()->characterCount() - 1));
    // Text typed at the cursor while waiting is what the popup filters by.
    m_requestAnchor.setKeepPositionOnInsert(true);
    m_requestPosition = m_requestAnchor.position();
}

// With the anchor at 20, typing at 20 leaves it there and the answer still fits. Inserting 3
// characters at 5 moves it to 23, and the answer is dropped. A cleared anchor has no document and
// never counts as in place.
bool CodeAssistantPrivate::requestStillInPlace() const
{
    return m_requestAnchor.document() == m_editorWidget->document()
            && m_requestAnchor.position() == m_requestPosition;
}

void CodeAssistantPrivate::onRunnerFinished()
{
    // A notification queued before a cancel still arrives.
    if (!m_requestRunner || m_requestRunner != sender())
        return;
    // The results are copied out before clearRequest, which drops the pointer to the runner. The
    // proposal now belongs to this object and is shown or destroyed.
    IAssistProposal *proposal = m_requestRunner->proposal();
    const AssistReason reason = m_requestRunner->reason();
    const bool inPlace = requestStillInPlace();
    clearRequest();
    if (inPlace)
        displayProposal(proposal, reason);
    else
        destroyProposal(proposal);
}

void CodeAssistantPrivate::finalizeProposal()
{
    stopAutomaticProposalTimer();
    // The model is not deleted here: it was handed to the popup widget, which deletes it in the
    // case of the function hint.
    delete m_proposal;
    m_proposal = nullptr;
    m_proposalWidget = nullptr;
    m_contentAddedWhileWaiting = false;
}

void CodeAssistantPrivate::automaticProposalTimeout()
{
    // An idle request must not disturb one that is pending or a popup that would not give way; a
    // fragile popup does not hold it back.
    if (isWaitingForProposal() || (isDisplayingProposal() && !m_proposal->isFragile()))
        return;
    requestProposal(Idle, Completion, nullptr);
}

void CodeAssistantPrivate::startAutomaticProposalTimer()
{
    // Starting a running timer begins its interval anew, so continued typing keeps pushing the
    // idle request back.
    m_automaticProposalTimer.start();
}

void CodeAssistantPrivate::stopAutomaticProposalTimer()
{
    m_automaticProposalTimer.stop();
}

void CodeAssistantPrivate::updateFromCompletionSettings(const CompletionSettings &settings)
{
    m_settings = settings;
    // The timer is started without an argument elsewhere, so this interval is what decides the
    // length of the pause.
    m_automaticProposalTimer.setInterval(settings.automaticProposalTimeoutInMs);
}

// Returns the document's completion provider if the text just before the cursor is one of its
// activation sequences, otherwise null. A length of 0 means that the provider has none.
CompletionAssistProvider *CodeAssistantPrivate::activationProvider() const
{
    TextDocument *document = m_editorWidget->textDocument();
    CompletionAssistProvider *provider = document ? document->completionAssistProvider() : nullptr;
    if (!provider)
        return nullptr;
    const int length = provider->activationCharSequenceLength();
    if (length == 0)
        return nullptr;

    const int position = m_editorWidget->position();
    // With length 3 and the cursor at 1, start is 0 and one character is read; two null characters
    // are then put in front of it to make three.
    const int start = qMax(0, position - length);
    QString sequence = m_editorWidget->textAt(start, position - start);
    // Near the document's start the provider still sees `length` characters.
    while (sequence.length() < length)
        sequence.prepend(QChar(0));
    return provider->isActivationCharSequence(sequence) ? provider : nullptr;
}

bool CodeAssistantPrivate::blockSelectionActive() const
{
    return m_editorWidget->blockSelectionActive();
}

// The text between the proposal's base and the cursor: base 10 and cursor 13 give the 3 characters
// from 10 on. Needs a current proposal and a cursor that is not in front of its base.
QString CodeAssistantPrivate::typedPrefix() const
{
    const int basePosition = m_proposal->basePosition();
    return m_editorWidget->textAt(basePosition, m_editorWidget->position() - basePosition);
}

void CodeAssistantPrivate::applyItem(AssistProposalItem *item)
{
    ORB_ASSERT(m_proposal, return);
    // Applied before the dismissal, which deletes the proposal and its base position. The process
    // call afterwards lets the inserted text start a completion of its own, for instance when it
    // ends in an activation sequence.
    item->apply(m_editorWidget, m_proposal->basePosition());
    dismiss();
    process();
}

void CodeAssistantPrivate::expandPrefix(const QString &newPrefix)
{
    ORB_ASSERT(m_proposal, return);
    const int currentPosition = m_editorWidget->position();
    QTextCursor cursor = m_editorWidget->textCursor();
    // Selects from the base to the cursor, so that insertText replaces the typed prefix instead of
    // adding to it. notifyChange then filters the popup by the new text.
    cursor.setPosition(m_proposal->basePosition());
    cursor.setPosition(currentPosition, QTextCursor::KeepAnchor);
    cursor.insertText(newPrefix);
    m_editorWidget->setTextCursor(cursor);
    notifyChange();
}

void CodeAssistantPrivate::rememberAbort()
{
    ORB_ASSERT(m_proposal, return);
    m_dismissedBasePosition = m_proposal->basePosition();
}

// Acts only while a request is pending and never consumes an event, so the editor still receives
// the key that cancelled a request.
bool CodeAssistantPrivate::eventFilter(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched)
    if (!isWaitingForProposal())
        return false;

    if (event->type() == QEvent::FocusOut) {
        dismiss();
    } else if (event->type() == QEvent::KeyPress) {
        auto keyEvent = static_cast<QKeyEvent *>(event);
        const QString text = keyEvent->text();
        // Keys without text, such as the arrows, may move the cursor away and end the request.
        // Shift is excepted because it is pressed on the way to a capital letter.
        if (text.isEmpty()) {
            if (keyEvent->key() != Qt::Key_Shift)
                dismiss();
        } else {
            // A completion provider can reject the typed character, which cancels the request;
            // with the default rule "(" does so and "a" does not. Accepted text is noted, since
            // the answer will be computed without it.
            auto completion = qobject_cast<CompletionAssistProvider *>(m_requestProvider);
            if (completion && !completion->isContinuationChar(text.at(0)))
                dismiss();
            else
                m_contentAddedWhileWaiting = true;
        }
    }
    return false;
}

CodeAssistant::CodeAssistant()
    : d(new CodeAssistantPrivate(this))
{
}

CodeAssistant::~CodeAssistant()
{
    dismiss();
    // A pending request goes first: a popup shown meanwhile is still up, and
    // it points at the editor and at us.
    dismiss();
    // Runs last and may block, because the private destructor waits for runner threads that are
    // still working.
    delete d;
}

void CodeAssistant::configure(TextEditorWidget *editorWidget)
{
    d->configure(editorWidget);
}

void CodeAssistant::process()
{
    d->process();
}

void CodeAssistant::notifyChange()
{
    d->notifyChange();
}

bool CodeAssistant::isActive() const
{
    // True for a pending request as well, before there is anything on the screen.
    return d->isWaitingForProposal() || d->isDisplayingProposal();
}

void CodeAssistant::invoke(AssistKind assistKind, IAssistProvider *provider)
{
    d->invoke(assistKind, provider);
}

void CodeAssistant::dismiss()
{
    d->dismiss();
}

void CodeAssistant::updateFromCompletionSettings(const CompletionSettings &settings)
{
    d->updateFromCompletionSettings(settings);
}

} // namespace TextEditor

#include "codeassistant.moc"
