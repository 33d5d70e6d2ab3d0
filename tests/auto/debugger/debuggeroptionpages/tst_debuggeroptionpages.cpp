/*
 * Checks the debugger's two option pages inside the started application, using the page objects
 * its plugins registered. The usual path is widget(), which builds the controls from the setting
 * items, then a change to a control, then apply(), which writes items and stored settings, then
 * finish(), which drops the widget. Pages, items, source path mappings and the settings store are
 * shared by all the tests. Each test therefore clears the keys it is going to inspect and resets
 * the items it changed.
 */
#include <testlib/insidevortane.h>
#include <testlib/messagelog.h>

#include <core/dialogs/ioptionspage.h>
#include <core/icore.h>
#include <debugger/commonoptionspage.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerservices.h>
#include <debugger/debuggersourcepathmappingwidget.h>
#include <debugger/localsandexpressionsoptionspage.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/savedaction.h>

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>
#include <QTreeView>
#include <QtTest>

using namespace Debugger::Internal;

namespace {

// Returns null when no page of the type is registered, and also when there are several, so the
// callers' null check covers a double registration too.
template <typename Page>
Page *pageInPool()
{
    const QList<Page *> pages = ExtensionSystem::PluginManager::objectsOfType<Page>();
    return pages.size() == 1 ? pages.first() : nullptr;
}

// Searches all levels below the widget and compares the complete text, so a renamed box gives null
// and not a similar one.
QCheckBox *checkBoxNamed(QWidget *widget, const QString &text)
{
    const QList<QCheckBox *> boxes = widget->findChildren<QCheckBox *>();
    for (QCheckBox *box : boxes) {
        if (box->text() == text)
            return box;
    }
    return nullptr;
}

// The two stages cover different layouts. Form layouts know which label belongs to which field;
// anywhere else, label and box are related only by sharing a parent widget.
QSpinBox *spinBoxLabelled(QWidget *widget, const QString &label)
{
    // A form row's field, else the one spin box beside the label.
    const QList<QSpinBox *> boxes = widget->findChildren<QSpinBox *>();
    const QList<QFormLayout *> forms = widget->findChildren<QFormLayout *>();
    for (QFormLayout *form : forms) {
        for (QSpinBox *box : boxes) {
            // labelForField() gives null for a box that is not in this form, and qobject_cast
            // passes null through, so foreign boxes are simply skipped.
            auto text = qobject_cast<QLabel *>(form->labelForField(box));
            if (text && text->text() == label)
                return box;
        }
    }
    const QList<QLabel *> labels = widget->findChildren<QLabel *>();
    for (QLabel *text : labels) {
        if (text->text() != label)
            continue;
        // Looks only at direct children of the label's parent. Boxes nested deeper belong to other
        // groups and would make the answer ambiguous.
        const QList<QSpinBox *> beside = text->parentWidget()->findChildren<QSpinBox *>(
            QString(), Qt::FindDirectChildrenOnly);
        // With several boxes beside the label there is no telling which one is meant, so the
        // search moves on and may end in null.
        if (beside.size() == 1)
            return beside.first();
    }
    return nullptr;
}

QTreeView *mappingTable(QWidget *widget)
{
    return widget->findChild<QTreeView *>(QLatin1String("sourcePathMappingView"));
}

// QVERIFY leaves only the function it stands in, which must return void. A failure here is
// recorded, but the calling test continues.
void addMappingRow(QTreeView *table, const QString &source, const QString &target)
{
    auto model = qobject_cast<SourcePathMappingModel *>(table->model());
    QVERIFY(model);
    model->addMapping(source, target);
}

// Returns the first column as displayed, in the row order of the model, so callers can check
// sorting as well as content.
QStringList mappingSources(QTreeView *table)
{
    QStringList sources;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        sources << table->model()->index(row, 0).data().toString();
    return sources;
}

QSettings *settings() { return Core::ICore::settings(); }

} // namespace

// cleanup() runs after each test, also after a failed one. Since the pages live as long as the
// application, the tests share them and rely on this to start without a leftover widget.
class tst_DebuggerOptionPages : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void pagesInTheDebuggerCategory_data();
    void pagesInTheDebuggerCategory();
    void generalWritesNothingBeforeApply();
    void generalApplyWithoutWidgetWritesNothing();
    void untouchedMappingsAreNotWritten();
    void patternMappingsAfterPlainOnes();
    void spinBoxes_data();
    void spinBoxes();
    void secondWidgetBindsNothingTwice();
    void widgetDeletedWithoutFinish();
    void postMortemBoxStaysUnbound();
    void debuggingHelperGroup();
    void screenshot();

private:
    // Kept out of the slots section, because QtTest would otherwise try to treat it as a test.
    void resetValue(int code);
};

void tst_DebuggerOptionPages::resetValue(int code)
{
    Utils::SavedAction *item = settingAction(code);
    // Goes back to the item's own default, not to the value found before the test, so later tests
    // can rely on defaults whatever the order.
    item->setValue(item->defaultValue());
}

// A failed test must not leave its widget to the next one.
void tst_DebuggerOptionPages::cleanup()
{
    // Most tests have already called finish() by now, so it has to be harmless on a page without a
    // widget.
    if (auto page = pageInPool<CommonOptionsPage>())
        page->finish();
    if (auto page = pageInPool<LocalsAndExpressionsOptionsPage>())
        page->finish();
}

void tst_DebuggerOptionPages::pagesInTheDebuggerCategory_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("displayName");

    QTest::newRow("general") << "A.Debugger.General" << "General";
    // The doubled "&" is Qt's way of writing a literal one in a label, where a single "&" marks a
    // shortcut key. The comparison is with this raw form.
    QTest::newRow("locals") << "Z.Debugger.LocalsAndExpressions" << "Locals && Expressions";
}

void tst_DebuggerOptionPages::pagesInTheDebuggerCategory()
{
    QFETCH(QString, id);
    QFETCH(QString, displayName);

    Core::IOptionsPage *found = nullptr;
    const QList<Core::IOptionsPage *> pages
            = ExtensionSystem::PluginManager::objectsOfType<Core::IOptionsPage>();
    for (Core::IOptionsPage *page : pages) {
        if (page->id() == Core::Id::fromString(id)) {
            // The loop goes on after a hit so that a second page with the same id fails the test.
            QVERIFY(!found);
            found = page;
        }
    }
    QVERIFY(found);
    QCOMPARE(found->displayName(), displayName);
    QCOMPARE(found->category(), Core::Id("O.Debugger"));
    QCOMPARE(found->displayCategory(), QString("Debugger"));
    QVERIFY(!found->categoryIcon().isNull());
}

// The widget shows the value; only apply takes it back and stores every item.
void tst_DebuggerOptionPages::generalWritesNothingBeforeApply()
{
    auto page = pageInPool<CommonOptionsPage>();
    QVERIFY(page);
    // Empties the whole group, so a key present later must have been written by this test.
    settings()->remove("DebugMode");
    Utils::SavedAction *alternating = settingAction(UseAlternatingRowColours);
    QCOMPARE(alternating->value().toBool(), false);

    QWidget *widget = page->widget();
    QCheckBox *box = checkBoxNamed(widget, "Use alternating row colors in debug views");
    QVERIFY(box);
    QVERIFY(!box->isChecked());
    box->setChecked(true);
    // The tick lives in the control alone at this point: neither the item nor the store has
    // changed, which is what lets a user cancel.
    QCOMPARE(alternating->value().toBool(), false);
    QVERIFY(!settings()->contains("DebugMode/UseAlternatingRowColours"));

    page->apply();
    QCOMPARE(alternating->value().toBool(), true);
    QCOMPARE(settings()->value("DebugMode/UseAlternatingRowColours").toBool(), true);
    // Bound or not, every item of the page is stored.
    QVERIFY(settings()->contains("DebugMode/AutoDerefPointers"));
    QVERIFY(settings()->contains("DebugMode/MaximalStackDepth"));
    QVERIFY(settings()->contains("DebugMode/BreakOnCatch"));

    page->finish();
    resetValue(UseAlternatingRowColours);
}

void tst_DebuggerOptionPages::generalApplyWithoutWidgetWritesNothing()
{
    auto page = pageInPool<CommonOptionsPage>();
    QVERIFY(page);
    // Makes sure that no widget exists, the state in which apply() has nothing to read from.
    page->finish();
    settings()->remove("DebugMode");

    TestLib::MessageLog log;
    page->apply();
    // The log holds the text of the failed condition itself, so rewording that condition in the
    // page means changing this line too. apply() reports it and returns without writing.
    QCOMPARE(log.softAssertions(), QStringList("!m_widget.isNull() && !m_group.isNull()"));
    QVERIFY(!settings()->contains("DebugMode/UseAlternatingRowColours"));
}

void tst_DebuggerOptionPages::untouchedMappingsAreNotWritten()
{
    auto page = pageInPool<CommonOptionsPage>();
    QVERIFY(page);
    const QSharedPointer<SourcePathMappingOptions> shared = sourcePathMappingOptions();
    QVERIFY(shared);
    // Changes the shared mappings directly and leaves the store empty. The table then shows a row
    // that was never stored, and anything in the store after apply() was written without need.
    shared->plainMappings = {{"/build", "/src"}};
    shared->patternMappings.clear();
    settings()->remove("SourcePathMappings");

    QWidget *widget = page->widget();
    QTreeView *table = mappingTable(widget);
    QVERIFY(table);
    QCOMPARE(mappingSources(table), QStringList("/build"));
    page->apply();
    QVERIFY(!settings()->childGroups().contains("SourcePathMappings"));
    // QSettings keeps the length of an array under "size", so even an empty array written by
    // apply() would leave a trace.
    QVERIFY(!settings()->contains("SourcePathMappings/size"));
    page->finish();

    shared->plainMappings.clear();
}

// A source beginning with "(" is a pattern: stored after the plain ones,
// shown again among them in source order.
void tst_DebuggerOptionPages::patternMappingsAfterPlainOnes()
{
    auto page = pageInPool<CommonOptionsPage>();
    QVERIFY(page);
    const QSharedPointer<SourcePathMappingOptions> shared = sourcePathMappingOptions();
    shared->plainMappings.clear();
    shared->patternMappings.clear();
    settings()->remove("SourcePathMappings");

    QTreeView *table = mappingTable(page->widget());
    QVERIFY(table);
    // The rows go in unsorted, with the pattern between two plain sources, so the order checked
    // below cannot be the order of entry. The last row has no target and is to be dropped.
    addMappingRow(table, "/z/plain", "/t1");
    addMappingRow(table, "(/a.*)/src", "/t2");
    addMappingRow(table, "/b/plain", "/t3");
    addMappingRow(table, "/no/target", "");
    page->apply();
    page->finish();

    // The extra parentheses keep the commas of the map type and its braces from being read as
    // further macro arguments.
    QCOMPARE(shared->plainMappings,
             (QMap<QString, QString>{{"/b/plain", "/t3"}, {"/z/plain", "/t1"}}));
    QCOMPARE(shared->patternMappings.size(), 1);
    QCOMPARE(shared->patternMappings.first().first.pattern(), QString("(/a.*)/src"));
    QCOMPARE(shared->patternMappings.first().first.caseSensitivity(), Qt::CaseSensitive);
    QCOMPARE(shared->patternMappings.first().second, QString("/t2"));

    QStringList stored;
    // The array stays open until endArray(), and keys are resolved inside it meanwhile, so it is
    // closed before the page uses the same settings object again.
    const int count = settings()->beginReadArray("SourcePathMappings");
    for (int i = 0; i < count; ++i) {
        settings()->setArrayIndex(i);
        stored << settings()->value("Source").toString() + "="
                      + settings()->value("Target").toString();
    }
    settings()->endArray();
    // In the store the plain mappings come first, sorted by source, and the pattern comes last,
    // although "(" sorts before "/".
    QCOMPARE(stored, QStringList({"/b/plain=/t3", "/z/plain=/t1", "(/a.*)/src=/t2"}));

    table = mappingTable(page->widget());
    // The table uses one common order instead: "(" has a lower character code than "/", so the
    // pattern moves from the last place to the first.
    QCOMPARE(mappingSources(table), QStringList({"(/a.*)/src", "/b/plain", "/z/plain"}));
    page->finish();

    shared->plainMappings.clear();
    shared->patternMappings.clear();
    settings()->remove("SourcePathMappings");
}

// Setting codes are cast to int because the column has that type, and QFETCH needs the exact type
// of the column.
void tst_DebuggerOptionPages::spinBoxes_data()
{
    QTest::addColumn<bool>("general");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");

    QTest::newRow("stack-depth") << true << "Maximum stack depth:" << int(MaximalStackDepth)
                                 << 999 << 5;
    QTest::newRow("string-length") << false << "Maximum string length:"
                                   << int(MaximalStringLength) << 10000000 << 1000;
    QTest::newRow("display-length") << false << "Display string length:"
                                    << int(DisplayStringLimit) << 10000 << 10;
}

// Bound to the setting's value, 0 shown as "<unlimited>", nothing above the maximum.
void tst_DebuggerOptionPages::spinBoxes()
{
    QFETCH(bool, general);
    QFETCH(QString, label);
    QFETCH(int, code);
    QFETCH(int, maximum);
    QFETCH(int, step);

    // The two page classes have no common type the conditional operator would find by itself, so
    // one side is cast to the base class.
    Core::IOptionsPage *page = general
            ? static_cast<Core::IOptionsPage *>(pageInPool<CommonOptionsPage>())
            : pageInPool<LocalsAndExpressionsOptionsPage>();
    QVERIFY(page);
    Utils::SavedAction *item = settingAction(code);
    // Set before the widget is built, since the box takes its value then. 7 lies within all three
    // ranges and cannot be confused with the minimum 0.
    item->setValue(7);
    QSpinBox *box = spinBoxLabelled(page->widget(), label);
    QVERIFY(box);
    QCOMPARE(box->value(), 7);
    QCOMPARE(box->minimum(), 0);
    QCOMPARE(box->maximum(), maximum);
    QCOMPARE(box->singleStep(), step);

    // A spin box shows its special text in place of the number only at its minimum, which is why
    // the minimum has to be 0.
    box->setValue(0);
    QCOMPARE(box->text(), QString("<unlimited>"));
    // One too many is held at the limit: for the stack depth, 1000 becomes 999.
    box->setValue(maximum + 1);
    QCOMPARE(box->value(), maximum);

    // The box stands at its maximum after the previous check, so it goes back to 0 to show that
    // "unlimited" is stored as a plain 0.
    box->setValue(0);
    page->apply();
    QCOMPARE(item->value().toInt(), 0);
    QCOMPARE(settings()->value("DebugMode/" + item->settingsKey()).toInt(), 0);
    page->finish();
    resetValue(code);
}

// Counts log entries to tell building from reusing. Each build of the General page leaves one
// failed lookup and one warning, so an unchanged log means that widget() returned the existing
// widget and bound nothing again.
void tst_DebuggerOptionPages::secondWidgetBindsNothingTwice()
{
    auto page = pageInPool<CommonOptionsPage>();
    QVERIFY(page);
    TestLib::MessageLog log;
    QWidget *first = page->widget();
    // The post-mortem box looks up its missing item once per build.
    QCOMPARE(log.softAssertions(), QStringList("m_items.value(code, 0)"));
    QCOMPARE(page->widget(), first);
    QCOMPARE(log.softAssertions(), QStringList("m_items.value(code, 0)"));
    QCOMPARE(log.warnings(), QStringList("CODE: 24"));

    // After finish a fresh widget is bound again, without complaint.
    QPointer<QWidget> gone = first;
    // The guarded pointer is null right after the call, so finish() deletes the widget at once and
    // does not leave it to the event loop.
    page->finish();
    QVERIFY(gone.isNull());
    // Changed while no widget exists. The new box can only be checked if the second build reads
    // the item's current value.
    settingAction(SwitchModeOnExit)->setValue(true);
    QWidget *second = page->widget();
    QVERIFY(second);
    QVERIFY(checkBoxNamed(second, "Switch to previous mode on debugger exit")->isChecked());
    QCOMPARE(log.warnings(), QStringList({"CODE: 24", "CODE: 24"}));
    page->finish();
    resetValue(SwitchModeOnExit);

    auto locals = pageInPool<LocalsAndExpressionsOptionsPage>();
    QVERIFY(locals);
    QWidget *localsWidget = locals->widget();
    QCOMPARE(locals->widget(), localsWidget);
    locals->finish();
    locals->widget();
    locals->finish();
    // Still the two entries from the General page: the other page was built twice as well and
    // added no warning.
    QCOMPARE(log.warnings(), QStringList({"CODE: 24", "CODE: 24"}));
}

// A widget destroyed by someone else leaves no binding to a dead widget.
void tst_DebuggerOptionPages::widgetDeletedWithoutFinish()
{
    auto page = pageInPool<CommonOptionsPage>();
    auto locals = pageInPool<LocalsAndExpressionsOptionsPage>();
    QVERIFY(page && locals);
    // Deletes the widget behind the page's back, so the page gets no finish() call in which to
    // release its bindings.
    delete page->widget();
    delete locals->widget();

    // Starts after the deletions, so messages from the first builds are not counted.
    TestLib::MessageLog log;
    locals->apply();
    QWidget *widget = page->widget();
    QWidget *localsWidget = locals->widget();
    QVERIFY(widget && localsWidget);
    // The warnings are joined into one text because the phrase may stand anywhere within a line,
    // while contains() on a list compares whole entries.
    QVERIFY(!log.warnings().join('\n').contains("ALREADY CONNECTED"));
    QVERIFY(!log.softAssertions().contains("!m_widget"));
    QCheckBox *box = checkBoxNamed(widget, "Set breakpoints using a full absolute path");
    QVERIFY(box);
    box->setChecked(true);
    // Writing through the rebuilt widget shows that the item is bound to the new box and not
    // merely free of the old one.
    page->apply();
    QCOMPARE(boolSetting(BreakpointsFullPath), true);
    page->finish();
    locals->finish();
    resetValue(BreakpointsFullPath);
}

void tst_DebuggerOptionPages::postMortemBoxStaysUnbound()
{
    auto page = pageInPool<CommonOptionsPage>();
    QVERIFY(page);
    QWidget *widget = page->widget();
    QCheckBox *box = checkBoxNamed(widget, "Use Vortane for post-mortem debugging");
    QVERIFY(box);
    QVERIFY(!box->isChecked());
    QCOMPARE(box->toolTip(), QString("Registers Vortane for debugging crashed applications."));
    box->setChecked(true);
    // Cleared after the box was ticked and before apply(), so the keys examined below include
    // whatever apply() stores for this page. None may mention the post-mortem box, in any spelling
    // of upper and lower case.
    settings()->remove("DebugMode");
    page->apply();
    const QStringList keys = settings()->allKeys();
    for (const QString &key : keys)
        QVERIFY2(!key.contains("PostMortem", Qt::CaseInsensitive), qPrintable(key));
    page->finish();
}

void tst_DebuggerOptionPages::debuggingHelperGroup()
{
    auto page = pageInPool<LocalsAndExpressionsOptionsPage>();
    QVERIFY(page);
    QWidget *widget = page->widget();
    // Searches without a name, so it takes the first group box found; the title check below
    // confirms that it is the intended one.
    auto group = widget->findChild<QGroupBox *>();
    QVERIFY(group);
    QCOMPARE(group->title(), QString("Use Debugging Helper"));
    QVERIFY(group->isCheckable());
    QVERIFY(group->isChecked());

    // Check boxes take the items' dialog texts and tool tips.
    QCheckBox *codeModel = checkBoxNamed(widget, "Use code model");
    QVERIFY(codeModel);
    QCOMPARE(codeModel->toolTip(), settingAction(UseCodeModel)->toolTip());
    QVERIFY(checkBoxNamed(widget, "Display thread names"));
    QVERIFY(checkBoxNamed(widget, "Show \"std::\" namespace in types"));
    QVERIFY(checkBoxNamed(widget, "Show Qt's namespace in types"));
    // Being a child of the group is what makes the box follow it: Qt disables the children of a
    // checkable group box when it is unchecked.
    QCOMPARE(codeModel->parentWidget(), group);

    group->setChecked(false);
    QVERIFY(!codeModel->isEnabled());
    // The controls react at once, but the setting itself keeps its old value until apply().
    QCOMPARE(boolSetting(UseDebuggingHelper), true);
    page->apply();
    QCOMPARE(boolSetting(UseDebuggingHelper), false);
    QCOMPARE(settings()->value("DebugMode/UseDebuggingHelper").toBool(), false);
    page->finish();
    resetValue(UseDebuggingHelper);
}

// What a user sees: the General page; the picture's path is printed.
void tst_DebuggerOptionPages::screenshot()
{
    auto page = pageInPool<CommonOptionsPage>();
    QVERIFY(page);
    QWidget *widget = page->widget();
    widget->resize(760, 560);
    widget->show();
    // Waits until the window is really on screen, so that the picture is taken of a laid out
    // widget. Without a usable display the test fails here.
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    // Saved beside the test executable, so the place does not depend on the working directory; a
    // picture from an earlier run is overwritten.
    const QString path = QDir(QCoreApplication::applicationDirPath())
            .filePath("debuggergeneralpage.png");
    QVERIFY(widget->grab().save(path));
    qInfo("General page screenshot: %s", qPrintable(path));
    page->finish();
}

// QTEST_MAIN would supply only an application object. These tests need the plugins loaded and
// their pages registered, so the runner starts the application around the test object, which lives
// on this stack for the whole run.
int main(int argc, char **argv)
{
    tst_DebuggerOptionPages test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_debuggeroptionpages.moc"
