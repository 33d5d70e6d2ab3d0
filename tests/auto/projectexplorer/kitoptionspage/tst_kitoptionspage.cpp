/*
 * Drives the kit options page through its own buttons, tree and name fields, and compares the rows
 * shown with the kits that KitManager holds. init() starts a new kit manager, loads the kits and
 * makes a page; a test then prepares its kits and calls openPage(), which sets the widget and view
 * pointers that rowOf() and select() read. Edits stay on the page until apply() carries them to
 * the registered kits, so several tests compare both sides before and after that call. Rows are
 * looked up by their shown text, in which the marking " (default)" takes part.
 */
#include <testlib/kitenvironment.h>

#include <projectexplorer/kitmanagerconfigwidget.h>
#include <projectexplorer/kitmodel.h>
#include <projectexplorer/kitoptionspage.h>

#include <utils/persistentsettings.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

// The rows of one group as the view shows them.
QStringList groupRows(QAbstractItemModel *model, int group)
{
    QStringList rows;
    const QModelIndex parent = model->index(group, 0);
    for (int i = 0; i < model->rowCount(parent); ++i)
        rows << model->index(i, 0, parent).data().toString();
    return rows;
}

// Compares the whole label and gives null when no button has it. Callers use the result unchecked,
// so text must be exactly a label that the page shows.
QPushButton *button(QWidget *page, const QString &text)
{
    for (QPushButton *b : page->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Goes through sortKits(), so expected lists are written in name order and not in the order in
// which a test registered its kits.
QStringList kitNames()
{
    QStringList names;
    for (const Kit *k : KitManager::sortKits(KitManager::kits()))
        names << k->displayName();
    return names;
}

} // namespace

// The Kits page: everything happens on working copies until apply().
class tst_KitOptionsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addOnEmptyPage();
    void finishWithoutApplyChangesNothing();
    void removedDefaultYieldsToChosen();
    void appliedKitKeepsOneRow();
    void cloneOfAutoDetectedIsManual();
    void saveCountsNewKit();
    void equalNamesWarnBoth();
    void fontMarksDirtyAndDefault();
    void autoDetectionMovesRow();
    void revealRegisteredKit();
    void stickyRowsReadOnlyWhenAutoDetected_data();
    void stickyRowsReadOnlyWhenAutoDetected();
    void removedNewKitGoesAtOnce();
    void groupIndexIsNoKit();
    void applyWritesOnlyDirtyKits();
    void defaultPassesOnExternalRemoval();
    void autoDetectionResetKeepsPlace();
    void warningIcons();
    void selectionShowsOneEditor();
    void makeDefaultDisablesItself();

private:
    void openPage();
    QModelIndex rowOf(const QString &text) const;
    void select(const QString &text);

    // Declared first and so destroyed last: the environment, which works with this path, and the
    // page are gone before the directory is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::KitEnvironment> m_environment;
    std::unique_ptr<KitOptionsPage> m_page;
    // Borrowed from the page and set by openPage(). The pointers are not reset between tests, so a
    // test has to open the page before it uses them, and again after finish().
    QWidget *m_widget = nullptr;
    QTreeView *m_view = nullptr;
};

void tst_KitOptionsPage::initTestCase()
{
    // Comes before the environment is built, so that standard paths looked up from then on point
    // to Qt's test locations and not to the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_environment.reset(new TestLib::KitEnvironment(m_dir.path()));
}

// The tests count on loadKits() leaving exactly one kit, the manual kit "Desktop", which is also
// the default. The page is made last because it works on the loaded kits.
void tst_KitOptionsPage::init()
{
    m_environment->startKitManager();
    m_environment->loadKits();
    m_page.reset(new KitOptionsPage);
}

// The page goes before the manager whose kits it shows. saveCountsNewKit() has already called
// finish() when it gets here, so two calls in a row must be harmless.
void tst_KitOptionsPage::cleanup()
{
    m_page->finish();
    m_page.reset();
    m_environment->stopKitManager();
}

// Also pins the order of the groups: the tests use row 0 for auto-detected and row 1 for manual
// kits as plain numbers.
void tst_KitOptionsPage::openPage()
{
    m_widget = m_page->widget();
    m_view = m_widget->findChild<QTreeView *>();
    QVERIFY(m_view);
    QCOMPARE(m_view->model()->index(0, 0).data().toString(), QString("Auto-detected"));
    QCOMPARE(m_view->model()->index(1, 0).data().toString(), QString("Manual"));
}

// Searches both groups and returns the first match, or an invalid index. For kits with equal names
// a test must address the rows by number instead. The default kit is found only with its suffix,
// as "Desktop (default)".
QModelIndex tst_KitOptionsPage::rowOf(const QString &text) const
{
    QAbstractItemModel *model = m_view->model();
    for (int group = 0; group < 2; ++group) {
        const QModelIndex parent = model->index(group, 0);
        for (int i = 0; i < model->rowCount(parent); ++i) {
            const QModelIndex index = model->index(i, 0, parent);
            if (index.data().toString() == text)
                return index;
        }
    }
    return QModelIndex();
}

void tst_KitOptionsPage::select(const QString &text)
{
    const QModelIndex index = rowOf(text);
    QVERIFY2(index.isValid(), qPrintable(text));
    // Replaces the earlier selection and covers the whole row. The page learns of it through the
    // selection model, as it does when the user clicks.
    m_view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect
                                            | QItemSelectionModel::Rows);
}

void tst_KitOptionsPage::addOnEmptyPage()
{
    // Takes away the only kit, so the page starts with two empty groups and no default.
    KitManager::deregisterKit(KitManager::defaultKit());
    QVERIFY(KitManager::kits().isEmpty());
    openPage();

    QCOMPARE(groupRows(m_view->model(), 0), QStringList());
    QCOMPARE(groupRows(m_view->model(), 1), QStringList());
    QVERIFY(button(m_widget, "Add")->isEnabled());
    // These three need a selected kit, while Add works without one.
    QVERIFY(!button(m_widget, "Clone")->isEnabled());
    QVERIFY(!button(m_widget, "Remove")->isEnabled());
    QVERIFY(!button(m_widget, "Make Default")->isEnabled());

    button(m_widget, "Add")->click();
    // With no other kit to carry it, the marking goes to the new kit. The new row is selected as
    // well, which the next two checks show: it can be removed, and it cannot be made the default
    // because it is the default already.
    QCOMPARE(groupRows(m_view->model(), 1), QStringList("Unnamed (default)"));
    QVERIFY(button(m_widget, "Remove")->isEnabled());
    QVERIFY(!button(m_widget, "Make Default")->isEnabled());
    QVERIFY(KitManager::kits().isEmpty());

    m_page->apply();
    QCOMPARE(kitNames(), QStringList("Unnamed"));
    // The default shown on the page reaches the manager together with the kit.
    QCOMPARE(KitManager::defaultKit(), KitManager::kits().first());
}

void tst_KitOptionsPage::finishWithoutApplyChangesNothing()
{
    Kit *other = TestLib::KitEnvironment::addKit("Other");
    Kit *desktop = KitManager::defaultKit();
    openPage();

    button(m_widget, "Add")->click();
    select("Other");
    button(m_widget, "Make Default")->click();
    // The suffix moved to "Other" with the click above, so this row is now found by its bare name.
    select("Desktop");
    button(m_widget, "Remove")->click();
    // All three pending changes show at once: the added row, the moved marking and the missing
    // "Desktop" row. None of them may survive finish().
    QCOMPARE(groupRows(m_view->model(), 1), QStringList({"Other (default)", "Unnamed"}));

    m_page->finish();
    QCOMPARE(kitNames(), QStringList({"Desktop", "Other"}));
    QCOMPARE(KitManager::defaultKit(), desktop);
    QVERIFY(KitManager::find(other->id()));

    // Reopened, the page shows the registered kits again.
    openPage();
    QCOMPARE(groupRows(m_view->model(), 1), QStringList({"Desktop (default)", "Other"}));
}

// With valid kits the kit manager picks a new default when the default goes,
// which would override the user's choice if removals came first.
void tst_KitOptionsPage::removedDefaultYieldsToChosen()
{
    // The compiler makes the three kits valid and thereby candidates for the manager's own choice
    // of a new default. Without it the manager would have nothing to pick and the test would not
    // exercise the conflict.
    auto compiler = new TestLib::TestToolChain("gcc");
    QVERIFY(ToolChainManager::registerToolChain(compiler));
    Kit *a = TestLib::KitEnvironment::addKit("A");
    Kit *b = TestLib::KitEnvironment::addKit("B");
    Kit *c = TestLib::KitEnvironment::addKit("C");
    for (Kit *k : {a, b, c})
        ToolChainKitInformation::setToolChain(k, compiler);
    QVERIFY(b->isValid());
    KitManager::setDefaultKit(a);
    openPage();

    select("A (default)");
    button(m_widget, "Remove")->click();
    // The marking passes to the first manual kit.
    QCOMPARE(groupRows(m_view->model(), 1), QStringList({"B (default)", "C", "Desktop"}));

    select("C");
    button(m_widget, "Make Default")->click();
    // Removes A, the manager's current default, and sets C. Had the removal come first and the
    // manager's choice stood, B or another valid kit could end up as the default.
    m_page->apply();

    QCOMPARE(KitManager::defaultKit(), c);
    QCOMPARE(kitNames(), QStringList({"B", "C", "Desktop"}));
    QCOMPARE(groupRows(m_view->model(), 1), QStringList({"B", "C (default)", "Desktop"}));
}

// apply() registers the new kit, and the page also shows kits that are registered elsewhere. It
// must recognise its own kit in that announcement, or "Unnamed" would get a second row.
void tst_KitOptionsPage::appliedKitKeepsOneRow()
{
    openPage();
    button(m_widget, "Add")->click();
    QCOMPARE(groupRows(m_view->model(), 1), QStringList({"Desktop (default)", "Unnamed"}));
    m_page->apply();
    QCOMPARE(groupRows(m_view->model(), 1), QStringList({"Desktop (default)", "Unnamed"}));
    QCOMPARE(kitNames(), QStringList({"Desktop", "Unnamed"}));

    // A kit registered elsewhere appears at once.
    TestLib::KitEnvironment::addKit("Elsewhere", true);
    QCOMPARE(groupRows(m_view->model(), 0), QStringList("Elsewhere"));
}

void tst_KitOptionsPage::cloneOfAutoDetectedIsManual()
{
    Kit *detected = TestLib::KitEnvironment::addKit("Found", true);
    // Sets the second flag too, so that the checks below prove that the clone drops both.
    detected->setSdkProvided(true);
    openPage();

    select("Found");
    // An auto-detected kit can be cloned but not removed on the page.
    QVERIFY(!button(m_widget, "Remove")->isEnabled());
    QVERIFY(button(m_widget, "Clone")->isEnabled());
    button(m_widget, "Clone")->click();

    QCOMPARE(groupRows(m_view->model(), 0), QStringList("Found"));
    QCOMPARE(groupRows(m_view->model(), 1), QStringList({"Desktop (default)", "Clone of Found"}));
    auto model = qobject_cast<KitModel *>(m_view->model());
    Kit *clone = model->kitAt(rowOf("Clone of Found"));
    QVERIFY(clone);
    QVERIFY(!clone->isAutoDetected());
    QVERIFY(!clone->isSdkProvided());
    // The editor shows the clone's name once notifications are unblocked.
    QCOMPARE(model->editorAt(rowOf("Clone of Found"))->findChild<QLineEdit *>("nameEdit")->text(),
             QString("Clone of Found"));
    // The clone is the selected row, and it can go.
    QVERIFY(button(m_widget, "Remove")->isEnabled());
}

void tst_KitOptionsPage::saveCountsNewKit()
{
    TestLib::KitEnvironment::addKit("Other");
    openPage();
    button(m_widget, "Add")->click();
    m_page->apply();
    m_page->finish();

    KitManager::instance()->saveKits();
    Utils::PersistentSettingsReader reader;
    QVERIFY(reader.load(KitManager::userKitsFile()));
    // Desktop, Other and the new Unnamed make three.
    QCOMPARE(reader.restoreValue("Profile.Count").toInt(), 3);
}

void tst_KitOptionsPage::equalNamesWarnBoth()
{
    TestLib::KitEnvironment::addKit("Same");
    TestLib::KitEnvironment::addKit("Same");
    openPage();
    auto model = qobject_cast<KitModel *>(m_view->model());

    // Both kits are called "Same", and rowOf() would find only the first, so this test goes by row
    // number.
    const QModelIndex manual = m_view->model()->index(1, 0);
    QCOMPARE(groupRows(model, 1), QStringList({"Desktop (default)", "Same", "Same"}));
    for (int row : {1, 2}) {
        const QModelIndex index = model->index(row, 0, manual);
        QVERIFY(index.data(Qt::ToolTipRole).toString().contains("Display name is not unique."));
    }
    QVERIFY(!model->index(0, 0, manual).data(Qt::ToolTipRole).toString()
            .contains("Display name is not unique."));

    // A rename of one working copy clears the warning of both.
    KitManagerConfigWidget *editor = model->editorAt(model->index(2, 0, manual));
    // "Different" sorts after "Desktop" and before "Same", so rows 1 and 2 still hold the two
    // kits, whichever of them now comes first.
    editor->findChild<QLineEdit *>("nameEdit")->setText("Different");
    for (int row : {1, 2}) {
        const QModelIndex index = model->index(row, 0, manual);
        QVERIFY(!index.data(Qt::ToolTipRole).toString().contains("Display name is not unique."));
    }
}

// Italic marks the default kit and bold a working copy with unsaved edits. The two are
// independent, so each row is checked for both.
void tst_KitOptionsPage::fontMarksDirtyAndDefault()
{
    TestLib::KitEnvironment::addKit("Other");
    openPage();
    auto model = qobject_cast<KitModel *>(m_view->model());
    const QModelIndex manual = model->index(1, 0);

    const QFont desktopFont = model->index(0, 0, manual).data(Qt::FontRole).value<QFont>();
    QVERIFY(desktopFont.italic());
    QVERIFY(!desktopFont.bold());

    model->editorAt(model->index(1, 0, manual))->findChild<QLineEdit *>("nameEdit")
            ->setText("Edited");
    const QFont editedFont = model->index(1, 0, manual).data(Qt::FontRole).value<QFont>();
    QVERIFY(editedFont.bold());
    QVERIFY(!editedFont.italic());
}

void tst_KitOptionsPage::autoDetectionMovesRow()
{
    Kit *other = TestLib::KitEnvironment::addKit("Other");
    openPage();
    // Changes the registered kit, not the working copy. The page must follow without apply() and
    // take the row out of its old group, so both groups are compared.
    other->setAutoDetected(true);
    QCOMPARE(groupRows(m_view->model(), 0), QStringList("Other"));
    QCOMPARE(groupRows(m_view->model(), 1), QStringList("Desktop (default)"));
}

// Callers such as a kit row's "Manage..." know the registered kit only.
void tst_KitOptionsPage::revealRegisteredKit()
{
    Kit *other = TestLib::KitEnvironment::addKit("Other");
    // Null is a permitted argument and selects nothing.
    m_page->revealKit(nullptr);
    // Called before the widget exists, so the page has to remember the request and carry it out
    // when openPage() builds the view.
    m_page->revealKit(other);
    openPage();
    const QModelIndexList selected = m_view->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().data().toString(), QString("Other"));
    QVERIFY(button(m_widget, "Make Default")->isEnabled());
}

void tst_KitOptionsPage::stickyRowsReadOnlyWhenAutoDetected_data()
{
    QTest::addColumn<bool>("autoDetected");
    QTest::newRow("auto-detected") << true;
    QTest::newRow("manual") << false;
}

void tst_KitOptionsPage::stickyRowsReadOnlyWhenAutoDetected()
{
    QFETCH(bool, autoDetected);
    Kit *kit = TestLib::KitEnvironment::addKit("Sticky", autoDetected);
    kit->setSticky(SysRootKitInformation::id(), true);
    openPage();
    auto model = qobject_cast<KitModel *>(m_view->model());
    KitManagerConfigWidget *editor = model->editorAt(rowOf("Sticky"));
    QVERIFY(editor);
    QLineEdit *sysRoot = nullptr;
    // The sysroot field has no name to search for here; it is recognised as the line edit that
    // carries an action.
    for (QLineEdit *edit : editor->findChildren<QLineEdit *>()) {
        if (!edit->actions().isEmpty())
            sysRoot = edit;
    }
    QVERIFY(sysRoot);
    // Stickiness alone does not lock the field: the same sticky value stays editable in a manual
    // kit.
    QCOMPARE(sysRoot->isReadOnly(), autoDetected);
}

// A kit added on the page and removed again leaves nothing behind.
void tst_KitOptionsPage::removedNewKitGoesAtOnce()
{
    openPage();
    // Counted beforehand because the page holds other editors too, such as that of Desktop; only
    // the difference matters.
    const int editors = m_widget->findChildren<KitManagerConfigWidget *>().size();
    button(m_widget, "Add")->click();
    QCOMPARE(m_widget->findChildren<KitManagerConfigWidget *>().size(), editors + 1);
    select("Unnamed");
    button(m_widget, "Remove")->click();
    // The editor must be gone right after the click, without waiting for apply() or the event
    // loop.
    QCOMPARE(m_widget->findChildren<KitManagerConfigWidget *>().size(), editors);
    m_page->apply();
    QCOMPARE(kitNames(), QStringList("Desktop"));
}

void tst_KitOptionsPage::groupIndexIsNoKit()
{
    openPage();
    auto model = qobject_cast<KitModel *>(m_view->model());
    const QModelIndex manual = model->index(1, 0);
    QVERIFY(!model->kitAt(manual));
    QVERIFY(!model->editorAt(manual));
    // A group row and an invalid index are both ignored, so the marking stays with Desktop.
    model->setDefaultKitAt(manual);
    model->setDefaultKitAt(QModelIndex());
    QCOMPARE(groupRows(model, 1), QStringList("Desktop (default)"));
    // Selects a kit first to enable Clone, so that moving on to the group row has something to
    // switch off.
    select("Desktop (default)");
    m_view->selectionModel()->select(manual, QItemSelectionModel::ClearAndSelect
                                             | QItemSelectionModel::Rows);
    QVERIFY(!button(m_widget, "Clone")->isEnabled());
    QVERIFY(!button(m_widget, "Make Default")->isEnabled());
}

void tst_KitOptionsPage::applyWritesOnlyDirtyKits()
{
    Kit *other = TestLib::KitEnvironment::addKit("Other");
    openPage();
    auto model = qobject_cast<KitModel *>(m_view->model());
    model->editorAt(rowOf("Other"))->findChild<QLineEdit *>("nameEdit")->setText("Renamed");

    QSignalSpy updated(KitManager::instance(), &KitManager::kitUpdated);
    m_page->apply();
    // Two kits are on the page but only "Other" was edited. A second signal would mean that the
    // untouched copy of Desktop was written back as well.
    QCOMPARE(updated.count(), 1);
    // The signal carries a Kit pointer inside a QVariant. constData() gives the address of that
    // pointer, hence the cast to a pointer to a pointer before it is read.
    QCOMPARE(*static_cast<Kit * const *>(updated.first().first().constData()), other);
    QCOMPARE(other->displayName(), QString("Renamed"));
}

// The kit manager finds no valid kit to fall back on; the page passes the
// marking to the next row itself.
void tst_KitOptionsPage::defaultPassesOnExternalRemoval()
{
    TestLib::KitEnvironment::addKit("Other");
    Kit *desktop = KitManager::defaultKit();
    openPage();
    KitManager::deregisterKit(desktop);
    QCOMPARE(groupRows(m_view->model(), 1), QStringList("Other (default)"));
}

// The editor reloads a kit updated elsewhere; a row whose group stays the
// same keeps its place.
void tst_KitOptionsPage::autoDetectionResetKeepsPlace()
{
    Kit *b = TestLib::KitEnvironment::addKit("B");
    TestLib::KitEnvironment::addKit("Z");
    openPage();
    auto model = qobject_cast<KitModel *>(m_view->model());
    KitManagerConfigWidget *editor = model->editorAt(rowOf("B"));
    // Changes the working copy alone, so that it now differs from the registered kit B, which is
    // still manual.
    editor->workingCopy()->setAutoDetected(true);
    // Created after the change above, so it counts only the reset to false that the reload brings.
    QSignalSpy changed(editor, &KitManagerConfigWidget::isAutoDetectedChanged);
    b->setUnexpandedDisplayName("C");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(groupRows(model, 0), QStringList());
    QCOMPARE(groupRows(model, 1), QStringList({"C", "Desktop (default)", "Z"}));
}

// Valid kits with equal names share the warning icon; an invalid kit shows
// another one, a valid kit with a unique name none.
void tst_KitOptionsPage::warningIcons()
{
    auto compiler = new TestLib::TestToolChain("gcc");
    QVERIFY(ToolChainManager::registerToolChain(compiler));
    Kit *desktop = KitManager::defaultKit();
    // Desktop was created by init(), before this compiler was registered, and so has to be given
    // it explicitly.
    ToolChainKitInformation::setToolChain(desktop, compiler);
    // New kits pick up the registered compiler when they are set up.
    TestLib::KitEnvironment::addKit("Same");
    TestLib::KitEnvironment::addKit("Same");
    Kit *broken = TestLib::KitEnvironment::addKit("Broken");
    ToolChainKitInformation::setToolChain(broken, nullptr);
    QVERIFY(desktop->isValid() && !desktop->hasWarning());
    QVERIFY(!broken->isValid());
    openPage();

    auto icon = [this](const QString &row) {
        return rowOf(row).data(Qt::DecorationRole).value<QIcon>();
    };
    // The two "Same" rows are 2 and 3, behind Broken and Desktop; the lambda looks up by text and
    // would give the first one twice.
    const QModelIndex manual = m_view->model()->index(1, 0);
    const QIcon first = m_view->model()->index(2, 0, manual).data(Qt::DecorationRole)
            .value<QIcon>();
    const QIcon second = m_view->model()->index(3, 0, manual).data(Qt::DecorationRole)
            .value<QIcon>();
    QCOMPARE(groupRows(m_view->model(), 1),
             QStringList({"Broken", "Desktop (default)", "Same", "Same"}));
    QVERIFY(!first.isNull());
    // Copies of one QIcon share their cache key, so equal keys show that both rows use the same
    // icon.
    QCOMPARE(first.cacheKey(), second.cacheKey());
    QVERIFY(icon("Desktop (default)").isNull());
    QVERIFY(!icon("Broken").isNull());
    QVERIFY(icon("Broken").cacheKey() != first.cacheKey());
}

void tst_KitOptionsPage::selectionShowsOneEditor()
{
    TestLib::KitEnvironment::addKit("Other");
    openPage();
    // isVisible() is false while a parent is hidden, so without this every check for a visible
    // editor would fail.
    m_widget->show();
    auto model = qobject_cast<KitModel *>(m_view->model());
    KitManagerConfigWidget *desktop = model->editorAt(rowOf("Desktop (default)"));
    KitManagerConfigWidget *other = model->editorAt(rowOf("Other"));
    QVERIFY(!desktop->isVisible());
    QVERIFY(!other->isVisible());

    select("Desktop (default)");
    QVERIFY(desktop->isVisible());
    QVERIFY(!other->isVisible());
    select("Other");
    QVERIFY(!desktop->isVisible());
    QVERIFY(other->isVisible());

    // Two rows selected: no current kit, no editor.
    m_view->selectionModel()->select(rowOf("Desktop (default)"),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(m_view->selectionModel()->selectedRows().size(), 2);
    QVERIFY(!desktop->isVisible());
    QVERIFY(!other->isVisible());
    QVERIFY(!button(m_widget, "Clone")->isEnabled());
    QVERIFY(!button(m_widget, "Remove")->isEnabled());
}

// The click leaves the selection as it is, so the button has to react to the change of the default
// itself and not only to a change of the selected row.
void tst_KitOptionsPage::makeDefaultDisablesItself()
{
    TestLib::KitEnvironment::addKit("Other");
    openPage();
    select("Other");
    QVERIFY(button(m_widget, "Make Default")->isEnabled());
    button(m_widget, "Make Default")->click();
    QVERIFY(!button(m_widget, "Make Default")->isEnabled());
    QCOMPARE(groupRows(m_view->model(), 1), QStringList({"Desktop", "Other (default)"}));
}

QTEST_MAIN(tst_KitOptionsPage)

#include "tst_kitoptionspage.moc"
