/*
 * Drives a FolderNavigationWidget through its list view and checks the directory, title, tool tip
 * and current row it shows. init() builds a fresh temporary tree and opens child/inner.txt in an
 * editor, which leaves the widget showing child. The tests find entries by name with row() and
 * open them with enter(), which waits because rows arrive some time after the directory changes.
 * Widget and tree are rebuilt for each test, while the editor environment lasts for the whole run.
 */
#include <projectexplorer/foldernavigationwidget.h>

#include <core/editormanager/editormanager.h>

#include <utils/elidinglabel.h>

#include <testlib/filefindenvironment.h>

#include <QDir>
#include <QListView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer::Internal;

class tst_FolderNavigationWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void dotDotToolTipIsCleaned();
    void fileSystemRootTitleIsItsPath();
    void layoutChangeMovesCurrentIntoTheList();

private:
    QListView *list() const { return m_widget->findChild<QListView *>(); }
    QModelIndex row(const QString &name) const;
    void enter(const QString &name);

    TestLib::FileFindEnvironment m_env;
    std::unique_ptr<QTemporaryDir> m_tree;
    std::unique_ptr<FolderNavigationWidget> m_widget;
};

// Searches only the direct children of the list's present root, so the answer depends on the
// directory shown at that moment. An invalid index means that the name is not listed, or not
// listed yet.
QModelIndex tst_FolderNavigationWidget::row(const QString &name) const
{
    QAbstractItemModel *model = list()->model();
    for (int i = 0; i < model->rowCount(list()->rootIndex()); ++i) {
        const QModelIndex index = model->index(i, 0, list()->rootIndex());
        if (index.data().toString() == name)
            return index;
    }
    return QModelIndex();
}

// Activates an entry once the model has listed it (the listing runs in the background).
void tst_FolderNavigationWidget::enter(const QString &name)
{
    QTRY_VERIFY_WITH_TIMEOUT(row(name).isValid(), 30000);
    emit list()->activated(row(name));
}

void tst_FolderNavigationWidget::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(m_env.setUp([] { return QList<QObject *>(); }, &error), qPrintable(error));
}

void tst_FolderNavigationWidget::cleanupTestCase()
{
    m_env.tearDown();
}

void tst_FolderNavigationWidget::init()
{
    m_tree = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tree->isValid());
    QVERIFY(QDir(m_tree->path()).mkpath("child/grandchild"));
    QFile file(m_tree->filePath("child/inner.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    m_widget = std::make_unique<FolderNavigationWidget>();
    QVERIFY(Core::EditorManager::openEditor(m_tree->filePath("child/inner.txt")));
    QCOMPARE(m_widget->currentDirectory(), m_tree->filePath("child"));
}

void tst_FolderNavigationWidget::cleanup()
{
    // Teardown goes against the order of init(): first the widget, then the editors open on files
    // in the tree, and the tree itself last.
    m_widget.reset();
    Core::EditorManager::closeAllEditors(false);
    m_tree.reset();
}

// The ".." entry's own path ends in "/..": its tool tip names the parent.
void tst_FolderNavigationWidget::dotDotToolTipIsCleaned()
{
    QTRY_VERIFY_WITH_TIMEOUT(row("..").isValid(), 30000);
    QCOMPARE(row("..").data(Qt::ToolTipRole).toString(), QDir::toNativeSeparators(m_tree->path()));
}

void tst_FolderNavigationWidget::fileSystemRootTitleIsItsPath()
{
    m_widget->setAutoSynchronization(false);
    for (int up = 0; m_widget->currentDirectory() != QDir::rootPath(); ++up) {
        // Bounds the walk, so a widget that stops moving up fails the test and does not loop for
        // ever.
        QVERIFY(up < 100);
        enter("..");
        // A failed check inside enter() returns from enter() only, so the caller has to ask for
        // the failure before it goes on.
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(m_widget->findChild<Utils::ElidingLabel *>()->text(), QDir::rootPath());
}

// A current row left from the directory before is replaced by a row of the shown one.
void tst_FolderNavigationWidget::layoutChangeMovesCurrentIntoTheList()
{
    m_widget->setAutoSynchronization(false);
    enter("grandchild");
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_widget->currentDirectory(), m_tree->filePath("child/grandchild"));
    // The root is grandchild and its parent is child, so this is the first row inside child: a
    // valid index, but one level above the rows now shown.
    const QModelIndex old = list()->model()->index(0, 0, list()->rootIndex().parent());
    QVERIFY(old.isValid());
    list()->setCurrentIndex(old);
    QTRY_VERIFY_WITH_TIMEOUT(row("..").isValid(), 30000);
    // Sent by hand once ".." is listed, so the list has a row that can become current.
    emit list()->model()->layoutChanged();
    QVERIFY(list()->currentIndex().isValid());
    QCOMPARE(list()->currentIndex().parent(), list()->rootIndex());
}

QTEST_MAIN(tst_FolderNavigationWidget)

#include "tst_foldernavigationwidget.moc"
