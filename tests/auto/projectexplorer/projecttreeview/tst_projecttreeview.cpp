/*
 * Checks when the tree view's width hint for column 0 is measured afresh and when it stays as it
 * was. Each data row names one change and whether the wide folder starts expanded. The test builds
 * a two-folder model, asks for the hint, makes the change and asks again. Only the direction of
 * the difference is compared, so the result does not hang on fonts or style.
 */
#include <projectexplorer/projecttreeview.h>

#include <testlib/fakeeditorenvironment.h>

#include <QStandardItemModel>
#include <QStandardPaths>
#include <QtTest>

using ProjectExplorer::Internal::ProjectTreeView;

class tst_ProjectTreeView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cachedWidth_data();
    void cachedWidth();

private:
    TestLib::FakeEditorEnvironment m_env;
};

void tst_ProjectTreeView::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_env.setUp("text/x-vview", "*.vview"));
}

void tst_ProjectTreeView::cleanupTestCase()
{
    m_env.tearDown();
}

enum Change { ExpandWide, CollapseWide, RemoveWide, RenameWide };
// QTest::addColumn and QFETCH carry the value in a QVariant, which needs the enum declared as a
// metatype.
Q_DECLARE_METATYPE(Change)

void tst_ProjectTreeView::cachedWidth_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("wideFolderExpanded");
    QTest::addColumn<int>("expected"); // -1 narrower, 0 unchanged, 1 wider

    QTest::newRow("expanding shows a wide row") << ExpandWide << false << 1;
    QTest::newRow("collapsing hides it") << CollapseWide << true << -1;
    // Removal leaves the kept width until the next change of shape.
    QTest::newRow("removing keeps the width") << RemoveWide << true << 0;
    QTest::newRow("renaming measures again") << RenameWide << true << -1;
}

// The width is kept between calls and forgotten on the changes that can alter it.
void tst_ProjectTreeView::cachedWidth()
{
    QFETCH(Change, change);
    QFETCH(bool, wideFolderExpanded);
    QFETCH(int, expected);

    QStandardItemModel model;
    auto narrow = new QStandardItem("narrow");
    narrow->appendRow(new QStandardItem("a.cpp"));
    auto wideFolder = new QStandardItem("wide");
    // Sixty letters plus ".cpp" make this row far wider than the others, so whether it is showing
    // decides the measured width.
    auto wide = new QStandardItem(QString(60, QLatin1Char('w')) + ".cpp");
    wideFolder->appendRow(wide);
    model.appendRow(narrow);
    model.appendRow(wideFolder);
    ProjectTreeView view;
    view.setModel(&model);
    view.expand(narrow->index());
    if (wideFolderExpanded)
        view.expand(wideFolder->index());
    // This first call gives the view a width to keep; without it the second call would have
    // nothing old to hand back.
    const int before = view.sizeHintForColumn(0);

    switch (change) {
    case ExpandWide: view.expand(wideFolder->index()); break;
    case CollapseWide: view.collapse(wideFolder->index()); break;
    case RemoveWide: wideFolder->removeRow(0); break;
    case RenameWide: wide->setText("b.cpp"); break;
    }
    const int after = view.sizeHintForColumn(0);
    QCOMPARE(after > before ? 1 : after < before ? -1 : 0, expected);
}

QTEST_MAIN(tst_ProjectTreeView)

#include "tst_projecttreeview.moc"
