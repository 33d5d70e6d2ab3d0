/*
 * Checks the dialog that offers to add files to version control. One data-driven test reads the
 * label and the list out of a dialog that is never shown, finding the widgets by object name. The
 * other runs the dialog modally, has a helper press a button, and compares the result code.
 */
#include <core/dialogs/addtovcsdialog.h>

#include <testlib/modalbox.h>

#include <QLabel>
#include <QListWidget>
#include <QtTest>

using Core::Internal::AddToVcsDialog;

class tst_AddToVcsDialog : public QObject
{
    Q_OBJECT

private slots:
    void labelAndList_data();
    void labelAndList();
    void answers_data();
    void answers();
};

void tst_AddToVcsDialog::labelAndList_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("label");
    QTest::newRow("one") << QStringList{"/w/a.cpp"} << "Add the file to version control (Blip)";
    QTest::newRow("two") << QStringList{"/w/b.cpp", "/w/a.cpp"}
                         << "Add the files to version control (Blip)";
    // No files take the plural wording, like two.
    QTest::newRow("none") << QStringList() << "Add the files to version control (Blip)";
}

void tst_AddToVcsDialog::labelAndList()
{
    QFETCH(QStringList, files);
    QFETCH(QString, label);

    AddToVcsDialog dialog(nullptr, "Add to Version Control", files, "Blip");
    QCOMPARE(dialog.objectName(), QString("Core__Internal__AddToVcsDialog"));
    QCOMPARE(dialog.windowTitle(), QString("Add to Version Control"));
    QCOMPARE(dialog.minimumSize(), QSize(200, 200));
    auto labelWidget = dialog.findChild<QLabel *>("addFilesLabel");
    QVERIFY(labelWidget);
    QCOMPARE(labelWidget->text(), label);
    auto list = dialog.findChild<QListWidget *>("filesListWidget");
    QVERIFY(list);
    QCOMPARE(list->selectionMode(), QAbstractItemView::NoSelection);
    QStringList listed;
    for (int i = 0; i < list->count(); ++i)
        listed << list->item(i)->text();
    // The given order is kept: b.cpp stays ahead of a.cpp.
    QCOMPARE(listed, files);
}

void tst_AddToVcsDialog::answers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("yes") << "Yes" << int(QDialog::Accepted);
    QTest::newRow("no") << "No" << int(QDialog::Rejected);
}

void tst_AddToVcsDialog::answers()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    AddToVcsDialog dialog(nullptr, "Title", {"/w/a.cpp"}, "Blip");
    // Set up before exec(), which blocks until the dialog ends.
    const auto seen = TestLib::pressOnNextModalBox({button});
    // A button that does not end the dialog fails the row instead of hanging it.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&dialog, seen] {
        // Acts only once the helper has seen the dialog. The code -2 is neither Accepted nor
        // Rejected, so the comparison fails in either row.
        if (seen->shown && dialog.isVisible())
            dialog.done(-2);
    });
    guard.start(20);
    QCOMPARE(dialog.exec(), result);
    QCOMPARE(seen->buttons, (QStringList{"Yes", "No"}));
}

QTEST_MAIN(tst_AddToVcsDialog)

#include "tst_addtovcsdialog.moc"
