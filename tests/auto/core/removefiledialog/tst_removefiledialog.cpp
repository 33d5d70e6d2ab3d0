/*
 * Builds the remove-file dialog on made-up paths and checks the text it shows, the state of its
 * check boxes and the result its buttons give. Child widgets are looked up by object name, so
 * renaming one in the dialog makes the lookup return null and the QVERIFY after it fail. The slots
 * ending in _data fill a table, and the slot with the same base name then runs once for each row
 * with a new dialog.
 */
#include <core/removefiledialog.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QLabel>
#include <QtTest>

using Core::RemoveFileDialog;

class tst_RemoveFileDialog : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void deleteFileChoice_data();
    void deleteFileChoice();
    void markupInNameShownAsText();
    void buttons_data();
    void buttons();
};

void tst_RemoveFileDialog::form()
{
    RemoveFileDialog dialog("/w/sub/a b.cpp");
    dialog.show();
    QCOMPARE(dialog.objectName(), QString("Core__RemoveFileDialog"));
    QCOMPARE(dialog.windowTitle(), QString("Remove File"));
    auto name = dialog.findChild<QLabel *>("fileNameLabel");
    QVERIFY(name);
    QCOMPARE(name->text(), QDir::toNativeSeparators("/w/sub/a b.cpp"));
    auto removeVc = dialog.findChild<QCheckBox *>("removeVCCheckBox");
    QVERIFY(removeVc);
    // isVisible() is false for children of a window that is not shown, so this check and the one
    // on the delete box mean something only after the show() above.
    QVERIFY(!removeVc->isVisible());
    auto deleteFile = dialog.findChild<QCheckBox *>("deleteFileCheckBox");
    QVERIFY(deleteFile);
    QVERIFY(deleteFile->isVisible());
    QCOMPARE(deleteFile->text(), QString("&Delete file permanently"));
}

void tst_RemoveFileDialog::deleteFileChoice_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("expected");
    QTest::newRow("unticked") << true << false << false;
    QTest::newRow("ticked") << true << true << true;
    QTest::newRow("hidden") << false << false << false;
}

void tst_RemoveFileDialog::deleteFileChoice()
{
    QFETCH(bool, visible);
    QFETCH(bool, tick);
    QFETCH(bool, expected);
    RemoveFileDialog dialog("/w/a.cpp");
    dialog.setDeleteFileVisible(visible);
    dialog.show();
    auto deleteFile = dialog.findChild<QCheckBox *>("deleteFileCheckBox");
    QVERIFY(deleteFile);
    QCOMPARE(deleteFile->isVisible(), visible);
    // click() toggles, so the "ticked" row ends up true only because the box starts unticked,
    // which the "unticked" row checks.
    if (tick)
        deleteFile->click();
    QCOMPARE(dialog.isDeleteFileChecked(), expected);
}

void tst_RemoveFileDialog::markupInNameShownAsText()
{
    RemoveFileDialog dialog("/w/<b>bold</b>.cpp");
    auto name = dialog.findChild<QLabel *>("fileNameLabel");
    QVERIFY(name);
    // text() returns the raw string whatever the format, so comparing it alone would not notice
    // the tags being rendered as bold. The format has to be checked as well.
    QCOMPARE(name->textFormat(), Qt::PlainText);
    QCOMPARE(name->text(), QDir::toNativeSeparators("/w/<b>bold</b>.cpp"));
}

void tst_RemoveFileDialog::buttons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("expected");
    QTest::newRow("ok") << int(QDialogButtonBox::Ok) << int(QDialog::Accepted);
    QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << int(QDialog::Rejected);
}

void tst_RemoveFileDialog::buttons()
{
    QFETCH(int, button);
    QFETCH(int, expected);
    RemoveFileDialog dialog("/w/a.cpp");
    auto box = dialog.findChild<QDialogButtonBox *>("buttonBox");
    QVERIFY(box);
    QPushButton *pushButton = box->button(QDialogButtonBox::StandardButton(button));
    QVERIFY(pushButton);
    // A new dialog already has the result 0, which equals QDialog::Rejected, so the "cancel" row
    // would pass with a dead button. -1 is neither Accepted nor Rejected.
    dialog.setResult(-1);
    pushButton->click();
    QCOMPARE(dialog.result(), expected);
}

QTEST_MAIN(tst_RemoveFileDialog)

#include "tst_removefiledialog.moc"
