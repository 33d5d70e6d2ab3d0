#include <core/removefiledialog.h>

#include <QCheckBox>
#include <QDir>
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
    if (tick)
        deleteFile->click();
    QCOMPARE(dialog.isDeleteFileChecked(), expected);
}

QTEST_MAIN(tst_RemoveFileDialog)

#include "tst_removefiledialog.moc"
