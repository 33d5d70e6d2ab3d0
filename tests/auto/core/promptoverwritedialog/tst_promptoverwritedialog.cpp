#include <core/dialogs/promptoverwritedialog.h>

#include <QDir>
#include <QLabel>
#include <QStandardItem>
#include <QTreeView>
#include <QtTest>

using Core::PromptOverwriteDialog;

class tst_PromptOverwriteDialog : public QObject
{
    Q_OBJECT

private slots:
    void itemsAndMessage_data();
    void itemsAndMessage();
    void uncheckedAndDisabledFiles();
};

static QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void tst_PromptOverwriteDialog::itemsAndMessage_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("folder");

    QTest::newRow("one-folder") << QStringList{"/w/p/a.cpp", "/w/p/b.h"}
                                << QStringList{"a.cpp", "b.h"} << "/w/p";
    QTest::newRow("single-file") << QStringList{"/w/p/a.cpp"}
                                 << QStringList{native("/w/p/a.cpp")} << "/w/p/a.cpp";
    QTest::newRow("subfolders") << QStringList{"/w/p/src/a.cpp", "/w/p/inc/b.h"}
                                << QStringList{native("src/a.cpp"), native("inc/b.h")} << "/w/p";
}

void tst_PromptOverwriteDialog::itemsAndMessage()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, texts);
    QFETCH(QString, folder);

    PromptOverwriteDialog dialog;
    dialog.setFiles(paths);
    QCOMPARE(dialog.windowTitle(), QString("Overwrite Existing Files"));
    QCOMPARE(dialog.findChild<QLabel *>()->text(),
             QString("The following files already exist in the folder\n%1.\n"
                     "Would you like to overwrite them?").arg(native(folder)));
    const QAbstractItemModel *model = dialog.findChild<QTreeView *>()->model();
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row)
        shown.append(model->index(row, 0).data().toString());
    QCOMPARE(shown, texts);
    QCOMPARE(dialog.files(Qt::Checked), paths);
}

void tst_PromptOverwriteDialog::uncheckedAndDisabledFiles()
{
    PromptOverwriteDialog dialog;
    dialog.setFiles({"/w/p/a.cpp", "/w/p/b.h"});
    dialog.itemForFile("/w/p/b.h")->setCheckState(Qt::Unchecked);
    QCOMPARE(dialog.uncheckedFiles(), QStringList{"/w/p/b.h"});

    dialog.setFileEnabled("/w/p/a.cpp", false);
    dialog.setFileEnabled("/w/p/none.h", false);
    QVERIFY(!(dialog.itemForFile("/w/p/a.cpp")->flags() & Qt::ItemIsEnabled));
    QVERIFY(dialog.itemForFile("/w/p/b.h")->flags() & Qt::ItemIsEnabled);
}

QTEST_MAIN(tst_PromptOverwriteDialog)

#include "tst_promptoverwritedialog.moc"
