/*
 * Runs file searches and replacements through a real results window, editor manager and progress
 * manager, and checks the hits shown, the files written and the messages given. A test scope
 * serves whatever file list a test sets, if wanted so slowly that the search can be paused or
 * cancelled midway. Tests either call findAll() or replaceAll() and wait for the progress manager,
 * or emit the result page's signals as its buttons would. Others pass hand-made hits straight to
 * the static replacement, which needs no search first. Editors and result pages are closed after
 * each test, while the environment and the scope are shared.
 */
#include <texteditor/basefilefind.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/texteditorwidget.h>

#include <aggregation/aggregate.h>
#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/find/basetextfind.h>
#include <core/find/searchresultwidget.h>
#include <core/find/searchresultwindow.h>
#include <core/icore.h>
#include <core/messageoutputwindow.h>
#include <core/outputwindow.h>
#include <core/progressmanager/futureprogress.h>
#include <core/progressmanager/progressmanager.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/filesearch.h>

#include <testlib/dialoganswerer.h>
#include <testlib/filefindenvironment.h>
#include <testlib/searchresultpage.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTextCodec>
#include <QTextDocument>
#include <QThread>
#include <QtTest>

using namespace TextEditor;
using Core::SearchResultItem;
using Core::SearchResultWindow;
using ExtensionSystem::PluginManager;

namespace {

// A file list whose files take a while to hand out when slow is set, so
// that a search over it is still running when the test acts.
class SlowIterator : public Utils::FileListIterator
{
public:
    // The base class wants a codec for each file in a list of the same length, so UTF-8 is
    // repeated files.size() times.
    SlowIterator(const QStringList &files, bool slow)
        : Utils::FileListIterator(files, QVector<QTextCodec *>(
                                             files.size(), QTextCodec::codecForName("UTF-8"))
                                             .toList())
        , m_slow(slow)
    {}

protected:
    QString fileAt(int index) const override
    {
        // With 400 files this adds at least 1.2 seconds, time enough for a test to act while the
        // search runs.
        if (m_slow)
            QThread::msleep(3);
        return Utils::FileListIterator::fileAt(index);
    }

private:
    // Copied at construction, so resetting the scope's flag does not speed up a search that is
    // already running.
    const bool m_slow;
};

// A search scope without a file system walk: filters are ignored, and the files come from a list
// that the test fills before each search. The using declarations open up members of the base class
// that the tests call directly.
class TestFind : public BaseFileFind
{
public:
    QString id() const override { return QLatin1String("Test Files"); }
    QString displayName() const override { return QLatin1String("Test Files"); }
    Utils::FileIterator *files(const QStringList &, const QVariant &) const override
    {
        // Each call gives a new iterator with the list and flag of that moment, so both have to be
        // set before the search starts.
        return new SlowIterator(fileNames, slow);
    }
    QVariant additionalParameters() const override { return QVariant(); }
    QString label() const override { return QLatin1String("Test:"); }
    QString toolTip() const override { return QLatin1String("Test files\n%1"); }

    using BaseFileFind::createPatternWidget;
    using BaseFileFind::fileNameFilters;
    using BaseFileFind::readCommonSettings;
    using BaseFileFind::writeCommonSettings;

    QStringList fileNames;
    bool slow = false;
};

// Builds an item in the form the replacement expects: one native path, a line counted from 1, a
// start column counted from 0, and the captured texts as user data. An empty list of captures
// marks a hit of a plain search.
SearchResultItem hit(const QString &fileName, int line, const QString &lineText, int start,
                     int length, const QStringList &capturedTexts = {})
{
    SearchResultItem item;
    item.pathParts = QStringList(QDir::toNativeSeparators(fileName));
    item.lineText = lineText;
    item.lineNumber = line;
    item.searchTermStart = start;
    item.searchTermLength = length;
    item.userData = capturedTexts;
    return item;
}

QString hitText(const SearchResultItem &item)
{
    // Condenses a hit to one comparable string, such as "b.h:2:7:second needle". The line's text
    // is filled in last, so a "%1" inside it would not be taken for a placeholder.
    return QString("%1:%2:%3:%4")
        .arg(QFileInfo(item.pathParts.value(0)).fileName())
        .arg(item.lineNumber)
        .arg(item.searchTermStart)
        .arg(item.lineText);
}

QString generalMessages()
{
    // The messages are read back from the pane's widget. The text returned when there is no pane
    // differs from an empty pane, so a comparison shows which of the two happened.
    for (auto pane : PluginManager::objectsOfType<Core::Internal::MessageOutputWindow>()) {
        if (auto view = qobject_cast<Core::OutputWindow *>(pane->outputWidget(nullptr)))
            return view->toPlainText();
    }
    return QString("<no pane>");
}

QStringList fadingTexts()
{
    QStringList texts;
    // The notices are recognized by their wording alone among the labels of the main window, so a
    // changed message text would make this return an empty list.
    for (QLabel *label : Core::ICore::mainWindow()->findChildren<QLabel *>()) {
        if (label->text().endsWith(" replaced."))
            texts << label->text();
    }
    return texts;
}

} // namespace

// Tests share one environment and one scope, so a test that changes the scope's flags has to set
// them back itself; cleanup() does not do that.
class tst_BaseFileFind : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void fileNameFilters_data();
    void fileNameFilters();
    void patternHistory();
    void commonSettings_data();
    void commonSettings();
    void searchResultItems_data();
    void searchResultItems();
    void searchIncludesUnsavedText_data();
    void searchIncludesUnsavedText();
    void closingTheResultsStopsTheSearch();
    void pauseAndCancelReachTheSearch();
    void searchAgainShowsTheHitsOnce();
    void openingAHitHighlightsTheTerm();
    void openedHitHighlightsUntilTheTabHides();
    void samePlaceReplacedOnce();
    void preserveCase_data();
    void preserveCase();
    void preserveCaseBeyondTheCutLine_data();
    void preserveCaseBeyondTheCutLine();
    void regExpCaptures();
    void changedFileIsSkipped();
    void readOnlyCancelChangesNothing();
    void cancelledReplaceKeepsThePane();
    void replaceCountsWhatWasWritten();

private:
    void startSlowSearch(const QString &folder, QFuture<void> *future);
    bool runSearch(const QStringList &files, const QString &term, Core::FindFlags flags,
                   bool replace = false);

    TestLib::FileFindEnvironment m_env;
    TestFind *m_find = nullptr;
};

void tst_BaseFileFind::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    // The callback creates the scope while the environment is being set up and keeps a pointer to
    // it in m_find, which the tests use afterwards.
    QVERIFY2(m_env.setUp([this] { return QList<QObject *>{m_find = new TestFind}; }, &error),
             qPrintable(error));
}

void tst_BaseFileFind::cleanupTestCase()
{
    m_env.tearDown();
}

void tst_BaseFileFind::cleanup()
{
    // False closes modified editors without asking. Some tests leave unsaved text behind, and a
    // question would block the run.
    Core::EditorManager::closeAllEditors(false);
    SearchResultWindow::instance()->clearContents();
}

// Starts a search and waits up to 10 seconds for the tasks to end. The result is false on a
// timeout, which callers check with QVERIFY.
bool tst_BaseFileFind::runSearch(const QStringList &files, const QString &term,
                                 Core::FindFlags flags, bool replace)
{
    m_find->fileNames = files;
    // Connected before the search starts, so that its end cannot be missed.
    QSignalSpy finished(Core::ProgressManager::instance(),
                        &Core::ProgressManager::allTasksFinished);
    replace ? m_find->replaceAll(term, flags) : m_find->findAll(term, flags);
    return finished.wait(10000);
}

void tst_BaseFileFind::fileNameFilters_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("filters");

    // The text is split at commas, the parts are trimmed and the blank one is dropped.
    QTest::newRow("blanks-and-empty-part") << " *.cpp, ,*.h " << QStringList({"*.cpp", "*.h"});
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("single") << "*.txt" << QStringList({"*.txt"});
}

void tst_BaseFileFind::fileNameFilters()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, filters);
    std::unique_ptr<QWidget> combo(m_find->createPatternWidget());
    // The pattern widget is the combo box itself, handed out as a plain QWidget, so the cast needs
    // no search for a child.
    static_cast<QComboBox *>(combo.get())->setEditText(pattern);
    QCOMPARE(m_find->fileNameFilters(), filters);
    // The test owns the widget. The scope has to notice its deletion, or the next call would read
    // a dead combo box.
    combo.reset();
    // Without its combo box the scope has no filters.
    QCOMPARE(m_find->fileNameFilters(), QStringList());
}

void tst_BaseFileFind::patternHistory()
{
    std::unique_ptr<QWidget> widget(m_find->createPatternWidget());
    auto combo = static_cast<QComboBox *>(widget.get());
    combo->clear();
    // Running a search is what enters the edited pattern into the history. The empty file list
    // keeps it short, and the task still has to finish for this to return true.
    const auto runWith = [&](const QString &pattern) {
        combo->setEditText(pattern);
        return runSearch({}, "term", {});
    };
    for (int i = 1; i <= 12; ++i)
        QVERIFY(runWith(QString("*.p%1").arg(i)));
    QStringList expected;
    // Twelve patterns went in and ten remain, newest first: "*.p12" down to "*.p3".
    for (int i = 12; i >= 3; --i)
        expected << QString("*.p%1").arg(i);
    const auto entries = [combo] {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    };
    QCOMPARE(entries(), expected);

    // A pattern already known stays where it is.
    QVERIFY(runWith("*.p7"));
    QCOMPARE(entries(), expected);
    QCOMPARE(combo->currentText(), QString("*.p7"));
}

void tst_BaseFileFind::commonSettings_data()
{
    QTest::addColumn<QStringList>("storedFilters");
    QTest::addColumn<QString>("storedCurrent");
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QString>("current");

    // With nothing stored, the default passed to readCommonSettings() becomes both the list and
    // the current text.
    QTest::newRow("nothing-stored") << QStringList() << QString()
                                    << QStringList({"*.def"}) << "*.def";
    QTest::newRow("current-defaults-to-first") << QStringList({"*.a", "*.b"}) << QString()
                                               << QStringList({"*.a", "*.b"}) << "*.a";
    // The current pattern need not be in the list: it is shown as it is, and the list does not
    // grow by it.
    QTest::newRow("current-not-in-list") << QStringList({"*.a"}) << "*.z"
                                         << QStringList({"*.a"}) << "*.z";
}

void tst_BaseFileFind::commonSettings()
{
    QFETCH(QStringList, storedFilters);
    QFETCH(QString, storedCurrent);
    QFETCH(QStringList, filters);
    QFETCH(QString, current);
    // Each row has a settings file of its own, so no row sees the keys of another.
    QSettings settings(m_env.dir.filePath(QString("%1.ini").arg(QTest::currentDataTag())),
                       QSettings::IniFormat);
    // An empty column leaves its key out altogether, which is the case the defaults are for; a
    // stored empty value would be a different one.
    if (!storedFilters.isEmpty())
        settings.setValue("filters", storedFilters);
    if (!storedCurrent.isEmpty())
        settings.setValue("currentFilter", storedCurrent);

    // Read before the widget exists, because the combo box is filled from these values when it is
    // created.
    m_find->readCommonSettings(&settings, "*.def");
    std::unique_ptr<QWidget> widget(m_find->createPatternWidget());
    auto combo = static_cast<QComboBox *>(widget.get());
    QCOMPARE(combo->currentText(), current);
    QCOMPARE(combo->count(), filters.size());

    // Emptied so that what is found below can only come from writeCommonSettings().
    settings.clear();
    combo->setEditText("*.new");
    m_find->writeCommonSettings(&settings);
    // The edited text is not part of the list, since no search was run with it, but it is stored
    // as the current pattern.
    QCOMPARE(settings.value("filters").toStringList(), filters);
    QCOMPARE(settings.value("currentFilter").toString(), QString("*.new"));
    widget.reset();
    settings.clear();
    m_find->writeCommonSettings(&settings);
    // Without a combo box there is no current text, so the key is left out instead of being
    // written empty.
    QVERIFY(!settings.contains("currentFilter"));
}

void tst_BaseFileFind::searchResultItems_data()
{
    QTest::addColumn<Utils::FileSearchResultList>("found");

    const QStringList captured{"ne(ed)le", "ed"};
    QTest::newRow("one-file") << Utils::FileSearchResultList{
        {"/p/a.cpp", 1, "needle", 0, 6, {}}, {"/p/a.cpp", 4, " needle", 1, 6, {}}};
    // The first file returns after the second, which would expose a conversion that takes a path
    // from the hit before or groups hits by file.
    QTest::newRow("files-take-turns") << Utils::FileSearchResultList{
        {"/p/a.cpp", 1, "a", 0, 1, {}}, {"/p/b.h", 2, "b", 0, 1, {}},
        {"/p/b.h", 3, "bb", 1, 1, {}}, {"/p/a.cpp", 5, "aa", 1, 1, {}}};
    // Only the first hit has captures; the second must not inherit them.
    QTest::newRow("captures") << Utils::FileSearchResultList{
        {"/p/a.cpp", 2, "x needle", 2, 6, captured}, {"/p/a.cpp", 3, "needle", 0, 6, {}}};
}

// Each hit becomes the item a hit of its own would give, whatever its neighbours.
void tst_BaseFileFind::searchResultItems()
{
    QFETCH(Utils::FileSearchResultList, found);

    const QList<SearchResultItem> items = BaseFileFind::searchResultItems(found);
    QCOMPARE(items.size(), found.size());
    for (int i = 0; i < found.size(); ++i) {
        const Utils::FileSearchResult &result = found.at(i);
        // The expected item is built from this result alone, so any influence of the hits around
        // it shows as a difference.
        const SearchResultItem expected = hit(result.fileName, result.lineNumber,
                                              result.lineText, result.matchStart,
                                              result.matchLength, result.capturedTexts);
        const SearchResultItem &item = items.at(i);
        QCOMPARE(item.pathParts, expected.pathParts);
        QCOMPARE(hitText(item), hitText(expected));
        QCOMPARE(item.searchTermLength, expected.searchTermLength);
        QCOMPARE(item.userData, expected.userData);
        QVERIFY(item.useEditorFont);
        QVERIFY(item.icon.isNull());
    }
}

void tst_BaseFileFind::searchIncludesUnsavedText_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<bool>("regExp");
    QTest::addColumn<QStringList>("captured");

    QTest::newRow("plain") << "needle" << false << QStringList();
    // The captures start with the whole match, followed by the group: "needle", "ed". A plain
    // search leaves the list empty.
    QTest::newRow("regexp") << "ne(ed)le" << true << QStringList({"needle", "ed"});
}

void tst_BaseFileFind::searchIncludesUnsavedText()
{
    QFETCH(QString, term);
    QFETCH(bool, regExp);
    QFETCH(QStringList, captured);
    const QString a = m_env.writeFile("a.cpp", "needle one\n");
    const QString b = m_env.writeFile("b.h", "no match\nsecond needle\n");
    const QString c = m_env.writeFile("c.cpp", "needle on disk\n");
    auto editor = qobject_cast<BaseTextEditor *>(Core::EditorManager::openEditor(c));
    QVERIFY(editor);
    // Only the open document changes. The file on disk still reads "needle on disk", so the hit at
    // column 9 in "unsaved: needle" proves which text was searched.
    editor->editorWidget()->document()->setPlainText("unsaved: needle\n");
    QVERIFY(editor->document()->isModified());

    QSignalSpy started(Core::ProgressManager::instance(), &Core::ProgressManager::taskStarted);
    QVERIFY(runSearch({a, b, c}, term, regExp ? Core::FindRegularExpression : Core::FindFlags()));
    // One search is one task, however many files it covers and although one of them is open in an
    // editor.
    QCOMPARE(started.count(), 1);
    QCOMPARE(started.at(0).at(0).value<Core::Id>(), Core::Id("Find.Task.Search"));

    const QList<SearchResultItem> hits = TestLib::shownSearchHits();
    QStringList texts;
    for (const SearchResultItem &item : hits) {
        texts << hitText(item);
        QVERIFY(item.useEditorFont);
        QCOMPARE(item.userData.toStringList(), captured);
    }
    // Hits appear in the order of the file list, with lines counted from 1 and columns from 0.
    QCOMPARE(texts, QStringList({"a.cpp:1:0:needle one", "b.h:2:7:second needle",
                                 "c.cpp:1:9:unsaved: needle"}));
    QCOMPARE(hits.first().pathParts, QStringList(QDir::toNativeSeparators(a)));
}

// Starts a slowed search over 400 new files in `folder`; its running task
// goes to *future.
void tst_BaseFileFind::startSlowSearch(const QString &folder, QFuture<void> *future)
{
    QVERIFY(QDir(m_env.dir.path()).mkpath(folder));
    QStringList files;
    for (int i = 0; i < 400; ++i)
        files << m_env.writeFile(QString("%1/%2.txt").arg(folder, QString::number(i)), "hit\n");
    // An empty name in the list would stand for a file that could not be written, and the search
    // would have less to do than planned.
    QVERIFY(!files.contains(QString()));

    m_find->fileNames = files;
    m_find->slow = true;
    m_find->findAll("hit", {});
    QList<QFuture<void>> running;
    // Progress widgets of earlier searches may still be there, so finished ones are passed over
    // and exactly one has to remain. The future handed out shares its state with the running task,
    // which lets the caller watch it.
    for (auto progress : Core::ICore::mainWindow()->findChildren<Core::FutureProgress *>()) {
        if (!progress->future().isFinished())
            running << progress->future();
    }
    QCOMPARE(running.size(), 1);
    *future = running.first();
}

void tst_BaseFileFind::closingTheResultsStopsTheSearch()
{
    QSignalSpy finished(Core::ProgressManager::instance(),
                        &Core::ProgressManager::allTasksFinished);
    QFuture<void> future;
    startSlowSearch("many", &future);
    // A failed check inside the helper only returns from the helper, so the caller has to ask and
    // stop by itself.
    if (QTest::currentTestFailed())
        return;
    // The tab goes before the first result was shown.
    SearchResultWindow::instance()->clearContents();
    // The outcome is kept and the flag reset before the check, because a failing QVERIFY leaves
    // the function and would keep later searches slow.
    const bool ended = finished.wait(10000);
    m_find->slow = false;
    QVERIFY(ended);
    // Tells a search that was stopped from one that simply ran through its 400 files in the time
    // allowed.
    QVERIFY(future.isCanceled());
}

void tst_BaseFileFind::pauseAndCancelReachTheSearch()
{
    QSignalSpy finished(Core::ProgressManager::instance(),
                        &Core::ProgressManager::allTasksFinished);
    QFuture<void> future;
    startSlowSearch("paused", &future);
    if (QTest::currentTestFailed())
        return;
    Core::Internal::SearchResultWidget *page = TestLib::newestSearchPage();
    // Emitting the page's signals takes the place of its buttons. The future changes within the
    // call, so the state can be checked on the next line.
    emit page->paused(true);
    QVERIFY(future.isPaused());
    emit page->paused(false);
    QVERIFY(!future.isPaused());
    emit page->cancelled();
    const bool ended = finished.wait(10000);
    m_find->slow = false;
    QVERIFY(ended);
    QVERIFY(future.isCanceled());
    QLabel *message = nullptr;
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (label->text() == "Search was canceled.")
            message = label;
    }
    QVERIFY(message);
    // Asks for visibility relative to the page, which holds even if the page itself is not on
    // screen.
    QVERIFY(message->isVisibleTo(page));
}

void tst_BaseFileFind::searchAgainShowsTheHitsOnce()
{
    const QString fileName = m_env.writeFile("again.txt", "needle\nneedle\n");
    QVERIFY(runSearch({fileName}, "needle", {}));
    QCOMPARE(TestLib::shownSearchHits().size(), 2);
    QSignalSpy finished(Core::ProgressManager::instance(),
                        &Core::ProgressManager::allTasksFinished);
    // The new run uses the same page, so the old hits have to go first; otherwise there would be
    // four.
    emit TestLib::newestSearchPage()->searchAgainRequested();
    QVERIFY(finished.wait(10000));
    QCOMPARE(TestLib::shownSearchHits().size(), 2);
}

void tst_BaseFileFind::openingAHitHighlightsTheTerm()
{
    const QString fileName = m_env.writeFile("open-hit.txt", "first\nsecond needle\n");
    QVERIFY(runSearch({fileName}, "needle", {}));
    const QList<SearchResultItem> hits = TestLib::shownSearchHits();
    QCOMPARE(hits.size(), 1);

    emit TestLib::newestSearchPage()->activated(hits.first());
    auto editor = qobject_cast<BaseTextEditor *>(Core::EditorManager::currentEditor());
    QVERIFY(editor);
    QCOMPARE(editor->document()->filePath().toString(), fileName);
    const QTextCursor cursor = editor->editorWidget()->textCursor();
    QCOMPARE(cursor.blockNumber(), 1);
    QCOMPARE(cursor.positionInBlock(), 7);
}

void tst_BaseFileFind::openedHitHighlightsUntilTheTabHides()
{
    const QString fileName = m_env.writeFile("highlight.txt", "needle\n");
    // Opened beforehand, so that the spy can be attached to this editor's find support before the
    // hit is activated.
    Core::IEditor *editor = Core::EditorManager::openEditor(fileName);
    QVERIFY(editor);
    auto find = qobject_cast<Core::BaseTextFind *>(
        Aggregation::query<Core::IFindSupport>(editor->widget()));
    QVERIFY(find);
    QSignalSpy highlights(find, &Core::BaseTextFind::highlightAllRequested);
    QVERIFY(runSearch({fileName}, "needle", Core::FindCaseSensitive));
    const QList<SearchResultItem> hits = TestLib::shownSearchHits();
    QCOMPARE(hits.size(), 1);

    emit TestLib::newestSearchPage()->activated(hits.first());
    QCOMPARE(highlights.count(), 1);
    QCOMPARE(highlights.at(0).at(0).toString(), QString("needle"));
    // The flags of the search travel with the term, so the highlighting matches what the search
    // matched.
    QCOMPARE(highlights.at(0).at(1).value<Core::FindFlags>(), Core::FindCaseSensitive);
    // Hiding the tab clears them: an empty term.
    emit TestLib::newestSearchPage()->visibilityChanged(false);
    QCOMPARE(highlights.count(), 2);
    QCOMPARE(highlights.at(1).at(0).toString(), QString());
}

void tst_BaseFileFind::samePlaceReplacedOnce()
{
    const QString fileName = m_env.writeFile("twice.txt", "foo foo\n");
    int count = -1;
    const QStringList changed = BaseFileFind::replaceAll(
        "barbar", {hit(fileName, 1, "foo foo", 4, 3), hit(fileName, 1, "foo foo", 4, 3)}, false,
        &count);
    QCOMPARE(changed, QStringList(fileName));
    QCOMPARE(count, 1);
    QCOMPARE(m_env.contents(fileName), QByteArray("foo barbar\n"));
}

void tst_BaseFileFind::preserveCase_data()
{
    QTest::addColumn<bool>("open");

    QTest::newRow("on-disk") << false;
    QTest::newRow("open-document") << true;
}

void tst_BaseFileFind::preserveCase()
{
    QFETCH(bool, open);
    // One line for each pattern of letters: all upper, first upper, first lower with the rest
    // upper, and a mix that fits none of these.
    const QByteArray before = "FOO\nFoo\nfOO\nFoO\n";
    const QString fileName = m_env.writeFile(QString("case-%1.txt").arg(QTest::currentDataTag()),
                                             before);
    BaseTextEditor *editor = nullptr;
    if (open) {
        editor = qobject_cast<BaseTextEditor *>(Core::EditorManager::openEditor(fileName));
        QVERIFY(editor);
    }
    QList<SearchResultItem> items;
    // The list counts from 0 and the hits' lines from 1. The final "\n" yields a fifth, empty
    // entry that the loop does not reach.
    const QStringList lines = QString::fromLatin1(before).split('\n');
    for (int line = 1; line <= 4; ++line)
        items << hit(fileName, line, lines.at(line - 1), 0, 3);
    int count = 0;
    QCOMPARE(BaseFileFind::replaceAll("bar", items, true, &count), QStringList(fileName));
    QCOMPARE(count, 4);

    // "FoO" follows no pattern that could be carried over, so its line gets the replacement as
    // typed.
    const QString after = "BAR\nBar\nbAR\nbar\n";
    if (!open) {
        QCOMPARE(QString::fromLatin1(m_env.contents(fileName)), after);
        return;
    }
    QTextDocument *document = editor->editorWidget()->document();
    QCOMPARE(document->toPlainText(), after);
    // An open document is changed in memory and not saved, so the file keeps its old content until
    // the user saves.
    QCOMPARE(m_env.contents(fileName), before);
    // A single undo takes back the replacements on all four lines.
    document->undo();
    QCOMPARE(document->toPlainText(), QString::fromLatin1(before));
}

void tst_BaseFileFind::preserveCaseBeyondTheCutLine_data()
{
    QTest::addColumn<int>("before"); // characters before the hit
    QTest::addColumn<int>("after");

    // The hit starts at 420, where the shown line has already ended, so its case cannot be read
    // from the item's text.
    QTest::newRow("beyond-the-cut") << 420 << 0;
    // The shown line ends in an ellipsis where the hit's last letters were.
    QTest::newRow("across-the-cut") << 398 << 10;
}

void tst_BaseFileFind::preserveCaseBeyondTheCutLine()
{
    QFETCH(int, before);
    QFETCH(int, after);
    const QString line = QString(before, 'x') + "FOO" + QString(after, 'y');
    const QString fileName = m_env.writeFile(
        QString("long-%1.txt").arg(QTest::currentDataTag()), (line + "\n").toLatin1());
    // No case flag is given, so "foo" finds "FOO", whose upper case the replacement then has to
    // keep.
    QVERIFY(runSearch({fileName}, "foo", {}));
    const QList<SearchResultItem> hits = TestLib::shownSearchHits();
    QCOMPARE(hits.size(), 1);
    // 400 characters of the line and the ellipsis.
    QCOMPARE(hits.first().lineText.size(), 401);

    QCOMPARE(BaseFileFind::replaceAll("bar", hits, true), QStringList(fileName));
    QCOMPARE(m_env.contents(fileName),
             (QString(before, 'x') + "BAR" + QString(after, 'y') + "\n").toLatin1());
}

void tst_BaseFileFind::regExpCaptures()
{
    const QString fileName = m_env.writeFile("regexp.txt", "xab\n");
    // Preserve case does not apply to a regular expression's hits.
    QCOMPARE(BaseFileFind::replaceAll("\\1-&", {hit(fileName, 1, "xab", 1, 2, {"ab", "a"})},
                                      true),
             QStringList(fileName));
    QCOMPARE(m_env.contents(fileName), QByteArray("xa-ab\n"));
}

void tst_BaseFileFind::changedFileIsSkipped()
{
    const QString fileName = m_env.writeFile("changed.txt", "other text\nneedle\n");
    // The pane keeps the messages of earlier tests, so only what is added behind this text is
    // compared.
    const QString before = generalMessages();
    int count = -1;
    const QStringList changed = BaseFileFind::replaceAll(
        "pin", {hit(fileName, 1, "needle", 0, 6), hit(fileName, 5, "needle", 0, 6)}, false,
        &count);
    QCOMPARE(changed, QStringList());
    QCOMPARE(count, 0);
    QCOMPARE(m_env.contents(fileName), QByteArray("other text\nneedle\n"));
    QCOMPARE(generalMessages().mid(before.size()).trimmed(),
             QString("2 occurrences in %1 were not replaced: the file changed since the search.")
                 .arg(QDir::toNativeSeparators(fileName)));
}

void tst_BaseFileFind::readOnlyCancelChangesNothing()
{
    const QString readOnly = m_env.writeFile("locked.txt", "needle\n");
    const QString writable = m_env.writeFile("free.txt", "needle\n");
    QVERIFY(Core::EditorManager::openEditor(readOnly, "Fake.ReadOnly"));
    // Has to exist before the call, which does not return while its dialog is open.
    TestLib::DialogAnswerer answerer; // rejects the dialog
    int count = -1;
    const QStringList changed = BaseFileFind::replaceAll(
        "pin", {hit(writable, 1, "needle", 0, 6), hit(readOnly, 1, "needle", 0, 6)}, false,
        &count);
    QCOMPARE(answerer.titles.size(), 1);
    QCOMPARE(changed, QStringList());
    QCOMPARE(count, 0);
    QCOMPARE(m_env.contents(readOnly), QByteArray("needle\n"));
    QCOMPARE(m_env.contents(writable), QByteArray("needle\n"));
}

void tst_BaseFileFind::cancelledReplaceKeepsThePane()
{
    const QString readOnly = m_env.writeFile("kept.txt", "needle\n");
    QVERIFY(Core::EditorManager::openEditor(readOnly, "Fake.ReadOnly"));
    // The last argument starts the search in its replace form, whose page can then ask for a
    // replacement.
    QVERIFY(runSearch({readOnly}, "needle", {}, true));
    const QList<SearchResultItem> hits = TestLib::shownSearchHits();
    QCOMPARE(hits.size(), 1);

    QSignalSpy hidden(SearchResultWindow::instance(), &Core::IOutputPane::hidePage);
    QSignalSpy changedInternally(Core::DocumentManager::instance(),
                                 &Core::DocumentManager::filesChangedInternally);
    TestLib::DialogAnswerer answerer; // rejects the dialog
    emit TestLib::newestSearchPage()->replaceButtonClicked("pin", hits, false);
    QCOMPARE(answerer.titles.size(), 1);
    QCOMPARE(m_env.contents(readOnly), QByteArray("needle\n"));
    // After a rejected dialog the pane stays open with its hits, no file is announced as changed
    // and no notice about zero replacements appears, so the user can try again.
    QCOMPARE(hidden.count(), 0);
    QCOMPARE(changedInternally.count(), 0);
    QVERIFY(!fadingTexts().contains("0 occurrences replaced."));
}

void tst_BaseFileFind::replaceCountsWhatWasWritten()
{
    const QString good = m_env.writeFile("good.txt", "needle\nneedle\n");
    // Too long a name for the temporary file beside it: the write fails, even for root.
    const QString bad = m_env.writeFile(QString(250, 'n') + ".txt", "needle\n");
    QVERIFY(!bad.isEmpty());
    QVERIFY(runSearch({good, bad}, "needle", {}, true));
    const QList<SearchResultItem> hits = TestLib::shownSearchHits();
    QCOMPARE(hits.size(), 3);

    const QString before = generalMessages();
    QSignalSpy hidden(SearchResultWindow::instance(), &Core::IOutputPane::hidePage);
    QSignalSpy changedInternally(Core::DocumentManager::instance(),
                                 &Core::DocumentManager::filesChangedInternally);
    // The failed write also logs a warning. Announcing it beforehand keeps it out of the test's
    // output and makes the test fail if it does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Could not apply changes to "));
    emit TestLib::newestSearchPage()->replaceButtonClicked("pin", hits, false);

    QCOMPARE(m_env.contents(good), QByteArray("pin\npin\n"));
    QCOMPARE(m_env.contents(bad), QByteArray("needle\n"));
    QVERIFY2(generalMessages().mid(before.size()).contains(
                 "Could not apply changes to " + QDir::toNativeSeparators(bad)),
             qPrintable(generalMessages()));
    // Three hits were requested, but the one in the file that could not be written is not counted.
    QCOMPARE(fadingTexts(), QStringList("2 occurrences replaced."));
    // A partial success still closes the pane, unlike a cancelled replacement.
    QCOMPARE(hidden.count(), 1);
    QCOMPARE(changedInternally.count(), 1);
    // Only the file that was really written is announced as changed.
    QCOMPARE(changedInternally.at(0).at(0).toStringList(), QStringList(good));
}

QTEST_MAIN(tst_BaseFileFind)

#include "tst_basefilefind.moc"
