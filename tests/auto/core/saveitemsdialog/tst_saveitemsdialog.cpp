/*
 * Builds the dialog on fake documents and checks its widgets, the text and width of its Save
 * button and the list of documents it hands back. documents() creates empty files with a document
 * on each and keeps those documents in a member, so the raw pointers given to a dialog outlive the
 * call. tree(), saveButton() and select() reach the dialog's children by object name. Tests that
 * run the dialog register a callback first, because exec() blocks until that callback has pressed
 * a button.
 */
#include <core/dialogs/saveitemsdialog.h>
#include <core/idocument.h>

#include <testlib/fakeeditorkit.h>
#include <testlib/modalbox.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>
#include <vector>

using namespace Core;
using Core::Internal::SaveItemsDialog;
using TestLib::FakeDocument;

// A new document that has never been saved: no path, only a proposal.
class UntitledDocument : public FakeDocument
{
public:
    QString suggestedFileName() const override { return QLatin1String("untitled.txt"); }
};

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// feeds its rows to the slot of the same name without that ending. One object serves the whole
// run, so documents made for one test are still held during the next.
class tst_SaveItemsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void saveButtonFollowsSelection_data();
    void saveButtonFollowsSelection();
    void saveButtonWidthFitsItsTexts_data();
    void saveButtonWidthFitsItsTexts();
    void nameColumnFitsLongNames();
    void secondRunCollectsAnew();
    void listsDocuments();
    void result_data();
    void result();
    void alwaysSaveCheckBox();
    void documentDestroyedWhileOpen();

private:
    // Documents on files a.txt, b.txt, ... in the temporary folder.
    QList<IDocument *> documents(int count);
    static QTreeWidget *tree(const SaveItemsDialog &dialog)
    {
        return dialog.findChild<QTreeWidget *>("treeWidget");
    }
    static QPushButton *saveButton(const SaveItemsDialog &dialog)
    {
        return dialog.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Save);
    }
    static void select(QTreeWidget *tree, const QList<int> &rows)
    {
        // A new dialog starts with all rows selected, and setSelected() adds to what is there, so
        // the old selection has to go first. An empty list therefore leaves nothing selected. The
        // rows must exist, as topLevelItem() returns null beyond the last one.
        tree->clearSelection();
        for (int row : rows)
            tree->topLevelItem(row)->setSelected(true);
    }

    QTemporaryDir m_dir;
    // Owns what documents() returns as raw pointers; erasing an entry destroys that document.
    // Declared after m_dir, so the documents go before their folder.
    std::vector<std::unique_ptr<IDocument>> m_documents;
};

void tst_SaveItemsDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

QList<IDocument *> tst_SaveItemsDialog::documents(int count)
{
    QList<IDocument *> result;
    for (int i = 0; i < count; ++i) {
        // The names start over at each call: a count of 3 gives a.txt, b.txt and c.txt, and a
        // second call returns new documents on the same paths.
        const QString path = m_dir.filePath(QString(QChar('a' + i)) + ".txt");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qWarning("Cannot write %s.", qPrintable(path));
        auto document = std::make_unique<FakeDocument>();
        document->setFilePath(Utils::FileName::fromString(path));
        // Has to come before the move below, which leaves document empty.
        result.append(document.get());
        m_documents.push_back(std::move(document));
    }
    return result;
}

void tst_SaveItemsDialog::form()
{
    SaveItemsDialog dialog(nullptr, documents(1));
    QCOMPARE(dialog.objectName(), QString("Core__Internal__SaveItemsDialog"));
    QCOMPARE(dialog.windowTitle(), QString("Save Changes"));
    QCOMPARE(dialog.size(), QSize(457, 200));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.findChild<QLabel *>("msgLabel")->text(),
             QString("The following files have unsaved changes:"));
    dialog.setMessage("Save before closing?");
    QCOMPARE(dialog.findChild<QLabel *>("msgLabel")->text(), QString("Save before closing?"));

    QStringList buttons;
    for (QAbstractButton *button : dialog.findChild<QDialogButtonBox *>("buttonBox")->buttons())
        buttons << button->text();
    buttons.sort();
    QCOMPARE(buttons, QStringList({"Cancel", "Do not Save", "Save All"}));
    QVERIFY(saveButton(dialog)->isDefault());
    QVERIFY(tree(dialog)->isHeaderHidden());
    QCOMPARE(tree(dialog)->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(tree(dialog)->textElideMode(), Qt::ElideLeft);
    QVERIFY(!tree(dialog)->rootIsDecorated());
    QCOMPARE(tree(dialog)->indentation(), 0);
    QVERIFY(tree(dialog)->uniformRowHeights());
    QCOMPARE(dialog.focusWidget(), tree(dialog));
}

void tst_SaveItemsDialog::saveButtonFollowsSelection_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");

    // One of one is the whole list, so the text is "Save All"; "Save Selected" needs a real part
    // of it, such as rows 0 and 2 of 3. With nothing selected the text shrinks to "Save" and the
    // button is disabled.
    QTest::newRow("one-selected") << 1 << QList<int>{0} << "Save All" << true;
    QTest::newRow("one-deselected") << 1 << QList<int>{} << "Save" << false;
    QTest::newRow("three-all") << 3 << QList<int>{0, 1, 2} << "Save All" << true;
    QTest::newRow("three-some") << 3 << QList<int>{0, 2} << "Save Selected" << true;
    QTest::newRow("three-none") << 3 << QList<int>{} << "Save" << false;
}

void tst_SaveItemsDialog::saveButtonFollowsSelection()
{
    QFETCH(int, count);
    QFETCH(QList<int>, selected);
    QFETCH(QString, text);
    QFETCH(bool, enabled);

    SaveItemsDialog dialog(nullptr, documents(count));
    QCOMPARE(tree(dialog)->selectedItems().count(), count);
    QCOMPARE(saveButton(dialog)->text(), QString("Save All"));

    // Passes through the empty selection even when the same rows are selected again, so the button
    // also has to find its way back from "Save".
    select(tree(dialog), selected);
    QCOMPARE(saveButton(dialog)->text(), text);
    QCOMPARE(saveButton(dialog)->isEnabled(), enabled);
    // The button is as wide as its widest text, whichever it shows.
    QVERIFY(saveButton(dialog)->minimumWidth() >= saveButton(dialog)->sizeHint().width());
}

void tst_SaveItemsDialog::saveButtonWidthFitsItsTexts_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("texts");

    // "Save Selected" cannot be shown with a single document.
    QTest::newRow("one") << 1 << QStringList{"Save", "Save All"};
    QTest::newRow("three") << 3 << QStringList{"Save", "Save All", "Save Selected"};
}

void tst_SaveItemsDialog::saveButtonWidthFitsItsTexts()
{
    QFETCH(int, count);
    QFETCH(QStringList, texts);

    SaveItemsDialog dialog(nullptr, documents(count));
    QPushButton *button = saveButton(dialog);
    // Read before widthFor() puts other texts on this same button. The button keeps the last text
    // measured, so nothing further down may rely on what it shows.
    const int minimum = button->minimumWidth();
    const auto widthFor = [button](const QString &text) {
        button->setText(text);
        return button->sizeHint().width();
    };
    int widest = 0;
    for (const QString &text : qAsConst(texts))
        widest = qMax(widest, widthFor(text));
    QCOMPARE(minimum, widest);
    // This relies on "Save Selected" being wider than the other two texts: a minimum below its
    // width shows that it was not counted for a single document.
    if (count == 1)
        QVERIFY(minimum < widthFor("Save Selected"));
}

void tst_SaveItemsDialog::nameColumnFitsLongNames()
{
    const QString path = m_dir.filePath(QString(80, QChar('n')) + ".txt");
    FakeDocument document;
    document.setFilePath(Utils::FileName::fromString(path));
    SaveItemsDialog dialog(nullptr, {&document});
    QTreeWidget *view = tree(dialog);
    // Just the file name is measured, as the folder goes into the second column. The column may be
    // wider, since the text width includes neither icon nor margins.
    QVERIFY(view->columnWidth(0) >= view->fontMetrics().horizontalAdvance(QFileInfo(path).fileName()));
}

// A dialog run twice reports only what the second run chose.
void tst_SaveItemsDialog::secondRunCollectsAnew()
{
    const QList<IDocument *> all = documents(3);
    SaveItemsDialog dialog(nullptr, all);
    const auto first = TestLib::pressOnNextModalBox({"Save All"});
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.itemsToSave(), all);

    select(tree(dialog), {1});
    const auto second = TestLib::pressOnNextModalBox({"Save Selected"});
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(second->shown);
    // If the first result were kept, the list would hold four entries here: a, b, c and then b
    // again.
    QCOMPARE(dialog.itemsToSave(), QList<IDocument *>({all.at(1)}));
}

void tst_SaveItemsDialog::listsDocuments()
{
    UntitledDocument untitled;
    const QList<IDocument *> saved = documents(1);
    SaveItemsDialog dialog(nullptr, {saved.first(), &untitled});

    QTreeWidget *view = tree(dialog);
    QCOMPARE(view->topLevelItemCount(), 2);
    const QTreeWidgetItem *onDisk = view->topLevelItem(0);
    QCOMPARE(onDisk->text(0), QString("a.txt"));
    QCOMPARE(onDisk->text(1), QDir::toNativeSeparators(m_dir.path()));
    QVERIFY(!onDisk->icon(0).isNull());
    QCOMPARE(onDisk->data(0, Qt::UserRole).value<IDocument *>(), saved.first());

    const QTreeWidgetItem *unsaved = view->topLevelItem(1);
    QCOMPARE(unsaved->text(0), QString("untitled.txt"));
    QCOMPARE(unsaved->text(1), QString());
    QVERIFY(unsaved->icon(0).isNull());
    QCOMPARE(unsaved->data(0, Qt::UserRole).value<IDocument *>(), &untitled);
}

void tst_SaveItemsDialog::result_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<int>>("toSave");

    QTest::newRow("save-all") << QList<int>{0, 1, 2} << "Save All" << int(QDialog::Accepted)
                              << QList<int>{0, 1, 2};
    QTest::newRow("save-selected") << QList<int>{1} << "Save Selected" << int(QDialog::Accepted)
                                   << QList<int>{1};
    // Declining to save also ends with Accepted: the empty list tells it from saving, the result
    // code from cancelling. All rows are selected here, so a selection that leaked into the result
    // would show.
    QTest::newRow("do-not-save") << QList<int>{0, 1, 2} << "Do not Save"
                                 << int(QDialog::Accepted) << QList<int>{};
    QTest::newRow("cancel") << QList<int>{0, 1, 2} << "Cancel" << int(QDialog::Rejected)
                            << QList<int>{};
}

void tst_SaveItemsDialog::result()
{
    QFETCH(QList<int>, selected);
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(QList<int>, toSave);

    const QList<IDocument *> all = documents(3);
    SaveItemsDialog dialog(nullptr, all);
    select(tree(dialog), selected);
    // The button is found by its text, so a data row has to name the text that its selection
    // produces: row 1 alone turns the Save button into "Save Selected".
    const auto seen = TestLib::pressOnNextModalBox({button});
    QCOMPARE(dialog.exec(), result);
    QVERIFY(seen->shown);
    QCOMPARE(seen->missingButton, QString());

    QList<IDocument *> expected;
    for (int row : toSave)
        expected << all.at(row);
    QCOMPARE(dialog.itemsToSave(), expected);
}

// Other code may close a listed document while the dialog runs its own loop.
void tst_SaveItemsDialog::documentDestroyedWhileOpen()
{
    const QList<IDocument *> all = documents(3);
    SaveItemsDialog dialog(nullptr, all);
    select(tree(dialog), {0, 1, 2});
    TestLib::onNextModalDialog([this, &all](QDialog *shown) {
        // Documents of earlier tests are in the vector too, so the entry is searched for by
        // address and not by position. After the erase all.at(1) points to a destroyed document
        // and may not be used again.
        for (auto it = m_documents.begin(); it != m_documents.end(); ++it) {
            if (it->get() == all.at(1)) {
                m_documents.erase(it);
                // erase() invalidates the iterator, so the loop must not advance it.
                break;
            }
        }
        saveButton(*static_cast<SaveItemsDialog *>(shown))->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.itemsToSave(), QList<IDocument *>({all.at(0), all.at(2)}));
}

void tst_SaveItemsDialog::alwaysSaveCheckBox()
{
    SaveItemsDialog dialog(nullptr, documents(1));
    auto checkBox = dialog.findChild<QCheckBox *>("saveBeforeBuildCheckBox");
    // The dialog is not shown in this test, so isVisible() would be false in both states;
    // isHidden() tells whether the box itself was hidden.
    QVERIFY(checkBox->isHidden());
    QVERIFY(!dialog.alwaysSaveChecked());

    dialog.setAlwaysSaveMessage("Always save files before building");
    QVERIFY(!checkBox->isHidden());
    QCOMPARE(checkBox->text(), QString("Always save files before building"));
    checkBox->setChecked(true);
    QVERIFY(dialog.alwaysSaveChecked());
}

QTEST_MAIN(tst_SaveItemsDialog)

#include "tst_saveitemsdialog.moc"
