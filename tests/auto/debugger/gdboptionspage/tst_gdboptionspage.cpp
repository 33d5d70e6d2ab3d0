/*
 * Checks two debugger option pages inside the running application: that they build their widgets
 * lazily, show the current settings, store edits only on apply and drop their widgets on finish. A
 * table ties each setting to its page, its storage key and the control that edits it, and the
 * round-trip and cancel tests walk that table through shared helpers that find, read and change
 * controls. The pages, the setting objects and the settings store belong to the application and
 * outlive a single test, so tests put back or remove what they change. The check that no widget
 * exists yet has to run before any test that asks a page for one.
 */
#include <testlib/insidevortane.h>
#include <testlib/messagelog.h>

#include <core/dialogs/ioptionspage.h>
#include <core/icore.h>
#include <debugger/debuggeractions.h>
#include <debugger/gdb/gdboptionspage.h>
#include <debugger/gdb/gdboptionspage2.h>
#include <debugger/gdb/gdboptionspagewidget.h>
#include <debugger/gdb/gdboptionspagewidget2.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/pathchooser.h>
#include <utils/savedaction.h>

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QPointer>
#include <QGroupBox>
#include <QSettings>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>

using namespace Debugger::Internal;

namespace {

// Yields null both when no page of the type is registered and when several are, so a null check on
// the result also catches a double registration.
template <typename Page>
Page *pageInPool()
{
    const QList<Page *> pages = ExtensionSystem::PluginManager::objectsOfType<Page>();
    return pages.size() == 1 ? pages.first() : nullptr;
}

// Returns the base type so that callers can treat both pages alike. Any number other than 1
// selects the second page.
Core::IOptionsPage *page(int number)
{
    if (number == 1)
        return pageInPool<GdbOptionsPage>();
    return pageInPool<GdbOptionsPage2>();
}

// Searches all descendants and needs the exact label text, so rewording a label in the page means
// changing the table below too. The first match wins.
QCheckBox *checkBoxNamed(QWidget *widget, const QString &text)
{
    for (QCheckBox *box : widget->findChildren<QCheckBox *>()) {
        if (box->text() == text)
            return box;
    }
    return nullptr;
}

// Text edits carry no label of their own, so the title of the surrounding group box identifies
// them.
QGroupBox *groupNamed(QWidget *widget, const QString &title)
{
    for (QGroupBox *group : widget->findChildren<QGroupBox *>()) {
        if (group->title() == title)
            return group;
    }
    return nullptr;
}

// The control a row of the table names, as a value of its kind.
QVariant controlValue(QWidget *widget, const QString &kind, const QString &locator)
{
    // An invalid QVariant means that the control was not found, which keeps a missing check box
    // distinct from an unchecked one.
    if (kind == "check") {
        QCheckBox *box = checkBoxNamed(widget, locator);
        return box ? QVariant(box->isChecked()) : QVariant();
    }
    // The locator is ignored here and for paths: the first spin box or path chooser in the widget
    // is taken. A second one on the same page would make the lookup ambiguous.
    if (kind == "spin") {
        auto box = widget->findChild<QSpinBox *>();
        return box ? QVariant(box->value()) : QVariant();
    }
    if (kind == "text") {
        QGroupBox *group = groupNamed(widget, locator);
        QTextEdit *edit = group ? group->findChild<QTextEdit *>() : nullptr;
        return edit ? QVariant(edit->toPlainText()) : QVariant();
    }
    // Any kind other than check, spin and text ends up here and is treated as a path.
    auto chooser = widget->findChild<Utils::PathChooser *>();
    return chooser ? QVariant(chooser->path()) : QVariant();
}

// Changes only the control, as a user would, and leaves the setting alone. The returned pointer
// converts to bool, so the result is false when the control is missing.
bool setControlValue(QWidget *widget, const QString &kind, const QString &locator,
                     const QVariant &value)
{
    if (kind == "check") {
        QCheckBox *box = checkBoxNamed(widget, locator);
        if (box)
            box->setChecked(value.toBool());
        return box;
    }
    if (kind == "spin") {
        auto box = widget->findChild<QSpinBox *>();
        if (box)
            box->setValue(value.toInt());
        return box;
    }
    if (kind == "text") {
        QGroupBox *group = groupNamed(widget, locator);
        QTextEdit *edit = group ? group->findChild<QTextEdit *>() : nullptr;
        if (edit)
            edit->setPlainText(value.toString());
        return edit;
    }
    auto chooser = widget->findChild<Utils::PathChooser *>();
    if (chooser)
        chooser->setPath(value.toString());
    return chooser;
}

// This is the application's own store, shared by all tests, so a key left by one test is visible
// to the next.
QSettings *settings() { return Core::ICore::settings(); }

struct Row
{
    const char *name;
    // Either 1 or 2, as taken by page().
    int page;
    int code;
    // Kept apart from the code because the two can differ: LoadGdbDumpers is stored under
    // "LoadGdbDumpers2". The tests put "DebugMode/" in front of it.
    const char *key;
    const char *kind;
    const char *locator;
};

// Holds only settings whose controls exist unconditionally, because cancelChangesNothing()
// requires a control for each row. The reverse debugging box depends on the environment and is
// added in applyRoundTrips_data() instead.
const Row rows[] = {
    {"timeout", 1, WatchdogTimeout, "WatchdogTimeout", "spin", ""},
    {"skip frames", 1, SkipKnownFrames, "SkipKnownFrames", "check",
     "Skip known frames when stepping"},
    {"signal box", 1, UseMessageBoxForSignals, "UseMessageBoxForSignals", "check",
     "Show a message box when receiving a signal"},
    {"adjust", 1, AdjustBreakpointLocations, "AdjustBreakpointLocations", "check",
     "Adjust breakpoint locations"},
    {"dynamic type", 1, UseDynamicType, "UseDynamicType", "check",
     "Use dynamic object type for display"},
    {"gdbinit", 1, LoadGdbInit, "LoadGdbInit", "check", "Load .gdbinit file on startup"},
    {"pretty printers", 1, LoadGdbDumpers, "LoadGdbDumpers2", "check",
     "Load system GDB pretty printers"},
    {"intel", 1, IntelFlavor, "IntelFlavor", "check", "Use Intel style disassembly"},
    {"packages", 1, IdentifyDebugInfoPackages, "IdentifyDebugInfoPackages", "check",
     "Create tasks from missing packages"},
    {"startup", 1, GdbStartupCommands, "GdbStartupCommands", "text",
     "Additional Startup Commands"},
    {"attach", 1, GdbPostAttachCommands, "GdbPostAttachCommands", "text",
     "Additional Attach Commands"},
    {"customization", 1, GdbCustomDumperCommands, "GdbCustomDumperCommands", "text",
     "Debugging Helper Customization"},
    {"extra dumpers", 1, ExtraDumperFile, "ExtraDumperFile", "path", ""},
    {"async", 2, TargetAsync, "TargetAsync", "check",
     "Use asynchronous mode to control the inferior"},
    {"enrich", 2, AutoEnrichParameters, "AutoEnrichParameters", "check",
     "Use common locations for debug information"},
    {"qWarning", 2, BreakOnWarning, "BreakOnWarning", "check", "Stop when qWarning() is called"},
    {"qFatal", 2, BreakOnFatal, "BreakOnFatal", "check", "Stop when qFatal() is called"},
    {"abort", 2, BreakOnAbort, "BreakOnAbort", "check", "Stop when abort() is called"},
    {"quick start", 2, AttemptQuickStart, "AttemptQuickStart", "check", "Attempt quick start"},
    {"children", 2, MultiInferior, "MultiInferior", "check", "Debug all children"},
};

// A value other than the setting's current one.
QVariant otherValue(const QString &kind, const QVariant &current)
{
    if (kind == "check")
        return !current.toBool();
    // Both candidates lie within the spin box range, so neither gets clamped: 20 becomes 340, and
    // anything else, such as 40, becomes 20.
    if (kind == "spin")
        return current.toInt() == 20 ? 340 : 20;
    // The line break makes the round trip cover multi-line text as well.
    if (kind == "text")
        return current.toString() + "monitor reset\nload";
    return current.toString() + "/tmp/dumpers.py";
}

// Only the presence of the variable counts, so setting it to 0 also enables the extra row.
bool reverseVariableSet() { return qEnvironmentVariableIsSet("ORB_DEBUGGER_ENABLE_REVERSE"); }

} // namespace

class tst_GdbOptionsPage : public QObject
{
    Q_OBJECT

private slots:
    // First: the start-up must not have built any widget.
    void noWidgetBeforeFirstShow();
    // Qt Test calls this after each test function and each data row, even after a failed check has
    // returned early. That way no widget survives into the next test.
    void cleanup();

    void identity_data();
    void identity();
    void applyRoundTrips_data();
    void applyRoundTrips();
    void cancelChangesNothing();
    void timeoutRange();
    void reverseRow();
    void widgetDeletedWithoutFinish();
};

void tst_GdbOptionsPage::noWidgetBeforeFirstShow()
{
    QVERIFY(page(1));
    QVERIFY(page(2));
    for (QWidget *widget : QApplication::allWidgets()) {
        QVERIFY(!qobject_cast<GdbOptionsPageWidget *>(widget));
        QVERIFY(!qobject_cast<GdbOptionsPageWidget2 *>(widget));
    }
    // Without a widget, apply and finish do nothing.
    settings()->remove("DebugMode/WatchdogTimeout");
    page(1)->apply();
    page(2)->apply();
    page(1)->finish();
    // The key was removed just before, so its absence shows that apply wrote nothing.
    QVERIFY(!settings()->contains("DebugMode/WatchdogTimeout"));
}

void tst_GdbOptionsPage::cleanup()
{
    if (page(1))
        page(1)->finish();
    if (page(2))
        page(2)->finish();
}

void tst_GdbOptionsPage::identity_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("displayName");

    QTest::newRow("gdb") << 1 << "M.Gdb" << "GDB";
    QTest::newRow("extended") << 2 << "M.Gdb2" << "GDB Extended";
}

void tst_GdbOptionsPage::identity()
{
    QFETCH(int, number);
    QFETCH(QString, id);
    QFETCH(QString, displayName);

    Core::IOptionsPage *found = nullptr;
    for (Core::IOptionsPage *candidate
         : ExtensionSystem::PluginManager::objectsOfType<Core::IOptionsPage>()) {
        if (candidate->id() == Core::Id::fromString(id)) {
            // Fails when two registered pages share the same id.
            QVERIFY(!found);
            found = candidate;
        }
    }
    QVERIFY(found);
    // The lookup by id and the lookup by type must lead to the same object.
    QCOMPARE(found, page(number));
    QCOMPARE(found->displayName(), displayName);
    QCOMPARE(found->category(), Core::Id("O.Debugger"));
    QCOMPARE(found->displayCategory(), QString("Debugger"));
    QVERIFY(!found->categoryIcon().isNull());
}

void tst_GdbOptionsPage::applyRoundTrips_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("locator");

    for (const Row &row : rows)
        QTest::newRow(row.name) << row.page << row.code << row.key << row.kind << row.locator;
    if (reverseVariableSet()) {
        QTest::newRow("reverse") << 2 << int(EnableReverseDebugging)
                                 << "EnableReverseDebugging" << "check"
                                 << "Enable reverse debugging";
    }
}

// The control shows the setting; only apply takes the change back and stores
// it; the next widget shows the stored value.
void tst_GdbOptionsPage::applyRoundTrips()
{
    QFETCH(int, number);
    QFETCH(int, code);
    QFETCH(QString, key);
    QFETCH(QString, kind);
    QFETCH(QString, locator);

    Utils::SavedAction *item = settingAction(code);
    QVERIFY(item);
    const QVariant before = item->value();
    const QVariant changed = otherValue(kind, before);
    // With the key gone, the later check can tell whether merely editing the control wrote to the
    // store.
    settings()->remove("DebugMode/" + key);

    // The QPointer turns null once the widget is destroyed, which is how the test sees that
    // finish() deletes it at once and not later from the event loop.
    QPointer<QWidget> widget = page(number)->widget();
    QVERIFY(widget);
    QCOMPARE(controlValue(widget, kind, locator), before);
    QVERIFY(setControlValue(widget, kind, locator, changed));
    // With a timeout of 20, the box now shows 340 while the setting still holds 20; only the apply
    // below brings both to 340.
    QCOMPARE(item->value(), before);
    QVERIFY(!settings()->contains("DebugMode/" + key));

    page(number)->apply();
    QCOMPARE(item->value(), changed);
    QCOMPARE(settings()->value("DebugMode/" + key), changed);
    page(number)->finish();
    QVERIFY(!widget);

    widget = page(number)->widget();
    QCOMPARE(controlValue(widget, kind, locator), changed);
    page(number)->finish();

    // Later rows and tests share this setting object, so the original value goes back in and the
    // stored key is removed.
    item->setValue(before);
    settings()->remove("DebugMode/" + key);
}

void tst_GdbOptionsPage::cancelChangesNothing()
{
    // Removes the whole group, so any key written later makes the group reappear in childGroups().
    settings()->remove("DebugMode");
    QList<QPair<Utils::SavedAction *, QVariant>> before;
    for (const Row &row : rows)
        before.append({settingAction(row.code), settingAction(row.code)->value()});

    QPointer<QWidget> first = page(1)->widget();
    QPointer<QWidget> second = page(2)->widget();
    for (const Row &row : rows) {
        QWidget *widget = row.page == 1 ? first : second;
        const QVariant current = controlValue(widget, row.kind, row.locator);
        // This loop has no data rows to name a failure, so the row name serves as the message.
        QVERIFY2(setControlValue(widget, row.kind, row.locator, otherValue(row.kind, current)),
                 row.name);
    }
    // Finishing without a preceding apply is what cancelling amounts to here.
    page(1)->finish();
    page(2)->finish();
    QVERIFY(!first);
    QVERIFY(!second);

    for (const auto &entry : qAsConst(before))
        QCOMPARE(entry.first->value(), entry.second);
    QVERIFY(!settings()->childGroups().contains("DebugMode"));

    // A fresh widget shows the untouched values again.
    first = page(1)->widget();
    for (const Row &row : rows) {
        if (row.page == 1) {
            QCOMPARE(controlValue(first, row.kind, row.locator),
                     settingAction(row.code)->value());
        }
    }
}

void tst_GdbOptionsPage::timeoutRange()
{
    auto box = page(1)->widget()->findChild<QSpinBox *>();
    QVERIFY(box);
    QCOMPARE(box->minimum(), 20);
    QCOMPARE(box->maximum(), 1000000);
    QCOMPARE(box->singleStep(), 20);
    QCOMPARE(box->suffix(), QString("sec"));
    // QSpinBox clamps values outside its range: 19 is raised to 20, and 1000001 is lowered to
    // 1000000.
    box->setValue(19);
    QCOMPARE(box->value(), 20);
    box->setValue(1000001);
    QCOMPARE(box->value(), 1000000);
}

void tst_GdbOptionsPage::reverseRow()
{
    QWidget *widget = page(2)->widget();
    QGroupBox *group = groupNamed(widget, "Extended");
    QVERIFY(group);
    auto form = qobject_cast<QFormLayout *>(group->layout());
    QVERIFY(form);
    const bool reverse = reverseVariableSet();
    // The optional check box takes a form row of its own, raising the count from 8 to 9.
    QCOMPARE(form->rowCount(), reverse ? 9 : 8);
    QCOMPARE(bool(checkBoxNamed(widget, "Enable reverse debugging")), reverse);
    if (reverse) {
        // Between the break-on rows and the quick start.
        int row = -1;
        QFormLayout::ItemRole role;
        // Rows count from zero, so 6 is the seventh row. The position stays at -1 if the box is
        // not in this layout.
        form->getWidgetPosition(checkBoxNamed(widget, "Enable reverse debugging"), &row, &role);
        QCOMPARE(row, 6);
    }
}

// Whoever deletes the widget, the settings must not stay bound to its controls.
void tst_GdbOptionsPage::widgetDeletedWithoutFinish()
{
    // Created before the deletions so that the final check covers soft assertions raised from here
    // on.
    TestLib::MessageLog log;
    delete page(1)->widget();
    delete page(2)->widget();
    // With its widget deleted from outside, a page must behave as if none had been built; the next
    // widget() call then has to give a new, complete one.
    page(1)->apply();
    page(2)->apply();
    QWidget *widget = page(1)->widget();
    QVERIFY(widget);
    QVERIFY(widget->findChild<QSpinBox *>());
    page(1)->apply();
    page(2)->widget();
    QCOMPARE(log.softAssertions(), QStringList());
}

int main(int argc, char **argv)
{
    tst_GdbOptionsPage test;
    // The tests need the plugin manager's registered pages and the application settings, so they
    // run inside the application and not under a plain Qt Test main.
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_gdboptionspage.moc"
