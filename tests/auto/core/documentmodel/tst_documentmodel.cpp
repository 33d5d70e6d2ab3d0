/*
 * Checks the list model of open documents through its static interface: row order, shown names,
 * lookup by path, suspended entries, icons and drag data. init() builds a fresh model before a
 * test and cleanup() takes it down, so tests share only the temporary directory. A test makes
 * documents with newDocument(), which the fixture owns, and hands them to open(), which wraps them
 * in editors and registers these with the model. Suspended entries come from addRestoredDocument()
 * instead and need no editor. Most results are compared through shownNames(), the texts of the
 * rows below the one for no document.
 */
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/documentmodel_p.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>

#include <testlib/fakeeditorkit.h>

#include <utils/dropsupport.h>

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Core;
using Utils::FileName;

using TestLib::FakeDocument;
using TestLib::FakeEditor;

// QtTest calls init() and cleanup() around every test function and every data row, so no row sees
// the entries of another.
class tst_DocumentModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt needs this call when resources are linked in from a static library, where they do not
        // register themselves.
        Q_INIT_RESOURCE(core);
        // A failure in initTestCase() keeps QtTest from running the test functions, so path() can
        // count on a valid directory.
        QVERIFY(m_dir.isValid());
    }
    void init();
    void cleanup();

    void noDocumentRow();
    void disambiguation_data();
    void disambiguation();
    void closingNamesakeShortensTheOther();
    void renamingNamesakeShortensTheOther();
    void orderAndRenaming();
    void modifiedAndReadOnlyRows();
    void suspendedEntryReplacedInPlace();
    void sameFileTwiceAddsNoEntry();
    void removingSuspendedEntries();
    void savedOntoSuspendedPathStaysFound();
    void dragging();
    void replacedEntryFollowsItsDocument();
    void namesakeWorkGrowsWithTheSquare();
    void replacedUnderAnotherNameShortensOldNamesakes();

private:
    // Only joins the name to the temporary directory. Neither the file nor its folder is created,
    // so the documents here point to files that do not exist.
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    FakeDocument *newDocument(const QString &relativePath,
                              const TestLib::FakeEditorSwitches &switches = {});
    IEditor *open(FakeDocument *document, bool *isNew = nullptr);
    QStringList shownNames() const;

    QTemporaryDir m_dir;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    // FakeEditor is built from a shared pointer, hence the type. The reference kept here keeps the
    // raw pointers used in the tests valid until cleanup(), even after the last editor of a
    // document has left the model.
    std::vector<QSharedPointer<FakeDocument>> m_documents;
    // Owns the editors, of which the model gets raw pointers. DocumentModel::removeEditor() takes
    // an editor off the list, but the object lives on until cleanup().
    std::vector<std::unique_ptr<IEditor>> m_editors;
};

// The returned pointer belongs to m_documents. An empty relativePath gives a document without a
// file, as the tests for unsaved and temporary documents need.
FakeDocument *tst_DocumentModel::newDocument(const QString &relativePath,
                                             const TestLib::FakeEditorSwitches &switches)
{
    m_documents.push_back(QSharedPointer<FakeDocument>::create(switches));
    FakeDocument *document = m_documents.back().data();
    // path() of an empty name would name the temporary directory itself instead of no file.
    if (!relativePath.isEmpty())
        document->setFilePath(FileName::fromString(path(relativePath)));
    return document;
}

// Each call makes a new editor, so two calls with one document give two editors on it. isNew may
// be null and is passed on to addEditor().
IEditor *tst_DocumentModel::open(FakeDocument *document, bool *isNew)
{
    // Tests hold raw pointers but the editor needs the shared one, so it is looked up by address.
    // The result is dereferenced directly: document must come from newDocument() in the same test.
    auto it = std::find_if(m_documents.begin(), m_documents.end(),
                           [document](const QSharedPointer<FakeDocument> &d) {
                               return d.data() == document;
                           });
    m_editors.push_back(std::make_unique<FakeEditor>(*it));
    // The vector may move its pointers as it grows, but the editors stay where they are, so the
    // address given to the model remains valid.
    DocumentModel::addEditor(m_editors.back().get(), isNew);
    return m_editors.back().get();
}

// Starts at row 1 because row 0 stands for no document, so item 0 of the result is model row 1.
// The display text is read, which includes the asterisk of a modified document, as in "x.cpp*".
QStringList tst_DocumentModel::shownNames() const
{
    QAbstractItemModel *model = DocumentModel::model();
    QStringList names;
    for (int row = 1; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data().toString());
    return names;
}

void tst_DocumentModel::init()
{
    DocumentModel::init();
    // The tester checks the model at each of its change signals and reports through QtTest. A test
    // can therefore fail inside a call such as addEditor(), not only at its own comparisons.
    m_tester = std::make_unique<QAbstractItemModelTester>(
        DocumentModel::model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void tst_DocumentModel::cleanup()
{
    // The order counts: the tester refers to the model and goes first, and the model goes before
    // the editors and documents whose raw pointers it was given.
    m_tester.reset();
    DocumentModel::destroy();
    m_editors.clear();
    m_documents.clear();
}

void tst_DocumentModel::noDocumentRow()
{
    QAbstractItemModel *model = DocumentModel::model();
    // Row 0 exists even with no entries, so rowCount() is one more than entryCount() and the entry
    // at index 0 sits in row 1.
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(DocumentModel::entryCount(), 0);
    const QModelIndex row0 = model->index(0, 0);
    QCOMPARE(row0.data().toString(), QString("<no document>"));
    QCOMPARE(row0.data(Qt::ToolTipRole).toString(), QString("No document is selected."));
    QVERIFY(!model->index(0, 1).data().isValid());
    QVERIFY(!(model->flags(row0) & Qt::ItemIsDragEnabled));

    // Row 0 has no entry, and rows outside the list give null too. In the empty model row 1 is
    // already past the end.
    QVERIFY(!DocumentModel::entryAtRow(0));
    QVERIFY(!DocumentModel::entryAtRow(1));
    QVERIFY(!DocumentModel::entryAtRow(-3));
    // Row 0 is also the answer for a document that is not listed, see sameFileTwiceAddsNoEntry().
    QCOMPARE(DocumentModel::rowOfDocument(nullptr), 0);
}

void tst_DocumentModel::disambiguation_data()
{
    // "*name" is a temporary document of that name without a file.
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("expected");   // in model order

    QTest::newRow("single") << QStringList{"a/x.cpp"} << QStringList{"x.cpp"};
    // Opened as b, a but listed as a, b: entries of the same name are ordered by path, not by the
    // order of opening.
    QTest::newRow("two-folders") << QStringList{"b/x.cpp", "a/x.cpp"}
                                 << QStringList{"a/x.cpp", "b/x.cpp"};
    // One folder gives a/x.cpp for both, which is still equal, so a second pass adds p and q.
    QTest::newRow("two-passes") << QStringList{"p/a/x.cpp", "q/a/x.cpp"}
                                << QStringList{"p/a/x.cpp", "q/a/x.cpp"};
    // After the first pass the names are a/x.cpp, a/x.cpp and b/x.cpp. Only the first two still
    // clash and get another folder; the third stays at b/x.cpp without its r.
    QTest::newRow("only-those-needing-more")
        << QStringList{"p/a/x.cpp", "q/a/x.cpp", "r/b/x.cpp"}
        << QStringList{"p/a/x.cpp", "q/a/x.cpp", "b/x.cpp"};
    QTest::newRow("non-ascii-folders") << QStringList{"\u00f6/x.cpp", "\u00e4/x.cpp"}
                                       << QStringList{"\u00e4/x.cpp", "\u00f6/x.cpp"};
    QTest::newRow("different-names-untouched") << QStringList{"a/x.cpp", "b/y.cpp"}
                                               << QStringList{"x.cpp", "y.cpp"};
    // Folders cannot tell these two apart, so the first gets a number and the last keeps the bare
    // name.
    QTest::newRow("temporary") << QStringList{"*x", "*x"} << QStringList{"x (1)", "x"};
    // "+path" is a temporary document on a file: numbered, never given path parts.
    QTest::newRow("temporary-with-files") << QStringList{"+a/x.cpp", "+b/x.cpp"}
                                          << QStringList{"x.cpp (1)", "x.cpp"};
    // Later passes number it again, from its own name.
    // Twelve equal folder levels: after eleven passes the rest is numbered.
    QTest::newRow("past-the-pass-limit")
        << QStringList{"p/a/a/a/a/a/a/a/a/a/a/a/a/x.cpp", "q/a/a/a/a/a/a/a/a/a/a/a/a/x.cpp",
                       "r/x.cpp"}
        << QStringList{"x.cpp (1)", "x.cpp (2)", "r/x.cpp"};
    // The last member is never numbered: it keeps the parts of eleven passes.
    QTest::newRow("last-of-deep-namesakes")
        << QStringList{"p/a/a/a/a/a/a/a/a/a/a/a/a/x.cpp", "q/a/a/a/a/a/a/a/a/a/a/a/a/x.cpp"}
        << QStringList{"x.cpp (1)", "a/a/a/a/a/a/a/a/a/a/a/x.cpp"};
    // The first pass leaves y/x.cpp twice, so another one is needed, and the temporary document
    // ends up with 2 instead of 1. It is third because its path still sorts it: bb comes after b.
    QTest::newRow("temporary-between-namesakes")
        << QStringList{"a/x.cpp", "+bb/x.cpp", "b/x.cpp", "c/y/x.cpp", "d/y/x.cpp"}
        << QStringList{"a/x.cpp", "b/x.cpp", "x.cpp (2)", "c/y/x.cpp", "d/y/x.cpp"};
    // Only three rows carry a number, yet these are 9 to 11: the numbering runs on instead of
    // starting again at 1. The two documents without a file sort first, by their empty paths. The
    // last row is temporary too, but as the last member it takes its folder and becomes f/x.cpp.
    QTest::newRow("temporaries-through-several-passes")
        << QStringList{"*x.cpp", "a/x.cpp", "+b/q/x.cpp", "c/q/x.cpp", "*x.cpp", "d/r/q/x.cpp",
                       "e/r/q/x.cpp", "+f/x.cpp"}
        << QStringList{"x.cpp (9)", "x.cpp (10)", "a/x.cpp", "x.cpp (11)", "c/q/x.cpp",
                       "d/r/q/x.cpp", "e/r/q/x.cpp", "f/x.cpp"};
    // Opened last but listed first, because its empty path sorts before those of its namesakes.
    QTest::newRow("temporary-beside-namesakes") << QStringList{"a/x.cpp", "b/x.cpp", "*x.cpp"}
                                                << QStringList{"x.cpp (2)", "a/x.cpp", "b/x.cpp"};
}

void tst_DocumentModel::disambiguation()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, expected);
    for (const QString &relative : qAsConst(paths)) {
        if (relative.startsWith('+')) {
            // The flag is set before open(), so the model knows the document as temporary from the
            // moment it is added.
            newDocument(relative.mid(1))->setTemporary(true);
            // newDocument() has just appended the document, so back() is the one made temporary
            // above.
            open(m_documents.back().data());
            continue;
        }
        const bool temporary = relative.startsWith('*');
        FakeDocument *document = newDocument(temporary ? QString() : relative);
        if (temporary) {
            document->setTemporary(true);
            // There is no file to take a name from, so the name is given here: "*x" becomes "x".
            document->setPreferredDisplayName(relative.mid(1));
        }
        open(document);
    }
    QCOMPARE(shownNames(), expected);
}

void tst_DocumentModel::closingNamesakeShortensTheOther()
{
    FakeDocument *a = newDocument("a/x.cpp");
    FakeDocument *b = newDocument("b/x.cpp");
    IEditor *editorA = open(a);
    IEditor *secondEditorA = open(a);
    open(b);
    QCOMPARE(shownNames(), QStringList({"a/x.cpp", "b/x.cpp"}));
    QCOMPARE(DocumentModel::editorsForDocument(a).size(), 2);

    // Starts as true so that the check below proves that removeEditor() wrote false.
    bool last = true;
    DocumentModel::removeEditor(editorA, &last);
    QVERIFY(!last);
    QCOMPARE(DocumentModel::entryCount(), 2);

    // The last editor of a document takes the entry and its path key along. With no namesake left,
    // b goes back from b/x.cpp to x.cpp.
    DocumentModel::removeEditor(secondEditorA, &last);
    QVERIFY(last);
    QCOMPARE(shownNames(), QStringList({"x.cpp"}));
    QVERIFY(!DocumentModel::documentForFilePath(path("a/x.cpp")));
    QCOMPARE(DocumentModel::openedDocuments(), QList<IDocument *>({b}));
}

void tst_DocumentModel::renamingNamesakeShortensTheOther()
{
    FakeDocument *a = newDocument("a/x.cpp");
    FakeDocument *b = newDocument("b/x.cpp");
    open(a);
    open(b);
    QCOMPARE(shownNames(), QStringList({"a/x.cpp", "b/x.cpp"}));

    b->setFilePath(FileName::fromString(path("b/y.cpp")));
    QCOMPARE(shownNames(), QStringList({"x.cpp", "y.cpp"}));
    // The preferred name decides who is a namesake, while the longer name is built from the path.
    // So b clashes as x.cpp but is shown as b/y.cpp.
    b->setPreferredDisplayName("x.cpp");
    QCOMPARE(shownNames(), QStringList({"a/x.cpp", "b/y.cpp"}));
    b->setPreferredDisplayName(QString());
    QCOMPARE(shownNames(), QStringList({"x.cpp", "y.cpp"}));
}

void tst_DocumentModel::orderAndRenaming()
{
    FakeDocument *c = newDocument("c.cpp");
    FakeDocument *a = newDocument("a.cpp");
    open(c);
    open(a);
    QCOMPARE(shownNames(), QStringList({"a.cpp", "c.cpp"}));

    // A rename keeps the row and moves the path key.
    QSignalSpy dataChanged(DocumentModel::model(), &QAbstractItemModel::dataChanged);
    a->setFilePath(FileName::fromString(path("z.cpp")));
    QCOMPARE(shownNames(), QStringList({"z.cpp", "c.cpp"}));
    QVERIFY(!dataChanged.isEmpty());
    // Still row 1, although z.cpp sorts after c.cpp.
    QCOMPARE(DocumentModel::rowOfDocument(a), 1);
    QCOMPARE(DocumentModel::documentForFilePath(path("z.cpp")), a);
    QVERIFY(!DocumentModel::documentForFilePath(path("a.cpp")));
    QCOMPARE(DocumentModel::editorsForFilePath(path("c.cpp")).size(), 1);

    // Out of order now: new entries and namesakes are found by walking the list.
    FakeDocument *b = newDocument("b.cpp");
    open(b);
    // z.cpp is the first name met from the front that sorts after b.cpp, so the new row goes
    // before it.
    QCOMPARE(shownNames(), QStringList({"b.cpp", "z.cpp", "c.cpp"}));
    FakeDocument *namesake = newDocument("q/z.cpp");
    open(namesake);
    // This file lies directly in the temporary directory, whose name differs from run to run, so
    // only the change can be checked and not the exact text.
    QVERIFY(a->displayName() != "z.cpp");
    QCOMPARE(namesake->displayName(), QString("q/z.cpp"));
}

void tst_DocumentModel::modifiedAndReadOnlyRows()
{
    TestLib::FakeEditorSwitches readOnly;
    // Has to be set before newDocument(), which hands the switches to the document's constructor.
    readOnly.readOnly = true;
    FakeDocument *document = newDocument("x.cpp", readOnly);
    FakeDocument *unsaved = newDocument(QString());
    unsaved->setPreferredDisplayName("untitled");
    open(document);
    open(unsaved);
    document->setModified(true);

    const QModelIndex index = DocumentModel::model()->index(
        DocumentModel::rowOfDocument(document), 0);
    QCOMPARE(index.data().toString(), QString("x.cpp*"));
    QCOMPARE(index.data(Qt::ToolTipRole).toString(), QDir::toNativeSeparators(path("x.cpp")));
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    // QIcon has no comparison operator, so the cache keys are compared. Two null icons would have
    // equal keys as well, hence the null check that follows.
    QCOMPARE(icon.cacheKey(), DocumentModel::lockedIcon().cacheKey());
    QVERIFY(!DocumentModel::lockedIcon().isNull());

    const QModelIndex unsavedIndex = DocumentModel::model()->index(
        DocumentModel::rowOfDocument(unsaved), 0);
    // Without a path the tool tip falls back to the shown name.
    QCOMPARE(unsavedIndex.data(Qt::ToolTipRole).toString(), QString("untitled"));
    QVERIFY(unsavedIndex.data(Qt::DecorationRole).value<QIcon>().isNull());
}

void tst_DocumentModel::suspendedEntryReplacedInPlace()
{
    DocumentModel::addRestoredDocument(path("a.cpp"), "a.cpp", Id("Fake.Editor"));
    DocumentModel::addRestoredDocument(path("b.cpp"), "b.cpp", Id("Fake.Editor"));
    DocumentModel::addRestoredDocument(path("c.cpp"), "c.cpp", Id("Fake.Editor"));
    // Row 2 is b.cpp, the middle one of the three.
    DocumentModel::Entry *suspended = DocumentModel::entryAtRow(2);
    QVERIFY(suspended->isRestored);
    QCOMPARE(suspended->id(), Id("Fake.Editor"));
    // Turns null when the placeholder document is deleted, which is how the test sees that the
    // replacement destroyed it.
    QPointer<IDocument> placeholder = suspended->document;
    QCOMPARE(DocumentModel::firstRestoredEntry(), DocumentModel::entryAtRow(1));

    // The entry must be exchanged without rows going and coming, since a view drops a selection
    // that sits on a removed row.
    QSignalSpy inserted(DocumentModel::model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(DocumentModel::model(), &QAbstractItemModel::rowsRemoved);
    FakeDocument *b = newDocument("b.cpp");
    bool isNew = false;
    open(b, &isNew);
    // True although the number of entries stays at 3: a suspended entry does not count as the file
    // being open.
    QVERIFY(isNew);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(removed.count(), 0);
    QVERIFY(!placeholder);
    QCOMPARE(DocumentModel::entryCount(), 3);
    QCOMPARE(DocumentModel::rowOfDocument(b), 2);
    QVERIFY(!DocumentModel::entryAtRow(2)->isRestored);
    QCOMPARE(DocumentModel::documentForFilePath(path("b.cpp")), b);

    // A suspended entry for a listed file is dropped.
    DocumentModel::addRestoredDocument(path("b.cpp"), "other", Id("Fake.Editor"));
    // The spy has been counting since before open(), so this covers both the replacement and the
    // dropped entry.
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(DocumentModel::documentForFilePath(path("b.cpp")), b);
    QCOMPARE(shownNames(), QStringList({"a.cpp", "b.cpp", "c.cpp"}));
}

// Two document objects on one file. The second is reported as new but gets no row: the path keeps
// leading to the first.
void tst_DocumentModel::sameFileTwiceAddsNoEntry()
{
    FakeDocument *first = newDocument("x.cpp");
    FakeDocument *second = newDocument("x.cpp");
    open(first);
    bool isNew = false;
    open(second, &isNew);
    QVERIFY(isNew);
    QCOMPARE(DocumentModel::entryCount(), 1);
    QCOMPARE(DocumentModel::documentForFilePath(path("x.cpp")), first);
    QCOMPARE(DocumentModel::rowOfDocument(second), 0);
}

void tst_DocumentModel::removingSuspendedEntries()
{
    FakeDocument *real = newDocument("b/x.cpp");
    open(real);
    DocumentModel::addRestoredDocument(path("a/x.cpp"), "x.cpp", Id());
    DocumentModel::addRestoredDocument(path("y.cpp"), "y.cpp", Id());
    QCOMPARE(shownNames(), QStringList({"a/x.cpp", "b/x.cpp", "y.cpp"}));

    QSignalSpy removed(DocumentModel::model(), &QAbstractItemModel::rowsRemoved);
    DocumentModel::removeDocument(path("unknown.cpp"));
    QCOMPARE(removed.count(), 0);

    // ignoreMessage() has to come before the call that prints, and the test fails if the message
    // never appears. So this also proves that removeDocument() refuses a file that is really open.
    // The pattern contains the text of the asserted expression and has to change along with it.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(
        "^SOFT ASSERT: \"d->m_entries.at\\(index\\)->isRestored\" in file .*documentmodel"));
    DocumentModel::removeDocument(path("b/x.cpp"));
    QCOMPARE(removed.count(), 0);

    // The same refusal through removeEntry(), which asserts another expression.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"entry->isRestored\""));
    DocumentModel::removeEntry(DocumentModel::entryForDocument(real));
    QCOMPARE(removed.count(), 0);

    DocumentModel::removeDocument(path("y.cpp"));
    QCOMPARE(removed.count(), 1);
    QVERIFY(!DocumentModel::documentForFilePath(path("y.cpp")));

    // Only a/x.cpp is left to remove. The open document stays and, without its namesake, is shown
    // as x.cpp again.
    DocumentModel::removeAllRestoredEntries();
    QCOMPARE(shownNames(), QStringList({"x.cpp"}));
    QVERIFY(!DocumentModel::documentForFilePath(path("a/x.cpp")));
    QVERIFY(!DocumentModel::firstRestoredEntry());
}

void tst_DocumentModel::savedOntoSuspendedPathStaysFound()
{
    FakeDocument *real = newDocument("untitled.cpp");
    open(real);
    DocumentModel::addRestoredDocument(path("saved.cpp"), "saved.cpp", Id());
    // Saved under the suspended entry's file: the path key is now the real one's.
    real->setFilePath(FileName::fromString(path("saved.cpp")));
    QCOMPARE(DocumentModel::documentForFilePath(path("saved.cpp")), real);

    // The suspended entry is still listed under the same path here. Removing it must not take the
    // path key away from the open document.
    DocumentModel::removeAllRestoredEntries();
    QCOMPARE(DocumentModel::entryCount(), 1);
    QCOMPARE(DocumentModel::documentForFilePath(path("saved.cpp")), real);
    QCOMPARE(DocumentModel::editorsForFilePath(path("saved.cpp")).size(), 1);
}

void tst_DocumentModel::dragging()
{
    FakeDocument *withPath = newDocument("x.cpp");
    FakeDocument *unsaved = newDocument(QString());
    unsaved->setPreferredDisplayName("untitled");
    open(withPath);
    open(unsaved);
    QAbstractItemModel *model = DocumentModel::model();
    const QModelIndex fileRow = model->index(DocumentModel::rowOfDocument(withPath), 0);
    const QModelIndex unsavedRow = model->index(DocumentModel::rowOfDocument(unsaved), 0);
    QVERIFY(model->flags(fileRow) & Qt::ItemIsDragEnabled);
    QVERIFY(!(model->flags(unsavedRow) & Qt::ItemIsDragEnabled));
    QCOMPARE(model->mimeTypes(), QStringList("text/uri-list"));
    QCOMPARE(model->supportedDragActions(), Qt::MoveAction);

    // The caller owns what mimeData() returns. Of the three rows only one stands for a file: row 0
    // has no entry and the unsaved document has no path.
    std::unique_ptr<QMimeData> data(model->mimeData({model->index(0, 0), fileRow, unsavedRow}));
    auto dropData = qobject_cast<Utils::DropMimeData *>(data.get());
    QVERIFY(dropData);
    QCOMPARE(dropData->files().size(), 1);
    QCOMPARE(dropData->files().first().filePath, path("x.cpp"));
}

void tst_DocumentModel::replacedEntryFollowsItsDocument()
{
    DocumentModel::addRestoredDocument(path("a.cpp"), "a.cpp", Id("Fake.Editor"));
    FakeDocument *a = newDocument("a.cpp");
    open(a);
    // Created after open(), so that signals of the replacement itself do not count. Only a model
    // that listens to the new document instead of the placeholder can report the change below.
    QSignalSpy changed(DocumentModel::model(), &QAbstractItemModel::dataChanged);
    a->setModified(true);
    QVERIFY(!changed.isEmpty());
    QCOMPARE(shownNames(), QStringList({"a.cpp*"}));
}

void tst_DocumentModel::namesakeWorkGrowsWithTheSquare()
{
    // A session full of files of one name: every addition works out the
    // whole group's names again, which must stay linear in the group.
    auto work = [](int count) {
        DocumentModel::destroy();
        DocumentModel::init();
        for (int i = 0; i < count; ++i) {
            DocumentModel::addRestoredDocument(QString("/nowhere/%1/CMakeLists.txt").arg(i),
                                               "CMakeLists.txt", Id("Fake.Editor"));
        }
        // model() returns the private object itself, which makes the cast valid. Counting visited
        // names instead of measuring time keeps the result independent of the machine.
        return static_cast<DocumentModelPrivate *>(DocumentModel::model())->m_namesVisited;
    };
    // work() destroys the model that the tester watches, so the tester has to go first.
    m_tester.reset();
    const qint64 small = work(100);
    const qint64 large = work(200);
    QVERIFY(small > 0);
    // If adding to a group of i entries visits about i names, n additions visit about n * n / 2:
    // 5000 for 100 and 20000 for 200, a factor of 4. Cubic growth would give 8, so 5 leaves room
    // for smaller terms only.
    QVERIFY2(large < 5 * small, qPrintable(QString("%1 vs %2").arg(large).arg(small)));
    QCOMPARE(DocumentModel::entries().first()->displayName(), QString("0/CMakeLists.txt"));
}

void tst_DocumentModel::replacedUnderAnotherNameShortensOldNamesakes()
{
    // The session named both files alike; the opened file has a name of its own.
    DocumentModel::addRestoredDocument(path("a/x.cpp"), "Shown", Id("Fake.Editor"));
    DocumentModel::addRestoredDocument(path("b/x.cpp"), "Shown", Id("Fake.Editor"));
    QCOMPARE(shownNames(), QStringList({"a/x.cpp", "b/x.cpp"}));
    // The opened document takes over the first entry and brings its own name x.cpp. The other
    // entry is then the only "Shown" and loses its path parts; it would stay b/x.cpp if only the
    // group of the new name were worked out again.
    open(newDocument("a/x.cpp"));
    QCOMPARE(shownNames(), QStringList({"x.cpp", "Shown"}));
}

QTEST_MAIN(tst_DocumentModel)

#include "tst_documentmodel.moc"
