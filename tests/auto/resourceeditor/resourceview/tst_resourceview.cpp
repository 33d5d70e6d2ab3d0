/*
 * Drives the resource editor's tree view together with its model and undo stack, without an editor
 * around them. Each test loads a small collection through load(), acts by way of the view or by
 * pushing commands on the stack, and compares the model with dump(). Items are named by rows, such
 * as "0/1" for the second file of the first prefix. Their indexes are looked up anew for each use,
 * since a change to the model can leave older ones stale.
 */
#include <resourceeditor/qrceditor/resourcefile.h>
#include <resourceeditor/qrceditor/resourceview.h>
#include <resourceeditor/qrceditor/undocommands.h>

#include <testlib/dialoganswerer.h>

#include "../resourcetest.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace ResourceEditor::Internal;
using namespace ResourceTest;

namespace {

// "row" for a prefix, "row/row" for a file, "-" for none.
QString rows(int row, const QModelIndex &parent)
{
    // A negative row means that there is no item, whatever the parent is.
    if (row < 0)
        return "-";
    if (!parent.isValid())
        return QString::number(row);
    return QString("%1/%2").arg(parent.row()).arg(row);
}

} // namespace

// The view gets plain pointers to the model and the stack, so both have to outlive it; the order
// of the members and the resets in cleanup() see to that.
class tst_ResourceView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keysAndMenu();
    void currentValues_data();
    void currentValues();
    void placeAfterDeletion_data();
    void placeAfterDeletion();
    void aliasUndoTargetsItsItem();
    void keystrokesMerge();
    void prefixAndLanguageEdits();
    void removeMultiple();
    void redoAsksAgain();
    void addCommands();

private:
    void load(const QByteArray &contents);
    QModelIndex item(const QString &rows) const;

    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<RelativeResourceModel> m_model;
    std::unique_ptr<QUndoStack> m_history;
    std::unique_ptr<ResourceView> m_view;
};

void tst_ResourceView::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath("r.qrc");
}

// A new stack for each row lets tests check count() as an absolute number.
void tst_ResourceView::init()
{
    m_model.reset(new RelativeResourceModel);
    m_model->setFileName(m_path);
    m_history.reset(new QUndoStack);
    m_view.reset(new ResourceView(m_model.get(), m_history.get()));
}

void tst_ResourceView::cleanup()
{
    m_view.reset();
    m_history.reset();
    m_model.reset();
}

// Needs the file name that init() gave the model, as reload() reads from there. The prefixes are
// expanded so that files have a visible rectangle for keysAndMenu() to aim at.
void tst_ResourceView::load(const QByteArray &contents)
{
    QVERIFY(writeFile(m_path, contents));
    QCOMPARE(m_model->reload(), Core::IDocument::OpenResult::Opened);
    m_view->expandAll();
}

QModelIndex tst_ResourceView::item(const QString &rows) const
{
    return itemAt(*m_model, rows);
}

void tst_ResourceView::keysAndMenu()
{
    load("<RCC><qresource><file>a.png</file></qresource></RCC>");
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QSignalSpy removed(m_view.get(), &ResourceView::removeItem);
    // The casts choose one overload of each signal by its parameters.
    QSignalSpy activated(m_view.get(),
                         static_cast<void (ResourceView::*)(const QString &)>(
                                 &ResourceView::itemActivated));
    QSignalSpy menu(m_view.get(), static_cast<void (ResourceView::*)(const QPoint &,
                                                                     const QString &)>(
                                          &ResourceView::showContextMenu));
    m_view->setCurrentIndex(item("0"));
    // Return on a prefix must not activate anything, as there is no file to open.
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    QCOMPARE(activated.count(), 0);
    // Delete just emits removeItem and leaves the removal to whoever listens, so the prefix and
    // its file are still there for the next step.
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QCOMPARE(removed.count(), 1);
    m_view->setCurrentIndex(item("0/0"));
    QTest::keyClick(m_view.get(), Qt::Key_Enter);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toString(), m_dir.filePath("a.png"));

    // Invokes the signal with a position in viewport coordinates, as a right click would. Within
    // one thread the call is direct, so the spy can be read right after it.
    const auto requestAt = [this](const QModelIndex &index) {
        const QPoint pos = m_view->visualRect(index).center();
        QMetaObject::invokeMethod(m_view.get(), "customContextMenuRequested", Q_ARG(QPoint, pos));
        return pos;
    };
    requestAt(item("0"));
    QCOMPARE(menu.count(), 0);
    const QPoint pos = requestAt(item("0/0"));
    QCOMPARE(menu.count(), 1);
    // The view passes the position on in global coordinates, ready for showing a menu there.
    QCOMPARE(menu.at(0).at(0).toPoint(), m_view->viewport()->mapToGlobal(pos));
    QCOMPARE(menu.at(0).at(1).toString(), m_dir.filePath("a.png"));
}

void tst_ResourceView::currentValues_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("values");  // alias|prefix|language|resource path
    const QByteArray two("<RCC><qresource><file alias=\"icons/a.png\">a.png</file></qresource>"
                         "<qresource prefix=\"/img\" lang=\"de\"><file alias=\"icons/a.png\">a.png"
                         "</file><file>sub/b.png</file></qresource></RCC>");
    // The resource path is ":" plus prefix plus "/" plus alias, so the prefix "/" gives two
    // slashes: "://icons/a.png".
    QTest::newRow("root-prefix-alias") << two << "0/0" << "icons/a.png|/||://icons/a.png";
    QTest::newRow("prefix-alias") << two << "1/0" << "icons/a.png|/img|de|:/img/icons/a.png";
    // Without an alias the path falls back to the file's relative name, while the alias itself
    // stays empty.
    QTest::newRow("no-alias") << two << "1/1" << "|/img|de|:/img/sub/b.png";
    QTest::newRow("prefix") << two << "1" << "|/img|de|:/img/";
    QTest::newRow("none") << two << "" << "|||";
}

void tst_ResourceView::currentValues()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, current);
    QFETCH(QString, values);
    load(contents);
    // item("") would not mean "no item": splitting an empty string gives one empty part, toInt()
    // makes it 0, and the first prefix would become current.
    if (!current.isEmpty())
        m_view->setCurrentIndex(item(current));
    QCOMPARE(QStringList({m_view->currentAlias(), m_view->currentPrefix(),
                          m_view->currentLanguage(), m_view->currentResourcePath()})
                     .join('|'),
             values);
    QCOMPARE(m_view->getCurrentValue(ResourceView::PrefixProperty), m_view->currentPrefix());
    // A name of one character, such as "1", is a prefix; "1/0" has three and the empty one none,
    // so neither counts. This holds while rows stay below 10.
    QCOMPARE(m_view->isPrefix(m_view->currentIndex()), current.size() == 1);
}

void tst_ResourceView::placeAfterDeletion_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("next");
    const QByteArray tree("<RCC><qresource><file>a</file><file>b</file></qresource>"
                          "<qresource prefix=\"/x\"><file>c</file></qresource>"
                          "<qresource prefix=\"/y\"/></RCC>");
    // The answer is in rows as they are after the deletion: with a gone, b moves up to 0/0.
    QTest::newRow("with-next-sibling") << tree << "0/0" << "0/0";
    QTest::newRow("last-file-next-prefix") << tree << "0/1" << "1";
    QTest::newRow("only-prefix") << QByteArray("<RCC><qresource/></RCC>") << "0" << "-";
    QTest::newRow("last-prefix-above-has-files")
        << QByteArray("<RCC><qresource><file>a</file><file>b</file></qresource>"
                      "<qresource prefix=\"/y\"/></RCC>")
        << "1" << "0/1";
    // Prefix 2 is the last one, so the choice moves up to /x, and there to its last file, c at
    // 1/0.
    QTest::newRow("last-prefix-above-empty") << tree << "2" << "1/0";
    QTest::newRow("last-prefix-above-no-files")
        << QByteArray("<RCC><qresource/><qresource prefix=\"/y\"/></RCC>") << "1" << "0";
    // With nothing after it, the file before it is next; if there is none either, as in the
    // following row, its prefix is.
    QTest::newRow("last-file-of-last-prefix")
        << QByteArray("<RCC><qresource><file>a</file><file>b</file></qresource></RCC>") << "0/1"
        << "0/0";
    QTest::newRow("only-file-of-last-prefix")
        << QByteArray("<RCC><qresource/><qresource prefix=\"/y\"><file>a</file></qresource></RCC>")
        << "1/0" << "1";
}

void tst_ResourceView::placeAfterDeletion()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, removed);
    QFETCH(QString, next);
    load(contents);
    const QModelIndex index = item(removed);
    int row = index.row();
    QModelIndex parent = index.parent();
    // Row and parent are passed by reference and replaced by the answer. It is worked out from the
    // tree before the removal, which this test never carries out.
    m_view->findSamePlacePostDeletionModelIndex(row, parent);
    QCOMPARE(rows(row, parent), next);
}

// Undo and redo change the item the edit was made on, wherever the
// current item is by then.
void tst_ResourceView::aliasUndoTargetsItsItem()
{
    load("<RCC><qresource><file alias=\"old\">a</file><file alias=\"b\">b</file></qresource></RCC>");
    m_view->setCurrentIndex(item("0/0"));
    m_view->setCurrentAlias("old", "new");
    QCOMPARE(dump(*m_model), QStringList({"/", "  a (new)", "  b (b)"}));
    // Moving to b first is the point: an undo that went by the current item would change b and
    // leave a as it is.
    m_view->setCurrentIndex(item("0/1"));
    m_history->undo();
    QCOMPARE(dump(*m_model), QStringList({"/", "  a (old)", "  b (b)"}));
    m_history->redo();
    QCOMPARE(dump(*m_model), QStringList({"/", "  a (new)", "  b (b)"}));
}

// The keystrokes of one line edit are one step until it is left.
void tst_ResourceView::keystrokesMerge()
{
    load("<RCC><qresource><file>a</file></qresource></RCC>");
    m_view->setCurrentIndex(item("0/0"));
    // Takes the text before and after the edit, as a line edit would report it for each key.
    m_view->setCurrentAlias("", "x");
    m_view->setCurrentAlias("x", "xy");
    m_view->setCurrentAlias("xy", "xyz");
    m_view->advanceMergeId();
    m_view->setCurrentAlias("xyz", "xyzw");
    // The first three edits merge into one step from "" to "xyz". advanceMergeId() closes that
    // step, so "xyzw" starts a second.
    QCOMPARE(m_history->count(), 2);
    QCOMPARE(m_model->alias(item("0/0")), QString("xyzw"));
    m_history->undo();
    QCOMPARE(m_model->alias(item("0/0")), QString("xyz"));
    m_history->undo();
    QCOMPARE(m_model->alias(item("0/0")), QString(""));
    m_history->redo();
    QCOMPARE(m_model->alias(item("0/0")), QString("xyz"));
}

void tst_ResourceView::prefixAndLanguageEdits()
{
    load("<RCC><qresource prefix=\"/a\"><file>f</file></qresource></RCC>");
    m_view->setCurrentIndex(item("0/0"));
    m_view->setCurrentPrefix("/a", "/b");
    m_view->setCurrentLanguage("", "de");
    QCOMPARE(dump(*m_model), QStringList({"/b (de)", "  f"}));
    // Prefix and language edits do not merge with each other, even without a call to
    // advanceMergeId() between them.
    QCOMPARE(m_history->count(), 2);
    m_history->undo();
    m_history->undo();
    QCOMPARE(dump(*m_model), QStringList({"/a", "  f"}));
}

// Three files out and back, at their rows with their aliases.
void tst_ResourceView::removeMultiple()
{
    load("<RCC><qresource prefix=\"/p\" lang=\"de\"><file alias=\"one\">a</file><file>b</file>"
         "<file alias=\"three\">c</file><file>d</file></qresource></RCC>");
    const QStringList before = dump(*m_model);
    // push() runs the command's redo() at once. Rows 0, 1 and 3 are given as they stand before the
    // removal; c at row 2 has to survive although rows shift as others go. None of these files is
    // on disk, so no question is asked.
    m_history->push(new RemoveMultipleEntryCommand(
            m_view.get(), {item("0/0"), item("0/1"), item("0/3")}));
    QCOMPARE(dump(*m_model), QStringList({"/p (de)", "  c (three)"}));
    m_history->undo();
    QCOMPARE(dump(*m_model), before);
    m_history->redo();
    QCOMPARE(dump(*m_model), QStringList({"/p (de)", "  c (three)"}));

    // Removing a prefix takes its files along, so the undo has to bring back c with its alias as
    // well as the language.
    m_history->push(new RemoveEntryCommand(m_view.get(), item("0")));
    QCOMPARE(m_model->rowCount(), 0);
    m_history->undo();
    QCOMPARE(dump(*m_model), QStringList({"/p (de)", "  c (three)"}));
    QCOMPARE(m_view->currentIndex(), item("0"));
}

// The removal of a file on disk asks each time; declined, it leaves nothing
// for the undo to do.
void tst_ResourceView::redoAsksAgain()
{
    QVERIFY(writeFile(m_dir.filePath("e.png"), "e"));
    load("<RCC><qresource><file>e.png</file></qresource></RCC>");
    {
        // The scope ends the answerer before the next one starts, so each sees the dialogs of its
        // own step, and the count of 1 proves that the question came up again.
        TestLib::DialogAnswerer answerer({"OK"});
        m_history->push(new RemoveEntryCommand(m_view.get(), item("0/0")));
        QCOMPARE(answerer.titles.size(), 1);
    }
    QCOMPARE(m_model->rowCount(item("0")), 0);
    m_history->undo();
    QCOMPARE(m_model->rowCount(item("0")), 1);
    {
        TestLib::DialogAnswerer answerer({"Cancel"});
        m_history->redo();
        QCOMPARE(answerer.titles.size(), 1);
    }
    QCOMPARE(m_model->rowCount(item("0")), 1);
    // The stack counts the declined redo as done and so undoes it. The command must remember that
    // it removed nothing, or e.png would be listed twice.
    m_history->undo();
    QCOMPARE(m_model->rowCount(item("0")), 1);
    QVERIFY(QFile::exists(m_dir.filePath("e.png")));
}

void tst_ResourceView::addCommands()
{
    QVERIFY(writeFile(m_dir.filePath("e.png"), "e"));
    load("<RCC><qresource><file>a</file></qresource></RCC>");
    const QStringList before = dump(*m_model);
    // a is already listed and is passed over. e.png is on disk and n is not, and both are added.
    m_history->push(new AddFilesCommand(m_view.get(), 0,
                                        {m_dir.filePath("a"), m_dir.filePath("e.png"),
                                         m_dir.filePath("n")}));
    QCOMPARE(dump(*m_model), QStringList({"/", "  a", "  e.png", "  n"}));
    QVERIFY(m_view->isExpanded(item("0")));
    m_history->undo();
    QCOMPARE(dump(*m_model), before);
    // This command adds nothing, so its undo must leave the a that was there before. Pushing it
    // also discards the undone command above.
    m_history->push(new AddFilesCommand(m_view.get(), 0, {m_dir.filePath("a")}));
    m_history->undo();
    QCOMPARE(dump(*m_model), before);

    m_history->push(new AddEmptyPrefixCommand(m_view.get()));
    // The model supplies the name. The undo frees it, so the redo below arrives at the same prefix
    // again.
    QCOMPARE(dump(*m_model), before + QStringList("/new/prefix1"));
    QCOMPARE(m_view->currentIndex(), item("1"));
    m_history->undo();
    QCOMPARE(dump(*m_model), before);
    m_history->redo();
    QCOMPARE(dump(*m_model), before + QStringList("/new/prefix1"));
}

// Supplies the application object that the view, being a widget, needs. The moc file is included
// below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_ResourceView)

#include "tst_resourceview.moc"
