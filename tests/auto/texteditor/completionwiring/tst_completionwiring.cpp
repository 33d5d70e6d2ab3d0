/*
 * Checks that a TextEditorWidget made by an editor factory is connected to code completion: typing
 * brings up the proposal after a pause, Return applies an item, and invokeAssist() shows it at
 * once. The environment and the factory last for the whole run, while init() creates a new editor
 * for each test and hands it m_provider and the settings. Tests wait for the popup with
 * shownPopup(), send keys to the list inside it and compare the editor's text.
 */
#include <testlib/assistenvironment.h>

#include <texteditor/basetexteditor.h>
#include <texteditor/codeassist/genericproposalwidget.h>
#include <texteditor/completionsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorfactory.h>
#include <texteditor/texteditorwidget.h>

#include <QListView>
#include <QPointer>
#include <QtTest>

using namespace TextEditor;

// Lets the enum travel through QTest's data columns and QFETCH. It has to stand outside any
// namespace and ahead of its first use there.
Q_DECLARE_METATYPE(TextEditor::CompletionSettings::CompletionTrigger)

namespace {

class WiringFactory : public TextEditorFactory
{
public:
    WiringFactory()
    {
        setId("Test.WiringEditor");
        setDisplayName("Wiring Editor");
        setDocumentBuilder([] { return new TextDocument("Test.WiringEditor"); });
        setEditorWidgetBuilder([] { return new TextEditorWidget; });
        setEditorBuilder([] { return new BaseTextEditor; });
    }
};

// Passes a null popup on as null, so calls can be nested; tests first make sure that a popup is
// shown.
QListView *listOf(QWidget *popup)
{
    return popup ? popup->findChild<QListView *>() : nullptr;
}

} // namespace

class tst_CompletionWiring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void typingStartsCompletion_data();
    void typingStartsCompletion();
    void returnAppliesTheItem();
    void snippetItemEntersSnippetMode();
    void invokeAssistShowsAtOnce();

private:
    QWidget *shownPopup() const;
    void useTrigger(CompletionSettings::CompletionTrigger trigger);

    TestLib::AssistEnvironment m_env;
    // Handed to each document as a plain pointer, so it must outlive the editors; cleanup()
    // destroys them before this object goes away.
    TestLib::WordsProvider m_provider;
    std::unique_ptr<WiringFactory> m_factory;
    std::unique_ptr<Core::IEditor> m_editor;
    // Taken from m_editor and cleared together with it.
    TextEditorWidget *m_widget = nullptr;
};

void tst_CompletionWiring::initTestCase()
{
    // Redirects the standard paths to test locations and must precede setUp(), so that nothing
    // there resolves to the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_env.setUp());
    m_factory.reset(new WiringFactory);
}

void tst_CompletionWiring::cleanupTestCase()
{
    // Goes in reverse order of initTestCase(): the factory before the environment it was created
    // in.
    m_factory.reset();
    m_env.tearDown();
}

void tst_CompletionWiring::init()
{
    // Set again for each test, because the provider is shared and the snippet test replaces its
    // entries.
    m_provider.entries = QStringList{"alpha", "alphabet"};
    m_editor.reset(m_factory->createEditor());
    QVERIFY(m_editor);
    m_widget = qobject_cast<TextEditorWidget *>(m_editor->widget());
    QVERIFY(m_widget);
    // The factory gives its documents no provider of their own.
    m_widget->textDocument()->setCompletionAssistProvider(&m_provider);
    useTrigger(CompletionSettings::AutomaticCompletion);
    m_widget->resize(400, 300);
    m_widget->show();
    m_widget->activateWindow();
    // Key events and popups depend on focus, which the widget gets only once its window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_widget));
    m_widget->setFocus();
}

void tst_CompletionWiring::cleanup()
{
    m_editor.reset();
    m_widget = nullptr;
    // The popup lookup is not tied to a particular editor, so one left open would be found by the
    // next test.
    QTRY_VERIFY(!shownPopup());
}

QWidget *tst_CompletionWiring::shownPopup() const
{
    return TestLib::shownPopup<GenericProposalWidget>();
}

void tst_CompletionWiring::useTrigger(CompletionSettings::CompletionTrigger trigger)
{
    // Starts from default settings and shortens the pause to 20 ms, which keeps the waits brief.
    CompletionSettings settings;
    settings.completionTrigger = trigger;
    settings.automaticProposalTimeoutInMs = 20;
    m_widget->setCompletionSettings(settings);
}

void tst_CompletionWiring::typingStartsCompletion_data()
{
    QTest::addColumn<CompletionSettings::CompletionTrigger>("trigger");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("shown");

    // The other two rows each change one thing against this one, the trigger or the overwrite
    // flag, and either is enough to keep the popup away.
    QTest::newRow("automatic") << CompletionSettings::AutomaticCompletion << false << true;
    QTest::newRow("manual") << CompletionSettings::ManualCompletion << false << false;
    QTest::newRow("overwrite-mode") << CompletionSettings::AutomaticCompletion << true << false;
}

void tst_CompletionWiring::typingStartsCompletion()
{
    QFETCH(CompletionSettings::CompletionTrigger, trigger);
    QFETCH(bool, overwrite);
    QFETCH(bool, shown);

    useTrigger(trigger);
    m_widget->setOverwriteMode(overwrite);
    QTest::keyClicks(m_widget, "al");
    // Only the idle pause brings the proposal up.
    QVERIFY(!shownPopup());
    if (shown) {
        QTRY_VERIFY(shownPopup());
    } else {
        // Longer than the default pause, so that settings left unapplied show up too.
        QTest::qWait(2 * CompletionSettings().automaticProposalTimeoutInMs);
        QVERIFY(!shownPopup());
    }
}

void tst_CompletionWiring::returnAppliesTheItem()
{
    QTest::keyClicks(m_widget, "x = al");
    QTRY_VERIFY(shownPopup());
    // The popup may be deleted when the item is applied; QPointer then turns null, which the last
    // check accepts as closed.
    QPointer<QWidget> popup = shownPopup();
    QTest::keyClick(listOf(popup), Qt::Key_Down);
    // Read from the list rather than written out, so the test does not depend on which entry Down
    // reaches. The typed "al" is replaced and "x = " stays, giving for example "x = alphabet".
    const QString chosen = listOf(popup)->currentIndex().data().toString();
    QTest::keyClick(listOf(popup), Qt::Key_Return);
    QCOMPARE(m_widget->toPlainText(), "x = " + chosen);
    QTRY_VERIFY(popup.isNull() || !popup->isVisible());
}

void tst_CompletionWiring::snippetItemEntersSnippetMode()
{
    // The part before the equals sign is what "fo" is matched against, and the rest is inserted.
    // Each $name$ becomes a field holding its own name, hence "for (name;;) name".
    m_provider.entries = QStringList{"forever=for ($name$;;) $name$"};
    QTest::keyClicks(m_widget, "fo");
    QTRY_VERIFY(shownPopup());
    QTest::keyClick(listOf(shownPopup()), Qt::Key_Return);
    QCOMPARE(m_widget->toPlainText(), "for (name;;) name");
    // Starts as false, so a call that leaves it unwritten fails the check.
    bool active = false;
    m_widget->inSnippetMode(&active);
    QVERIFY(active);
    // The fields are edited together.
    QTest::keyClicks(m_widget, "i");
    QCOMPARE(m_widget->toPlainText(), "for (i;;) i");
}

void tst_CompletionWiring::invokeAssistShowsAtOnce()
{
    useTrigger(CompletionSettings::ManualCompletion);
    m_widget->setPlainText("al");
    // setPlainText() leaves the cursor at the start; it must stand behind "al" for that to be the
    // prefix that gets completed.
    m_widget->moveCursor(QTextCursor::End);
    m_widget->setOverwriteMode(true);

    m_widget->invokeAssist(Completion);

    // Checked without waiting: an explicit request shows the popup before the call returns, even
    // with the manual trigger and overwrite mode, which both stop it while typing.
    QVERIFY(shownPopup());
    QVERIFY(m_widget->overwriteMode());
    // With no Down key the first entry is applied, so "al" becomes "alpha".
    QTest::keyClick(listOf(shownPopup()), Qt::Key_Return);
    QCOMPARE(m_widget->toPlainText(), "alpha");
}

QTEST_MAIN(tst_CompletionWiring)

#include "tst_completionwiring.moc"
