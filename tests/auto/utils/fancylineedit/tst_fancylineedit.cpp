/*
 * Tests a line edit that validates its text as it changes, shows the result through text colour
 * and tool tip, and can carry an icon button at either end. The same field can act as a filter
 * with a clear button, open menus from its buttons and keep a completion history. The tests create
 * fields on the stack, drive them with setText(), key events and button clicks, and check state,
 * geometry and signal counts. Small subclasses override the correction and after-validation hooks
 * to make those steps visible. The history test works on a settings file in a temporary directory,
 * registered with the completer class and unregistered at the end.
 */
#include <utils/fancylineedit.h>
#include <utils/historycompleter.h>

#include <QMenu>
#include <QProxyStyle>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <testlib/placeholderlook.h>

#include <QtTest>

using namespace Utils;

// The margin rule recognises this style by its class name.
class OxygenStyle : public QProxyStyle
{
    Q_OBJECT
};

// Records the order in which the validation steps reach the field.
class RecordingLineEdit : public FancyLineEdit
{
public:
    // Sets up the connections and the validation function before any text arrives, so the log
    // covers the first change completely.
    RecordingLineEdit()
    {
        connect(this, &FancyLineEdit::filterChanged, this, [this] { log << "filter"; });
        connect(this, &FancyLineEdit::validChanged, this, [this] { log << "validChanged"; });
        setValidationFunction([this](FancyLineEdit *, QString *message) {
            log << "validate";
            *message = "bad";
            // "x" is refused and other texts pass, so a test picks the outcome through the text.
            // The message is filled in either way.
            return text() != "x";
        });
        // Filter mode makes text changes arrive through filterChanged, which adds the first step
        // to the log.
        setFiltering(true);
    }

    // The test clears this between two changes to see the steps of one change alone.
    QStringList log;

protected:
    QString correctInput(const QString &text) const override
    {
        // The hook is const but has to append to the log. The cast is allowed because the recorded
        // object itself is not const. Returning the text unchanged means no correction takes
        // place.
        const_cast<RecordingLineEdit *>(this)->log << "correct";
        return text;
    }
    // The text is logged with the step, which shows what the hook receives at the end of the
    // chain.
    void afterValidation(const QString &text) override { log << "after:" + text; }
};

// Makes the first letter upper case, as a file-name field does.
class CapitalizingLineEdit : public FancyLineEdit
{
protected:
    // Turns "abc" into "Abc". The length stays the same here, so a cursor position from before the
    // correction still points to the same place.
    QString correctInput(const QString &text) const override
    {
        // The empty check comes first because at(0) needs at least one character. A text whose
        // first character is not lower case is returned as it is.
        if (text.isEmpty() || !text.at(0).isLower())
            return text;
        return text.at(0).toUpper() + text.mid(1);
    }
};

// Names the Active group explicitly, so the result does not depend on whether the widget is
// enabled or its window is active.
static QColor textColor(const QWidget &w)
{
    return w.palette().color(QPalette::Active, QPalette::Text);
}

// A new QPixmap has undefined content, so it is filled. The solid blue lets the paint test
// recognise the pixmap from single pixels.
static QPixmap pixmapOfSize(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::blue);
    return pixmap;
}

class tst_FancyLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void firstTextChangeValidates();
    void initialTextIsNeitherValidNorError();
    void initialTextEqualToShownText();
    void colorsRevalidate();
    void validChangedOnlyAcrossValid();
    void placeholderIsNoError();
    void validatorIsDefault();
    void validationStepOrder();
    void toolTipFollowsValidation();
    void correctionKeepsCursorAndIsSilent();
    void correctionKeepsCursorInsideText();
    void filterMode();
    void filterClearButtonAutoHides();
    void autoHideFollowsOnlyEmptiness();
    void filterOffKeepsButton();
    void buttonSignals();
    void returnOnFocusedButton();
    void iconButtonPaintsItsPixmap_data();
    void iconButtonPaintsItsPixmap();
    void iconButtonSize();
    void invalidReturnIsNotValidReturn();
    void buttonGeometry_data();
    void buttonGeometry();
    void filterOnShownFieldSizesClearButton();
    void textMargins_data();
    void textMargins();
    void menuPlacement_data();
    void menuPlacement();
    void menuStaysOnScreen();
    void menuMakesButtonOpaque();
    void historyCompleter();

private:
    // Holds the history file and is deleted with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

void tst_FancyLineEdit::initTestCase()
{
    // buttonSignals() reads Side values out of a QSignalSpy, which stores signal arguments as
    // variants and needs the type registered.
    qRegisterMetaType<FancyLineEdit::Side>();
    // Sends standard locations to test directories, away from the user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
    // A failure in initTestCase() stops the test functions from running, so the history test can
    // count on the directory.
    QVERIFY(m_dir.isValid());
}

void tst_FancyLineEdit::firstTextChangeValidates()
{
    FancyLineEdit edit;
    QSignalSpy validSpy(&edit, &FancyLineEdit::validChanged);
    // A new field is not valid until it has been validated. With neither a validation function nor
    // a validator any first text passes and is reported once; going on to "ab" stays valid and is
    // silent.
    QVERIFY(!edit.isValid());
    edit.setText("a");
    QVERIFY(edit.isValid());
    QCOMPARE(validSpy.count(), 1);
    QCOMPARE(validSpy.at(0).at(0).toBool(), true);
    edit.setText("ab");
    QCOMPARE(validSpy.count(), 1);
}

void tst_FancyLineEdit::initialTextIsNeitherValidNorError()
{
    FancyLineEdit edit;
    edit.setOkColor(Qt::darkGreen);
    edit.setErrorColor(Qt::magenta);
    edit.setValidationFunction([](FancyLineEdit *e, QString *message) {
        if (e->text() == "good")
            return true;
        *message = "wrong";
        return false;
    });
    // The function would refuse "abc", yet the initial text shows no error: ok colour and no tool
    // tip, while isValid() is still false.
    edit.setInitialText("abc");
    QCOMPARE(edit.text(), QString("abc"));
    QCOMPARE(edit.initialText(), QString("abc"));
    QVERIFY(!edit.isValid());
    QCOMPARE(edit.toolTip(), QString());
    QCOMPARE(textColor(edit), QColor(Qt::darkGreen));

    // One more character and the text is no longer the initial one, so the refusal now shows in
    // colour, tool tip and error message.
    edit.setText("abcd");
    QVERIFY(!edit.isValid());
    QCOMPARE(edit.toolTip(), QString("wrong"));
    QCOMPARE(edit.errorMessage(), QString("wrong"));
    QCOMPARE(textColor(edit), QColor(Qt::magenta));

    edit.setText("good");
    QVERIFY(edit.isValid());
    // A valid text also clears the message left by the earlier refusal.
    QCOMPARE(edit.errorMessage(), QString());
}

// Setting as initial text the text already shown changes no text, yet the
// field now shows its initial text.
void tst_FancyLineEdit::initialTextEqualToShownText()
{
    FancyLineEdit edit;
    edit.setValidationFunction([](FancyLineEdit *e, QString *message) {
        *message = "wrong";
        return e->text() == "abc";
    });
    edit.setText("abc");
    QVERIFY(edit.isValid());
    QSignalSpy validSpy(&edit, &FancyLineEdit::validChanged);
    // The text stays "abc" while the state moves from valid to initial. That is a move out of
    // valid, so validChanged(false) is expected once.
    edit.setInitialText("abc");
    QVERIFY(!edit.isValid());
    QCOMPARE(validSpy.count(), 1);
    QCOMPARE(validSpy.at(0).at(0).toBool(), false);

    edit.setText("x");
    QCOMPARE(edit.toolTip(), QString("wrong"));
    // The same step from an invalid state: the error tool tip and the error colour have to go,
    // although no text changed.
    edit.setInitialText("x");
    QCOMPARE(edit.toolTip(), QString());
    QCOMPARE(textColor(edit), edit.okColor());
}

void tst_FancyLineEdit::colorsRevalidate()
{
    FancyLineEdit edit;
    edit.setValidationFunction([](FancyLineEdit *e, QString *) { return e->text() != "bad"; });
    edit.setText("bad");
    // Red is the error colour as long as none has been set.
    QCOMPARE(textColor(edit), QColor(Qt::red));
    QSignalSpy validSpy(&edit, &FancyLineEdit::validChanged);
    // A new colour must show at once on the text already there. Validity stays the same, so no
    // signal is expected.
    edit.setErrorColor(Qt::blue);
    QCOMPARE(validSpy.count(), 0);
    QCOMPARE(edit.errorColor(), QColor(Qt::blue));
    QCOMPARE(textColor(edit), QColor(Qt::blue));

    edit.setText("fine");
    edit.setOkColor(Qt::darkCyan);
    QCOMPARE(edit.okColor(), QColor(Qt::darkCyan));
    QCOMPARE(textColor(edit), QColor(Qt::darkCyan));
}

// Only a move into or out of Valid is reported; the initial text is not valid.
void tst_FancyLineEdit::validChangedOnlyAcrossValid()
{
    FancyLineEdit edit;
    edit.setValidationFunction([](FancyLineEdit *e, QString *) { return e->text() == "good"; });
    edit.setInitialText("abc");
    QSignalSpy validSpy(&edit, &FancyLineEdit::validChanged);
    // The states run invalid, initial, valid, initial, invalid. The third step enters valid and
    // the fourth leaves it, which gives true and then false; the other moves are silent.
    edit.setText("bad");
    edit.setText("abc");
    edit.setText("good");
    edit.setText("abc");
    edit.setText("bad");
    QCOMPARE(validSpy.count(), 2);
    QCOMPARE(validSpy.at(0).at(0).toBool(), true);
    QCOMPARE(validSpy.at(1).at(0).toBool(), false);
}

// An empty field that does not validate shows its placeholder as the palette
// has it, not in the error colour.
void tst_FancyLineEdit::placeholderIsNoError()
{
    FancyLineEdit edit;
    edit.setValidationFunction([](FancyLineEdit *e, QString *) { return !e->text().isEmpty(); });
    // Going to "x" and back gives the field a real change to the empty text, so it is validated; a
    // new field is empty from the start.
    edit.setText("x");
    edit.clear();
    QVERIFY(!edit.isValid());
    edit.setPlaceholderText("WWWWWWWW");
    edit.resize(200, 30);
    const TestLib::PlaceholderLook look = TestLib::placeholderLook(&edit);
    QVERIFY2(!look.looksLikeError(), qPrintable(look.describe()));
    // Makes sure a placeholder was drawn at all; without visible ink the check above would say
    // nothing.
    QCOMPARE(look.ink.rgb() != look.background.rgb(), true);
}

void tst_FancyLineEdit::validatorIsDefault()
{
    FancyLineEdit edit;
    // With no validation function set, the field goes by its QValidator. "12" is merely the start
    // of a match for three digits and does not count as valid; "123" matches in full. The field is
    // the validator's parent and deletes it.
    edit.setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{3}"), &edit));
    edit.setText("12");
    QVERIFY(!edit.isValid());
    edit.setText("123");
    QVERIFY(edit.isValid());
}

void tst_FancyLineEdit::validationStepOrder()
{
    RecordingLineEdit edit;
    // The field was not valid before and "x" is refused, so no validChanged appears in the log.
    edit.setText("x");
    QCOMPARE(edit.log, QStringList({"filter", "validate", "correct", "after:x"}));

    // The first change always recolours; becoming valid is then reported.
    edit.log.clear();
    edit.setText("y");
    // validChanged comes before the correction, so a slot connected to it still sees the text as
    // it was entered.
    QCOMPARE(edit.log, QStringList({"filter", "validate", "validChanged", "correct", "after:y"}));
}

void tst_FancyLineEdit::toolTipFollowsValidation()
{
    FancyLineEdit edit;
    // The tool tip belongs to validation: this text is overwritten by the error message and does
    // not come back when the field becomes valid.
    edit.setToolTip("caller's tip");
    edit.setValidationFunction([](FancyLineEdit *e, QString *message) {
        if (e->text().isEmpty())
            *message = "empty";
        return !e->text().isEmpty();
    });
    // Called directly because the field is still empty and no text change would trigger it.
    edit.validate();
    QCOMPARE(edit.toolTip(), QString("empty"));
    edit.setText("a");
    QCOMPARE(edit.toolTip(), QString());
}

void tst_FancyLineEdit::correctionKeepsCursorAndIsSilent()
{
    CapitalizingLineEdit edit;
    QSignalSpy textSpy(&edit, &QLineEdit::textChanged);
    // Typing "e" emits textChanged once with the raw "e". Replacing it by "E" must not emit the
    // signal again, or listeners would handle one keystroke twice.
    QTest::keyClick(&edit, Qt::Key_E);
    QCOMPARE(edit.text(), QString("E"));
    QCOMPARE(edit.cursorPosition(), 1);
    QCOMPARE(textSpy.count(), 1);
    QCOMPARE(textSpy.at(0).at(0).toString(), QString("e"));

    edit.setText("abc");
    edit.setCursorPosition(2);
    edit.setText("xyz");
    QCOMPARE(edit.text(), QString("Xyz"));
    // setText() puts the cursor at the end, so the earlier position 2 is gone. The correction has
    // to keep the 3 that this leaves.
    QCOMPARE(edit.cursorPosition(), 3);
}

void tst_FancyLineEdit::correctionKeepsCursorInsideText()
{
    CapitalizingLineEdit edit;
    edit.setText("BC");
    edit.setCursorPosition(0);
    // The key inserts "a" before "BC" and moves the cursor to 1. Replacing "aBC" by "ABC" with a
    // plain setText() would throw the cursor to the end, at 3.
    QTest::keyClick(&edit, Qt::Key_A);
    QCOMPARE(edit.text(), QString("ABC"));
    QCOMPARE(edit.cursorPosition(), 1);
}

void tst_FancyLineEdit::filterMode()
{
    FancyLineEdit edit;
    // Set before filtering starts, so there is an old text that could wrongly be reported.
    edit.setText("start");
    edit.setFiltering(true);
    QSignalSpy filterSpy(&edit, &FancyLineEdit::filterChanged);
    QCOMPARE(edit.placeholderText(), QString("Filter"));
    QCOMPARE(edit.button(FancyLineEdit::Right)->toolTip(), QString("Clear text"));

    // The text that was there when filtering started is not reported.
    edit.validate();
    QCOMPARE(filterSpy.count(), 0);

    edit.clear();
    // Drops whatever clearing the field reported, so the counts below start at zero.
    filterSpy.clear();
    QTest::keyClick(&edit, Qt::Key_A);
    QCOMPARE(filterSpy.count(), 1);
    QCOMPARE(filterSpy.at(0).at(0).toString(), QString("a"));
    // Neither the same text again nor an extra validation may repeat the filter signal.
    edit.setText("a");
    edit.validate();
    QCOMPARE(filterSpy.count(), 1);

    // The clear button empties the field, and the filter signal follows with an empty string.
    edit.button(FancyLineEdit::Right)->click();
    QCOMPARE(edit.text(), QString());
    QCOMPARE(filterSpy.count(), 2);
    QCOMPARE(filterSpy.at(1).at(0).toString(), QString());
}

void tst_FancyLineEdit::filterClearButtonAutoHides()
{
    FancyLineEdit edit;
    edit.setFiltering(true);
    IconButton *clear = edit.button(FancyLineEdit::Right);
    QVERIFY(clear->hasAutoHide());
    // Auto-hide works through the opacity, not through widget visibility. The button stays laid
    // out and keeps its text margin while the field is empty.
    QVERIFY(!clear->isHidden());
    QCOMPARE(clear->iconOpacity(), 0.0f);
    edit.setText("q");
    QCOMPARE(clear->iconOpacity(), 1.0f);
    edit.setText("qq");
    QCOMPARE(clear->iconOpacity(), 1.0f);
    edit.clear();
    QCOMPARE(clear->iconOpacity(), 0.0f);

    // Switching auto-hide off makes the button opaque although the field is empty.
    edit.setAutoHideButton(FancyLineEdit::Right, false);
    QCOMPARE(clear->iconOpacity(), 1.0f);
}

// The opacity is set only when the field becomes empty or non-empty.
void tst_FancyLineEdit::autoHideFollowsOnlyEmptiness()
{
    FancyLineEdit edit;
    edit.setFiltering(true);
    IconButton *clear = edit.button(FancyLineEdit::Right);
    edit.setText("q");
    // A marker value: if the change from "q" to "qq" wrote the opacity again, 0.5 would turn into
    // 1.
    clear->setIconOpacity(0.5);
    edit.setText("qq");
    QCOMPARE(clear->iconOpacity(), 0.5f);
    edit.clear();
    QCOMPARE(clear->iconOpacity(), 0.0f);
    edit.setText("r");
    QCOMPARE(clear->iconOpacity(), 1.0f);
}

void tst_FancyLineEdit::filterOffKeepsButton()
{
    FancyLineEdit edit;
    edit.setFiltering(true);
    // Leaving filter mode takes away the clearing action, but the button and the placeholder text
    // stay.
    edit.setFiltering(false);
    edit.setText("keep");
    IconButton *clear = edit.button(FancyLineEdit::Right);
    QVERIFY(!clear->isHidden());
    QCOMPARE(edit.placeholderText(), QString("Filter"));
    clear->click();
    QCOMPARE(edit.text(), QString("keep"));
}

void tst_FancyLineEdit::buttonSignals()
{
    FancyLineEdit edit;
    // A click is reported twice, by the general signal with its side and by the signal of that
    // side. Neither button has been made visible; click() works without that.
    QSignalSpy sideSpy(&edit, &FancyLineEdit::buttonClicked);
    QSignalSpy leftSpy(&edit, &FancyLineEdit::leftButtonClicked);
    QSignalSpy rightSpy(&edit, &FancyLineEdit::rightButtonClicked);
    edit.button(FancyLineEdit::Left)->click();
    edit.button(FancyLineEdit::Right)->click();
    QCOMPARE(sideSpy.count(), 2);
    QCOMPARE(sideSpy.at(0).at(0).value<FancyLineEdit::Side>(), FancyLineEdit::Left);
    QCOMPARE(sideSpy.at(1).at(0).value<FancyLineEdit::Side>(), FancyLineEdit::Right);
    QCOMPARE(leftSpy.count(), 1);
    QCOMPARE(rightSpy.count(), 1);
    // By default a button takes no focus, so clicking it leaves the text cursor in the field.
    QCOMPARE(edit.button(FancyLineEdit::Left)->focusPolicy(), Qt::NoFocus);
}

void tst_FancyLineEdit::returnOnFocusedButton()
{
    FancyLineEdit edit;
    edit.setText("ok");
    edit.setButtonPixmap(FancyLineEdit::Left, pixmapOfSize(16));
    edit.setButtonVisible(FancyLineEdit::Left, true);
    edit.setButtonFocusPolicy(FancyLineEdit::Left, Qt::StrongFocus);
    QSignalSpy leftSpy(&edit, &FancyLineEdit::leftButtonClicked);
    QSignalSpy returnSpy(&edit, &QLineEdit::returnPressed);
    QSignalSpy validReturnSpy(&edit, &FancyLineEdit::validReturnPressed);
    // A key event that a button does not accept goes on to its parent. If that happened here, the
    // field would emit returnPressed as well and one key would do two things.
    QTest::keyClick(edit.button(FancyLineEdit::Left), Qt::Key_Return);
    QCOMPARE(leftSpy.count(), 1);
    QCOMPARE(returnSpy.count(), 0);
    // Enter on the keypad carries the keypad flag.
    QTest::keyClick(edit.button(FancyLineEdit::Left), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(leftSpy.count(), 2);
    QCOMPARE(returnSpy.count(), 0);

    // The counter-check: Return in the field itself is still reported.
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(validReturnSpy.count(), 1);
}

void tst_FancyLineEdit::iconButtonPaintsItsPixmap_data()
{
    QTest::addColumn<bool>("autoHide");
    QTest::addColumn<float>("opacity");
    QTest::addColumn<bool>("shown");

    QTest::newRow("auto-hide-transparent") << true << 0.0f << false;
    QTest::newRow("auto-hide-opaque") << true << 1.0f << true;
    // Without auto-hide the opacity does not apply.
    QTest::newRow("no-auto-hide") << false << 0.0f << true;
}

void tst_FancyLineEdit::iconButtonPaintsItsPixmap()
{
    QFETCH(bool, autoHide);
    QFETCH(float, opacity);
    QFETCH(bool, shown);

    IconButton button;
    button.setPixmap(pixmapOfSize(16));
    button.setAutoHide(autoHide);
    // Set after auto-hide, so the opacity under test is the last one written.
    button.setIconOpacity(opacity);
    button.resize(30, 30);
    // grab() renders the widget into a pixmap without showing it.
    const QImage image = button.grab().toImage();
    // The 16 px pixmap centred in 30 px leaves (30 - 16) / 2 = 7 px on each side and covers 7 to
    // 22. Pixel 15 lies inside it and pixel 2 outside.
    QCOMPARE(image.pixelColor(15, 15) == QColor(Qt::blue), shown);
    // Centred: the corners stay free.
    QVERIFY(image.pixelColor(2, 2) != QColor(Qt::blue));

    // Not the text cursor of the field around it.
    FancyLineEdit edit;
    QCOMPARE(edit.cursor().shape(), Qt::IBeamCursor);
    QCOMPARE(edit.button(FancyLineEdit::Left)->cursor().shape(), Qt::ArrowCursor);
}

void tst_FancyLineEdit::iconButtonSize()
{
    QPixmap pixmap = pixmapOfSize(32);
    // 32 device pixels at a ratio of 2 are 16 logical pixels, the unit size hints are given in.
    pixmap.setDevicePixelRatio(2);
    IconButton button;
    button.setPixmap(pixmap);
    QCOMPARE(button.sizeHint(), QSize(16, 16));
}

void tst_FancyLineEdit::invalidReturnIsNotValidReturn()
{
    FancyLineEdit edit;
    edit.setValidationFunction([](FancyLineEdit *e, QString *) { return e->text() != "bad"; });
    edit.setText("bad");
    QSignalSpy returnSpy(&edit, &QLineEdit::returnPressed);
    QSignalSpy validReturnSpy(&edit, &FancyLineEdit::validReturnPressed);
    QTest::keyClick(&edit, Qt::Key_Return);
    // QLineEdit still reports the key; the field holds back its own signal for an invalid text.
    QCOMPARE(returnSpy.count(), 1);
    QCOMPARE(validReturnSpy.count(), 0);
}

void tst_FancyLineEdit::buttonGeometry_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QRect>("left");
    QTest::addColumn<QRect>("right");
    // The last two columns hold the geometry after the field has grown from 200 to 300 px.
    QTest::addColumn<QRect>("leftWider");
    QTest::addColumn<QRect>("rightWider");

    // Left: 16 px pixmap, 24 px margin; Right: 8 px pixmap, 16 px margin; each button 4 px wider.
    QTest::newRow("left-to-right") << Qt::LeftToRight
            << QRect(0, 0, 28, 30) << QRect(180, 0, 20, 30)
            << QRect(0, 0, 28, 30) << QRect(280, 0, 20, 30);
    // Mirrored: the Left button sits at the right edge, at 200 - 28 = 172 and then 300 - 28 = 272,
    // while the Right button starts at 0.
    QTest::newRow("right-to-left") << Qt::RightToLeft
            << QRect(172, 0, 28, 30) << QRect(0, 0, 20, 30)
            << QRect(272, 0, 28, 30) << QRect(0, 0, 20, 30);
}

void tst_FancyLineEdit::buttonGeometry()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QRect, left);
    QFETCH(QRect, right);
    QFETCH(QRect, leftWider);
    QFETCH(QRect, rightWider);

    FancyLineEdit edit;
    edit.setLayoutDirection(direction);
    edit.resize(200, 30);
    edit.setButtonVisible(FancyLineEdit::Left, true);
    edit.setButtonVisible(FancyLineEdit::Right, true);
    edit.setButtonPixmap(FancyLineEdit::Left, pixmapOfSize(16));
    edit.setButtonPixmap(FancyLineEdit::Right, pixmapOfSize(8));
    // Checked before the field is shown, so the geometry must follow from the setters and not from
    // a later resize event.
    QCOMPARE(edit.button(FancyLineEdit::Left)->geometry(), left);
    QCOMPARE(edit.button(FancyLineEdit::Right)->geometry(), right);

    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.resize(300, 30);
    // The window system may apply the new size late, so the test waits for it before reading the
    // buttons.
    QTRY_COMPARE(edit.width(), 300);
    QCOMPARE(edit.button(FancyLineEdit::Left)->geometry(), leftWider);
    QCOMPARE(edit.button(FancyLineEdit::Right)->geometry(), rightWider);
}

// The clear button gets its pixmap before it is made visible: on a field already
// laid out it must still take the whole margin, not the 4 pixels of a hidden one.
void tst_FancyLineEdit::filterOnShownFieldSizesClearButton()
{
    FancyLineEdit edit;
    edit.resize(200, 30);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFiltering(true);
    IconButton *clear = edit.button(FancyLineEdit::Right);
    // Taken from the field instead of a fixed number, because the size of the clear icon is not
    // set by this test.
    const int margin = edit.textMargins().right();
    QVERIFY(margin > 0);
    QCOMPARE(clear->geometry(), QRect(edit.width() - margin - 4, 0, margin + 4, edit.height()));
}

void tst_FancyLineEdit::textMargins_data()
{
    QTest::addColumn<int>("pixmapSize");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("oxygen");
    QTest::addColumn<int>("margin");

    QTest::newRow("16px") << 16 << true << false << 24;
    QTest::newRow("16px-oxygen") << 16 << true << true << 24;
    QTest::newRow("8px") << 8 << true << false << 16;
    // The 8 px pixmap would get 16 px with another style; with Oxygen it gets the same 24 px as
    // the larger one.
    QTest::newRow("8px-oxygen") << 8 << true << true << 24;
    // A hidden button takes no room from the text, even though it has a pixmap.
    QTest::newRow("hidden") << 16 << false << false << 0;
}

void tst_FancyLineEdit::textMargins()
{
    QFETCH(int, pixmapSize);
    QFETCH(bool, visible);
    QFETCH(bool, oxygen);
    QFETCH(int, margin);

    FancyLineEdit edit;
    OxygenStyle style;
    if (oxygen)
        edit.setStyle(&style);
    edit.setButtonPixmap(FancyLineEdit::Right, pixmapOfSize(pixmapSize));
    edit.setButtonVisible(FancyLineEdit::Right, visible);
    QCOMPARE(edit.textMargins(), QMargins(0, 0, margin, 0));

    edit.setLayoutDirection(Qt::RightToLeft);
    // The Right button now lies on the left, so the same margin has to appear there and the right
    // side must be free.
    edit.setButtonVisible(FancyLineEdit::Right, visible);
    QCOMPARE(edit.textMargins(), QMargins(margin, 0, 0, 0));
    // Takes the local style off the field before the style is destroyed; it was declared later and
    // so goes first.
    edit.setStyle(nullptr);
}

void tst_FancyLineEdit::menuPlacement_data()
{
    QTest::addColumn<bool>("atBottom");
    QTest::addColumn<bool>("rightToLeft");

    QTest::newRow("below") << false << false;
    QTest::newRow("above") << true << false;
    QTest::newRow("below-rtl") << false << true;
    QTest::newRow("above-rtl") << true << true;
}

void tst_FancyLineEdit::menuPlacement()
{
    QFETCH(bool, atBottom);
    QFETCH(bool, rightToLeft);

    FancyLineEdit edit;
    edit.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    edit.setButtonPixmap(FancyLineEdit::Left, pixmapOfSize(16));
    edit.setButtonVisible(FancyLineEdit::Left, true);
    QMenu menu;
    menu.addAction("one");
    menu.addAction("two");
    edit.setButtonMenu(FancyLineEdit::Left, &menu);
    QSignalSpy clickSpy(&edit, &FancyLineEdit::buttonClicked);

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    edit.resize(200, 24);
    // At the bottom the 24 px high field leaves about 40 - 24 = 16 px below it, too little for two
    // menu entries, so the menu has to open upwards.
    edit.move(screen.left() + 300, atBottom ? screen.bottom() - 40 : screen.top() + 50);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));

    IconButton *button = edit.button(FancyLineEdit::Left);
    QPoint menuPos;
    // The menu runs its own event loop inside click(), so the timer must be set beforehand. It
    // fires once the menu is open, notes the position and closes the menu, which lets click()
    // return.
    QTimer::singleShot(0, &menu, [&] {
        menuPos = menu.pos();
        menu.close();
    });
    button->click();
    // A button with a menu opens it instead of reporting a click.
    QCOMPARE(clickSpy.count(), 0);

    const QSize sh = menu.sizeHint();
    const QRect r = button->rect();
    // QRect::bottom() is the last row inside the button, so adding 1 puts the menu directly below.
    // Above the button, the start is one menu height over its top edge, plus the same 1.
    if (atBottom)
        QCOMPARE(menuPos.y(), button->mapToGlobal(QPoint(0, -sh.height())).y() + 1);
    else
        QCOMPARE(menuPos.y(), button->mapToGlobal(QPoint(0, r.bottom())).y() + 1);
    // Right-to-left menus are aligned by their right edge, so the menu's width is subtracted from
    // the button's right side.
    if (rightToLeft)
        QCOMPARE(menuPos.x(), button->mapToGlobal(QPoint(r.right(), 0)).x() - sh.width());
    else
        QCOMPARE(menuPos.x(), button->mapToGlobal(QPoint(0, 0)).x());
}

// A menu that would leave the screen on the right is moved left to end at its edge.
void tst_FancyLineEdit::menuStaysOnScreen()
{
    FancyLineEdit edit;
    edit.setButtonPixmap(FancyLineEdit::Left, pixmapOfSize(16));
    edit.setButtonVisible(FancyLineEdit::Left, true);
    QMenu menu;
    menu.addAction("an action with a rather long text");
    edit.setButtonMenu(FancyLineEdit::Left, &menu);

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    edit.resize(200, 24);
    edit.move(screen.right() - 30, screen.top() + 50);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // Checks the setup: if the menu fitted to the right of the button, the test would prove
    // nothing about moving it.
    QVERIFY(edit.button(FancyLineEdit::Left)->mapToGlobal(QPoint(0, 0)).x()
            + menu.sizeHint().width() > screen.right());

    QPoint menuPos;
    QTimer::singleShot(0, &menu, [&] {
        menuPos = menu.pos();
        menu.close();
    });
    edit.button(FancyLineEdit::Left)->click();
    QCOMPARE(menuPos.x(), screen.right() - menu.sizeHint().width());
}

void tst_FancyLineEdit::menuMakesButtonOpaque()
{
    FancyLineEdit edit;
    edit.setAutoHideButton(FancyLineEdit::Left, true);
    // The field is empty, so auto-hide makes the button transparent.
    QCOMPARE(edit.button(FancyLineEdit::Left)->iconOpacity(), 0.0f);
    QMenu menu;
    // A button with a menu has to be visible even on an empty field, so setting the menu makes it
    // opaque. The menu is not opened here and needs no entries.
    edit.setButtonMenu(FancyLineEdit::Left, &menu);
    QCOMPARE(edit.button(FancyLineEdit::Left)->iconOpacity(), 1.0f);
}

void tst_FancyLineEdit::historyCompleter()
{
    QSettings settings(m_dir.filePath("history.ini"), QSettings::IniFormat);
    // The settings are shared by all completers through a static pointer, so it has to be taken
    // back before this local object is destroyed.
    HistoryCompleter::setSettings(&settings);
    // Seeds the history, newest entry first, under "CompleterHistory/" plus the key passed to the
    // field below.
    settings.setValue("CompleterHistory/field", QStringList({"older", "old"}));

    {
        FancyLineEdit edit;
        // With true as second argument the field starts with the newest entry, here "older".
        edit.setHistoryCompleter("field", true);
        QCOMPARE(edit.text(), QString("older"));
        QVERIFY(qobject_cast<HistoryCompleter *>(edit.completer()));

        QCompleter other;
        QCompleter *history = edit.completer();
        edit.setSpecialCompleter(&other);
        // The special completer replaced the history completer for a while. This call brings the
        // first one back and ignores the new key, so "field" remains the key that is written.
        edit.setHistoryCompleter("another", false);
        QCOMPARE(edit.completer(), history);

        edit.setText("typed");
        // Emitted by hand in place of Return or a loss of focus.
        emit edit.editingFinished();
        // Stored only once the event loop delivers the notification.
        QCOMPARE(settings.value("CompleterHistory/field").toStringList().first(), QString("older"));
        QCoreApplication::processEvents();
        QCOMPARE(settings.value("CompleterHistory/field").toStringList(),
                 QStringList({"typed", "older", "old"}));
        // Not followed by editingFinished: the end of this block destroys the field, and that
        // alone must store the text.
        edit.setText("on close");
    }
    QCOMPARE(settings.value("CompleterHistory/field").toStringList().first(), QString("on close"));

    FancyLineEdit plain;
    plain.setHistoryCompleter("field");
    // Without the second argument nothing is restored, although the history now has entries.
    QCOMPARE(plain.text(), QString());
    HistoryCompleter::setSettings(nullptr);
}

QTEST_MAIN(tst_FancyLineEdit)

#include "tst_fancylineedit.moc"
