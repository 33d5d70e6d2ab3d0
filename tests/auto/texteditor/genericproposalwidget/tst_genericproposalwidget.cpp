/*
 * Exercises the completion popup along two paths. Some tests build a popup by hand through
 * createPopup() and drive showProposal() and updateProposal() directly; others go through
 * invokeOn(), where the assistant runs a synchronous provider over the editor's text. Key presses
 * go to the popup's list view, and the result is read back from its rows, the editor text, the
 * signals and the geometry. init() creates a new editor and assistant for each test and turns
 * partial completion on, so a test that needs it off must say so before it shows anything. A
 * closing popup hides at once but is deleted later, hence the QPointer guards and the waits for
 * null.
 */
#include <testlib/assistenvironment.h>
#include <testlib/timerfirings.h>

#include <texteditor/codeassist/assistinterface.h>
#include <texteditor/codeassist/assistproposalitem.h>
#include <texteditor/codeassist/codeassistant.h>
#include <texteditor/codeassist/completionassistprovider.h>
#include <texteditor/codeassist/genericproposal.h>
#include <texteditor/codeassist/genericproposalmodel.h>
#include <texteditor/codeassist/genericproposalwidget.h>
#include <texteditor/codeassist/iassistprocessor.h>
#include <texteditor/completionsettings.h>
#include <texteditor/texteditorsettings.h>
#include <texteditor/texteditorwidget.h>

#include <utils/faketooltip.h>

#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace TextEditor;

// Lets the reason travel through QVariant in the data tables. It has to stand at global scope and
// before the first addColumn() or QFETCH() that uses the type.
Q_DECLARE_METATYPE(TextEditor::AssistReason)

namespace {

// An item that applies as soon as one given character is typed.
class PrematureItem : public AssistProposalItem
{
public:
    explicit PrematureItem(QChar trigger) : m_trigger(trigger) {}
    // The item's own text plays no part in the answer. Whether the popup then applies the item or
    // forwards the character is its own decision, which prematureApplication() checks.
    bool prematurelyApplies(const QChar &typedCharacter) const override
    { return typedCharacter == m_trigger; }

private:
    QChar m_trigger;
};

// "text", "text|detail" or "text|detail|snippet" per entry.
QList<AssistProposalItem *> makeItems(const QStringList &entries)
{
    // The items are plain heap objects. The callers hand the list straight on to a model or a
    // proposal and keep no pointer to it.
    QList<AssistProposalItem *> items;
    for (const QString &entry : entries) {
        auto item = new AssistProposalItem;
        // A missing field reads as an empty string: "alpha|the first" gives the text "alpha", the
        // detail "the first" and no snippet, while "name||$body$" has an empty detail but a
        // snippet.
        item->setText(entry.section(QLatin1Char('|'), 0, 0));
        item->setDetail(entry.section(QLatin1Char('|'), 1, 1));
        const QString snippet = entry.section(QLatin1Char('|'), 2, 2);
        // The data stays untouched for plain entries, so a string there marks an entry written
        // with a third field.
        if (!snippet.isEmpty())
            item->setData(snippet);
        items.append(item);
    }
    return items;
}

// A language's model that shows its details as plain text.
class PlainDetailModel : public GenericProposalModel
{
public:
    // Set on construction, so the format is in place before a popup gets hold of the model.
    PlainDetailModel() { m_detailTextFormat = Qt::PlainText; }
};

// Offers the same names at the word before the cursor, synchronously.
class NamesProcessor : public IAssistProcessor
{
public:
    explicit NamesProcessor(const QStringList &names) : m_names(names) {}

    // Returns the whole list whatever has been typed. Narrowing it to the prefix is left to the
    // popup, which is what the refilter tests rely on.
    IAssistProposal *perform(const AssistInterface *interface) override
    {
        // Takes over the interface and frees it on return, after the scan below has read its last
        // character.
        std::unique_ptr<const AssistInterface> owned(interface);
        int base = interface->position();
        // Walks back to the start of the word. In "int x = n" the position is 9, the character at
        // 8 is a letter and the one at 7 a space, so the base becomes 8. The check for zero comes
        // first and keeps the scan from reading before the document.
        while (base > 0 && interface->characterAt(base - 1).isLetterOrNumber())
            --base;
        return new GenericProposal(base, makeItems(m_names));
    }

private:
    QStringList m_names;
};

class NamesProvider : public CompletionAssistProvider
{
public:
    // With a synchronous run the proposal is ready when invoke() returns, so the tests look for
    // the popup right after it.
    RunType runType() const override { return Synchronous; }
    bool supportsEditor(Core::Id) const override { return true; }
    // The processor copies the names as they are now, so they must be set before the assistant is
    // invoked.
    IAssistProcessor *createProcessor() const override { return new NamesProcessor(names); }

    QStringList names;
};

// Counts the key presses an editor is handed.
class KeySpy : public QObject
{
public:
    // Returns false so that the editor still handles what is recorded here. Other event types,
    // such as shortcut overrides and key releases, leave no trace in the list.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent *>(e)->key());
        return false;
    }
    // Qt::Key values in order of arrival.
    QList<int> keys;
};

// Passes a null popup through as null, which suits QPointers that may have been cleared. rowsOf()
// dereferences the result and so needs a living popup.
QListView *listOf(QWidget *popup)
{
    return popup ? popup->findChild<QListView *>() : nullptr;
}

// Reads through the view's model, so the result is the filtered rows in the order the user sees
// them.
QStringList rowsOf(QWidget *popup)
{
    QStringList rows;
    const QAbstractItemModel *model = listOf(popup)->model();
    for (int i = 0; i < model->rowCount(); ++i)
        rows.append(model->index(i, 0).data().toString());
    return rows;
}

// Delivers a single press synchronously, without a release or a shortcut override before it.
// Unlike QTest::keyClick() it can mark the press as auto-repeat, which the navigation tests need
// to imitate a held key.
void sendKey(QWidget *receiver, int key, Qt::KeyboardModifiers modifiers,
             const QString &text = QString(), bool autoRepeat = false)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text, autoRepeat);
    QApplication::sendEvent(receiver, &press);
}

} // namespace

class tst_GenericProposalWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void showsBesideTheCursor();
    void staysOnScreen_data();
    void staysOnScreen();
    void typingRefilters_data();
    void typingRefilters();
    void perfectMatch_data();
    void perfectMatch();
    void partialCompletion_data();
    void partialCompletion();
    void navigation_data();
    void navigation();
    void selectionSurvivesRefilter();
    void closingKeys_data();
    void closingKeys();
    void returnAppliesThroughTheAssistant();
    void keysWithoutTextAreSwallowed();
    void prematureApplication_data();
    void prematureApplication();
    void doubleClickActivates();
    void focusLossCloses();
    void duplicatesRemovedOnShow();
    void hiddenPopupIgnoresUpdates();
    void infoTipUsesModelFormat();
    void infoTipFollowsTheSelection();
    void heldSliderFreezesGeometry();
    void screenshot();

private:
    // A popup configured by hand, as the assistant would, over the items.
    GenericProposalWidget *createPopup(const QStringList &entries, AssistReason reason,
                                       const QRect &displayRect = QRect());
    void setPartiallyComplete(bool on);
    void invokeOn(const QString &text, const QStringList &names);

    TestLib::AssistEnvironment m_env;
    // Borrowed from m_env, which owns both the editor and the assistant. The two pointers are
    // valid between init() and cleanup().
    TextEditorWidget *m_editor = nullptr;
    CodeAssistant *m_assistant = nullptr;
    // Handed to the assistant by address, so it is a member that outlives each invocation rather
    // than a local.
    NamesProvider m_provider;
};

void tst_GenericProposalWidget::initTestCase()
{
    // Comes before the environment is set up, so that standard paths looked up there already point
    // to the test locations and not to the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_env.setUp());
}

void tst_GenericProposalWidget::cleanupTestCase()
{
    m_env.tearDown();
}

void tst_GenericProposalWidget::init()
{
    // The completion settings are global and outlast a test, so a test that switched the option
    // off would otherwise change the ones after it.
    setPartiallyComplete(true);
    QVERIFY(m_env.createEditor(QPoint(50, 50)));
    m_editor = m_env.editor.get();
    m_assistant = m_env.assistant.get();
}

void tst_GenericProposalWidget::cleanup()
{
    m_env.destroyEditor();
}

// The popup is configured but not shown. Callers can still replace the rectangle or the
// synchronized flag, or connect to signals, before they call showProposal().
GenericProposalWidget *tst_GenericProposalWidget::createPopup(const QStringList &entries,
                                                              AssistReason reason,
                                                              const QRect &displayRect)
{
    auto popup = new GenericProposalWidget;
    popup->setReason(reason);
    popup->setKind(Completion);
    popup->setUnderlyingWidget(m_editor);
    auto model = new GenericProposalModel;
    // Filled before the popup receives the model, so the popup never sees it empty.
    model->loadContent(makeItems(entries));
    popup->setModel(model);
    // A default QRect is null and stands for the cursor rectangle at the start of the editor.
    popup->setDisplayRect(displayRect.isNull() ? m_editor->globalCursorRect(0) : displayRect);
    // Says that nothing was typed while the proposal was computed. Without it an explicit request
    // just shows the list, as a row of partialCompletion_data() demands.
    popup->setIsSynchronized(true);
    return popup;
}

void tst_GenericProposalWidget::setPartiallyComplete(bool on)
{
    // Changes one field of the current settings and writes the whole set back, so the other
    // completion options keep their values.
    CompletionSettings settings = TextEditorSettings::completionSettings();
    settings.partiallyComplete = on;
    TextEditorSettings::setCompletionSettings(settings);
}

void tst_GenericProposalWidget::invokeOn(const QString &text, const QStringList &names)
{
    m_editor->setPlainText(text);
    // setPlainText() leaves the cursor at the start of the document. The provider searches
    // backwards from the cursor, so without this move it would find no word and propose at
    // position 0.
    m_editor->moveCursor(QTextCursor::End);
    m_provider.names = names;
    m_assistant->invoke(Completion, &m_provider);
}

void tst_GenericProposalWidget::showsBesideTheCursor()
{
    QStringList names;
    // Twelve names that all match the typed "n", two more than fit without scrolling.
    for (int i = 0; i < 12; ++i)
        names.append(QString("name%1").arg(i));
    invokeOn("int x = n", names);

    QWidget *popup = TestLib::shownPopup<GenericProposalWidget>();
    QVERIFY(popup);
    // The list holds the focus, not the editor. Typed text therefore reaches the document through
    // the popup, and this is why the tests send their keys to the list.
    QCOMPARE(QApplication::focusWidget(), listOf(popup));
    // Position 8 is where the word "n" starts, one before the cursor. The popup lines up with the
    // text to be replaced.
    const QRect cursorRect = m_editor->globalCursorRect(8);
    const auto frame = static_cast<QFrame *>(popup);
    QCOMPARE(popup->pos(), QPoint(cursorRect.left() - 16 - frame->frameWidth(), cursorRect.bottom()));

    // Ten rows at most are visible; the rest scrolls.
    QListView *list = listOf(popup);
    const int rowHeight = list->sizeHintForRow(0);
    // With rows of 20 pixels and a frame of 1, the height is 202, not the 242 that twelve rows
    // would take.
    QCOMPARE(popup->height(), 10 * rowHeight + 2 * frame->frameWidth());
    QCOMPARE(list->currentIndex().row(), 0);
}

void tst_GenericProposalWidget::staysOnScreen_data()
{
    // The row names the placement; the rectangles are computed in the test, because they depend on
    // the size of the screen it runs on.
    QTest::addColumn<QString>("place");

    QTest::newRow("below-the-cursor") << "middle";
    QTest::newRow("above-at-the-bottom-edge") << "bottom";
    QTest::newRow("shifted-at-the-right-edge") << "right";
    QTest::newRow("never-left-of-zero") << "narrow";
    QTest::newRow("never-above-zero") << "tall";
}

void tst_GenericProposalWidget::staysOnScreen()
{
    QFETCH(QString, place);

    const QRect screen = m_editor->screen()->geometry();
    QRect displayRect(200, 200, 2, 16);
    QString longName("someName");
    if (place == "bottom")
        displayRect.moveTop(screen.bottom() - 20);
    if (place == "right")
        displayRect.moveLeft(screen.right() - 10);
    // A quarter as many letters as the screen has pixels: 480 on a screen 1920 wide. As soon as a
    // letter takes more than four pixels, the row is wider than the screen.
    if (place == "narrow")
        longName = QString(screen.width() / 4, QLatin1Char('w'));
    // Too little room above the cursor rectangle, none below it.
    if (place == "tall")
        displayRect = QRect(200, screen.top() + 5, 2, screen.height() - 10);

    QPointer<GenericProposalWidget> popup =
            createPopup({longName, "someOther", "someThird"}, Explicit, displayRect);
    // Adds the right edge to the long name, so that both limits, the screen's right side and zero
    // on the left, apply at once.
    if (place == "narrow")
        displayRect.moveLeft(screen.right() - 10);
    // Replaces the rectangle given at creation. The last one set before showing decides the place.
    popup->setDisplayRect(displayRect);
    popup->showProposal(QString());
    QVERIFY(popup->isVisible());

    const int fw = popup->frameWidth();
    const QRect geometry = popup->geometry();
    QVERIFY(geometry.height() > 0);
    if (place == "middle") {
        // The usual place: shifted left by 16 and the frame width, with the top on the rectangle's
        // bottom row.
        QCOMPARE(geometry.topLeft(), QPoint(displayRect.left() - 16 - fw, displayRect.bottom()));
    } else if (place == "tall") {
        // The popup goes above the rectangle, and its top is held at zero there. With a rectangle
        // starting at 5 and a popup 62 high, the plain result would be -57.
        QCOMPARE(geometry.top(), 0);
    } else if (place == "bottom") {
        // The popup ends directly above the rectangle, so the line being edited stays readable.
        // Turning upwards leaves the horizontal position as it was.
        QCOMPARE(geometry.top(), displayRect.top() - geometry.height());
        QCOMPARE(geometry.left(), displayRect.left() - 16 - fw);
    } else {
        QCOMPARE(geometry.top(), displayRect.bottom());
        // A popup 300 wide on a screen whose right is 1919 starts at 1619 and ends at 1918. If it
        // is as wide as the screen, the difference drops below zero and qMax() pins it to the left
        // edge.
        QCOMPARE(geometry.left(), qMax(0, screen.right() - geometry.width()));
        QVERIFY(geometry.right() <= screen.right());
    }
    popup->closeProposal();
}

void tst_GenericProposalWidget::typingRefilters_data()
{
    // Keys sent after the initial "g"; the text column is what the editor holds afterwards, the
    // typed "g" included.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");

    const QStringList none;
    const QStringList oneHump{"getActionController", "getAddress"};
    // "gAC" matches by humps: g, then Action, then Controller. "getAddress" has no hump with C and
    // drops out.
    QTest::newRow("camel-case-narrows") << "AC" << "gAC" << QStringList{"getActionController"};
    QTest::newRow("one-hump") << "A" << "gA" << oneHump;
    // '\b' stands for Backspace, '<' for Left.
    QTest::newRow("backspace-widens") << "AC\b" << "gA" << oneHump;
    // The text stays "gA", but the cursor now stands after "g". The filter uses the part before
    // the cursor, so "go" comes back.
    QTest::newRow("left-moves-in-editor") << "A<" << "gA" << QStringList{"getActionController", "getAddress", "go"};
    // Empty rows mean that the popup has to close, not that it shows an empty list.
    QTest::newRow("no-match-closes") << "z" << "gz" << none;
}

void tst_GenericProposalWidget::typingRefilters()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QStringList, rows);

    // Off, so that the editor's text changes through the typed keys alone and not through an
    // expansion of the prefix.
    setPartiallyComplete(false);
    invokeOn("g", {"getActionController", "getAddress", "go", "setValue"});
    QPointer<QWidget> popup = TestLib::shownPopup<GenericProposalWidget>();
    QVERIFY(popup);
    QCOMPARE(rowsOf(popup), QStringList({"getActionController", "getAddress", "go"}));

    // One key at a time, so the list is refiltered after each character, just as with a real
    // typist.
    for (const QChar c : typed) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(listOf(popup), Qt::Key_Backspace);
        else if (c == QLatin1Char('<'))
            QTest::keyClick(listOf(popup), Qt::Key_Left);
        else
            QTest::keyClicks(listOf(popup), QString(c));
    }

    QCOMPARE(m_editor->toPlainText(), text);
    if (rows.isEmpty()) {
        // The popup is deleted through the event loop, so this waits. The return after it keeps
        // the checks below from using the cleared pointer.
        QTRY_VERIFY(popup.isNull());
        return;
    }
    QVERIFY(popup->isVisible());
    QCOMPARE(rowsOf(popup), rows);
}

void tst_GenericProposalWidget::perfectMatch_data()
{
    // How the popup was requested. The outcome depends on it alone; the items and prefixes are the
    // same in each row.
    QTest::addColumn<AssistReason>("reason");
    QTest::addColumn<bool>("stays");

    QTest::newRow("idle-closes") << Idle << false;
    QTest::newRow("activation-stays") << ActivationSequence << true;
    QTest::newRow("explicit-stays") << Explicit << true;
}

void tst_GenericProposalWidget::perfectMatch()
{
    QFETCH(AssistReason, reason);
    QFETCH(bool, stays);

    QPointer<GenericProposalWidget> popup = createPopup({"value", "valueOf"}, reason);
    popup->showProposal("val");
    QVERIFY(popup->isVisible());

    // "value" now equals the first item completely, although "valueOf" still matches. A popup that
    // opened by itself gives way here; one the user asked for remains.
    popup->updateProposal("value");
    QCOMPARE(popup->isVisible(), stays);
    // Deferred deletions need to be delivered explicitly outside an event loop. Afterwards a null
    // pointer proves the popup was scheduled for deletion, and a living one that it was not.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(popup.isNull(), !stays);
    if (popup)
        popup->closeProposal();
}

void tst_GenericProposalWidget::partialCompletion_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<AssistReason>("reason");
    QTest::addColumn<bool>("setting");
    QTest::addColumn<bool>("synchronized");
    // An empty string here means that no item may be activated; in the next column, that no
    // expansion may be signalled.
    QTest::addColumn<QString>("activated");
    QTest::addColumn<QString>("expanded");

    const QStringList one{"getActionController"};
    // Both match "gAC" and agree up to "getActionCont", where one goes on with "roller" and the
    // other with "ext".
    const QStringList shared{"getActionController", "getActionContext"};
    QTest::newRow("single-item-inserted") << one << Explicit << true << true << one.first() << "";
    QTest::newRow("common-prefix-expanded") << shared << Explicit << true << true << "" << "getActionCont";
    QTest::newRow("idle-only-shows") << one << Idle << true << true << "" << "";
    QTest::newRow("setting-off-only-shows") << shared << Explicit << false << true << "" << "";
    QTest::newRow("typed-while-waiting-only-shows") << one << Explicit << true << false << "" << "";
    // Nothing longer than what was typed: no expansion.
    QTest::newRow("prefix-already-typed") << QStringList{"gACx", "gACy"} << Explicit << true << true
                                          << "" << "";
    // A snippet is never inserted without a choice.
    QTest::newRow("single-snippet-expands") << QStringList{"getActionController||$body$"}
                                           << Explicit << true << true << ""
                                           << "getActionController";
}

void tst_GenericProposalWidget::partialCompletion()
{
    QFETCH(QStringList, entries);
    QFETCH(AssistReason, reason);
    QFETCH(bool, setting);
    QFETCH(bool, synchronized);
    QFETCH(QString, activated);
    QFETCH(QString, expanded);

    setPartiallyComplete(setting);
    QPointer<GenericProposalWidget> popup = createPopup(entries, reason);
    // Overrides the flag createPopup() has set, which must happen before the popup is shown.
    popup->setIsSynchronized(synchronized);
    QStringList activatedTexts;
    // Stores the text inside the handler, so the item itself is not touched once the signal has
    // returned.
    connect(popup, &IAssistProposalWidget::proposalItemActivated,
            [&activatedTexts](AssistProposalItem *item) { activatedTexts.append(item->text()); });
    QSignalSpy expandedSpy(popup, &IAssistProposalWidget::prefixExpanded);

    popup->showProposal("gAC");

    QCOMPARE(activatedTexts, activated.isEmpty() ? QStringList() : QStringList{activated});
    // An activated item hides the popup immediately. The object can still be asked because its
    // deletion waits for the event loop.
    QCOMPARE(popup->isVisible(), activated.isEmpty());
    QCOMPARE(expandedSpy.count(), expanded.isEmpty() ? 0 : 1);
    if (!expanded.isEmpty())
        QCOMPARE(expandedSpy.first().first().toString(), expanded);

    // Only the first update after an explicit request completes.
    if (popup && popup->isVisible()) {
        // Repeats the same prefix, which would complete again if the popup did not remember that
        // the first update is over. The counts have to stay as they were.
        popup->updateProposal("gAC");
        QCOMPARE(activatedTexts.size(), activated.isEmpty() ? 0 : 1);
        QCOMPARE(expandedSpy.count(), expanded.isEmpty() ? 0 : 1);
        popup->closeProposal();
    }
}

void tst_GenericProposalWidget::navigation_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("control");
    QTest::addColumn<bool>("autoRepeat");
    // Rows before and after the key, within a list of three. A single press wraps around at either
    // end, while a held key stops there, so that it does not cycle endlessly.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    QTest::newRow("ctrl-n-next") << int(Qt::Key_N) << true << false << 0 << 1;
    QTest::newRow("ctrl-n-wraps") << int(Qt::Key_N) << true << false << 2 << 0;
    QTest::newRow("ctrl-n-held-moves") << int(Qt::Key_N) << true << true << 1 << 2;
    QTest::newRow("ctrl-n-held-stops-at-end") << int(Qt::Key_N) << true << true << 2 << 2;
    QTest::newRow("ctrl-p-previous") << int(Qt::Key_P) << true << false << 2 << 1;
    QTest::newRow("ctrl-p-wraps") << int(Qt::Key_P) << true << false << 0 << 2;
    QTest::newRow("ctrl-p-held-stops-at-start") << int(Qt::Key_P) << true << true << 0 << 0;
    QTest::newRow("down-next") << int(Qt::Key_Down) << false << false << 0 << 1;
    QTest::newRow("down-wraps") << int(Qt::Key_Down) << false << false << 2 << 0;
    QTest::newRow("down-held-stops-at-end") << int(Qt::Key_Down) << false << true << 2 << 2;
    QTest::newRow("up-wraps") << int(Qt::Key_Up) << false << false << 0 << 2;
    QTest::newRow("up-held-stops-at-start") << int(Qt::Key_Up) << false << true << 0 << 0;
}

void tst_GenericProposalWidget::navigation()
{
    QFETCH(int, key);
    QFETCH(bool, control);
    QFETCH(bool, autoRepeat);
    QFETCH(int, from);
    QFETCH(int, to);

    QPointer<GenericProposalWidget> popup = createPopup({"alpha", "beta", "gamma"}, Explicit);
    popup->showProposal(QString());
    QListView *list = listOf(popup);
    list->setCurrentIndex(list->model()->index(from, 0));

    const Qt::KeyboardModifiers modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
    if (control) {
        // No editor shortcut may take Ctrl+N or Ctrl+P while the list is open.
        QKeyEvent override(QEvent::ShortcutOverride, key, modifiers);
        // Events start out accepted, so without this the check below would pass even if nobody
        // handled the override.
        override.ignore();
        QApplication::sendEvent(list, &override);
        QVERIFY(override.isAccepted());
    }
    sendKey(list, key, modifiers, QString(), autoRepeat);

    QCOMPARE(list->currentIndex().row(), to);
    QVERIFY(popup->isVisible());
    // The navigation keys are used up by the popup; none of them may end up as text in the editor.
    QVERIFY(m_editor->toPlainText().isEmpty());
    popup->closeProposal();
}

void tst_GenericProposalWidget::selectionSurvivesRefilter()
{
    setPartiallyComplete(false);
    // "other" does not match "g", so three rows remain and two steps down lead from "getA" to
    // "getC".
    invokeOn("g", {"getA", "getB", "getC", "other"});
    QWidget *popup = TestLib::shownPopup<GenericProposalWidget>();
    QVERIFY(popup);
    sendKey(listOf(popup), Qt::Key_N, Qt::ControlModifier);
    sendKey(listOf(popup), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(listOf(popup)->currentIndex().data().toString(), QString("getC"));

    QTest::keyClicks(listOf(popup), "e");
    QCOMPARE(m_editor->toPlainText(), QString("ge"));
    // The same three rows match "ge". The row the user moved to stays current instead of the first
    // one taking over.
    QCOMPARE(listOf(popup)->currentIndex().data().toString(), QString("getC"));

    // Without a choice of the user the best match leads.
    QTest::keyClick(listOf(popup), Qt::Key_Backspace);
    QVERIFY(popup->isVisible());
}

void tst_GenericProposalWidget::closingKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("aborted");

    QTest::newRow("escape-aborts") << int(Qt::Key_Escape) << true;
    QTest::newRow("return-activates") << int(Qt::Key_Return) << false;
    QTest::newRow("enter-activates") << int(Qt::Key_Enter) << false;
    QTest::newRow("tab-activates") << int(Qt::Key_Tab) << false;
}

void tst_GenericProposalWidget::closingKeys()
{
    QFETCH(int, key);
    QFETCH(bool, aborted);

    KeySpy spy;
    // Watches the editor from before the popup opens, to show that the closing key is not passed
    // on as well. Return would otherwise also add a line.
    m_editor->installEventFilter(&spy);
    QPointer<GenericProposalWidget> popup = createPopup({"alpha", "beta"}, Explicit);
    QStringList activated;
    connect(popup, &IAssistProposalWidget::proposalItemActivated,
            [&activated](AssistProposalItem *item) { activated.append(item->text()); });
    QSignalSpy abortSpy(popup, &IAssistProposalWidget::explicitlyAborted);
    popup->showProposal(QString());
    // Moves off the first row, so that activating "beta" proves the current item is used and not
    // simply the first.
    sendKey(listOf(popup), Qt::Key_Down, Qt::NoModifier);

    sendKey(listOf(popup), key, Qt::NoModifier);

    // Hidden as soon as the key is handled, deleted later; the last check waits for that.
    QVERIFY(!popup->isVisible());
    QCOMPARE(abortSpy.count(), aborted ? 1 : 0);
    QCOMPARE(activated, aborted ? QStringList() : QStringList{"beta"});
    QVERIFY(spy.keys.isEmpty());
    QTRY_VERIFY(popup.isNull());
}

void tst_GenericProposalWidget::returnAppliesThroughTheAssistant()
{
    setPartiallyComplete(false);
    invokeOn("x = gA", {"getActionController", "getAddress", "other"});
    QPointer<QWidget> popup = TestLib::shownPopup<GenericProposalWidget>();
    QVERIFY(popup);
    QTest::keyClick(listOf(popup), Qt::Key_Down);
    // Read before Return, because the list goes away with the popup.
    const QString chosen = listOf(popup)->currentIndex().data().toString();
    QTest::keyClick(listOf(popup), Qt::Key_Return);
    // Only "gA", from position 4 on, is replaced; the text before the word stays.
    QCOMPARE(m_editor->toPlainText(), "x = " + chosen);
    QTRY_VERIFY(popup.isNull());
}

void tst_GenericProposalWidget::keysWithoutTextAreSwallowed()
{
    invokeOn("g", {"getA", "getB"});
    QWidget *popup = TestLib::shownPopup<GenericProposalWidget>();
    QVERIFY(popup);
    KeySpy spy;
    m_editor->installEventFilter(&spy);

    // A stack event sent directly, so that its accepted state can be examined afterwards.
    // QTest::keyClick() would hide it.
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(listOf(popup), &f5);
    // Consumed before the list: it would have refused it.
    QVERIFY(f5.isAccepted());
    QTest::keyClick(listOf(popup), Qt::Key_Shift);
    QTest::keyClick(listOf(popup), Qt::Key_PageDown);

    QVERIFY(spy.keys.isEmpty());
    QVERIFY(popup->isVisible());
    QCOMPARE(rowsOf(popup), QStringList({"getA", "getB"}));
}

void tst_GenericProposalWidget::prematureApplication_data()
{
    QTest::addColumn<AssistReason>("reason");
    QTest::addColumn<QString>("itemText");
    QTest::addColumn<bool>("applies");

    QTest::newRow("explicit-request") << Explicit << "call" << true;
    // For a popup that opened by itself, the trigger alone is not enough: the item's text must
    // also end with the typed character, as "call(" does.
    QTest::newRow("automatic-text-ends-with-char") << Idle << "call(" << true;
    // "call" does not end with the parenthesis, so the character goes to the editor and the item
    // stays unused.
    QTest::newRow("automatic-other-text-forwards") << Idle << "call" << false;
}

void tst_GenericProposalWidget::prematureApplication()
{
    QFETCH(AssistReason, reason);
    QFETCH(QString, itemText);
    QFETCH(bool, applies);

    // Else the single item would be inserted on showing.
    setPartiallyComplete(false);
    // Built by hand because createPopup() makes plain items from strings and cannot supply a
    // PrematureItem.
    auto popup = new GenericProposalWidget;
    popup->setReason(reason);
    popup->setUnderlyingWidget(m_editor);
    auto model = new GenericProposalModel;
    auto item = new PrematureItem(QLatin1Char('('));
    item->setText(itemText);
    model->loadContent({item});
    popup->setModel(model);
    popup->setDisplayRect(m_editor->globalCursorRect(0));
    QSignalSpy activatedSpy(popup, &IAssistProposalWidget::proposalItemActivated);
    popup->showProposal(QString());
    QVERIFY(popup->isVisible());

    QTest::keyClicks(listOf(popup), "(");

    QCOMPARE(activatedSpy.count(), applies ? 1 : 0);
    // No assistant is connected to this popup, so an activated item leaves the editor empty. What
    // matters is that the parenthesis was not typed in addition.
    QCOMPARE(m_editor->toPlainText(), applies ? QString() : QString("("));
    if (!applies)
        popup->closeProposal();
}

void tst_GenericProposalWidget::doubleClickActivates()
{
    QPointer<GenericProposalWidget> popup = createPopup({"alpha", "beta", "gamma"}, Explicit);
    popup->showProposal(QString());
    // The click position comes from the laid-out row, so the window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(popup.data()));
    QStringList activated;
    connect(popup, &IAssistProposalWidget::proposalItemActivated,
            [&activated](AssistProposalItem *item) { activated.append(item->text()); });

    QListView *list = listOf(popup);
    const QPoint center = list->visualRect(list->model()->index(2, 0)).center();
    // A double click begins with a single one. The list must hold exactly one "gamma" at the end,
    // so the first click may select but not activate.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, center);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, center);

    QCOMPARE(activated, QStringList{"gamma"});
    QTRY_VERIFY(popup.isNull());
}

void tst_GenericProposalWidget::focusLossCloses()
{
    QPointer<GenericProposalWidget> popup = createPopup({"alpha", "beta"}, Explicit);
    popup->showProposal(QString());
    // Sent by hand, so the test does not depend on how the window system moves the focus. Even the
    // popup reason has to close the list.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(listOf(popup), &focusOut);
    QVERIFY(!popup->isVisible());
    QTRY_VERIFY(popup.isNull());
}

void tst_GenericProposalWidget::duplicatesRemovedOnShow()
{
    QPointer<GenericProposalWidget> popup = createPopup({"alpha", "beta", "alpha"}, Explicit);
    popup->showProposal(QString());
    // The first "alpha" keeps its place and the second disappears.
    QCOMPARE(rowsOf(popup), QStringList({"alpha", "beta"}));
    popup->closeProposal();
}

void tst_GenericProposalWidget::hiddenPopupIgnoresUpdates()
{
    // One matching item on an explicit request: shown, this would be inserted for "gAC" straight
    // away, so silence here comes from the popup being hidden.
    QPointer<GenericProposalWidget> popup = createPopup({"getActionController"}, Explicit);
    QSignalSpy activatedSpy(popup, &IAssistProposalWidget::proposalItemActivated);
    // Not shown yet: the update neither completes nor closes.
    popup->updateProposal("gAC");
    QCOMPARE(activatedSpy.count(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(popup);
    popup->closeProposal();
}

void tst_GenericProposalWidget::infoTipUsesModelFormat()
{
    auto popup = new GenericProposalWidget;
    popup->setReason(Explicit);
    popup->setUnderlyingWidget(m_editor);
    auto model = new PlainDetailModel;
    // The detail looks like markup on purpose. As rich text the tags would vanish from view, and
    // the image tag would be treated as an image.
    model->loadContent(makeItems({"vector|vector<b> of <img src=x>", "zeta"}));
    popup->setModel(model);
    popup->setDisplayRect(m_editor->globalCursorRect(0));
    popup->showProposal(QString());
    QVERIFY(popup->isVisible());
    QListView *list = listOf(popup);
    // The tip is created by a timer after the popup has appeared, hence the wait.
    QTRY_VERIFY(list->findChild<Utils::FakeToolTip *>());
    const QLabel *label = list->findChild<Utils::FakeToolTip *>()->findChild<QLabel *>();
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), QString("vector<b> of <img src=x>"));
    popup->closeProposal();
}

void tst_GenericProposalWidget::infoTipFollowsTheSelection()
{
    QPointer<GenericProposalWidget> popup =
            createPopup({"alpha|the first", "beta", "gamma|the third"}, Explicit);
    QListView *list = listOf(popup);
    // Looked up anew on each use, because the tip is deleted when an item has no detail and
    // another is created later.
    const auto infoFrame = [list] { return list->findChild<Utils::FakeToolTip *>(); };
    const auto infoText = [&infoFrame] { return infoFrame()->findChild<QLabel *>()->text(); };
    // Which timer showed or hid a detail, and how long it was set to wait.
    TestLib::TimerFirings timers([&infoFrame, &infoText] {
        // Describes the visible state as a string, empty without a visible tip. A firing counts as
        // a change when this value differs afterwards.
        return infoFrame() && infoFrame()->isVisible() ? infoText() : QString();
    });
    const auto lastChange = [&timers] {
        const QList<TestLib::TimerFirings::Firing> changes = timers.changes();
        // Falls back to a default firing while nothing has changed, so last() is not called on an
        // empty list.
        return changes.isEmpty() ? TestLib::TimerFirings::Firing() : changes.last();
    };
    popup->showProposal(QString());

    // The first detail waits for the initial delay.
    QVERIFY(!infoFrame());
    QTRY_VERIFY(infoFrame() && infoFrame()->isVisible());
    // Checks the interval the timer was set to rather than elapsed time, which would vary with the
    // load of the machine.
    QCOMPARE(lastChange().interval, 100);
    QVERIFY(lastChange().singleShot);
    QCOMPARE(infoText(), QString("the first"));
    const QRect rowRect = list->visualRect(list->currentIndex());
    // Three pixels to the right of the popup, level with the top of the current row.
    QCOMPARE(infoFrame()->pos(), QPoint(popup->mapToGlobal(popup->rect().topRight()).x() + 3,
                                        list->viewport()->mapToGlobal(rowRect.topLeft()).y()));

    // Once shown, the next detail follows at once; an item without one hides it.
    sendKey(list, Qt::Key_Down, Qt::NoModifier);
    QTRY_VERIFY(!infoFrame());
    QCOMPARE(lastChange().interval, 0);

    // ... and the detail after that waits longer.
    QVERIFY(!infoFrame());
    sendKey(list, Qt::Key_Down, Qt::NoModifier);
    QTRY_VERIFY(infoFrame() && infoFrame()->isVisible());
    QCOMPARE(lastChange().interval, 200);
    QCOMPARE(infoText(), QString("the third"));

    // Both presses come before any timer can run, so the stop at "beta", which has no detail, does
    // not remove the tip. One round of events is then enough to show the text of "alpha".
    sendKey(list, Qt::Key_Up, Qt::NoModifier);
    sendKey(list, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::processEvents();
    QCOMPARE(infoText(), QString("the first"));
    popup->closeProposal();
}

void tst_GenericProposalWidget::heldSliderFreezesGeometry()
{
    QStringList entries;
    for (int i = 0; i < 30; ++i)
        entries.append(QString("item%1").arg(i));
    // Thirty items exceed the ten visible rows, so there is a scroll bar to hold. The fixed
    // rectangle makes the later positions predictable.
    QPointer<GenericProposalWidget> popup = createPopup(entries, Explicit, QRect(100, 100, 2, 16));
    popup->showProposal(QString());
    const QRect before = popup->geometry();
    QScrollBar *scrollBar = listOf(popup)->verticalScrollBar();

    scrollBar->setSliderDown(true);
    // While the slider is held, neither a new rectangle nor scrolling may move or resize the popup
    // under the user's mouse.
    popup->setDisplayRect(QRect(150, 120, 2, 16));
    scrollBar->setValue(5);
    QCOMPARE(popup->geometry(), before);

    scrollBar->setSliderDown(false);
    // The pending rectangle takes effect on release. Its bottom is 120 + 16 - 1 = 135, since QRect
    // counts the last row as inside.
    QCOMPARE(popup->geometry().topLeft(), QPoint(150 - 16 - popup->frameWidth(), 135));
    popup->closeProposal();
}

void tst_GenericProposalWidget::screenshot()
{
    invokeOn("x = g", {"getActionController", "getAction", "go"});
    QWidget *popup = TestLib::shownPopup<GenericProposalWidget>();
    QVERIFY(popup);
    QVERIFY(QTest::qWaitForWindowExposed(popup));

    const QImage image = popup->grab().toImage();
    // The grabbed image is in device pixels: on a screen with ratio 2, a popup of 200 by 60 gives
    // 400 by 120.
    QCOMPARE(image.size(), popup->size() * popup->devicePixelRatioF());
    QVERIFY(image.save(m_env.dir.filePath("proposalpopup.png")));

    // The current row is drawn selected, the others not.
    QListView *list = listOf(popup);
    const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
    const auto pixelAt = [&](int row) {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        // Takes a pixel near the right end of the row, away from the start of the text. It is
        // mapped to the popup because the image includes the frame, then scaled to device pixels.
        const QPoint inPopup = list->viewport()->mapTo(popup, QPoint(rect.right() - 2, rect.center().y()));
        return image.pixelColor(inPopup * popup->devicePixelRatioF());
    };
    // The style may shade the highlight a little.
    const auto nearHighlight = [&highlight](const QColor &c) {
        // Sums the differences of the three channels. Seven off in each gives 21 and passes; eight
        // in each gives 24 and does not.
        return qAbs(c.red() - highlight.red()) + qAbs(c.green() - highlight.green())
                + qAbs(c.blue() - highlight.blue()) < 24;
    };
    QVERIFY(nearHighlight(pixelAt(0)));
    QVERIFY(!nearHighlight(pixelAt(1)));
    QVERIFY(!nearHighlight(pixelAt(2)));
}

// The test class is defined in this source file, so the moc output has to be included after it for
// the meta object to be built.
QTEST_MAIN(tst_GenericProposalWidget)

#include "tst_genericproposalwidget.moc"
