/*
 * Drives the start address dialog with key presses, button clicks and direct calls, and checks
 * that its text, its OK button and address() agree. The helpers find the child widgets by object
 * name, so the tests depend on those names. Data rows supply texts or addresses, and each test
 * function builds its own dialog, so no state passes from one to the next.
 */
#include <debugger/debuggerdialogs.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using Debugger::Internal::AddressDialog;

namespace {

QLineEdit *lineEdit(AddressDialog *dialog)
{
    // Gives null if no child has this name, and the callers use the result unchecked.
    return dialog->findChild<QLineEdit *>("addressLineEdit");
}

QPushButton *button(AddressDialog *dialog, QDialogButtonBox::StandardButton which)
{
    return dialog->findChild<QDialogButtonBox *>("buttonBox")->button(which);
}

// Replaces the text as a user would, so the edit's own signals fire.
void type(AddressDialog *dialog, const QString &text)
{
    QLineEdit *edit = lineEdit(dialog);
    edit->selectAll();
    // Typing would replace the selection by itself, but the row with an empty text types nothing,
    // so the old text must be deleted first.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

} // namespace

class tst_AddressDialog : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void readsHexadecimal_data();
    void readsHexadecimal();
    void setAddressShowsLowerCaseHex_data();
    void setAddressShowsLowerCaseHex();
    void acceptsOnlyValidText_data();
    void acceptsOnlyValidText();
    void cancelRejects();
};

void tst_AddressDialog::form()
{
    AddressDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("Select Start Address"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));

    const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first()->text(), QString("Enter an address: "));

    QVERIFY(lineEdit(&dialog)->text().isEmpty());
    QVERIFY(!button(&dialog, QDialogButtonBox::Ok)->isEnabled());
    QVERIFY(button(&dialog, QDialogButtonBox::Cancel)->isEnabled());
    // With no text the address reads as 0, the same as for a typed zero. The state of OK tells the
    // two apart.
    QCOMPARE(dialog.address(), quint64(0));
}

void tst_AddressDialog::readsHexadecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint64>("address");

    QTest::newRow("prefixed") << "0x401000" << true << quint64(0x401000);
    QTest::newRow("bare") << "401000" << true << quint64(0x401000);
    // Digits without a prefix are read in base 16 too, so "10" means 16.
    QTest::newRow("digits-are-hex") << "10" << true << quint64(0x10);
    QTest::newRow("upper-case") << "0xDEADBEEF" << true << quint64(0xdeadbeef);
    // Zero is a valid address, which is why validity has a column of its own and is not derived
    // from the address.
    QTest::newRow("zero") << "0" << true << quint64(0);
    QTest::newRow("largest") << "0xffffffffffffffff" << true << quint64(0xffffffffffffffffULL);
    // One more than the largest 64-bit value. It must be refused, not wrapped round or cut to the
    // largest.
    QTest::newRow("too-large") << "0x10000000000000000" << false << quint64(0);
    QTest::newRow("empty") << "" << false << quint64(0);
    QTest::newRow("prefix-only") << "0x" << false << quint64(0);
    // The valid digits before the "g" must not be taken as the address 0x40.
    QTest::newRow("not-hex") << "40g000" << false << quint64(0);
    QTest::newRow("word") << "main" << false << quint64(0);
    QTest::newRow("negative") << "-1" << false << quint64(0);
    QTest::newRow("two-numbers") << "0x10 0x20" << false << quint64(0);
}

void tst_AddressDialog::readsHexadecimal()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(quint64, address);

    AddressDialog dialog;
    // Start from a valid text so an invalid one must disable OK again.
    dialog.setAddress(0x1234);
    QVERIFY(button(&dialog, QDialogButtonBox::Ok)->isEnabled());

    type(&dialog, text);
    // Invalid characters stay in the field as typed; they are not filtered out while typing.
    QCOMPARE(lineEdit(&dialog)->text(), text);
    QCOMPARE(button(&dialog, QDialogButtonBox::Ok)->isEnabled(), valid);
    QCOMPARE(dialog.address(), address);
}

void tst_AddressDialog::setAddressShowsLowerCaseHex_data()
{
    QTest::addColumn<quint64>("address");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << quint64(0) << "0x0";
    QTest::newRow("small") << quint64(0x401000) << "0x401000";
    QTest::newRow("letters") << quint64(0xdeadbeef) << "0xdeadbeef";
    // All 64 bits are set, so a detour through a signed number would show here as a minus sign.
    QTest::newRow("largest") << quint64(0xffffffffffffffffULL) << "0xffffffffffffffff";
}

void tst_AddressDialog::setAddressShowsLowerCaseHex()
{
    QFETCH(quint64, address);
    QFETCH(QString, text);

    AddressDialog dialog;
    dialog.setAddress(address);
    QCOMPARE(lineEdit(&dialog)->text(), text);
    QCOMPARE(dialog.address(), address);
    // setAddress() has to update the button as typing does, also for address 0.
    QVERIFY(button(&dialog, QDialogButtonBox::Ok)->isEnabled());
}

void tst_AddressDialog::acceptsOnlyValidText_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("return") << "return";
    QTest::newRow("ok-button") << "ok-button";
    QTest::newRow("accept") << "accept";
}

void tst_AddressDialog::acceptsOnlyValidText()
{
    QFETCH(QString, how);

    AddressDialog dialog;
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QSignalSpy finished(&dialog, &QDialog::finished);
    // Used twice on the same dialog, first with an invalid text and then with a valid one.
    const auto trigger = [&] {
        if (how == "return")
            QTest::keyClick(lineEdit(&dialog), Qt::Key_Return);
        else if (how == "ok-button")
            button(&dialog, QDialogButtonBox::Ok)->click();
        else
            dialog.accept();
    };

    // Needed because the checks below tell an open dialog from a closed one by its visibility.
    dialog.show();
    // Starts like a number but is none. A disabled OK button ignores click(), but accept() called
    // directly does not pass through the button, so the dialog must check the text there as well.
    type(&dialog, "0x40zz");
    trigger();
    QVERIFY(dialog.isVisible());
    QCOMPARE(accepted.count(), 0);

    type(&dialog, "0x401000");
    trigger();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Return reaches both the edit and the dialog's default button; one close.
    QCOMPARE(accepted.count(), 1);
    // A second close would show here even if the dialog was already hidden by the first.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(dialog.address(), quint64(0x401000));
}

void tst_AddressDialog::cancelRejects()
{
    AddressDialog dialog;
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.show();
    // With a valid address OK would be possible, so the rejection is due to Cancel and not to the
    // text.
    dialog.setAddress(0x401000);

    button(&dialog, QDialogButtonBox::Cancel)->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(accepted.count(), 0);
}

QTEST_MAIN(tst_AddressDialog)

#include "tst_addressdialog.moc"
