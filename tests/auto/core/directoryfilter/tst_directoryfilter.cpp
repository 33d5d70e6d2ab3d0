/*
 * Feeds a directory filter a hand-built saved state, lets it refresh, and compares what searches,
 * saveState() and the configuration dialog give back. Each test builds its own filter, so the
 * folder tree made once in initTestCase() is all they share. state() builds the expected bytes,
 * refresh() and search() play the locator's part, and runDialog() edits the real dialog through
 * its child widgets. A new file list reaches the filter through the event loop, so events must be
 * processed between a refresh and the search that checks it.
 */
#include <core/locator/directoryfilter.h>

#include <testlib/modalbox.h>

#include <QCheckBox>
#include <QDataStream>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace Core;
using namespace Core::Internal;

namespace {

// Names come back in the filter's own order, so a test that expects several hits from different
// folders sorts them first.
QStringList search(ILocatorFilter *filter, const QString &text)
{
    filter->prepareSearch(text);
    QFutureInterface<LocatorFilterEntry> future;
    QStringList names;
    for (const LocatorFilterEntry &entry : filter->matchesFor(future, text))
        names.append(entry.displayName);
    return names;
}

// Runs a refresh as the locator does and returns the last progress text.
QString refresh(ILocatorFilter *filter, bool cancelled = false)
{
    QFutureInterface<void> future;
    future.reportStarted();
    // Cancelling before refresh() starts means the filter meets a cancelled future from its first
    // look at it.
    if (cancelled)
        future.cancel();
    filter->refresh(future);
    future.reportFinished();
    // The new list arrives through a queued call.
    QCoreApplication::processEvents();
    return future.progressText();
}

// The order of the fields is the saved format, and tests compare the result byte for byte with
// saveState(). QDataStream writes a null QString differently from an empty one, so that difference
// counts as well.
QByteArray state(const QString &name, const QStringList &dirs, const QStringList &patterns,
                 const QString &prefix, bool included, const QStringList &files)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << name << dirs << patterns << prefix << included << files;
    return bytes;
}

// Searches the whole widget tree by object name and type. Callers use the result unchecked, so the
// name must be the one set in the dialog.
template <typename W>
W *child(QDialog *dialog, const char *name)
{
    return dialog->findChild<W *>(QLatin1String(name));
}

} // namespace

// Qt Test runs the private slots in declaration order, after initTestCase(). A slot with a
// matching _data slot runs once for each row.
class tst_DirectoryFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void construction();
    void refreshWithoutDirectories();
    void refreshFindsPatternFiles();
    void cancelledRefreshKeepsList();
    void stateRoundTrip();
    void dialogNeedsRefresh_data();
    void dialogNeedsRefresh();
    void dialogPatternsSplitAtComma();
    void dialogCancelChangesNothing();
    void dialogButtonsFollowSelection();

private:
    bool runDialog(DirectoryFilter *filter, const std::function<void(QDialog *)> &edit,
                   bool accept, bool *needsRefresh);
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    QTemporaryDir m_dir;
};

void tst_DirectoryFilter::initTestCase()
{
    // Points the standard writable locations at test folders, away from the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath("a/sub"));
    QVERIFY(QDir(m_dir.path()).mkpath("b"));
    // The text file is there to be left out by the source patterns, and to be what a "*.txt"
    // refresh would find.
    QStringList files({"a/x.h", "a/y.cpp", "a/sub/z.cpp", "a/readme.txt", "b/w.h"});
    // Enough folders for the walk to report progress on its way.
    for (int i = 0; i < 20; ++i) {
        QVERIFY(QDir(m_dir.path()).mkpath(QString("many/d%1").arg(i)));
        files.append(QString("many/d%1/f%1.h").arg(i));
    }
    for (const QString &file : files) {
        // Opening for writing is enough to create the file; it stays empty and closes at the end
        // of the loop body.
        QFile f(path(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

// The handler must be in place before openConfigDialog(), which blocks until the dialog closes. A
// failed check inside edit returns from edit alone, so the dialog is still closed afterwards. The
// result tells whether the dialog was accepted; needsRefresh goes in with the caller's value and
// may be changed by the filter.
bool tst_DirectoryFilter::runDialog(DirectoryFilter *filter,
                                    const std::function<void(QDialog *)> &edit, bool accept,
                                    bool *needsRefresh)
{
    TestLib::onNextModalDialog([edit, accept](QDialog *dialog) {
        edit(dialog);
        accept ? dialog->accept() : dialog->reject();
    });
    QWidget parent;
    return filter->openConfigDialog(&parent, *needsRefresh);
}

void tst_DirectoryFilter::construction()
{
    DirectoryFilter filter(Id("Locator.CustomFilter").withSuffix(1));
    QCOMPARE(filter.id().toString(), QString("Locator.CustomFilter1"));
    QCOMPARE(filter.displayName(), QString("Generic Directory Filter"));
    QVERIFY(filter.isIncludedByDefault());
    // A fresh filter has no folders and no files, but already carries its default patterns.
    QCOMPARE(filter.saveState(),
             state("Generic Directory Filter", {}, {"*.h", "*.cpp", "*.ui", "*.qrc"}, QString(),
                   true, {}));
}

void tst_DirectoryFilter::refreshWithoutDirectories()
{
    DirectoryFilter filter(Id("Locator.CustomFilter1"));
    // The stored list holds a file although there are no folders, so the refresh below has
    // something to clear.
    filter.restoreState(state("Old", {}, {"*.h"}, "d", false, {path("a/x.h")}));
    QCOMPARE(search(&filter, "x"), QStringList({"x.h"}));

    // Done by hand because the helper returns just the text, while the progress range and value
    // are checked here too.
    QFutureInterface<void> future;
    future.reportStarted();
    filter.refresh(future);
    QCOMPARE(future.progressText(), QString("Old filter update: 0 files"));
    QCOMPARE(future.progressMaximum(), 1);
    QCOMPARE(future.progressValue(), 1);
    future.reportFinished();
    QCoreApplication::processEvents();
    QCOMPARE(search(&filter, "x"), QStringList());
}

void tst_DirectoryFilter::refreshFindsPatternFiles()
{
    DirectoryFilter filter(Id("Locator.CustomFilter1"));
    filter.restoreState(state("Mine", {path("a"), path("b")}, {"*.h", "*.cpp"}, "d", true, {}));
    // Folders and patterns alone give no hits; searches work on the file list, which is still
    // empty.
    QCOMPARE(search(&filter, ""), QStringList());
    // The walk through a, a/sub and b leaves no progress text behind, unlike the larger tree
    // below.
    QCOMPARE(refresh(&filter), QString());
    QStringList found = search(&filter, "");
    found.sort();
    // z.cpp shows that subfolders are walked, and the missing readme.txt that the patterns are
    // applied.
    QCOMPARE(found, QStringList({"w.h", "x.h", "y.cpp", "z.cpp"}));

    filter.restoreState(state("Many", {path("many")}, {"*.h"}, "d", true, {}));
    QFutureInterface<void> future;
    QFutureWatcher<void> watcher;
    QStringList texts;
    // Connected before setFuture(), so that no text can be missed.
    connect(&watcher, &QFutureWatcherBase::progressTextChanged,
            [&texts](const QString &text) { texts.append(text); });
    watcher.setFuture(future.future());
    future.reportStarted();
    filter.refresh(future);
    // Progress ends at the top of a fixed scale of 1000, not at the number of files.
    QCOMPARE(future.progressValue(), 1000);
    future.reportFinished();
    QCoreApplication::processEvents();
    QVERIFY(!texts.isEmpty());
    // The number of texts is left open, but each must carry a count from 1 to 20: "7 files"
    // passes, "0 files" and "21 files" do not.
    for (const QString &text : qAsConst(texts)) {
        QVERIFY2(QRegularExpression("^Many filter update: ([1-9]|1[0-9]|20) files$")
                     .match(text).hasMatch(), qPrintable(text));
    }
    QCOMPARE(search(&filter, "").size(), 20);
}

void tst_DirectoryFilter::cancelledRefreshKeepsList()
{
    DirectoryFilter filter(Id("Locator.CustomFilter1"));
    // The stored file lies outside the folder and does not match the pattern. A refresh that ran
    // to its end would give readme.txt instead of w.h.
    filter.restoreState(state("Mine", {path("a")}, {"*.txt"}, "d", true, {path("b/w.h")}));
    refresh(&filter, true);
    QCOMPARE(search(&filter, ""), QStringList({"w.h"}));
    QCOMPARE(filter.saveState(), state("Mine", {path("a")}, {"*.txt"}, "d", true,
                                       {path("b/w.h")}));
}

void tst_DirectoryFilter::stateRoundTrip()
{
    // The umlaut and the separators in the name must survive unchanged, and the include flag
    // differs from the default of a new filter.
    const QByteArray saved = state("Näme;=", {path("a"), path("b")}, {"*.h", ""}, "dd", false,
                                   {path("a/x.h"), path("b/w.h")});
    DirectoryFilter filter(Id("Locator.CustomFilter1"));
    QVERIFY(filter.restoreState(saved));
    QCOMPARE(filter.displayName(), QString("Näme;="));
    QCOMPARE(filter.shortcutString(), QString("dd"));
    QVERIFY(!filter.isIncludedByDefault());
    // Searches work before any refresh.
    QCOMPARE(search(&filter, "w"), QStringList({"w.h"}));
    QCOMPARE(filter.saveState(), saved);
}

// Each row changes one widget, given by its object name. For the folder list the value is a
// command, "reorder" or "rename", and for the check box it is not used.
void tst_DirectoryFilter::dialogNeedsRefresh_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("needsRefresh");
    QTest::newRow("name-only") << "nameEdit" << "Other" << false;
    QTest::newRow("prefix-only") << "shortcutEdit" << "zz" << false;
    QTest::newRow("include-flag-only") << "defaultFlag" << "" << false;
    // The same folders in another order already count as a change.
    QTest::newRow("reordered-directories") << "directoryList" << "reorder" << true;
    QTest::newRow("directory-text-changed") << "directoryList" << "rename" << true;
    QTest::newRow("patterns-changed") << "fileTypeEdit" << "*.h" << true;
    // This is the text the restored patterns give when joined, so setting it changes nothing.
    QTest::newRow("patterns-same") << "fileTypeEdit" << "*.h,*.cpp" << false;
}

void tst_DirectoryFilter::dialogNeedsRefresh()
{
    QFETCH(QString, widget);
    QFETCH(QString, value);
    QFETCH(bool, needsRefresh);

    DirectoryFilter filter(Id("Locator.CustomFilter1"));
    filter.restoreState(state("Mine", {path("a"), path("b")}, {"*.h", "*.cpp"}, "d", true, {}));
    bool refreshFlag = false;
    // Capturing by reference works because the dialog runs and closes inside this call.
    const bool accepted = runDialog(&filter, [&](QDialog *dialog) {
        if (widget == "directoryList") {
            auto list = child<QListWidget>(dialog, "directoryList");
            // takeItem() hands the item over and insertItem() gives it back to the list, turning
            // a, b into b, a. The other branch changes just the case of the folder's name.
            if (value == "reorder")
                list->insertItem(0, list->takeItem(1));
            else
                list->item(0)->setText(path("A"));
        } else if (widget == "defaultFlag") {
            child<QCheckBox>(dialog, "defaultFlag")->setChecked(false);
        } else {
            child<QLineEdit>(dialog, qPrintable(widget))->setText(value);
        }
    }, true, &refreshFlag);
    QVERIFY(accepted);
    QCOMPARE(refreshFlag, needsRefresh);
}

void tst_DirectoryFilter::dialogPatternsSplitAtComma()
{
    DirectoryFilter filter(Id("Locator.CustomFilter1"));
    filter.restoreState(state("Mine", {path("a")}, {"*.h"}, "d", true, {}));
    bool refreshFlag = false;
    QVERIFY(runDialog(&filter, [](QDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), ILocatorFilter::msgConfigureDialogTitle());
        // The name is selected when the dialog opens, so typing replaces it.
        QCOMPARE(child<QLineEdit>(dialog, "nameEdit")->selectedText(), QString("Mine"));
        child<QLineEdit>(dialog, "nameEdit")->setText("  Renamed ");
        // Blanks at both ends of the line go, then it is split at the commas: " *.h, *.cpp "
        // becomes "*.h" and " *.cpp".
        child<QLineEdit>(dialog, "fileTypeEdit")->setText(" *.h, *.cpp ");
        child<QLineEdit>(dialog, "shortcutEdit")->setText(" p ");
    }, true, &refreshFlag));
    QVERIFY(refreshFlag);
    QCOMPARE(filter.displayName(), QString("Renamed"));
    QCOMPARE(filter.shortcutString(), QString("p"));
    // The blank stays in front of the second pattern, which then matches nothing.
    QCOMPARE(filter.saveState(),
             state("Renamed", {path("a")}, {"*.h", " *.cpp"}, "p", true, {}));
    refresh(&filter);
    QCOMPARE(search(&filter, ""), QStringList({"x.h"}));

    // Without patterns no file matches, and the refresh replaces the x.h found before with an
    // empty list.
    QVERIFY(runDialog(&filter, [](QDialog *dialog) {
        child<QLineEdit>(dialog, "fileTypeEdit")->clear();
    }, true, &refreshFlag));
    refresh(&filter);
    QCOMPARE(search(&filter, ""), QStringList());
}

void tst_DirectoryFilter::dialogCancelChangesNothing()
{
    DirectoryFilter filter(Id("Locator.CustomFilter1"));
    const QByteArray saved = state("Mine", {path("a")}, {"*.h"}, "d", true, {path("a/x.h")});
    filter.restoreState(saved);
    bool refreshFlag = false;
    QVERIFY(!runDialog(&filter, [this](QDialog *dialog) {
        child<QLineEdit>(dialog, "nameEdit")->setText("Other");
        // A folder change would ask for a refresh if the dialog were accepted; after a cancel the
        // flag must stay false.
        child<QListWidget>(dialog, "directoryList")->addItem(path("b"));
    }, false, &refreshFlag));
    QVERIFY(!refreshFlag);
    QCOMPARE(filter.saveState(), saved);
}

void tst_DirectoryFilter::dialogButtonsFollowSelection()
{
    DirectoryFilter filter(Id("Locator.CustomFilter1"));
    filter.restoreState(state("Mine", {path("a"), path("b")}, {"*.h"}, "d", true, {}));
    bool refreshFlag = false;
    QVERIFY(runDialog(&filter, [](QDialog *dialog) {
        auto edit = child<QPushButton>(dialog, "editButton");
        auto remove = child<QPushButton>(dialog, "removeButton");
        QVERIFY(!edit->isEnabled());
        QVERIFY(!remove->isEnabled());
        auto list = child<QListWidget>(dialog, "directoryList");
        // The buttons react to the selection at once, with no need to process events.
        list->item(0)->setSelected(true);
        QVERIFY(edit->isEnabled());
        QVERIFY(remove->isEnabled());
        // Removing the selected folder also ends the selection, so the edit button goes back to
        // disabled.
        remove->click();
        QCOMPARE(list->count(), 1);
        QVERIFY(!edit->isEnabled());
    }, true, &refreshFlag));
    QVERIFY(refreshFlag);
    QCOMPARE(filter.saveState(), state("Mine", {path("b")}, {"*.h"}, "d", true, {}));
}

// Creates the application object the dialogs need. The include below brings in the moc output,
// since the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_DirectoryFilter)

#include "tst_directoryfilter.moc"
