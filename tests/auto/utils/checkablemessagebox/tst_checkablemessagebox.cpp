/*
 * Drives CheckableMessageBox without a user and checks what it shows, returns and stores. The
 * static calls under test block in the box's own event loop, so a BoxAnswerer has to exist before
 * the call; it finds the open box, runs the test's action on it and notes that a box was seen.
 * Actions copy what they see into local variables, which the test compares once the call has
 * returned. Suppressed questions live in a QSettings file that init replaces before each test
 * function or data row, so no answer carries over.
 */
#include <utils/checkablemessagebox.h>

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace Utils;

using Button = QDialogButtonBox::StandardButton;

// Acts on the next modal box from the event loop, so that no test waits for a click.
class BoxAnswerer : public QObject
{
public:
    // The timer keeps firing while the box blocks the test. The cast gives null as long as no
    // window is modal or the modal one is of another type, and the search then goes on 10 ms
    // later.
    explicit BoxAnswerer(std::function<void(CheckableMessageBox *)> action)
        : m_action(std::move(action))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto box = qobject_cast<CheckableMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before the action, so that it runs once even if it enters an event loop
            // itself. Nothing of the box is touched after the action, which may have deleted it.
            m_timer.stop();
            m_shown = true;
            m_action(box);
        });
        m_timer.start(10);
    }
    bool shown() const { return m_shown; }

private:
    std::function<void(CheckableMessageBox *)> m_action;
    QTimer m_timer;
    // Stays false when no box came up. Tests that expect a box check this before they look at the
    // values their action captured.
    bool m_shown = false;
};

class tst_CheckableMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void askUnlessSuppressed_data();
    void askUnlessSuppressed();
    void suppressedQuestionIsNotShown();
    void storedFalseDoesNotSuppress_data();
    void storedFalseDoesNotSuppress();
    void resetSuppressedQuestions();
    void nullSettings();
    void informationWritesCheckState();
    void pixmapLabelVisibility();
    void defaultButton();
    void construction();
    void parentDestroyedWhileShown_data();
    void parentDestroyedWhileShown();
    void questionLooks_data();
    void questionLooks();

private:
    // Declared before m_settings and so destroyed after it: the settings can still write their
    // file before the folder is removed.
    QTemporaryDir m_dir;
    QScopedPointer<QSettings> m_settings;
};

void tst_CheckableMessageBox::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_CheckableMessageBox::init()
{
    // A file per test function and data row, such as "askUnlessSuppressedticked-yes.ini". Without
    // a data row the tag is null and adds nothing to the name.
    m_settings.reset(new QSettings(m_dir.filePath(QTest::currentTestFunction()
                                                  + QString(QTest::currentDataTag()) + ".ini"),
                                   QSettings::IniFormat));
    m_settings->clear();
}

// The answer is remembered only when the box is ticked and Yes is clicked. A ticked No is returned
// but not stored, and Escape gives NoButton whatever the check box says.
void tst_CheckableMessageBox::askUnlessSuppressed_data()
{
    QTest::addColumn<bool>("tick");
    QTest::addColumn<int>("answer"); // -1: Escape
    QTest::addColumn<int>("expectedResult");
    QTest::addColumn<bool>("remembered");
    QTest::newRow("ticked-yes") << true << int(QDialogButtonBox::Yes) << int(QDialogButtonBox::Yes) << true;
    QTest::newRow("unticked-yes") << false << int(QDialogButtonBox::Yes) << int(QDialogButtonBox::Yes) << false;
    QTest::newRow("ticked-no") << true << int(QDialogButtonBox::No) << int(QDialogButtonBox::No) << false;
    QTest::newRow("ticked-escape") << true << -1 << int(QDialogButtonBox::NoButton) << false;
}

void tst_CheckableMessageBox::askUnlessSuppressed()
{
    QFETCH(bool, tick);
    QFETCH(int, answer);
    QFETCH(int, expectedResult);
    QFETCH(bool, remembered);

    QString seenText, seenCheckBoxText;
    // No button has this value, and NoButton is 0, so the comparison below fails unless the action
    // has set it.
    int seenDefault = -2;
    // Compared after the call rather than in here, because a failed QCOMPARE returns only from the
    // function it stands in.
    BoxAnswerer answerer([&](CheckableMessageBox *box) {
        seenText = box->text();
        seenCheckBoxText = box->checkBoxText();
        seenDefault = box->defaultButton();
        box->setChecked(tick);
        if (answer == -1)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(Button(answer))->click();
    });
    const Button result = CheckableMessageBox::askUnlessSuppressed(
        nullptr, "Title", "Remove all?", m_settings.data(), "RemoveAllBreakpoints");
    QVERIFY(answerer.shown());
    QCOMPARE(seenText, QString("Remove all?"));
    QCOMPARE(seenCheckBoxText, QString("Do not &ask again"));
    QCOMPARE(seenDefault, int(QDialogButtonBox::No));
    QCOMPARE(int(result), expectedResult);
    QCOMPARE(m_settings->value("DoNotAskAgain/RemoveAllBreakpoints").isValid(), remembered);
    QCOMPARE(CheckableMessageBox::shouldAsk(m_settings.data(), "RemoveAllBreakpoints"), !remembered);
    QCOMPARE(CheckableMessageBox::anyQuestionSuppressed(m_settings.data()), remembered);
}

void tst_CheckableMessageBox::suppressedQuestionIsNotShown()
{
    CheckableMessageBox::suppressQuestion(m_settings.data(), "RemoveAllWatchers");
    QCOMPARE(m_settings->value("DoNotAskAgain/RemoveAllWatchers"), QVariant(true));
    BoxAnswerer answerer([](CheckableMessageBox *box) { box->reject(); });
    // No is the default button and Yes the last argument. Getting Yes back shows that a suppressed
    // question answers with the last argument and not with the default button.
    const Button result = CheckableMessageBox::askUnlessSuppressed(
        nullptr, "Title", "Text", m_settings.data(), "RemoveAllWatchers",
        QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::No, QDialogButtonBox::Yes);
    QCOMPARE(result, QDialogButtonBox::Yes);
    // Leaves time for several turns of the 10 ms timer, so a box that was opened without blocking
    // would be noticed too.
    QTest::qWait(50);
    QVERIFY(!answerer.shown());
}

void tst_CheckableMessageBox::storedFalseDoesNotSuppress_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("false") << QVariant(false);
    // An INI file holds text, so a stored false can come back as a string. Both strings turn into
    // false as a bool, while a mere check for the key's presence would suppress the question.
    QTest::newRow("zero-string") << QVariant("0");
    QTest::newRow("false-string") << QVariant("false");
}

void tst_CheckableMessageBox::storedFalseDoesNotSuppress()
{
    QFETCH(QVariant, stored);
    m_settings->setValue("DoNotAskAgain/Key", stored);
    // Sits one group deeper, so although it is true it must not count as a suppressed question.
    m_settings->setValue("DoNotAskAgain/Sub/Nested", true);
    QVERIFY(CheckableMessageBox::shouldAsk(m_settings.data(), "Key"));
    QVERIFY(!CheckableMessageBox::anyQuestionSuppressed(m_settings.data()));
}

void tst_CheckableMessageBox::resetSuppressedQuestions()
{
    CheckableMessageBox::suppressQuestion(m_settings.data(), "A");
    CheckableMessageBox::suppressQuestion(m_settings.data(), "B");
    // A key of another group, which the reset has to leave alone.
    m_settings->setValue("Other/Key", 1);
    QVERIFY(CheckableMessageBox::anyQuestionSuppressed(m_settings.data()));
    CheckableMessageBox::resetSuppressedQuestions(m_settings.data());
    QVERIFY(!CheckableMessageBox::anyQuestionSuppressed(m_settings.data()));
    QVERIFY(CheckableMessageBox::shouldAsk(m_settings.data(), "A"));
    QVERIFY(CheckableMessageBox::shouldAsk(m_settings.data(), "B"));
    QCOMPARE(m_settings->value("Other/Key"), QVariant(1));
}

void tst_CheckableMessageBox::nullSettings()
{
    // Each expected message covers one call and has to be registered before it; the test fails if
    // the message does not come. The calls must still return the answers of a store with nothing
    // in it.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"settings\""));
    QVERIFY(CheckableMessageBox::shouldAsk(nullptr, "Key"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"settings\""));
    QVERIFY(!CheckableMessageBox::anyQuestionSuppressed(nullptr));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"settings\""));
    CheckableMessageBox::resetSuppressedQuestions(nullptr);
    // No message is expected for this one; it only has to return.
    CheckableMessageBox::suppressQuestion(nullptr, "Key");
}

void tst_CheckableMessageBox::informationWritesCheckState()
{
    // Goes in as the initial state of the check box and comes out as its final one, so it starts
    // true and the action unticks the box.
    bool checked = true;
    QString seenCheckBoxText;
    bool seenIcon = false;
    BoxAnswerer answerer([&](CheckableMessageBox *box) {
        seenCheckBoxText = box->checkBoxText();
        seenIcon = !box->iconPixmap().isNull();
        QVERIFY(box->isChecked());
        box->setChecked(false);
        box->button(QDialogButtonBox::Ok)->click();
    });
    const Button result = CheckableMessageBox::information(
        nullptr, "Notice", "Something happened.", "&Show this message again.", &checked);
    QCOMPARE(result, QDialogButtonBox::Ok);
    QCOMPARE(seenCheckBoxText, QString("&Show this message again."));
    QVERIFY(seenIcon);
    QVERIFY(!checked);
}

void tst_CheckableMessageBox::pixmapLabelVisibility()
{
    CheckableMessageBox box;
    // Child widgets count as hidden until their window is shown. Without this the first check
    // would pass even for a label that nobody hid.
    box.show();
    // Children are listed in the order they were added, so this relies on the pixmap label coming
    // first and, in construction(), the message label second.
    QLabel *pixmapLabel = box.findChildren<QLabel *>().first();
    QVERIFY(pixmapLabel->isHidden());
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    box.setIconPixmap(pixmap);
    QVERIFY(!pixmapLabel->isHidden());
    QCOMPARE(box.iconPixmap().size(), QSize(16, 16));
    box.setIconPixmap(QPixmap());
    QVERIFY(pixmapLabel->isHidden());
    QVERIFY(box.iconPixmap().isNull());
}

void tst_CheckableMessageBox::defaultButton()
{
    CheckableMessageBox box;
    QCOMPARE(box.standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    box.setDefaultButton(QDialogButtonBox::Cancel);
    QCOMPARE(box.defaultButton(), QDialogButtonBox::Cancel);
    // Help is not among the box's buttons, so the request is ignored and Cancel stays the default.
    box.setDefaultButton(QDialogButtonBox::Help);
    QCOMPARE(box.defaultButton(), QDialogButtonBox::Cancel);
    QVERIFY(!box.button(QDialogButtonBox::Help));
    QCOMPARE(box.clickedStandardButton(), QDialogButtonBox::NoButton);
}

void tst_CheckableMessageBox::construction()
{
    CheckableMessageBox box;
    QVERIFY(box.isModal());
    QVERIFY(!(box.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(box.checkBoxText(), QString("Do not ask again"));
    QVERIFY(!box.isChecked());
    // The same values have to be reachable by property name, for reading and for writing.
    QCOMPARE(box.property("checkBoxText").toString(), QString("Do not ask again"));
    box.setProperty("text", "Hello");
    QCOMPARE(box.text(), QString("Hello"));
    QCOMPARE(CheckableMessageBox::doNotShowAgainText(), QString("Do not &show again"));

    auto message = box.findChildren<QLabel *>().at(1);
    QCOMPARE(message->text(), QString("Hello"));
    QVERIFY(message->openExternalLinks());
    QVERIFY(message->wordWrap());
    QCOMPARE(message->textInteractionFlags(),
             Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
}

// The owner of the box may go away while the box runs its own event loop
// (a view closed by a finished process); the box goes with it.
void tst_CheckableMessageBox::parentDestroyedWhileShown_data()
{
    QTest::addColumn<bool>("information");
    QTest::newRow("askUnlessSuppressed") << false;
    QTest::newRow("information") << true;
}

void tst_CheckableMessageBox::parentDestroyedWhileShown()
{
    QFETCH(bool, information);
    auto parent = new QWidget;
    // Sets up the state in which a yes would be remembered, then deletes the parent and with it
    // the box. The blocked call has to return without reading the check box or the focused button
    // of the deleted box, and the action itself must not use box after the delete.
    BoxAnswerer answerer([&](CheckableMessageBox *box) {
        box->setChecked(true);
        box->button(information ? QDialogButtonBox::Ok : QDialogButtonBox::Yes)->setFocus();
        delete parent;
    });
    // Starts as a button the test does not expect, so NoButton has to come from the call.
    Button result = QDialogButtonBox::Ok;
    bool checked = false;
    if (information) {
        result = CheckableMessageBox::information(parent, "Notice", "Text", "Show again", &checked);
    } else {
        result = CheckableMessageBox::askUnlessSuppressed(parent, "Title", "Text",
                                                          m_settings.data(), "Key");
    }
    QVERIFY(answerer.shown());
    QCOMPARE(result, QDialogButtonBox::NoButton);
    // The box was ticked before it went away, so true here would mean that information() wrote a
    // state nobody had confirmed.
    QVERIFY(!checked);
    QVERIFY(CheckableMessageBox::shouldAsk(m_settings.data(), "Key"));
}

void tst_CheckableMessageBox::questionLooks_data()
{
    // Uses the same rows, since both tests need only the choice between the two static calls.
    parentDestroyedWhileShown_data();
}

void tst_CheckableMessageBox::questionLooks()
{
    QFETCH(bool, information);
    const QImage questionIcon = QMessageBox::standardIcon(QMessageBox::Question).toImage();
    const QImage informationIcon = QMessageBox::standardIcon(QMessageBox::Information).toImage();
    // With equal icons the comparison below could not tell the two kinds of box apart.
    QVERIFY(questionIcon != informationIcon);
    QImage seenIcon;
    bool checkBoxShown = false;
    // Kept as bare addresses for the comparison at the end; neither pointer is followed after the
    // box has closed.
    QWidget *seenFocus = nullptr;
    QPushButton *defaultPush = nullptr;
    BoxAnswerer answerer([&](CheckableMessageBox *box) {
        seenIcon = box->iconPixmap().toImage();
        // Has to be asked while the box is open, since a widget in a closed window is not visible.
        checkBoxShown = box->findChild<QCheckBox *>()->isVisible();
        seenFocus = box->focusWidget();
        defaultPush = box->button(QDialogButtonBox::No);
        box->reject();
    });
    if (information) {
        bool checked = false;
        CheckableMessageBox::information(nullptr, "Notice", "Text", "Show again", &checked,
                                         QDialogButtonBox::Yes | QDialogButtonBox::No,
                                         QDialogButtonBox::No);
    } else {
        CheckableMessageBox::askUnlessSuppressed(nullptr, "Title", "Text", m_settings.data(), "Key");
    }
    QVERIFY(answerer.shown());
    QVERIFY(seenIcon == (information ? informationIcon : questionIcon));
    QVERIFY(checkBoxShown);
    // If the box had no such button and no focus, two null pointers would compare equal below.
    QVERIFY(defaultPush);
    QCOMPARE(seenFocus, defaultPush);
}

QTEST_MAIN(tst_CheckableMessageBox)

#include "tst_checkablemessagebox.moc"
