/*
 * Checks the dialog's layout and label, and how the current row of its list governs the OK button
 * and the result. Each function builds its own dialog on the stack and finds the parts by object
 * name, so renaming a widget breaks these tests. Only the last test shows the dialog; the others
 * call its methods, click its buttons or emit signals directly.
 */
#include <core/dialogs/openwithdialog.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using Core::Internal::OpenWithDialog;

class tst_OpenWithDialog : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void labelShowsFileNameAsText_data();
    void labelShowsFileNameAsText();
    void okFollowsCurrentRow();
    void doubleClickAccepts();
    void doubleClickOnRowTakesThatRow();
};

// Gives null when the dialog has no button box of that name.
static QPushButton *okButton(const OpenWithDialog &dialog)
{
    auto box = dialog.findChild<QDialogButtonBox *>("buttonBox");
    return box ? box->button(QDialogButtonBox::Ok) : nullptr;
}

void tst_OpenWithDialog::form()
{
    // The directories must not turn up in the label, which names main.cpp alone.
    OpenWithDialog dialog("/src/deep/main.cpp", nullptr);
    QCOMPARE(dialog.objectName(), QString("Core__Internal__OpenWithDialog"));
    QCOMPARE(dialog.windowTitle(), QString("Open File With..."));
    QCOMPARE(dialog.size(), QSize(358, 199));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    auto label = dialog.findChild<QLabel *>("label");
    QVERIFY(label);
    QCOMPARE(label->text(), QString("Open file \"main.cpp\" with:"));
    auto box = dialog.findChild<QDialogButtonBox *>("buttonBox");
    QVERIFY(box);
    QCOMPARE(box->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QVERIFY(okButton(dialog)->isDefault());
    auto layout = dialog.findChild<QVBoxLayout *>("vboxLayout");
    QVERIFY(layout);
    QCOMPARE(layout->spacing(), 6);
    QCOMPARE(layout->contentsMargins(), QMargins(9, 9, 9, 9));
}

void tst_OpenWithDialog::labelShowsFileNameAsText_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("shown");
    QTest::newRow("markup") << "/src/<b>bold<i>.cpp" << "<b>bold<i>.cpp";
    // Directory and name are both non-ASCII, and only the name may be shown.
    QTest::newRow("non-ascii") << QString::fromUtf8("/src/\u00fcber/\u0444\u0430\u0439\u043b.cpp")
                               << QString::fromUtf8("\u0444\u0430\u0439\u043b.cpp");
    QTest::newRow("relative") << "main.cpp" << "main.cpp";
}

void tst_OpenWithDialog::labelShowsFileNameAsText()
{
    QFETCH(QString, fileName);
    QFETCH(QString, shown);
    OpenWithDialog dialog(fileName, nullptr);
    auto label = dialog.findChild<QLabel *>("label");
    QVERIFY(label);
    // The name comes from the file system: it is shown, never interpreted.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), QString("Open file \"%1\" with:").arg(shown));
}

void tst_OpenWithDialog::okFollowsCurrentRow()
{
    OpenWithDialog dialog("a.txt", nullptr);
    dialog.setEditors({"Plain", "Binary"});
    // Filling the list selects nothing: the index is -1 and OK stays disabled until a row is
    // current.
    QCOMPARE(dialog.editor(), -1);
    QVERIFY(!okButton(dialog)->isEnabled());

    dialog.setCurrentEditor(1);
    QCOMPARE(dialog.editor(), 1);
    QVERIFY(okButton(dialog)->isEnabled());

    // Takes the current row away again, so OK has to go from enabled back to disabled.
    dialog.findChild<QListWidget *>("editorListWidget")->setCurrentItem(nullptr);
    QVERIFY(!okButton(dialog)->isEnabled());

    // Needed before the click, because click() does nothing on a disabled button.
    dialog.setCurrentEditor(0);
    okButton(dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void tst_OpenWithDialog::doubleClickAccepts()
{
    OpenWithDialog dialog("a.txt", nullptr);
    dialog.setEditors({"Plain"});
    auto list = dialog.findChild<QListWidget *>("editorListWidget");
    // Emitting the signal directly avoids the need for a visible window and mouse events.
    emit list->itemDoubleClicked(list->item(0));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Sets a known starting value, so Rejected can only come from the Cancel click.
    dialog.setResult(QDialog::Accepted);
    dialog.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void tst_OpenWithDialog::doubleClickOnRowTakesThatRow()
{
    OpenWithDialog dialog("a.txt", nullptr);
    dialog.setEditors({"Plain", "Binary", "Image"});
    // Another row is current at first, so the 2 expected at the end must come from the mouse.
    dialog.setCurrentEditor(0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto list = dialog.findChild<QListWidget *>("editorListWidget");
    // The rectangle is in viewport coordinates, which is why the events go to the viewport and not
    // to the list.
    const QPoint pos = list->visualItemRect(list->item(2)).center();
    // A double click arrives after the press and release of its first click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, pos);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The dialog is closed by now but still exists, and the chosen row must remain readable.
    QCOMPARE(dialog.editor(), 2);
}

QTEST_MAIN(tst_OpenWithDialog)

#include "tst_openwithdialog.moc"
