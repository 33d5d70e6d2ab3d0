/*
 * Exercises the filter settings page through its widgets: a list of user-defined filters, a tree
 * of attributes with check boxes, and a label describing the current filter. Each test starts with
 * a fresh help manager holding the filters "Mine" and "Beta"; some also register a generated help
 * file to bring in one more attribute. The page works on its own copy of the filters: apply()
 * writes the differences to the collection and emits filtersChanged, while finish() throws
 * unapplied edits away. The helpers find the child widgets by object name, and the one that adds a
 * filter must arrange its dialog answer before the click.
 */
#include <auto/help/helpmanagerenvironment.h>
#include <auto/help/qchbuilder.h>
#include <core/helpmanager.h>
#include <help/filternamedialog.h>
#include <help/filtersettingspage.h>
#include <help/qhelpenginecore.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <testlib/modalbox.h>
#include <testlib/requiretool.h>

using namespace Core;
using Help::Internal::FilterNameDialog;
using Help::Internal::FilterSettingsPage;

class tst_FilterSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void hiddenFilters_data();
    void hiddenFilters();
    void noUserFilters();
    void attributesOfAllFilters();
    void description_data();
    void description();
    void checkedAttributesInTreeOrder();
    void apply_data();
    void apply();
    void applyComparesWithLastApply();
    void reopeningDropsEdits();
    void addingExistingNameSelectsIt();
    void documentationChangesRefillOpenPage();
    void nameDialog();
    void finishedWhileNameDialogRuns();

private:
    QListWidget *filterList(QWidget *widget) const
    {
        return widget->findChild<QListWidget *>(QStringLiteral("filterWidget"));
    }
    QTreeWidget *attributeTree(QWidget *widget) const
    {
        return widget->findChild<QTreeWidget *>(QStringLiteral("attributeWidget"));
    }
    QString label(QWidget *widget) const
    {
        return widget->findChild<QLabel *>(QStringLiteral("label"))->text();
    }
    // Lists the tree from top to bottom, so comparisons check the order as well. For example,
    // {"alpha", "+beta"} means that only beta is checked.
    QStringList attributes(QWidget *widget) const;  // checked ones marked with "+"
    void click(QWidget *widget, const char *button) const;
    void addFilter(QWidget *widget, const QString &name) const;
    void setChecked(QWidget *widget, const QString &attribute, bool checked) const;

    QString m_qch;
    QTemporaryDir m_fixtures;
    ExtensionSystem::PluginManager m_pluginManager;
    QScopedPointer<HelpManagerEnvironment> m_env;
};

void tst_FilterSettingsPage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
    QVERIFY(m_fixtures.isValid());
    // Defines the filter "Example 1.0" with the attribute "example".
    m_qch = QchBuilder::build(m_fixtures.path(), QStringLiteral("a"),
                              QStringLiteral("org.example.a"));
    QVERIFY(!m_qch.isEmpty());
}

void tst_FilterSettingsPage::init()
{
    m_env.reset(new HelpManagerEnvironment);
    QVERIFY(m_env->isValid());
    // Both orders are deliberately unsorted: "Mine" is added before "Beta", and zeta comes before
    // alpha. Tests can thus tell the page's sorted view from what is stored.
    HelpManager::addUserDefinedFilter(QStringLiteral("Mine"), {"zeta", "alpha"});
    HelpManager::addUserDefinedFilter(QStringLiteral("Beta"), {"beta"});
}

void tst_FilterSettingsPage::cleanup()
{
    m_env.reset();
}

QStringList tst_FilterSettingsPage::attributes(QWidget *widget) const
{
    QStringList result;
    QTreeWidget *tree = attributeTree(widget);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = tree->topLevelItem(i);
        // An item without a check box also reads as unchecked here, so a test that cares about the
        // difference has to look at the item's data itself.
        result << (item->checkState(0) == Qt::Checked ? "+" : "") + item->text(0);
    }
    return result;
}

void tst_FilterSettingsPage::click(QWidget *widget, const char *button) const
{
    widget->findChild<QPushButton *>(QLatin1String(button))->click();
}

void tst_FilterSettingsPage::addFilter(QWidget *widget, const QString &name) const
{
    // The answer has to be arranged first, because the click runs the dialog's event loop and
    // returns only when the dialog has closed. The name is captured by value, so the handler does
    // not depend on the caller's string.
    TestLib::onNextModalDialog([name](QDialog *dialog) {
        // The text goes in before the click, since OK is disabled while the field is empty and a
        // click on a disabled button does nothing.
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(name);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    click(widget, "filterAddButton");
}

void tst_FilterSettingsPage::setChecked(QWidget *widget, const QString &attribute,
                                        bool checked) const
{
    QTreeWidget *tree = attributeTree(widget);
    const QList<QTreeWidgetItem *> items = tree->findItems(attribute, Qt::MatchExactly);
    // Guards first() below against an empty list. A failure returns from this helper only: the
    // test is marked as failed, but the calling function runs on.
    QCOMPARE(items.size(), 1);
    items.first()->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void tst_FilterSettingsPage::hiddenFilters_data()
{
    QTest::addColumn<QVariant>("inserted");  // "UnfilteredFilterInserted"
    QTest::addColumn<QStringList>("names");

    // "Unfiltered" is missing from every row. "Ohne Filter" is hidden only when the stored flag
    // equals 1, as a number or as text; with 2 or no flag at all it is listed like a user's own
    // filter.
    QTest::newRow("not-inserted") << QVariant()
        << QStringList{"Beta", "Mine", "Ohne Filter"};
    QTest::newRow("inserted") << QVariant(1) << QStringList{"Beta", "Mine"};
    QTest::newRow("inserted-as-text") << QVariant("1") << QStringList{"Beta", "Mine"};
    QTest::newRow("other-value") << QVariant(2)
        << QStringList{"Beta", "Mine", "Ohne Filter"};
}

void tst_FilterSettingsPage::hiddenFilters()
{
    QFETCH(QVariant, inserted);
    QFETCH(QStringList, names);

    // The help plugin's filter that shows everything, under its name of
    // today and under the one it had in another language.
    HelpManager::addUserDefinedFilter(QStringLiteral("Unfiltered"), {});
    HelpManager::addUserDefinedFilter(QStringLiteral("Ohne Filter"), {});
    // The page reads these custom values from the collection, so a second engine on the same file
    // writes them before the page is made.
    QHelpEngineCore engine(HelpManager::collectionFilePath());
    QVERIFY(engine.setupData());
    QVERIFY(engine.setCustomValue(QStringLiteral("UnfilteredFilterName"), "Ohne Filter"));
    // An invalid variant stands for a flag that was never stored, which is not the same as storing
    // an empty value.
    if (inserted.isValid())
        QVERIFY(engine.setCustomValue(QStringLiteral("UnfilteredFilterInserted"), inserted));

    FilterSettingsPage page;
    QWidget *widget = page.widget();
    QCOMPARE(itemTexts(filterList(widget)), names);

    // Hidden filters are none of the page's business, on apply either.
    QSignalSpy changed(&page, &FilterSettingsPage::filtersChanged);
    page.apply();
    QCOMPARE(changed.count(), 0);
    QVERIFY(HelpManager::userDefinedFilters().contains(QStringLiteral("Unfiltered")));
}

void tst_FilterSettingsPage::noUserFilters()
{
    HelpManager::removeUserDefinedFilter(QStringLiteral("Mine"));
    HelpManager::removeUserDefinedFilter(QStringLiteral("Beta"));
    // With both user filters gone, the help file is the only source of an attribute.
    HelpManager::registerDocumentation({m_qch});

    FilterSettingsPage page;
    QWidget *widget = page.widget();
    QCOMPARE(itemTexts(filterList(widget)), QStringList());
    QCOMPARE(attributes(widget), QStringList{"example"});
    // With no filter to edit, the attribute is shown without a check box: the check state is
    // missing, not merely unchecked. attributes() cannot tell these two apart.
    QVERIFY(!attributeTree(widget)->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());
    QCOMPARE(label(widget), QString("No user defined filters available or no filter selected."));
}

void tst_FilterSettingsPage::attributesOfAllFilters()
{
    // The help file's own filter is not listed; its attributes are offered.
    HelpManager::registerDocumentation({m_qch});
    FilterSettingsPage page;
    QWidget *widget = page.widget();
    QCOMPARE(itemTexts(filterList(widget)), (QStringList{"Beta", "Mine"}));
    QCOMPARE(filterList(widget)->currentRow(), 0);
    // The tree offers the attributes of all filters, sorted; the current filter only decides which
    // are checked. Row 0 is "Beta", hence "+beta" alone.
    QCOMPARE(attributes(widget), (QStringList{"alpha", "+beta", "example", "zeta"}));

    filterList(widget)->setCurrentRow(1);
    QCOMPARE(attributes(widget), (QStringList{"+alpha", "beta", "example", "+zeta"}));
}

void tst_FilterSettingsPage::description_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QString>("text");

    QTest::newRow("no-attributes") << "Other" << QStringList()
        << "The filter \"Other\" will show every documentation file available, as no "
           "attributes are specified.";
    QTest::newRow("one") << "Other" << QStringList{"beta"}
        << "The filter \"Other\" will only show documentation files that have the attribute "
           "beta specified.";
    // Two attributes switch the text to the plural. They are named in tree order, so beta comes
    // first although zeta is checked first.
    QTest::newRow("two") << "Other" << QStringList{"zeta", "beta"}
        << "The filter \"Other\" will only show documentation files that have the attributes "
           "beta, zeta specified.";
    // The name must come through literally: "%2" must not be taken for a placeholder when the
    // attribute is filled in, and the tags are shown as text because the label is plain text.
    QTest::newRow("markup-and-placeholder") << "<b>%2</b>" << QStringList{"beta"}
        << "The filter \"<b>%2</b>\" will only show documentation files that have the "
           "attribute beta specified.";
}

void tst_FilterSettingsPage::description()
{
    QFETCH(QString, name);
    QFETCH(QStringList, attributes);
    QFETCH(QString, text);

    FilterSettingsPage page;
    QWidget *widget = page.widget();
    addFilter(widget, name);
    QCOMPARE(filterList(widget)->currentItem()->text(), name);
    for (const QString &attribute : attributes)
        setChecked(widget, attribute, true);
    QCOMPARE(label(widget), text);
    QCOMPARE(widget->findChild<QLabel *>(QStringLiteral("label"))->textFormat(), Qt::PlainText);

    // Clicks once for each filter, here three times, without selecting anything in between. The
    // list only empties if every removal leaves another filter current.
    for (int left = filterList(widget)->count(); left > 0; --left)
        click(widget, "filterRemoveButton");
    QCOMPARE(filterList(widget)->count(), 0);
    QCOMPARE(label(widget), QString("No user defined filters available or no filter selected."));
}

void tst_FilterSettingsPage::checkedAttributesInTreeOrder()
{
    FilterSettingsPage page;
    QWidget *widget = page.widget();
    addFilter(widget, QStringLiteral("New"));
    setChecked(widget, QStringLiteral("zeta"), true);
    setChecked(widget, QStringLiteral("alpha"), true);
    page.apply();
    // zeta was checked first, but the attributes are stored in the order of the tree and not in
    // the order of the clicks.
    QCOMPARE(HelpManager::filters().value(QStringLiteral("New")), (QStringList{"alpha", "zeta"}));
}

void tst_FilterSettingsPage::apply_data()
{
    // Steps separated by commas: "remove-first", "add-" with a filter name, and "check-" or
    // "uncheck-" with an attribute of the current filter.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("changes");    // filtersChanged
    QTest::addColumn<QStringList>("filters");  // the collection's afterwards, "name:attributes"

    // "Mine" is stored as "zeta, alpha"; shown, the page keeps it in tree order.
    QTest::newRow("untouched") << "" << 0 << QStringList{"Beta:beta", "Mine:zeta,alpha"};
    // Removing "Beta" makes "Mine" current and so shown, which puts its attributes in tree order.
    // As there is a real change to apply, that order is stored too.
    QTest::newRow("remove") << "remove-first" << 1 << QStringList{"Mine:alpha,zeta"};
    // "Mine" was shown here as well, but a different order of attributes does not count as a
    // change. Nothing is written, and the collection keeps "zeta,alpha".
    QTest::newRow("remove-and-add-back") << "remove-first,add-Beta,check-beta" << 0
        << QStringList{"Beta:beta", "Mine:zeta,alpha"};
    // A filter without attributes remains a filter, hence "Beta:" with nothing after the colon.
    // "Mine" was never shown, so its order stays.
    QTest::newRow("uncheck") << "uncheck-beta" << 1 << QStringList{"Beta:", "Mine:zeta,alpha"};
    QTest::newRow("add") << "add-New,check-example" << 1
        << QStringList{"Beta:beta", "Mine:zeta,alpha", "New:example"};
}

void tst_FilterSettingsPage::apply()
{
    QFETCH(QString, edit);
    QFETCH(int, changes);
    QFETCH(QStringList, filters);

    HelpManager::registerDocumentation({m_qch});
    FilterSettingsPage page;
    QWidget *widget = page.widget();
    // Skipping empty parts turns the empty edit of the "untouched" row into no steps at all.
    for (const QString &step : edit.split(',', Qt::SkipEmptyParts)) {
        // Takes everything after the first hyphen: "add-New" gives "New". For "remove-first" the
        // result is not used.
        const QString argument = step.section('-', 1);
        if (step == "remove-first") {
            filterList(widget)->setCurrentRow(0);
            click(widget, "filterRemoveButton");
        } else if (step.startsWith("add-")) {
            addFilter(widget, argument);
        } else {
            // "uncheck-beta" does not start with "check-", so one test is enough to tell the two
            // steps apart.
            setChecked(widget, argument, step.startsWith("check-"));
        }
    }

    // The spies start after the edits, so they count only what apply() causes.
    QSignalSpy changed(&page, &FilterSettingsPage::filtersChanged);
    QSignalSpy collectionChanged(m_env->helpManager(), &HelpManager::collectionFileChanged);
    page.apply();
    QCOMPARE(changed.count(), changes);
    // Without a change, apply() must not touch the collection at all, not even to write the same
    // filters again.
    if (changes == 0)
        QCOMPARE(collectionChanged.count(), 0);

    QStringList found;
    const HelpManager::Filters userFilters = HelpManager::userDefinedFilters();
    for (auto it = userFilters.cbegin(); it != userFilters.cend(); ++it)
        found << it.key() + ':' + it.value().join(',');
    found.sort();
    QCOMPARE(found, filters);
}

void tst_FilterSettingsPage::applyComparesWithLastApply()
{
    FilterSettingsPage page;
    QWidget *widget = page.widget();
    QSignalSpy changed(&page, &FilterSettingsPage::filtersChanged);
    filterList(widget)->setCurrentRow(0);
    click(widget, "filterRemoveButton");
    page.apply();
    QCOMPARE(changed.count(), 1);
    // The first apply() becomes the new state to compare with, so the removal is not reported a
    // second time.
    page.apply();
    QCOMPARE(changed.count(), 1);

    // A filter of the removed name that comes back from elsewhere stays
    // through the next change.
    HelpManager::addUserDefinedFilter(QStringLiteral("Beta"), {"beta"});
    addFilter(widget, QStringLiteral("New"));
    page.apply();
    QCOMPARE(changed.count(), 2);
    // "Beta", "Mine" and "New". If the page still held on to the removal it had applied, "Beta"
    // would be deleted again and 2 would be left.
    QCOMPARE(HelpManager::userDefinedFilters().keys().size(), 3);
    QVERIFY(HelpManager::userDefinedFilters().contains(QStringLiteral("Beta")));
}

void tst_FilterSettingsPage::reopeningDropsEdits()
{
    FilterSettingsPage page;
    QWidget *widget = page.widget();
    addFilter(widget, QStringLiteral("New"));
    filterList(widget)->setCurrentRow(0);
    click(widget, "filterRemoveButton");
    QCOMPARE(itemTexts(filterList(widget)), (QStringList{"Mine", "New"}));
    QPointer<QWidget> guard(widget);
    page.finish();
    QVERIFY(!guard);

    widget = page.widget();
    // The removed "Beta" is back and the added "New" is gone, because the new widget starts from
    // the stored filters.
    QCOMPARE(itemTexts(filterList(widget)), (QStringList{"Beta", "Mine"}));
    QSignalSpy changed(&page, &FilterSettingsPage::filtersChanged);
    page.apply();
    QCOMPARE(changed.count(), 0);

    // Nor does the cancelled removal come back with a later change.
    setChecked(widget, QStringLiteral("alpha"), true);
    page.apply();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(HelpManager::userDefinedFilters().value(QStringLiteral("Beta")),
             (QStringList{"alpha", "beta"}));
}

void tst_FilterSettingsPage::addingExistingNameSelectsIt()
{
    FilterSettingsPage page;
    QWidget *widget = page.widget();
    // Starting on row 0 makes the move to row 1 below visible; had "Mine" been current already,
    // the test would prove nothing.
    QCOMPARE(filterList(widget)->currentRow(), 0);
    addFilter(widget, QStringLiteral("Mine"));
    QCOMPARE(itemTexts(filterList(widget)), (QStringList{"Beta", "Mine"}));
    QCOMPARE(filterList(widget)->currentRow(), 1);
    QCOMPARE(attributes(widget), (QStringList{"+alpha", "beta", "+zeta"}));

    // A new name goes last, not in order.
    addFilter(widget, QStringLiteral("Alpha"));
    QCOMPARE(itemTexts(filterList(widget)), (QStringList{"Beta", "Mine", "Alpha"}));
    QCOMPARE(filterList(widget)->currentRow(), 2);
}

void tst_FilterSettingsPage::documentationChangesRefillOpenPage()
{
    FilterSettingsPage page;
    QWidget *widget = page.widget();
    addFilter(widget, QStringLiteral("New"));
    // Registering the file while the page is open makes it fill its list and tree again. The
    // attribute "example" appears, and "Beta" is current afterwards instead of the "New" just
    // added.
    HelpManager::registerDocumentation({m_qch});
    // Unapplied edits outlive the refill.
    QCOMPARE(itemTexts(filterList(widget)), (QStringList{"Beta", "Mine", "New"}));
    QCOMPARE(attributes(widget), (QStringList{"alpha", "+beta", "example", "zeta"}));

    // A closed page no longer listens.
    page.finish();
    HelpManager::unregisterDocumentation({QStringLiteral("org.example.a")});
    HelpManager::registerDocumentation({m_qch});
    // The unapplied "New" went away with finish(), and the documentation changes made since then
    // have not brought it back.
    QCOMPARE(itemTexts(filterList(page.widget())), (QStringList{"Beta", "Mine"}));
}

void tst_FilterSettingsPage::nameDialog()
{
    QWidget parent;
    FilterNameDialog dialog(&parent);
    QCOMPARE(dialog.windowTitle(), QString("Add Filter Name"));
    QVERIFY(dialog.isModal());
    auto lineEdit = dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"));
    QPushButton *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    QVERIFY(!ok->isEnabled());
    // Spaces count as text: they are not trimmed from the name, and OK becomes enabled.
    QTest::keyClicks(lineEdit, QStringLiteral(" x "));
    QVERIFY(ok->isEnabled());
    QCOMPARE(dialog.filterName(), QString(" x "));
    lineEdit->clear();
    QVERIFY(!ok->isEnabled());

    lineEdit->setText(QStringLiteral("y"));
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    ok->click();
    QCOMPARE(accepted.count(), 1);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(rejected.count(), 1);
}

// The settings dialog can close while the name dialog runs its own loop;
// the name then finds no page to go to.
void tst_FilterSettingsPage::finishedWhileNameDialogRuns()
{
    FilterSettingsPage page;
    // Watched by a guarded pointer, because finish() deletes the widget while the click below is
    // still running.
    QPointer<QWidget> widget = page.widget();
    TestLib::onNextModalDialog([&page](QDialog *dialog) {
        // Deleting the page's widget may take the dialog with it, so the handler only goes on to
        // accept a dialog that still exists.
        QPointer<QDialog> alive(dialog);
        page.finish();
        if (alive)
            dialog->accept();
    });
    click(widget, "filterAddButton");
    QVERIFY(!widget);
    // The page can be opened again after this and shows the stored filters only.
    QCOMPARE(itemTexts(filterList(page.widget())), (QStringList{"Beta", "Mine"}));
}

QTEST_MAIN(tst_FilterSettingsPage)

#include "tst_filtersettingspage.moc"
