/*
 * Tests the prompts for files changed or removed outside the program, and the main window's
 * device-change signal and raising. A prompt blocks in a modal loop, so its test first arms a
 * timer that will find the box and read or answer it, and then calls the prompt. For device
 * changes the native hook is called directly with a made-up message; it posts an event, and the
 * signal follows once the event loop runs. The event type used by the first window is recorded
 * before the test functions run, because one of them checks it.
 */
#include <utils/appmainwindow.h>
#include <utils/fileutils.h>
#include <utils/reloadprompt.h>

#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace Utils;

// Acts on the next modal message box from the event loop, so that no test
// waits for a click.
static void answerNextBox(const std::function<void(QMessageBox *)> &action)
{
    // The function returns before the box is open, so the timer lives on the heap and disposes of
    // itself after the answer.
    auto timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // No box is open yet: the timer goes on ticking every 10 ms until one is.
        if (!box)
            return;
        // The timer's own slot is running, so it is deleted later and not at once. Stopping it
        // before the action keeps another tick from running the action again if that processes
        // events.
        timer->deleteLater();
        timer->stop();
        action(box);
    });
    timer->start(10);
}

static QAbstractButton *buttonWithText(QMessageBox *box, const QString &text)
{
    // The text has to match exactly, mnemonic ampersand included. The result is null when no
    // button bears it, so data rows have to name existing buttons.
    const QList<QAbstractButton *> buttons = box->buttons();
    for (QAbstractButton *b : buttons) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Reaches the protected hook as the native event handler would.
class TestMainWindow : public AppMainWindow
{
public:
    using AppMainWindow::deviceMessageHook;
    using AppMainWindow::event;
};

// Records the types of the user events that reach a window.
class UserEventTypes : public QObject
{
public:
    QList<int> types;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The event is recorded but not swallowed: the filter returns false, so the window still
        // handles it.
        if (event->type() >= QEvent::User)
            types << event->type();
        return false;
    }
};

static int postedDeviceEventType(TestMainWindow *window)
{
    UserEventTypes filter;
    window->installEventFilter(&filter);
    NativeWindowMessage msg;
    msg.message = 537;
    msg.wParam = 1;
    long result = 0;
    window->deviceMessageHook(msg, &result);
    // The hook only posts its event, so the loop has to run while the filter is still installed.
    QCoreApplication::processEvents();
    window->removeEventFilter(&filter);
    // The first type recorded, or -1 if no user event arrived.
    return filter.types.value(0, -1);
}

class tst_ReloadPrompt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reloadAnswers_data();
    void reloadAnswers();
    void reloadTexts_data();
    void reloadTexts();
    void deletedAnswers_data();
    void deletedAnswers();
    void deletedTexts_data();
    void deletedTexts();
    void deviceChange_data();
    void deviceChange();
    void raiseWindow_data();
    void raiseWindow();
    void deviceEventHandled();
    void raiseActivates();

private:
    // Set in initTestCase() and compared in deviceEventHandled(); -1 means that no event was seen.
    int m_firstDeviceEventType = -1;
};

void tst_ReloadPrompt::initTestCase()
{
    // Qt Test calls initTestCase() before the test functions, so this is the first window of the
    // process whichever tests are selected.
    TestMainWindow first;
    m_firstDeviceEventType = postedDeviceEventType(&first);
}

void tst_ReloadPrompt::reloadAnswers_data()
{
    QTest::addColumn<int>("button"); // 0: the box ends otherwise
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(QMessageBox::Yes) << int(ReloadThis);
    QTest::newRow("yes-to-all") << int(QMessageBox::YesToAll) << int(ReloadEvery);
    QTest::newRow("no") << int(QMessageBox::No) << int(KeepThis);
    QTest::newRow("no-to-all") << int(QMessageBox::NoToAll) << int(KeepEvery);
    QTest::newRow("close") << int(QMessageBox::Close) << int(CloseThis);
    QTest::newRow("other") << 0 << int(KeepEvery);
}

void tst_ReloadPrompt::reloadAnswers()
{
    QFETCH(int, button);
    QFETCH(int, answer);
    // done(12345) ends the box with a result that belongs to none of its buttons. The prompt must
    // still give an answer, KeepEvery.
    answerNextBox([button](QMessageBox *box) {
        if (button)
            box->button(QMessageBox::StandardButton(button))->click();
        else
            box->done(12345);
    });
    QCOMPARE(int(reloadPrompt(FileName::fromString("/tmp/a/b.cpp"), false, nullptr)), answer);
}

void tst_ReloadPrompt::reloadTexts_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("text");
    QTest::newRow("unmodified")
        << false << "The file <i>main.cpp</i> has changed outside Vortane. Do you want to reload it?";
    QTest::newRow("modified")
        << true << "The unsaved file <i>main.cpp</i> has changed outside Vortane. "
                   "Do you want to reload it and discard your changes?";
    // The name is shown as text inside the markup.
    QTest::newRow("markup-in-name")
        << false << "The file <i>&lt;b&gt;m&amp;n&lt;i&gt;\u00e9.cpp</i> has changed outside "
                    "Vortane. Do you want to reload it?";
}

void tst_ReloadPrompt::reloadTexts()
{
    QFETCH(bool, modified);
    QFETCH(QString, text);
    // In the markup row the angle brackets and the ampersand must come out escaped in the message,
    // while the accented letter passes unchanged.
    const FileName file = FileName::fromString(
        QTest::currentDataTag() == QByteArray("markup-in-name")
            ? QString("/home/user/project/<b>m&n<i>\u00e9.cpp")
            : QString("/home/user/project/main.cpp"));
    QString seenText, seenDetails, seenTitle;
    QMessageBox::StandardButtons seenButtons;
    QAbstractButton *seenDefault = nullptr;
    QAbstractButton *yesToAll = nullptr;
    // Starts as an icon the prompt must not use, so a box that was never inspected fails the
    // check.
    QMessageBox::Icon seenIcon = QMessageBox::Critical;
    // Capturing by reference works because reloadPrompt() blocks until this has run. The box may
    // be gone once the prompt returns, so its values are copied out; the two button pointers are
    // later compared but not dereferenced.
    answerNextBox([&](QMessageBox *box) {
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenDetails = box->detailedText();
        seenButtons = box->standardButtons();
        seenDefault = box->defaultButton();
        yesToAll = box->button(QMessageBox::YesToAll);
        seenIcon = box->icon();
        box->button(QMessageBox::No)->click();
    });
    QCOMPARE(reloadPrompt(file, modified, nullptr), KeepThis);
    QCOMPARE(seenTitle, QString("File Changed"));
    QCOMPARE(seenText, text);
    // The message has just the file's name; the full path must be in the details.
    QCOMPARE(seenDetails, file.toUserOutput());
    QCOMPARE(seenButtons, QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No
                              | QMessageBox::NoToAll | QMessageBox::Close);
    QCOMPARE(seenDefault, yesToAll);
    QCOMPARE(seenIcon, QMessageBox::NoIcon);
}

void tst_ReloadPrompt::deletedAnswers_data()
{
    QTest::addColumn<QString>("button"); // "return", "escape" or a button's text
    QTest::addColumn<int>("answer");
    QTest::newRow("close") << "&Close" << int(RemovedClose);
    QTest::newRow("close-all") << "C&lose All" << int(RemovedCloseAll);
    QTest::newRow("save-as") << "Save &as..." << int(RemovedSaveAs);
    QTest::newRow("save") << "&Save" << int(RemovedSaveAgain);
    QTest::newRow("return-picks-default") << "return" << int(RemovedSaveAs);
    // Ending the box without a button counts as closing this one file, not all of them.
    QTest::newRow("ended-otherwise") << "done" << int(RemovedClose);
}

void tst_ReloadPrompt::deletedAnswers()
{
    QFETCH(QString, button);
    QFETCH(int, answer);
    answerNextBox([button](QMessageBox *box) {
        // "return" and "done" are handled apart; another value is looked up as the text of a
        // button.
        if (button == "return")
            QTest::keyClick(box, Qt::Key_Return);
        else if (button == "done")
            box->done(0);
        else
            buttonWithText(box, button)->click();
    });
    QCOMPARE(int(fileDeletedPrompt("/tmp/x.cpp", true, nullptr)), answer);
}

void tst_ReloadPrompt::deletedTexts_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("outside");
    QTest::addColumn<QString>("text");
    // The message shows the path with the platform's separators, so the expected text is converted
    // as well.
    const QString path = QDir::toNativeSeparators("/tmp/dir/x.cpp");
    QTest::newRow("outside") << "/tmp/dir/x.cpp" << true
                             << "The file " + path + " has been removed outside Vortane. "
                                "Do you want to save it under a different name, or close the editor?";
    QTest::newRow("inside") << "/tmp/dir/x.cpp" << false
                            << "The file " + path + " was removed. "
                               "Do you want to save it under a different name, or close the editor?";
    // Shown as it stands, not as markup.
    const QString markup = QDir::toNativeSeparators("/tmp/<img src=x><b>a</b>.cpp");
    QTest::newRow("markup-in-name")
        << "/tmp/<img src=x><b>a</b>.cpp" << true
        << "The file " + markup + " has been removed outside Vortane. "
           "Do you want to save it under a different name, or close the editor?";
}

void tst_ReloadPrompt::deletedTexts()
{
    QFETCH(QString, fileName);
    QFETCH(bool, outside);
    QFETCH(QString, text);
    QString seenText, seenTitle;
    QStringList seenButtons;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    Qt::TextFormat seenFormat = Qt::AutoText;
    answerNextBox([&](QMessageBox *box) {
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        seenFormat = box->textFormat();
        const QList<QAbstractButton *> buttons = box->buttons();
        // Pairs each text with the number of its role, so that a right label in a wrong role is
        // noticed.
        for (QAbstractButton *b : buttons)
            seenButtons << b->text() + ":" + QString::number(box->buttonRole(b));
        // The order of the buttons depends on the platform's dialog layout, so both lists are
        // sorted before they are compared.
        std::sort(seenButtons.begin(), seenButtons.end());
        box->done(0);
    });
    fileDeletedPrompt(fileName, outside, nullptr);
    // With PlainText the angle brackets in a path appear literally, whereas AutoText could take
    // them for HTML.
    QCOMPARE(seenFormat, Qt::PlainText);
    QCOMPARE(seenTitle, QString("File has been removed"));
    QCOMPARE(seenText, text);
    QCOMPARE(seenIcon, QMessageBox::Question);
    QStringList expected{"&Close:" + QString::number(QMessageBox::RejectRole),
                         "C&lose All:" + QString::number(QMessageBox::RejectRole),
                         "Save &as...:" + QString::number(QMessageBox::ActionRole),
                         "&Save:" + QString::number(QMessageBox::AcceptRole)};
    std::sort(expected.begin(), expected.end());
    QCOMPARE(seenButtons, expected);
}

void tst_ReloadPrompt::deviceChange_data()
{
    QTest::addColumn<uint>("message");
    QTest::addColumn<quintptr>("wParam");
    QTest::addColumn<bool>("posted");
    // 0x8001 and 0x4 each set one of the three lowest bits and lead to an event, while 0x8 sets
    // none of them. The last row has all three bits but another message number, so bits alone are
    // not enough.
    QTest::newRow("arrival") << 537u << quintptr(0x8000 | 0x1) << true;
    QTest::newRow("bit-2") << 537u << quintptr(0x4) << true;
    QTest::newRow("no-low-bits") << 537u << quintptr(0x8) << false;
    QTest::newRow("other-message") << 536u << quintptr(0x7) << false;
}

void tst_ReloadPrompt::deviceChange()
{
    QFETCH(uint, message);
    QFETCH(quintptr, wParam);
    QFETCH(bool, posted);
    TestMainWindow window;
    QSignalSpy spy(&window, &AppMainWindow::deviceChange);
    NativeWindowMessage msg;
    msg.message = message;
    msg.wParam = wParam;
    long result = 0;
    // The hook returns false whether or not it acts on the message. It is called twice to show
    // that two messages give two signals and are not merged into one.
    QVERIFY(!window.deviceMessageHook(msg, &result));
    QVERIFY(!window.deviceMessageHook(msg, &result));
    QCOMPARE(result, posted ? 1L : 0L);
    // Emitted from the event loop only.
    QCOMPARE(spy.count(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), posted ? 2 : 0);
}

void tst_ReloadPrompt::raiseWindow_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("expected");
    QTest::newRow("minimized") << int(Qt::WindowMinimized) << int(Qt::WindowNoState);
    // Raising clears the minimized flag but keeps the maximized one, so such a window comes back
    // maximized.
    QTest::newRow("minimized-maximized") << int(Qt::WindowMinimized | Qt::WindowMaximized)
                                         << int(Qt::WindowMaximized);
    QTest::newRow("maximized") << int(Qt::WindowMaximized) << int(Qt::WindowMaximized);
}

void tst_ReloadPrompt::raiseWindow()
{
    QFETCH(int, state);
    QFETCH(int, expected);
    AppMainWindow window;
    window.setWindowState(Qt::WindowStates(state));
    window.raiseWindow();
    QCOMPARE(int(window.windowState()), expected);
}

void tst_ReloadPrompt::deviceEventHandled()
{
    // The first window of the process gets the event type it asks for.
    QCOMPARE(m_firstDeviceEventType, int(QEvent::User) + 2);

    TestMainWindow window;
    // A later window may get another type, so only the lower bound is checked. The helper already
    // runs the event loop once; the spy is created after it, so that signal is not counted.
    const int type = postedDeviceEventType(&window);
    QVERIFY(type >= QEvent::User);
    QSignalSpy spy(&window, &AppMainWindow::deviceChange);
    QEvent event(static_cast<QEvent::Type>(type));
    // A new QEvent starts out accepted. Ignoring it first makes the check below prove that the
    // window accepted it.
    event.ignore();
    // The handler is called directly, so the signal is counted without running the event loop.
    QVERIFY(window.event(&event));
    QVERIFY(event.isAccepted());
    QCOMPARE(spy.count(), 1);
}

void tst_ReloadPrompt::raiseActivates()
{
    AppMainWindow window;
    QWidget other;
    window.show();
    other.show();
    // The other window has to be active first, or the last check could pass without raiseWindow()
    // having done anything.
    other.activateWindow();
    // Window activation is asynchronous, so both checks poll for a while instead of comparing
    // once.
    QTRY_COMPARE(QApplication::activeWindow(), &other);
    window.raiseWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &window);
}

QTEST_MAIN(tst_ReloadPrompt)

#include "tst_reloadprompt.moc"
