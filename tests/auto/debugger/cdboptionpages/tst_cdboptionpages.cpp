/*
 * Drives the two CDB options pages and the symbol path list editor inside the running application
 * and compares three places: what the controls show, what the settings actions hold and what is
 * stored under "CDB2". The page objects and the settings actions outlive the single tests, so a
 * test that changes a setting resets it before it ends. The page tests go through widget(),
 * apply() and finish() as an options dialog would, where finish() without apply() means cancel.
 * Dialog tests hand a callback to TestLib::onNextModalDialog() before the call that opens the
 * dialog, let it operate the controls and copy out what it saw, and check those copies once the
 * call has returned.
 */
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>
#include <testlib/messagelog.h>
#include <testlib/modalbox.h>

#include <core/dialogs/ioptionspage.h>
#include <core/icore.h>
#include <debugger/cdb/cachedirectorydialog.h>
#include <debugger/cdb/cdbbreakeventwidget.h>
#include <debugger/cdb/cdboptionspage.h>
#include <debugger/cdb/cdboptionspagewidget.h>
#include <debugger/cdb/cdbpathspage.h>
#include <debugger/cdb/cdbpathspagewidget.h>
#include <debugger/cdb/cdbsymbolpathlisteditor.h>
#include <debugger/cdb/symbolpathsdialog.h>
#include <debugger/debuggeractions.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/pathchooser.h>
#include <utils/pathlisteditor.h>
#include <utils/savedaction.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

using namespace Debugger::Internal;

namespace {

// Gives null unless exactly one object of the type is in the pool, so a page that is missing and a
// page registered twice both fail the first QVERIFYs of noWidgetBeforeFirstShow().
template <typename Page>
Page *pageInPool()
{
    const QList<Page *> pages = ExtensionSystem::PluginManager::objectsOfType<Page>();
    return pages.size() == 1 ? pages.first() : nullptr;
}

// Returned as the base type, so the tests reach the page only through the interface that every
// options page has.
Core::IOptionsPage *cdbPage() { return pageInPool<CdbOptionsPage>(); }
Core::IOptionsPage *pathsPage() { return pageInPool<CdbPathsPage>(); }

QSettings *settings() { return Core::ICore::settings(); }

// Settings that must stay untouched when nothing is applied. The snapshots below are taken in this
// order and compared by index, so value i belongs to code i. A setting bound to one of the pages
// is covered by those checks only if its code is listed here.
const int boundCodes[] = {CdbAdditionalArguments, CdbSymbolPaths, CdbSourcePaths, CdbBreakEvent,
                          CdbBreakOnCrtDbgReport, CdbConsole, CdbBreakpointCorrection,
                          CdbIgnoreFirstChanceAccessViolation};

// Texts come in the order in which findChildren() meets the boxes, not in the order they were
// checked. breakEventList() compares whole lists, so that order counts.
QStringList checkedTexts(QWidget *widget)
{
    QStringList texts;
    for (QCheckBox *box : widget->findChildren<QCheckBox *>()) {
        if (box->isChecked())
            texts << box->text();
    }
    return texts;
}

// The value a control of the CDB page shows: text, check state or event list.
QVariant controlValue(QWidget *page, const QString &control)
{
    // "events" is no object name but a marker: the event widget is found by its type, the other
    // controls by their object names. An unknown name ends in an invalid QVariant.
    if (control == "events")
        return page->findChild<CdbBreakEventWidget *>()->eventList();
    if (auto edit = page->findChild<QLineEdit *>(control))
        return edit->text();
    if (auto box = page->findChild<QCheckBox *>(control))
        return box->isChecked();
    return QVariant();
}

// Counterpart of controlValue() with the same lookup order. An unknown name changes nothing here;
// cdbPageApplies() notices because it reads the control again right after setting it.
void setControlValue(QWidget *page, const QString &control, const QVariant &value)
{
    if (control == "events")
        page->findChild<CdbBreakEventWidget *>()->setEventList(value.toStringList());
    else if (auto edit = page->findChild<QLineEdit *>(control))
        edit->setText(value.toString());
    else if (auto box = page->findChild<QCheckBox *>(control))
        box->setChecked(value.toBool());
}

// Lets one expected value serve all platforms: "/var/sym" becomes "\var\sym" on Windows and stays
// as it is elsewhere.
QString native(const QString &path) { return QDir::toNativeSeparators(path); }

QString server() { return CdbSymbolPathListEditor::symbolServerAddress(); }

// What a message box shows, markup or not.
QString shownText(const QString &text)
{
    // Rich text is rendered before it is compared, so an escaped "&lt;b&gt;" counts as the "<b>"
    // the user sees. Unescaped tags would vanish in the rendering and make the comparison fail,
    // which is what the "markup file name" row relies on.
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

QDialogButtonBox *buttonBoxOf(QDialog *dialog) { return dialog->findChild<QDialogButtonBox *>(); }

} // namespace

// QtTest finds the private slots by name and runs them in the order declared here. A slot ending
// in _data fills the table for the function it is named after, which then runs once per row, with
// cleanup() after each run.
class tst_CdbOptionPages : public QObject
{
    Q_OBJECT

private slots:
    // First: the start-up must not have built any widget.
    void noWidgetBeforeFirstShow();
    void initTestCase();
    void cleanup();

    void identity_data();
    void identity();
    void breakEventList_data();
    void breakEventList();
    void cdbPageApplies_data();
    void cdbPageApplies();
    void pathsPageApplies();
    void cancelChangesNothing();
    void widgetDeletedWithoutFinish();

    void symbolPathEntry_data();
    void symbolPathEntry();
    void recognisedEntries_data();
    void recognisedEntries();
    void cacheDirectoryDialog_data();
    void cacheDirectoryDialog();
    void insertedEntry_data();
    void insertedEntry();
    void symbolPathSetup_data();
    void symbolPathSetup();

private:
    // Exists from the construction of the test object and is deleted, with all it contains, when
    // that object is destroyed. The dialog tests keep their files and folders below it.
    QTemporaryDir m_root;
};

// Besides looking for early widgets, checks that apply() and finish() do no harm on a page whose
// widget was never requested: no setting changes and no group is written.
void tst_CdbOptionPages::noWidgetBeforeFirstShow()
{
    QVERIFY(cdbPage());
    QVERIFY(pathsPage());
    // allWidgets() also lists hidden widgets and those without a parent, so a page widget that was
    // built but never shown is found too.
    for (QWidget *widget : QApplication::allWidgets()) {
        QVERIFY(!qobject_cast<CdbOptionsPageWidget *>(widget));
        QVERIFY(!qobject_cast<CdbPathsPageWidget *>(widget));
    }
    QList<QVariant> before;
    for (int code : boundCodes)
        before << settingAction(code)->value();
    // Removed first, so that finding the group at the end can only mean that the calls in between
    // wrote it.
    settings()->remove("CDB2");
    cdbPage()->apply();
    pathsPage()->apply();
    cdbPage()->finish();
    pathsPage()->finish();
    for (int i = 0; i < int(std::size(boundCodes)); ++i)
        QCOMPARE(settingAction(boundCodes[i])->value(), before.at(i));
    QVERIFY(!settings()->childGroups().contains("CDB2"));
}

// QtTest runs this before noWidgetBeforeFirstShow(), although it is declared after it. Nothing
// here may therefore request a page's widget, or that test would fail.
void tst_CdbOptionPages::initTestCase()
{
    // When the temporary folder could not be created, failing here keeps all test functions from
    // running with unusable paths.
    QVERIFY(m_root.isValid());
}

// Also runs when a failed check has left the test function early, so an open page or message box
// does not leak into the next row. Several tests have finished the pages themselves by then, which
// means finish() must tolerate being called again.
void tst_CdbOptionPages::cleanup()
{
    cdbPage()->finish();
    pathsPage()->finish();
    TestLib::closeBoxes();
}

void tst_CdbOptionPages::identity_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("displayName");

    // The ids are easily mixed up: the one ending in "Cda" belongs to the page "CDB", the one
    // ending in "Cdb" to "CDB Paths".
    QTest::newRow("cdb") << "F.Debugger.Cda" << "CDB";
    QTest::newRow("paths") << "F.Debugger.Cdb" << "CDB Paths";
}

void tst_CdbOptionPages::identity()
{
    QFETCH(QString, id);
    QFETCH(QString, displayName);

    // Asking for the base type gives the options pages of all loaded plugins, so an id used twice
    // anywhere in the pool shows up.
    const QList<Core::IOptionsPage *> pages
        = ExtensionSystem::PluginManager::objectsOfType<Core::IOptionsPage>();
    Core::IOptionsPage *found = nullptr;
    for (Core::IOptionsPage *candidate : pages) {
        if (candidate->id() == Core::Id::fromString(id)) {
            // Fails on the second page with the same id; the loop goes on after the first match
            // for this reason.
            QVERIFY(!found);
            found = candidate;
        }
    }
    QVERIFY(found);
    QCOMPARE(found->displayName(), displayName);
    QCOMPARE(found->category(), Core::Id("O.Debugger"));
    QCOMPARE(found->displayCategory(), QString("Debugger"));
    QVERIFY(!found->categoryIcon().isNull());
    // Made in this order.
    QVERIFY(pages.indexOf(cdbPage()) < pages.indexOf(pathsPage()));
}

// "stored" goes into the widget and "eventList" must come back out; they differ where the widget
// sorts or drops something. "moduleField" is the text expected beside "Load module:".
void tst_CdbOptionPages::breakEventList_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("moduleField");
    QTest::addColumn<QStringList>("eventList");

    QTest::newRow("exception and module")
        << QStringList{"eh", "ld:mydll.dll"} << QStringList{"C++ exception", "Load module:"}
        << "mydll.dll" << QStringList{"eh", "ld:mydll.dll"};
    QTest::newRow("module without name")
        << QStringList{"ld"} << QStringList{"Load module:"} << "" << QStringList{"ld"};
    QTest::newRow("output without colon")
        << QStringList{"out"} << QStringList{"Output:"} << "" << QStringList{"out"};
    // Stored as out, et, ct but returned as ct, et, out:x: the widget's own order wins over the
    // stored one.
    QTest::newRow("table order")
        << QStringList{"out:x", "et", "ct"}
        << QStringList{"Thread creation", "Thread exit", "Output:"} << ""
        << QStringList{"ct", "et", "out:x"};
    // Only the first colon separates code and parameter, giving "ld" and "c:\a.dll". Splitting at
    // the last one would give the unknown code "ld:c".
    QTest::newRow("parameter after the first colon")
        << QStringList{"ld:c:\\a.dll"} << QStringList{"Load module:"} << "c:\\a.dll"
        << QStringList{"ld:c:\\a.dll"};
    // Codes match exactly and in lower case. "EH" differs in case, "ld2" merely begins with a
    // known code, and the empty string names none, so all five entries are dropped.
    QTest::newRow("unknown codes")
        << QStringList{"xx", "zz:foo", "EH", "ld2:a", ""} << QStringList() << ""
        << QStringList();
    // The C++ exception event has no text field, so "foo" has no place to go: the box is checked
    // and the entry comes back as plain "eh".
    QTest::newRow("parameter without field")
        << QStringList{"eh:foo"} << QStringList{"C++ exception"} << "" << QStringList{"eh"};
}

// Whatever was shown before is cleared first.
void tst_CdbOptionPages::breakEventList()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, checked);
    QFETCH(QString, moduleField);
    QFETCH(QStringList, eventList);

    CdbBreakEventWidget widget;
    // Fills the text fields as well, so that leftovers become visible: if "old" stayed in the
    // output field, the row "output without colon" would return "out:old" instead of "out".
    widget.setEventList({"eh", "ct", "et", "ld:old.dll", "ud:old.dll", "out:old"});
    widget.setEventList(stored);
    QCOMPARE(checkedTexts(&widget), checked);
    // Index 3 is the "Load module:" event, whose parameter the "moduleField" column holds. Index 0
    // must give an empty string in all rows, also for "eh:foo".
    QCOMPARE(widget.eventParameter(3), moduleField);
    QCOMPARE(widget.eventParameter(0), QString());
    QCOMPARE(widget.eventList(), eventList);
}

// "changed" has to differ from the value the setting has at that moment, otherwise the row stops
// before it touches the page. This is why the breakpoint correction is switched off while the
// other boxes are switched on.
void tst_CdbOptionPages::cdbPageApplies_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QVariant>("changed");

    QTest::newRow("arguments") << int(CdbAdditionalArguments) << "AdditionalArguments"
                               << "additionalArgumentsLineEdit" << QVariant("-n -v");
    QTest::newRow("console") << int(CdbConsole) << "CDB_Console" << "consoleCheckBox"
                             << QVariant(true);
    QTest::newRow("CrtDbgReport") << int(CdbBreakOnCrtDbgReport) << "BreakOnCrtDbgReport"
                                  << "breakCrtDbgReportCheckBox" << QVariant(true);
    QTest::newRow("correction") << int(CdbBreakpointCorrection) << "BreakpointCorrection"
                                << "breakpointCorrectionCheckBox" << QVariant(false);
    QTest::newRow("access violation") << int(CdbIgnoreFirstChanceAccessViolation)
                                      << "IgnoreFirstChanceAccessViolation"
                                      << "ignoreFirstChanceAccessViolationCheckBox"
                                      << QVariant(true);
    QTest::newRow("break events") << int(CdbBreakEvent) << "BreakEvent" << "events"
                                  << QVariant(QStringList{"eh", "ld:mydll.dll"});
}

// The control shows the setting; apply takes the change, under "CDB2"; the
// next widget shows it.
void tst_CdbOptionPages::cdbPageApplies()
{
    QFETCH(int, code);
    QFETCH(QString, key);
    QFETCH(QString, control);
    QFETCH(QVariant, changed);

    Utils::SavedAction *item = settingAction(code);
    QVERIFY(item);
    const QVariant before = item->value();
    QVERIFY(before != changed);
    settings()->remove("CDB2");

    // The guarded pointer becomes null when the widget is destroyed, which is how the test sees
    // below that finish() deletes it.
    QPointer<QWidget> widget = cdbPage()->widget();
    QCOMPARE(controlValue(widget, control), before);
    setControlValue(widget, control, changed);
    QCOMPARE(controlValue(widget, control), changed);
    // Editing a control must not reach the setting before apply().
    QCOMPARE(item->value(), before);

    // Installed after the control was changed, so it counts only what apply() emits. One signal is
    // expected: none would leave listeners uninformed, two would mean the value was set twice.
    QSignalSpy changes(item, &Utils::SavedAction::valueChanged);
    cdbPage()->apply();
    QCOMPARE(item->value(), changed);
    QCOMPARE(changes.count(), 1);
    // The events reach the file with all debugger settings.
    Core::ICore::saveSettings();
    QCOMPARE(settings()->value("CDB2/" + key), changed);
    cdbPage()->finish();
    QVERIFY(!widget);

    // A new widget, built after the old one was destroyed, so the value it shows must come from
    // the setting.
    widget = cdbPage()->widget();
    QCOMPARE(controlValue(widget, control), changed);
    cdbPage()->finish();

    // The action outlives this test; without the reset the new value would be the starting point
    // of later tests.
    item->setValue(before);
    settings()->remove("CDB2");
}

void tst_CdbOptionPages::pathsPageApplies()
{
    Utils::SavedAction *symbols = settingAction(CdbSymbolPaths);
    Utils::SavedAction *sources = settingAction(CdbSourcePaths);
    const QStringList symbolPaths{"cache*" + native("/var/sym"), "srv*" + server()};
    const QStringList sourcePaths{native("/src/a"), native("/src/b")};
    // A known start value makes it possible to tell the editor's first content from the lists
    // applied later.
    symbols->setValue(QStringList{native("/old")});
    settings()->remove("CDB2");

    QWidget *widget = pathsPage()->widget();
    auto symbolEditor = widget->findChild<CdbSymbolPathListEditor *>();
    QVERIFY(symbolEditor);
    Utils::PathListEditor *sourceEditor = nullptr;
    // The symbol path editor is itself a PathListEditor and turns up in this search, so the source
    // path editor is found by leaving the other one out.
    for (auto editor : widget->findChildren<Utils::PathListEditor *>()) {
        if (editor != symbolEditor)
            sourceEditor = editor;
    }
    QVERIFY(sourceEditor);
    QCOMPARE(symbolEditor->pathList(), QStringList{native("/old")});
    symbolEditor->setPathList(symbolPaths);
    // Empty lines are no paths.
    sourceEditor->setPathList({sourcePaths.at(0), "", sourcePaths.at(1)});
    QCOMPARE(symbols->value().toStringList(), QStringList{native("/old")});

    pathsPage()->apply();
    QCOMPARE(symbols->value().toStringList(), symbolPaths);
    QCOMPARE(sources->value().toStringList(), sourcePaths);
    // Read without a preceding saveSettings(), unlike in cdbPageApplies(): apply() alone must have
    // stored both path lists.
    QCOMPARE(settings()->value("CDB2/SymbolPaths").toStringList(), symbolPaths);
    QCOMPARE(settings()->value("CDB2/SourcePaths").toStringList(), sourcePaths);
    pathsPage()->finish();

    widget = pathsPage()->widget();
    QCOMPARE(widget->findChild<CdbSymbolPathListEditor *>()->pathList(), symbolPaths);
    // The second widget is still open at this point and is left to cleanup(). The lists go back to
    // empty, not to whatever they held before the test.
    symbols->setValue(QStringList());
    sources->setValue(QStringList());
    settings()->remove("CDB2");
}

void tst_CdbOptionPages::cancelChangesNothing()
{
    settings()->remove("CDB2");
    QList<QVariant> before;
    for (int code : boundCodes)
        before << settingAction(code)->value();

    QWidget *cdb = cdbPage()->widget();
    // Toggling changes each box whatever its state, and the search descends into the event widget
    // too. All controls thus differ from their settings when the page is finished without apply().
    for (QCheckBox *box : cdb->findChildren<QCheckBox *>())
        box->toggle();
    cdb->findChild<QLineEdit *>("additionalArgumentsLineEdit")->setText("-x");
    QWidget *paths = pathsPage()->widget();
    // Covers the symbol paths as well as the source paths, since both editors are of this type.
    for (auto editor : paths->findChildren<Utils::PathListEditor *>())
        editor->setPathList({"/somewhere"});
    cdbPage()->finish();
    pathsPage()->finish();

    for (int i = 0; i < int(std::size(boundCodes)); ++i)
        QCOMPARE(settingAction(boundCodes[i])->value(), before.at(i));
    QVERIFY(!settings()->childGroups().contains("CDB2"));
}

// Whoever deletes the widget, the settings must not stay bound to its controls.
void tst_CdbOptionPages::widgetDeletedWithoutFinish()
{
    // Created before the first deletion, so that soft assertions raised while the widgets are
    // destroyed are recorded too.
    TestLib::MessageLog log;
    delete cdbPage()->widget();
    delete pathsPage()->widget();
    // With the widgets gone, apply() must manage without their controls. The calls after the next
    // widget() check that a page can be bound again to new ones.
    cdbPage()->apply();
    pathsPage()->apply();
    // widget() has to notice the deletion and build a new widget instead of returning the dead
    // one.
    QVERIFY(cdbPage()->widget()->findChild<CdbBreakEventWidget *>());
    QVERIFY(pathsPage()->widget()->findChild<CdbSymbolPathListEditor *>());
    cdbPage()->apply();
    pathsPage()->apply();
    QCOMPARE(log.softAssertions(), QStringList());
    settings()->remove("CDB2");
}

// A server entry is "srv*folder*address" and loses folder and star together when the folder is
// empty, giving "srv*address". A cache entry keeps its star, so an empty folder gives "cache*".
void tst_CdbOptionPages::symbolPathEntry_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("entry");

    const QString folder = "/home/u/symbols";
    QTest::newRow("server with folder") << folder << int(SymbolServerEntry)
                                        << "srv*" + native(folder) + "*" + server();
    QTest::newRow("server alone") << "" << int(SymbolServerEntry) << "srv*" + server();
    QTest::newRow("cache") << folder << int(SymbolCacheEntry) << "cache*" + native(folder);
    QTest::newRow("cache without folder") << "" << int(SymbolCacheEntry) << "cache*";
}

void tst_CdbOptionPages::symbolPathEntry()
{
    QFETCH(QString, folder);
    QFETCH(int, kind);
    QFETCH(QString, entry);

    QVERIFY(server().startsWith("https://"));
    QCOMPARE(CdbSymbolPathListEditor::symbolPathEntry(folder, SymbolEntryKind(kind)), entry);
    // Preset to a text no row expects, so the rows with an empty folder pass only if the function
    // really writes the empty string.
    QString found = "unset";
    QVERIFY(CdbSymbolPathListEditor::isSymbolPathEntry(entry, SymbolEntryKind(kind), &found));
    QCOMPARE(found, native(folder));
}

// An index of -1 means that no entry of that kind is in the list; the folder is then expected to
// be empty.
void tst_CdbOptionPages::recognisedEntries_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<int>("serverIndex");
    QTest::addColumn<QString>("serverFolder");
    QTest::addColumn<int>("cacheIndex");
    QTest::addColumn<QString>("cacheFolder");

    // "srv" and "cache" without the star are ordinary paths.
    QTest::newRow("none") << QStringList{"/a", "srv", "cache"} << -1 << "" << -1 << "";
    // Two entries of each kind: the server at index 2 wins over the one at 3, the cache at 1 over
    // the one at 4, and each brings its own folder.
    QTest::newRow("first of each")
        << QStringList{"/a", "cache*/c1", "srv*/s1*" + server(), "srv*" + server(), "cache*/c2"}
        << 2 << "/s1" << 1 << "/c1";
    // The prefixes are matched in lower case only, and the next row demands the same exactness of
    // the server address.
    QTest::newRow("prefix case") << QStringList{"SRV*" + server(), "Cache*/c"} << -1 << ""
                                 << -1 << "";
    QTest::newRow("address case") << QStringList{"srv*" + server().toUpper()} << -1 << "" << -1
                                  << "";
    QTest::newRow("other server") << QStringList{"srv*/s*https://example.org/symbols"} << -1
                                  << "" << -1 << "";
    QTest::newRow("server without folder") << QStringList{"srv*" + server()} << 0 << "" << -1
                                           << "";
}

void tst_CdbOptionPages::recognisedEntries()
{
    QFETCH(QStringList, paths);
    QFETCH(int, serverIndex);
    QFETCH(QString, serverFolder);
    QFETCH(int, cacheIndex);
    QFETCH(QString, cacheFolder);

    QString folder;
    QCOMPARE(CdbSymbolPathListEditor::indexOfSymbolPathEntry(paths, SymbolServerEntry, &folder),
             serverIndex);
    QCOMPARE(folder, serverFolder);
    // Keeps a folder found for the server from being taken for the cache's.
    folder.clear();
    QCOMPARE(CdbSymbolPathListEditor::indexOfSymbolPathEntry(paths, SymbolCacheEntry, &folder),
             cacheIndex);
    QCOMPARE(folder, cacheFolder);
}

void tst_CdbOptionPages::cacheDirectoryDialog_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("boxText");

    const QString root = m_root.path();
    QVERIFY(QDir().mkpath(root + "/existing"));
    for (const QString &name : {QString("file"), QString("<b>bold<b>")}) {
        QFile file(root + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QTest::newRow("existing folder") << root + "/existing" << true << "" << "";
    // None of the three nested folders exists yet; pressing OK has to create them all.
    QTest::newRow("missing parents") << root + "/new/a/b" << true << "" << "";
    // An empty path is accepted as it is: no warning appears and no folder is required.
    QTest::newRow("empty") << "" << true << "" << "";
    QTest::newRow("file") << root + "/file" << false << "Already Exists"
                          << QString("A file named \"%1\" already exists.")
                                 .arg(native(root + "/file"));
    QTest::newRow("markup file name")
        << root + "/<b>bold<b>" << false << "Already Exists"
        << QString("A file named \"%1\" already exists.").arg(native(root + "/<b>bold<b>"));
    // A file is in the way of the folder: no permission can help.
    QTest::newRow("cannot create") << root + "/file/sub" << false << "Cannot Create"
                                   << QString("The folder \"%1\" could not be created.")
                                          .arg(native(root + "/file/sub"));
}

// OK with a path that cannot be a folder warns and keeps the dialog open;
// the folder then stays as it was.
void tst_CdbOptionPages::cacheDirectoryDialog()
{
    QFETCH(QString, path);
    QFETCH(bool, accepted);
    QFETCH(QString, boxTitle);
    QFETCH(QString, boxText);

    QString preset;
    QString title;
    bool stayedOpen = false;
    QStringList boxes;
    QString shownBoxText;
    // Registered first because askForCacheDirectory() returns only after the dialog has closed.
    // The checks stay outside the callback, since a failing QCOMPARE would leave just the lambda
    // and not the test.
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        auto cacheDialog = qobject_cast<CacheDirectoryDialog *>(dialog);
        // An unexpected dialog is closed so that the waiting call can return; the title is then
        // still empty and the check on it fails.
        if (!cacheDialog) {
            dialog->reject();
            return;
        }
        title = dialog->windowTitle();
        preset = cacheDialog->path();
        cacheDialog->setPath(path);
        // Pressing the real button covers its connection to the path check as well.
        buttonBoxOf(dialog)->button(QDialogButtonBox::Ok)->click();
        // An accepted dialog is hidden at once, so being visible after the click means that OK was
        // refused.
        stayedOpen = dialog->isVisible();
        // The click has returned while the warning is still open, so the box must not block; it is
        // read here before closeBoxes() removes it.
        boxes = TestLib::visibleBoxTexts();
        if (QMessageBox *box = TestLib::visibleBox(boxTitle))
            shownBoxText = shownText(box->text());
        TestLib::closeBoxes();
        // A refused dialog still waits for input; rejecting it lets askForCacheDirectory() return
        // false.
        if (stayedOpen)
            dialog->reject();
    });
    QString folder = "unchanged";
    QCOMPARE(CdbSymbolPathListEditor::askForCacheDirectory(nullptr, &folder), accepted);

    QCOMPARE(title, QString("Select Local Cache Folder"));
    QCOMPARE(preset, CdbSymbolPathListEditor::defaultSymbolCache());
    // The user's own, not a folder every user may write to.
    QVERIFY2(preset.startsWith(native(QDir::homePath() + "/")), qPrintable(preset));
    QVERIFY(preset.endsWith("symbolcache"));
    QCOMPARE(stayedOpen, !accepted);
    // The caller's string is overwritten only on success, and then with the path as it was
    // entered.
    QCOMPARE(folder, accepted ? path : QString("unchanged"));
    if (accepted) {
        QCOMPARE(boxes, QStringList());
        // For "missing parents" this proves that OK created the whole chain of folders.
        QVERIFY(path.isEmpty() || QFileInfo(path).isDir());
    } else {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(shownBoxText, boxText);
    }
}

// A new entry goes in front of the existing "/a". Cancelling leaves the list as it was.
void tst_CdbOptionPages::insertedEntry_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("after");

    // filePath() only composes the name and creates nothing.
    const QString cache = m_root.filePath("cache");
    QTest::newRow("server") << int(SymbolServerEntry) << cache << true
                            << QStringList{"srv*" + native(cache) + "*" + server(), "/a"};
    QTest::newRow("cache") << int(SymbolCacheEntry) << cache << true
                           << QStringList{"cache*" + native(cache), "/a"};
    QTest::newRow("server, empty path") << int(SymbolServerEntry) << "" << true
                                        << QStringList{"srv*" + server(), "/a"};
    QTest::newRow("cache, empty path") << int(SymbolCacheEntry) << "" << true
                                       << QStringList{"cache*", "/a"};
    QTest::newRow("cancelled") << int(SymbolCacheEntry) << cache << false << QStringList{"/a"};
}

void tst_CdbOptionPages::insertedEntry()
{
    QFETCH(int, kind);
    QFETCH(QString, path);
    QFETCH(bool, accept);
    QFETCH(QStringList, after);

    CdbSymbolPathListEditor editor;
    editor.setPathList({"/a"});
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        if (auto cacheDialog = qobject_cast<CacheDirectoryDialog *>(dialog))
            cacheDialog->setPath(path);
        // Closes the dialog directly instead of through its buttons; the handling of the OK button
        // is covered by cacheDirectoryDialog().
        accept ? dialog->accept() : dialog->reject();
    });
    editor.insertSymbolPathEntry(SymbolEntryKind(kind));
    QCOMPARE(editor.pathList(), after);
}

// "proposed" is the folder the dialog shows on opening; "useCache" and "useServer" are the states
// the test gives the two boxes before closing it.
void tst_CdbOptionPages::symbolPathSetup_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<bool>("useCache");
    QTest::addColumn<bool>("useServer");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("after");

    const QString defaultCache = CdbSymbolPathListEditor::defaultSymbolCache();
    const QString cache = native("/opt/symbols");
    // With both boxes checked the folder goes into the cache entry alone, and the server entry is
    // written without one.
    QTest::newRow("both") << QStringList() << defaultCache << true << true << true
                          << QStringList{"cache*" + defaultCache, "srv*" + server()};
    QTest::newRow("cache only") << QStringList() << defaultCache << true << false << true
                                << QStringList{"cache*" + defaultCache};
    // Without a cache entry the same folder moves into the server entry.
    QTest::newRow("server only") << QStringList() << defaultCache << false << true << true
                                 << QStringList{"srv*" + defaultCache + "*" + server()};
    QTest::newRow("neither") << QStringList() << defaultCache << false << false << true
                             << QStringList();
    QTest::newRow("cancelled") << QStringList() << defaultCache << true << true << false
                               << QStringList();
    // The folder of an entry there is proposed, the server's before the cache's;
    // the old entries stay.
    const QStringList withServer{"cache*" + native("/c"), "srv*" + cache + "*" + server()};
    // Two folders are present, "/c" from the cache and "/opt/symbols" from the server, and the
    // latter is proposed. The new entries are put before the old ones, which gives a list of four.
    QTest::newRow("server entry there")
        << withServer << cache << true << true << true
        << QStringList{"cache*" + cache, "srv*" + server()} + withServer;
    const QStringList withCache{"srv*" + server(), "cache*" + cache};
    // The server entry has no folder here, so the cache's folder is proposed.
    QTest::newRow("cache entry there")
        << withCache << cache << false << true << true
        << QStringList{"srv*" + cache + "*" + server()} + withCache;
}

void tst_CdbOptionPages::symbolPathSetup()
{
    QFETCH(QStringList, before);
    QFETCH(QString, proposed);
    QFETCH(bool, useCache);
    QFETCH(bool, useServer);
    QFETCH(bool, accept);
    QFETCH(QStringList, after);

    CdbSymbolPathListEditor editor;
    editor.setPathList(before);
    QString title;
    QString shownPath;
    bool cacheChecked = false;
    bool serverChecked = false;
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        title = dialog->windowTitle();
        auto cacheBox = dialog->findChild<QCheckBox *>("useLocalSymbolCache");
        auto serverBox = dialog->findChild<QCheckBox *>("useSymbolServer");
        auto chooser = dialog->findChild<Utils::PathChooser *>("pathChooser");
        if (!cacheBox || !serverBox || !chooser) {
            dialog->reject();
            return;
        }
        // Read before the test sets its own states: both boxes must be checked on opening, also
        // when the list already has such entries.
        cacheChecked = cacheBox->isChecked();
        serverChecked = serverBox->isChecked();
        shownPath = chooser->path();
        cacheBox->setChecked(useCache);
        serverBox->setChecked(useServer);
        buttonBoxOf(dialog)->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
            ->click();
    });
    QPushButton *setUp = nullptr;
    // The button is looked up by its visible text, so rewording it in the editor requires the same
    // change here.
    for (QPushButton *button : editor.findChildren<QPushButton *>()) {
        if (button->text() == "Set up Symbol Paths...")
            setUp = button;
    }
    QVERIFY(setUp);
    // Returns only after the callback has closed the dialog, so the captured values are complete
    // from here on.
    setUp->click();

    QCOMPARE(title, QString("Set up Symbol Paths"));
    QVERIFY(cacheChecked);
    QVERIFY(serverChecked);
    QCOMPARE(native(shownPath), proposed);
    QCOMPARE(editor.pathList(), after);
}

int main(int argc, char **argv)
{
    // Redirects the QStandardPaths locations to test folders, away from the user's own files. It
    // has to precede the start of the application, which may ask for such paths while it loads.
    QStandardPaths::setTestModeEnabled(true);
    tst_CdbOptionPages test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_cdboptionpages.moc"
