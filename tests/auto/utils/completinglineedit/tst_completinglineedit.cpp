/*
 * Sends key presses to a CompletingLineEdit and checks which of them its completer popup gets and
 * which stay with the window. Tests build a Fixture, wait for its window to become active and then
 * look at the popup's visibility or count how often a shortcut fired.
 */
#include <utils/completinglineedit.h>

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QSignalSpy>
#include <QStringListModel>

#include <QtTest>

using namespace Utils;

class tst_CompletingLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void downOpensPopup_data();
    void downOpensPopup();
    void escapeClosesPopupFirst();
    void shiftEscapeKeepsItsShortcut();
};

// A field in a window with an Escape shortcut, as in a dialog.
struct Fixture
{
    Fixture()
        : model(QStringList({"alpha", "beta"}))
    {
        completer.setModel(&model);
        // Lists the whole model whatever the field contains, so the popup has entries even though
        // the field is empty.
        completer.setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        edit = new CompletingLineEdit(&window);
        edit->setCompleter(&completer);
        escape = new QAction(&window);
        escape->setShortcut(Qt::Key_Escape);
        window.addAction(escape);
        window.show();
        window.activateWindow();
        edit->setFocus();
    }

    // The order matters at the end: window goes first and deletes edit and escape, its children,
    // while the completer and its model still exist.
    QStringListModel model;
    QCompleter completer;
    QWidget window;
    CompletingLineEdit *edit;
    QAction *escape;
};

void tst_CompletingLineEdit::downOpensPopup_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");

    QTest::newRow("plain") << int(Qt::NoModifier) << true;
    // Arrow keys of the keypad, and on some hosts all arrow keys, carry this flag.
    QTest::newRow("keypad") << int(Qt::KeypadModifier) << true;
    QTest::newRow("shift") << int(Qt::ShiftModifier) << false;
    QTest::newRow("control") << int(Qt::ControlModifier) << false;
}

void tst_CompletingLineEdit::downOpensPopup()
{
    QFETCH(int, modifiers);
    QFETCH(bool, opens);

    Fixture f;
    // Focus and window shortcuts work only in an active window, so keys sent earlier could fail
    // for the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QTest::keyClick(f.edit, Qt::Key_Down, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.completer.popup()->isVisible(), opens);
}

void tst_CompletingLineEdit::escapeClosesPopupFirst()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QSignalSpy shortcutSpy(f.escape, &QAction::triggered);

    f.completer.complete();
    QTRY_VERIFY(f.completer.popup()->isVisible());
    QTest::keyClick(f.edit, Qt::Key_Escape);
    // The focused field is offered the key before shortcuts are, so with the popup open the action
    // must not fire.
    QCOMPARE(shortcutSpy.count(), 0);

    // Without a popup Escape is the window's again.
    f.completer.popup()->hide();
    QTest::keyClick(f.edit, Qt::Key_Escape);
    QCOMPARE(shortcutSpy.count(), 1);
}

// Only plain Escape is taken for the popup.
void tst_CompletingLineEdit::shiftEscapeKeepsItsShortcut()
{
    Fixture f;
    auto shiftEscape = new QAction(&f.window);
    shiftEscape->setShortcut(Qt::SHIFT + Qt::Key_Escape);
    f.window.addAction(shiftEscape);
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QSignalSpy shortcutSpy(shiftEscape, &QAction::triggered);

    f.completer.complete();
    QTRY_VERIFY(f.completer.popup()->isVisible());
    // The popup is open here too, so what keeps the key from being taken is the Shift modifier
    // alone.
    QTest::keyClick(f.edit, Qt::Key_Escape, Qt::ShiftModifier);
    QCOMPARE(shortcutSpy.count(), 1);
}

QTEST_MAIN(tst_CompletingLineEdit)

#include "tst_completinglineedit.moc"
