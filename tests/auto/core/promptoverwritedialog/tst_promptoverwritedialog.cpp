/*
 * Checks how the overwrite dialog turns a list of paths into a message and a checkable list, and
 * how it reports the user's choice. The tests fill the dialog with setFiles() and read its child
 * widgets and file queries without showing it. Paths are made up, as nothing here needs them on
 * disk.
 */
#include <testlib/shownplaintext.h>

#include <core/dialogs/promptoverwritedialog.h>

#include <QDialogButtonBox>
#include <QPushButton>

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
    void buttons_data();
    void buttons();
};

// Expected texts go through the same separator conversion as the dialog's, so they also hold where
// the separator is a backslash.
static QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void tst_PromptOverwriteDialog::itemsAndMessage_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("texts");
    // The folder is the longest one shared by all paths, and items are shown relative to it:
    // src/a.cpp and inc/b.h share /w/p. A single file stands for itself in both places, with its
    // full path.
    QTest::addColumn<QString>("folder");

    QTest::newRow("one-folder") << QStringList{"/w/p/a.cpp", "/w/p/b.h"}
                                << QStringList{"a.cpp", "b.h"} << "/w/p";
    QTest::newRow("single-file") << QStringList{"/w/p/a.cpp"}
                                 << QStringList{native("/w/p/a.cpp")} << "/w/p/a.cpp";
    QTest::newRow("subfolders") << QStringList{"/w/p/src/a.cpp", "/w/p/inc/b.h"}
                                << QStringList{native("src/a.cpp"), native("inc/b.h")} << "/w/p";
    QTest::newRow("markup") << QStringList{"/w/<b>p</b>/a.cpp", "/w/<b>p</b>/b.h"}
                            << QStringList{"a.cpp", "b.h"} << "/w/<b>p</b>";
}

void tst_PromptOverwriteDialog::itemsAndMessage()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, texts);
    QFETCH(QString, folder);

    PromptOverwriteDialog dialog;
    dialog.setFiles(paths);
    QCOMPARE(dialog.windowTitle(), QString("Overwrite Existing Files"));
    const QString message = QString("The following files already exist in the folder\n%1.\n"
                                    "Would you like to overwrite them?").arg(native(folder));
    const QLabel *label = dialog.findChild<QLabel *>();
    QCOMPARE(label->text(), message);
    // The first check takes the raw text, this one what a reader sees under the label's format.
    // Were <b> read as markup, the tags would vanish from the shown folder.
    QCOMPARE(TestLib::shownPlainText(label->text(), label->textFormat()).text, message);
    const QTreeView *view = dialog.findChild<QTreeView *>();
    QCOMPARE(view->selectionMode(), QAbstractItemView::NoSelection);
    const QAbstractItemModel *model = view->model();
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row)
        shown.append(model->index(row, 0).data().toString());
    QCOMPARE(shown, texts);
    // Files start out checked and come back as the paths given, not as the shortened texts.
    QCOMPARE(dialog.files(Qt::Checked), paths);
}

void tst_PromptOverwriteDialog::uncheckedAndDisabledFiles()
{
    PromptOverwriteDialog dialog;
    dialog.setFiles({"/w/p/a.cpp", "/w/p/b.h"});
    dialog.itemForFile("/w/p/b.h")->setCheckState(Qt::Unchecked);
    QCOMPARE(dialog.uncheckedFiles(), QStringList{"/w/p/b.h"});
    QVERIFY(dialog.itemForFile("/w/p/a.cpp")->flags() & Qt::ItemIsUserCheckable);

    dialog.setFileEnabled("/w/p/a.cpp", false);
    // This path is not in the dialog; the call must leave the listed files as they are.
    dialog.setFileEnabled("/w/p/none.h", false);
    QVERIFY(!(dialog.itemForFile("/w/p/a.cpp")->flags() & Qt::ItemIsEnabled));
    QVERIFY(dialog.itemForFile("/w/p/b.h")->flags() & Qt::ItemIsEnabled);
}

void tst_PromptOverwriteDialog::buttons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");

    QTest::newRow("ok") << int(QDialogButtonBox::Ok) << int(QDialog::Accepted);
    QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << int(QDialog::Rejected);
}

void tst_PromptOverwriteDialog::buttons()
{
    QFETCH(int, button);
    QFETCH(int, result);

    PromptOverwriteDialog dialog;
    dialog.setFiles({"/w/p/a.cpp"});
    // A new dialog's result is 0, which equals Rejected, so the cancel row would pass without any
    // click. Starting from -1 rules that out.
    dialog.setResult(-1);
    auto box = dialog.findChild<QDialogButtonBox *>();
    box->button(QDialogButtonBox::StandardButton(button))->click();
    QCOMPARE(dialog.result(), result);
}

QTEST_MAIN(tst_PromptOverwriteDialog)

#include "tst_promptoverwritedialog.moc"
