/*
 * Operates the dialog for magic rules as a user would: child widgets are found by object name,
 * filled in and clicked, and the outcome is read from the dialog's result, its widgets,
 * resultMagicData() or the error box. One group of tests types values and expects a rule or a
 * message; another starts from a finished rule and expects it back unchanged. The rest cover the
 * switch between recommended and custom range and priority. Since the widgets are found by name at
 * run time, renaming one in the form breaks these tests without a compile error.
 */
#include <core/mimetypemagicdialog.h>

#include <testlib/shownplaintext.h>

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

using namespace Core::Internal;
using Utils::Internal::MimeMagicRule;

class tst_MimeTypeMagicDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void cancel();
    void acceptIfValid_data();
    void acceptIfValid();
    void recommendedValues();
    void customValuesComeBack();
    void fillFromMagicData_data();
    void fillFromMagicData();
};

// Searches all levels below the dialog. The result is null when no widget has both the name and
// the class, and the callers use it directly, so names and classes must match the form.
template <typename T>
static T *child(QDialog &dialog, const char *name)
{
    return dialog.findChild<T *>(QLatin1String(name));
}

// The member order matters: range() fills the struct by position.
struct Range
{
    int start;
    int end;
    int priority;
};

static Range range(QDialog &dialog)
{
    return {child<QSpinBox>(dialog, "startRangeSpinBox")->value(),
            child<QSpinBox>(dialog, "endRangeSpinBox")->value(),
            child<QSpinBox>(dialog, "prioritySpinBox")->value()};
}

// Range has no comparison operator; as text, such as "0:200 @50", one QCOMPARE covers all three
// numbers and prints them on failure.
static QString describe(const Range &r)
{
    return QString::fromLatin1("%1:%2 @%3").arg(r.start).arg(r.end).arg(r.priority);
}

void tst_MimeTypeMagicDialog::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// QDesktopServices calls the handler by method name, so open() has to be a slot that takes a QUrl.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

void tst_MimeTypeMagicDialog::form()
{
    MimeTypeMagicDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("Add Magic Header"));
    QCOMPARE(dialog.size(), QSize(582, 419));
    // focusWidget() names the child that will get the focus once the window is active, so the
    // dialog need not be shown for this.
    QCOMPARE(dialog.focusWidget(), child<QWidget>(dialog, "valueLineEdit"));

    // The link goes to the desktop's URL handler.
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    emit child<QLabel>(dialog, "informationLabel")->linkActivated("https://example.org/mime");
    // The handler is global to the process and catcher is local. Unsetting it before the
    // comparison matters, because a failing QCOMPARE returns right away.
    QDesktopServices::unsetUrlHandler("https");
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl("https://example.org/mime")});
}

void tst_MimeTypeMagicDialog::cancel()
{
    MimeTypeMagicDialog dialog;
    // A dialog that was not shown is invisible anyway, and the check at the end would say nothing.
    dialog.show();
    child<QLineEdit>(dialog, "valueLineEdit")->setText("abc");
    child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

void tst_MimeTypeMagicDialog::acceptIfValid_data()
{
    // The index in the type selector is one below the rule's type number; -1 selects no type. An
    // empty error means that OK has to accept the dialog.
    QTest::addColumn<int>("typeIndex");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("error");

    QTest::newRow("valid-string") << 0 << "abc" << "" << "";
    QTest::newRow("valid-string-mask") << 0 << "ab" << "0xff0f" << "";
    QTest::newRow("valid-byte") << 8 << "0x7f" << "" << "";
    QTest::newRow("empty-value") << 0 << "" << "" << "Invalid empty magic rule value";
    QTest::newRow("number-not-a-number")
        << 2 << "abc" << "" << "Invalid magic rule value \"abc\"";
    // 0x1ff is 511, more than the 255 a byte can hold.
    QTest::newRow("byte-out-of-range")
        << 8 << "0x1ff" << "" << "Invalid magic rule value \"0x1ff\"";
    QTest::newRow("mask-without-0x") << 0 << "ab" << "ffff" << "Invalid magic rule mask \"ffff\"";
    // One hex digit is only half a byte. In the next row the mask is well formed, but its one byte
    // does not match the two bytes of "ab".
    QTest::newRow("mask-too-short") << 0 << "a" << "0xf" << "Invalid magic rule mask \"0xf\"";
    QTest::newRow("mask-size") << 0 << "ab" << "0xff" << "Invalid magic rule mask size \"0xff\"";
    QTest::newRow("bad-regexp") << 1 << "(ab" << "" << "Invalid magic rule regexp value \"(ab\"";
    QTest::newRow("no-type") << -1 << "abc" << "" << "Internal error: Type is invalid";
    // What is typed reaches the rule as UTF-8 (value) and Latin-1 (mask) bytes.
    QTest::newRow("valid-string-non-ascii") << 0 << "\u00e9" << "0xff0f" << "";
    QTest::newRow("number-non-ascii") << 2 << "\u00e9" << "" << "Invalid magic rule value \"\u00e9\"";
    QTest::newRow("mask-non-ascii")
        << 0 << "ab" << "0x\u00e9" << "Invalid magic rule mask \"0x\u00e9\"";
    QTest::newRow("value-with-markup")
        << 1 << "(<b>x</b>" << "" << "Invalid magic rule regexp value \"(<b>x</b>\"";
}

// OK keeps the dialog open with the rule's own message until the rule is valid.
void tst_MimeTypeMagicDialog::acceptIfValid()
{
    QFETCH(int, typeIndex);
    QFETCH(QString, value);
    QFETCH(QString, mask);
    QFETCH(QString, error);

    MimeTypeMagicDialog dialog;
    dialog.show();
    child<QComboBox>(dialog, "typeSelector")->setCurrentIndex(typeIndex);
    child<QLineEdit>(dialog, "valueLineEdit")->setText(value);
    child<QLineEdit>(dialog, "maskLineEdit")->setText(mask);

    QString shownTitle;
    QString shownText;
    // Has to be armed before the click: the error box runs its own event loop inside click(), and
    // the timer fires there to read and close it. Without it the test would hang in that loop.
    QTimer::singleShot(0, &dialog, [&] {
        if (auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shownTitle = box->windowTitle();
            // What the user reads: what was typed is not taken for markup.
            shownText = TestLib::shownPlainText(box->text(), box->textFormat()).text;
            box->accept();
        }
    });
    child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    // With valid input no box ran a loop and the timer is still pending. It fires here, finds no
    // message box and leaves both strings empty, which matches the empty error.
    QCoreApplication::processEvents();

    QCOMPARE(shownText, error);
    if (error.isEmpty()) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        const MagicData result = dialog.resultMagicData();
        QVERIFY(result.rule.isValid());
        QCOMPARE(int(result.rule.type()), typeIndex + 1);
        QCOMPARE(result.rule.value(), value.toUtf8());
        QCOMPARE(result.priority, 50);
    } else {
        QCOMPARE(shownTitle, QString("Error"));
        QVERIFY(dialog.isVisible());
        // A refused rule must not cost the user the text already typed.
        QCOMPARE(child<QLineEdit>(dialog, "valueLineEdit")->text(), value);
    }
}

void tst_MimeTypeMagicDialog::recommendedValues()
{
    MimeTypeMagicDialog dialog;
    auto selector = child<QComboBox>(dialog, "typeSelector");
    auto box = child<QGroupBox>(dialog, "useRecommendedGroupBox");
    QVERIFY(box->isChecked());
    QVERIFY(!child<QSpinBox>(dialog, "endRangeSpinBox")->isEnabled());
    QVERIFY(!child<QWidget>(dialog, "noteLabel")->isEnabled());

    selector->setCurrentIndex(1);
    // Qt emits activated() for a choice made by the user, not for setCurrentIndex(), so the test
    // sends it by hand.
    emit selector->activated(1);
    QCOMPARE(describe(range(dialog)), QString("0:200 @50"));
    selector->setCurrentIndex(4);
    emit selector->activated(4);
    QCOMPARE(describe(range(dialog)), QString("0:0 @50"));

    // Unchecked, picking a type leaves the spin boxes alone.
    box->setChecked(false);
    QVERIFY(child<QSpinBox>(dialog, "endRangeSpinBox")->isEnabled());
    QVERIFY(child<QWidget>(dialog, "noteLabel")->isEnabled());
    child<QSpinBox>(dialog, "endRangeSpinBox")->setValue(7);
    selector->setCurrentIndex(1);
    emit selector->activated(1);
    // Type 1 recommends an end of 200, as seen above, but the 7 entered by hand stays.
    QCOMPARE(describe(range(dialog)), QString("0:7 @50"));

    box->setChecked(true);
    QVERIFY(!child<QSpinBox>(dialog, "prioritySpinBox")->isEnabled());
    QVERIFY(!child<QWidget>(dialog, "noteLabel")->isEnabled());
}

void tst_MimeTypeMagicDialog::customValuesComeBack()
{
    MimeTypeMagicDialog dialog;
    auto box = child<QGroupBox>(dialog, "useRecommendedGroupBox");
    box->setChecked(false);
    QCOMPARE(describe(range(dialog)), QString("0:0 @50"));

    child<QSpinBox>(dialog, "startRangeSpinBox")->setValue(3);
    child<QSpinBox>(dialog, "endRangeSpinBox")->setValue(40);
    child<QSpinBox>(dialog, "prioritySpinBox")->setValue(80);
    box->setChecked(true);
    // Checking the box shows the recommended values while the dialog remembers the custom ones;
    // unchecking brings back 3:40 @80.
    QCOMPARE(describe(range(dialog)), QString("0:0 @50"));
    box->setChecked(false);
    QCOMPARE(describe(range(dialog)), QString("3:40 @80"));
}

void tst_MimeTypeMagicDialog::fillFromMagicData_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("mask");
    QTest::addColumn<QString>("shownMask");

    QTest::newRow("string-no-mask") << int(MimeMagicRule::String) << QByteArray("abc")
                                    << QByteArray() << "";
    // Two bytes of 0xff mask out nothing of "ab", so the mask is shown as an empty field.
    QTest::newRow("string-all-ff") << int(MimeMagicRule::String) << QByteArray("ab")
                                   << QByteArray("0xffff") << "";
    QTest::newRow("string-partial") << int(MimeMagicRule::String) << QByteArray("ab")
                                    << QByteArray("0xff0f") << "0xff0f";
    // Only a string rule's mask turns into "no mask".
    QTest::newRow("big16-all-ff") << int(MimeMagicRule::Big16) << QByteArray("0x1234")
                                  << QByteArray("0xffff") << "0xffff";
    QTest::newRow("big16-mask") << int(MimeMagicRule::Big16) << QByteArray("0x1234")
                                << QByteArray("0xff00") << "0xff00";
}

// Editing opens with the rule's own range and priority and the mask as entered.
void tst_MimeTypeMagicDialog::fillFromMagicData()
{
    QFETCH(int, type);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, mask);
    QFETCH(QString, shownMask);

    // Start 4, end 9 and priority 70 all differ from the initial 0:0 @50, so a value the dialog
    // does not take over is noticed.
    const MimeMagicRule rule(MimeMagicRule::Type(type), value, 4, 9, mask);
    QVERIFY(rule.isValid());
    const MagicData data(rule, 70);
    QCOMPARE(QString::fromLatin1(MagicData::maskForDisplay(rule)), shownMask);

    MimeTypeMagicDialog dialog;
    dialog.fillFromMagicData(data);
    // With the box checked the recommended numbers would replace those of the rule.
    QVERIFY(!child<QGroupBox>(dialog, "useRecommendedGroupBox")->isChecked());
    QCOMPARE(child<QLineEdit>(dialog, "maskLineEdit")->text(), shownMask);
    QCOMPARE(child<QComboBox>(dialog, "typeSelector")->currentIndex(), type - 1);
    QCOMPARE(describe(range(dialog)), QString("4:9 @70"));
    // For the string-all-ff row the mask field is empty, yet the rule built from it has to compare
    // equal to the one created with 0xffff.
    QVERIFY(dialog.resultMagicData() == data);
}

QTEST_MAIN(tst_MimeTypeMagicDialog)

#include "tst_mimetypemagicdialog.moc"
