/*
 * Checks how the editor manager chooses, opens, places and closes editors, using fake factories,
 * editors and documents instead of real ones. initTestCase builds the managers and puts the shared
 * fakes into the plugin manager's object pool. The test slots then open files written to one
 * temporary directory and compare editors, signals, boxes and settings with the expected values. A
 * message box blocks the call that shows it, so a test must arm a timer-driven answerer before it
 * opens the file. The slots share the pool, the settings file and the editors still open, so most
 * put back what they change.
 */
#include <testlib/fakeeditorkit.h>
#include <testlib/modalbox.h>

#include <core/documentmanager.h>
#include <core/editormanager/autosaverecords.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editorarea.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>
#include <core/editormanager/editorview.h>
#include <core/editormanager/ieditor.h>
#include <core/editormanager/ieditorfactory.h>
#include <core/editormanager/iexternaleditor.h>
#include <core/idocument.h>
#include <core/infobar.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/checkablemessagebox.h>
#include <utils/hostosinfo.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/mimetypes/mimetype.h>

#include <QApplication>
#include <QFile>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include <unistd.h>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;
using TestLib::FakeEditorFactory;
using TestLib::FakeEditorSwitches;

// MIME types of their own keep the factory lookups independent of the types known to the system.
// Derived sits below base and has an alias, and road sits below roadbase, which is declared after
// it. The unhandled type has no parent and is not a text type, so the text/plain fallback does not
// reach it.
static const char kTestTypes[] =
    "<?xml version=\"1.0\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"text/x-nb-base\">\n"
    "    <comment>Base</comment>\n"
    "    <glob pattern=\"*.nbbase\"/>\n"
    "  </mime-type>\n"
    "  <mime-type type=\"text/x-nb-derived\">\n"
    "    <comment>Derived</comment>\n"
    "    <sub-class-of type=\"text/x-nb-base\"/>\n"
    "    <alias type=\"text/x-nb-derived-alias\"/>\n"
    "    <glob pattern=\"*.nbd\"/>\n"
    "  </mime-type>\n"
    "  <mime-type type=\"text/x-nb-picky\">\n"
    "    <comment>Picky</comment>\n"
    "    <glob pattern=\"*.nbp\"/>\n"
    "  </mime-type>\n"
    "  <mime-type type=\"application/x-nb-road\">\n"
    "    <comment>Road</comment>\n"
    "    <sub-class-of type=\"application/x-nb-roadbase\"/>\n"
    "    <glob pattern=\"*.nbr\"/>\n"
    "  </mime-type>\n"
    "  <mime-type type=\"application/x-nb-roadbase\">\n"
    "    <comment>Road base</comment>\n"
    "    <glob pattern=\"*.nbrb\"/>\n"
    "  </mime-type>\n"
    "  <mime-type type=\"text/x-nb-copy\">\n"
    "    <comment>Copy</comment>\n"
    "    <glob pattern=\"*.nbc\"/>\n"
    "  </mime-type>\n"
    "  <mime-type type=\"application/x-nb-unhandled\">\n"
    "    <comment>Unhandled</comment>\n"
    "    <glob pattern=\"*.nbu\"/>\n"
    "  </mime-type>\n"
    "</mime-info>\n";

// Stands in for a document without reading any contents: a file that exists counts as opened. It
// is never modified, and its save and reload just report success, so closing it has nothing to
// save.
class FakeDocument : public IDocument
{
public:
    // This id ends up in the recent files list. openEditorThroughPooledFactory expects it there
    // beside the path, not the id of the factory that made the editor.
    FakeDocument() { setId("Fake.Editor"); }
    OpenResult open(QString *errorString, const QString &fileName,
                    const QString &realFileName) override
    {
        // The check uses realFileName, the place to read from, while the document takes fileName
        // as its path. The error string stays unset, so the wording seen in
        // openEditorReadFailureReportsError does not come from here.
        if (!QFile::exists(realFileName))
            return OpenResult::ReadFailed;
        setFilePath(Utils::FileName::fromString(fileName));
        return OpenResult::Opened;
    }
    bool save(QString *, const QString &, bool) override { return true; }
    QString defaultPath() const override { return QString(); }
    QString suggestedFileName() const override { return QString(); }
    bool isModified() const override { return false; }
    bool isSaveAsAllowed() const override { return true; }
    bool reload(QString *, ReloadFlag, ChangeType) override { return true; }
};

// Keeps the last position it was sent to, so that a test can tell a jump from no jump at all: an
// empty list means that gotoLine was not called since the list was cleared.
class FakeEditor : public IEditor
{
public:
    FakeEditor()
    {
        // The widget must exist before setWidget() is given the raw pointer. The unique_ptr keeps
        // the ownership, so the widget goes when the editor does.
        m_widget.reset(new QWidget);
        setWidget(m_widget.get());
    }
    IDocument *document() override { return &m_document; }
    QWidget *toolBar() override { return nullptr; }
    void gotoLine(int line, int column, bool) override
    {
        gotoLineArguments = {line, column};
    }

    QList<int> gotoLineArguments;

private:
    FakeDocument m_document;
    std::unique_ptr<QWidget> m_widget;
};

// Serves under any name and MIME types. The name is both id and display name, so editorFactories
// can compare display names while openEditor is asked for the same text as an id.
class FakeFactory : public IEditorFactory
{
public:
    FakeFactory(const QString &name, const QStringList &mimeTypes)
    {
        setId(Id::fromString(name));
        setDisplayName(name);
        setMimeTypes(mimeTypes);
    }
    // The factory keeps no pointer to the editor, so whoever asked for it has to delete it.
    IEditor *createEditor() override { return new FakeEditor; }
};

// Its documents cannot handle any file.
class PickyFactory : public IEditorFactory
{
public:
    // Refuses whatever it is given and supplies its own message, which
    // openEditorOffersRemainingFactories expects as the whole text of the box.
    class Document : public FakeDocument
    {
    public:
        OpenResult open(QString *errorString, const QString &, const QString &) override
        {
            *errorString = QLatin1String("Picky refuses.");
            // CannotHandle leaves the way open for another factory to be offered. ReadFailed would
            // end the attempt, as the read-failed row of factoryRoad_data shows.
            return OpenResult::CannotHandle;
        }
    };
    class Editor : public FakeEditor
    {
    public:
        // The document inside FakeEditor is private and opens any existing file, so the override
        // has to hand out the refusing one instead.
        IDocument *document() override { return &m_document; }

    private:
        Document m_document;
    };

    PickyFactory()
    {
        setId("Picky");
        setDisplayName("Picky");
        setMimeTypes({"text/x-nb-picky"});
    }
    IEditor *createEditor() override { return new Editor; }
};

// Claims just the base type. A lookup for the derived type therefore finds it through the parent,
// while text/plain, which lies above the base type, does not.
class FakeExternalEditor : public IExternalEditor
{
public:
    QStringList mimeTypes() const override { return {QLatin1String("text/x-nb-base")}; }
    Id id() const override { return "Fake.External"; }
    QString displayName() const override { return QLatin1String("External"); }
    bool startEditor(const QString &, QString *) override { return true; }
};

// Qt Test runs the private slots in the order of their declaration, and runs a test once for each
// row that its _data slot adds. Moving a slot can therefore change the open editors and settings
// it starts with.
class tst_EditorManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void editorFactories_data();
    void editorFactories();
    void externalEditors();
    void openEditorThroughPooledFactory();
    void temporaryDocumentNotRecent();
    void openFlagsKeepCurrentAndVisible_data();
    void openFlagsKeepCurrentAndVisible();
    void openEditorParsesLineAndColumn_data();
    void openEditorParsesLineAndColumn();
    void openEditorWithoutFactoryReportsError_data();
    void openEditorWithoutFactoryReportsError();
    void openEditorReadFailureReportsError();
    void openEditorOffersRemainingFactories();
    void factoryRoad_data();
    void factoryRoad();
    void hugeTextFilePrompt_data();
    void hugeTextFilePrompt();
    void noPromptAtLimitOrForOtherTypes_data();
    void noPromptAtLimitOrForOtherTypes();
    void bigTextFileGoesToBinaryEditor();
    void autoSaveCopies_data();
    void autoSaveCopies();
    void userSettings_data();
    void userSettings();
    void splitLineAndColumnNumber_data();
    void splitLineAndColumnNumber();
    // Splits the main area; runs last.
    void activateInOtherView_data();
    void activateInOtherView();

private:
    QString writeFile(const QString &name);

    // Members are destroyed in reverse order, so the directory, which also holds the settings
    // file, outlives the managers and the fakes.
    QTemporaryDir m_dir;
    // Declared ahead of the fakes, so the pool is still there when they are deleted.
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<DocumentManager> m_documentManager;
    std::unique_ptr<EditorManager> m_editorManager;
    std::unique_ptr<FakeFactory> m_baseFactory;
    std::unique_ptr<FakeFactory> m_derivedFactory;
    std::unique_ptr<FakeExternalEditor> m_externalEditor;
    std::unique_ptr<PickyFactory> m_pickyFactory;
};

// Answers the message boxes that come up in turn, one answer each: an answer
// that names an entry of the Open button's menu chooses it, else the button
// of that text is pressed. Notes each box as "text [buttons] {menu entries}".
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(const QStringList &answers)
        : m_answers(answers)
    {
        // The timer goes on firing inside the event loop that a modal box runs, which is how a box
        // gets answered while openEditor is still waiting for it. Connecting to a member function
        // pointer needs no slot declaration, so the class does without Q_OBJECT.
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::answer);
        // Repeats, because one call to openEditor may show several boxes in a row, as the
        // last-fails-ok-only row does.
        m_timer.start(5);
    }

    // Grows by one for each answered box. Its size also picks the next answer, so entries must not
    // be removed while boxes may still come.
    QStringList seen;

private:
    void answer()
    {
        auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Boxes live on the stack: a new one may reuse the old one's address.
        if (!box || box->property("answered").toBool())
            return;
        // Set before the answer is given, so a timer shot that still finds this box open does not
        // note it twice or use up the next answer.
        box->setProperty("answered", true);
        QStringList buttons;
        for (QAbstractButton *button : box->buttons())
            buttons << TestLib::withoutMnemonic(button->text());
        // Sorting makes the note independent of the order in which the box lists its buttons, so a
        // test can always expect "[Cancel,Open]".
        buttons.sort();
        auto open = qobject_cast<QPushButton *>(box->button(QMessageBox::Open));
        const QList<QAction *> entries = open && open->menu() ? open->menu()->actions()
                                                              : QList<QAction *>();
        QStringList entryNames;
        for (QAction *entry : entries)
            entryNames << entry->text();
        // Noted before the answer, since the answer ends the box. A box with the text T, the
        // buttons Open and Cancel and a menu with Road.B gives "T [Cancel,Open] {Road.B}"; without
        // a menu the braces are empty.
        seen << box->text() + " [" + buttons.join(',') + "] {" + entryNames.join(',') + '}';
        // The box was just added, so the first one takes answer 0. Past the end of the list
        // value() gives a null string instead of failing.
        const QString wanted = m_answers.value(seen.size() - 1);
        // Menu entries come before buttons, so an answer that matched both would choose the entry.
        for (QAction *entry : entries) {
            if (entry->text() == wanted)
                return entry->trigger();
        }
        for (QAbstractButton *button : box->buttons()) {
            if (TestLib::withoutMnemonic(button->text()) == wanted)
                return button->click();
        }
        // Without a matching answer the box must still be closed, or openEditor would wait
        // forever. The test then goes on and fails where it compares the boxes.
        box->reject();
    }

    QStringList m_answers;
    QTimer m_timer;
};

// Puts the object into the pool for the lifetime of the guard.
static auto pooled(QObject *object)
{
    // Keep the returned guard in a variable declared after the object. Locals are destroyed in
    // reverse order, so the object then leaves the pool before it dies; an unnamed guard would
    // take it out again at once.
    PluginManager::addObject(object);
    return qScopeGuard([object] { PluginManager::removeObject(object); });
}

// resize() extends the file without writing its bytes one by one, which keeps sizes such as 60 MB
// cheap. WriteOnly truncates first, so calling it again for the same path starts from an empty
// file.
static bool writeSparseFile(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

// setFileTime() needs an open file. WriteOnly would empty it on opening, so ReadWrite is used
// although nothing is read or written.
static bool setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
           && file.setFileTime(time, QFileDevice::FileModificationTime);
}

// Runs the check on the message box that the next call shows, then closes it.
static void onNextMessageBox(const std::function<void(QMessageBox *)> &check)
{
    // A zero timer fires as soon as an event loop runs, which is the one that the box starts
    // inside the next call. Call this before the code that shows the box, and in the same
    // function, because the checks hold references to its locals.
    QTimer::singleShot(0, [check] {
        // If another kind of window is active, or none, the check is skipped and the strings it
        // should fill stay empty, which the comparisons after it notice. There is one shot only,
        // so a second box needs another call.
        if (auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            check(box);
    });
}

QString tst_EditorManager::writeFile(const QString &name)
{
    // The tests take an empty result as a failed write, otherwise it is the full path. The name is
    // kept as given, so tests that write a file for each row build the row's tag into it.
    return TestLib::writeEditorFile(QDir(m_dir.path()), name);
}

// The types are registered first, then come the managers, and the fakes last, since adding them to
// the pool needs the plugin manager.
void tst_EditorManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Without the registration QSignalSpy could not record the editor pointer that
    // currentEditorChanged carries.
    qRegisterMetaType<IEditor *>();
    const QString types = m_dir.filePath("types.xml");
    QFile file(types);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kTestTypes);
    // Closing writes out the buffered data, so the MIME database gets the complete file to read.
    file.close();
    Utils::MimeDatabase::addMimeTypes(types);

    m_pluginManager.reset(new PluginManager);
    // An ini file in the temporary directory keeps the user's own settings out of the test.
    // userSettings clears and refills this same object.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_documentManager.reset(new DocumentManager(nullptr));
    m_editorManager.reset(new EditorManager(nullptr));

    // Pool order: the base factory first.
    m_baseFactory.reset(new FakeFactory("Base", {"text/x-nb-base"}));
    // Taking text/plain makes this factory the fallback for text types without a closer match.
    // Naming both the type and its alias must not list it twice, which the rows of
    // editorFactories_data check.
    m_derivedFactory.reset(new FakeFactory("Derived", {"text/x-nb-derived",
                                                       "text/x-nb-derived-alias", "text/plain"}));
    m_externalEditor.reset(new FakeExternalEditor);
    m_pickyFactory.reset(new PickyFactory);
    PluginManager::addObject(m_pickyFactory.get());
    // With base ahead of derived in the pool, a result that starts with "Derived" can come only
    // from the MIME types, not from the order of adding.
    PluginManager::addObject(m_baseFactory.get());
    PluginManager::addObject(m_derivedFactory.get());
    PluginManager::addObject(m_externalEditor.get());
}

// The fakes leave the pool while the managers still exist. The managers then go in reverse order
// of creation, the editor manager before the document manager.
void tst_EditorManager::cleanupTestCase()
{
    PluginManager::removeObject(m_externalEditor.get());
    PluginManager::removeObject(m_derivedFactory.get());
    PluginManager::removeObject(m_baseFactory.get());
    PluginManager::removeObject(m_pickyFactory.get());
    m_editorManager.reset();
    m_documentManager.reset();
}

void tst_EditorManager::editorFactories_data()
{
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<bool>("bestMatchOnly");
    QTest::addColumn<QStringList>("expected");

    // The type's own level comes first, then its parent's: Derived, then Base. Derived also takes
    // text/plain further up but is not repeated. With bestMatchOnly the search stops at the first
    // level that has a factory, leaving Derived alone.
    QTest::newRow("derived-first-then-parent") << "text/x-nb-derived" << false
                                               << QStringList{"Derived", "Base"};
    QTest::newRow("derived-best-match") << "text/x-nb-derived" << true << QStringList{"Derived"};
    QTest::newRow("alias-name") << "text/x-nb-derived-alias" << false
                                << QStringList{"Derived", "Base"};
    // The base type declares no parent, but a text type counts as a kind of text/plain. Derived
    // takes that and follows Base.
    QTest::newRow("base-then-implicit-text-plain") << "text/x-nb-base" << false
                                                   << QStringList{"Base", "Derived"};
    QTest::newRow("text-plain") << "text/plain" << false << QStringList{"Derived"};
    // Not a text type, so no fallback applies and the list stays empty, with or without
    // bestMatchOnly.
    QTest::newRow("no-factory") << "application/x-nb-unhandled" << false << QStringList();
    QTest::newRow("no-factory-best-match") << "application/x-nb-unhandled" << true
                                           << QStringList();
}

void tst_EditorManager::editorFactories()
{
    QFETCH(QString, mimeType);
    QFETCH(bool, bestMatchOnly);
    QFETCH(QStringList, expected);

    const Utils::MimeType type = Utils::MimeDatabase().mimeTypeForName(mimeType);
    // An unknown type would give an empty list too, and the no-factory rows would then pass for
    // the wrong reason.
    QVERIFY(type.isValid());
    QStringList names;
    for (IEditorFactory *factory : EditorManager::editorFactories(type, bestMatchOnly))
        names << factory->displayName();
    QCOMPARE(names, expected);
}

void tst_EditorManager::externalEditors()
{
    const Utils::MimeDatabase mdb;
    const QList<IExternalEditor *> editors
        = EditorManager::externalEditors(mdb.mimeTypeForName("text/x-nb-derived"), false);
    QCOMPARE(editors, QList<IExternalEditor *>{m_externalEditor.get()});
    // Inheritance is followed upwards only: text/plain does not reach an editor for one of its
    // subtypes.
    QVERIFY(EditorManager::externalEditors(mdb.mimeTypeForName("text/plain"), false).isEmpty());
}

void tst_EditorManager::openEditorThroughPooledFactory()
{
    const QString path = writeFile("first.nbd");
    QVERIFY(!path.isEmpty());
    // Both spies must exist before the first open, as a spy records just the signals sent after
    // its creation.
    QSignalSpy changed(EditorManager::instance(), &EditorManager::currentEditorChanged);
    QSignalSpy opened(EditorManager::instance(), &EditorManager::editorOpened);

    bool newEditor = false;
    IEditor *editor = EditorManager::openEditor(path, Id(), EditorManager::NoFlags, &newEditor);
    QVERIFY(editor);
    QVERIFY(newEditor);
    QCOMPARE(editor->document()->filePath().toString(), path);
    QCOMPARE(EditorManager::currentEditor(), editor);
    QCOMPARE(EditorManager::currentDocument(), editor->document());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<IEditor *>(), editor);
    QCOMPARE(opened.count(), 1);
    // Checks that opening put the file at the head of the recent files, as a pair of path and
    // document id.
    QCOMPARE(DocumentManager::recentFiles().first(),
             DocumentManager::RecentFile(path, Id("Fake.Editor")));

    // A second open of the same file reuses the editor.
    IEditor *again = EditorManager::openEditor(path, Id(), EditorManager::NoFlags, &newEditor);
    QCOMPARE(again, editor);
    // openEditor writes to the flag in both directions: it was true from the first call and has to
    // be false now.
    QVERIFY(!newEditor);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(opened.count(), 1);

    // An editor id puts its factory first even against the MIME type.
    const QString other = writeFile("second.nbbase");
    IEditor *byId = EditorManager::openEditor(other, Id("Derived"), EditorManager::NoFlags,
                                              &newEditor);
    QVERIFY(byId);
    QVERIFY(newEditor);
    QCOMPARE(EditorManager::currentEditor(), byId);
    // Counted from the start of the test: one change for the first file, none for its second
    // opening and one for this file.
    QCOMPARE(changed.count(), 2);
}

// A temporary document is opened but never offered again as a recent file.
void tst_EditorManager::temporaryDocumentNotRecent()
{
    const QString path = writeFile("temporary.nbd");
    QVERIFY(!path.isEmpty());
    // The document has to be marked while openEditor is still running, before the file would be
    // noted as recent. editorCreated is the signal that gives the test access to it at that point.
    const QMetaObject::Connection makeTemporary = connect(
        EditorManager::instance(), &EditorManager::editorCreated,
        [](IEditor *editor) { editor->document()->setTemporary(true); });
    IEditor *editor = EditorManager::openEditor(path);
    // Disconnected before the first check, because a failing check returns at once and the lambda
    // would go on marking the documents of later tests as temporary.
    disconnect(makeTemporary);
    QVERIFY(editor);
    QVERIFY(editor->document()->isTemporary());
    for (const DocumentManager::RecentFile &recent : DocumentManager::recentFiles())
        QVERIFY(recent.first != path);
    EditorManagerPrivate::closeEditorOrDocument(editor);
}

// Current means the manager's current editor, visible means the one shown in the view, and the two
// can differ. The flags travel as int, a type that test columns handle without registration.
void tst_EditorManager::openFlagsKeepCurrentAndVisible_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("secondCurrent");
    QTest::addColumn<bool>("secondVisible");

    QTest::newRow("none") << int(EditorManager::NoFlags) << true << true;
    QTest::newRow("keep-current") << int(EditorManager::KeepCurrentEditor) << false << true;
    QTest::newRow("keep-current-invisible")
        << int(EditorManager::KeepCurrentEditor | EditorManager::KeepInvisible) << false << false;
    // KeepInvisible has no effect by itself: an editor that becomes current has to be shown. It
    // counts only together with KeepCurrentEditor, as in the row before.
    QTest::newRow("keep-invisible") << int(EditorManager::KeepInvisible) << true << true;
}

void tst_EditorManager::openFlagsKeepCurrentAndVisible()
{
    QFETCH(int, flags);
    QFETCH(bool, secondCurrent);
    QFETCH(bool, secondVisible);

    const QString firstPath = writeFile(QString("%1-first.nbd").arg(QTest::currentDataTag()));
    const QString secondPath = writeFile(QString("%1-second.nbd").arg(QTest::currentDataTag()));
    IEditor *first = EditorManager::openEditor(firstPath);
    QVERIFY(first);
    // Looked up before the second file opens, so that the later check asks the very view that
    // showed the first editor. In the keep-current row this view then shows the second editor
    // while the manager still reports the first.
    EditorView *view = EditorManagerPrivate::viewForEditor(first);
    QVERIFY(view);
    IEditor *second = EditorManager::openEditor(secondPath, Id(),
                                                EditorManager::OpenEditorFlags(flags));
    QVERIFY(second);
    QCOMPARE(EditorManager::currentEditor(), secondCurrent ? second : first);
    QCOMPARE(view->currentEditor(), secondVisible ? second : first);
    EditorManagerPrivate::closeEditorOrDocument(second);
    EditorManagerPrivate::closeEditorOrDocument(first);
}

void tst_EditorManager::openEditorParsesLineAndColumn_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QList<int>>("position");

    QTest::newRow("line-and-column") << ":10:3" << false << QList<int>{10, 2};
    QTest::newRow("main-cpp-12-5") << ":12:5" << false << QList<int>{12, 4};
    QTest::newRow("plus-line") << "+12" << false << QList<int>{12, -1};
    QTest::newRow("bare-colon") << ":" << false << QList<int>{0, -1};
    // A file whose name really ends in ":12" opens whole, at no line.
    QTest::newRow("existing-name") << ":12" << true << QList<int>{-1, -1};
}

void tst_EditorManager::openEditorParsesLineAndColumn()
{
    QFETCH(QString, suffix);
    QFETCH(bool, existing);
    QFETCH(QList<int>, position);

    const QString stem = QString::fromLatin1(QTest::currentDataTag()) + ".nbd";
    // For an existing name the suffix becomes part of the file on disk, such as
    // "existing-name.nbd:12". Otherwise the file is written without it, and the suffix is added
    // just to the name passed to openEditor.
    const QString path = existing ? writeFile(stem + suffix) : writeFile(stem);
    const QString name = existing ? path : path + suffix;
    bool newEditor = false;
    // The cast holds because both shared factories that open files here create a FakeEditor.
    // Sending these files to another factory would make it invalid.
    auto editor = static_cast<FakeEditor *>(
        EditorManager::openEditor(name, Id(), EditorManager::ParseLineAndColumn, &newEditor));
    QVERIFY(editor);
    QVERIFY(newEditor);
    QCOMPARE(editor->document()->filePath().toString(), path);
    // The existing-name row expects {-1, -1} and not an empty list, so gotoLine is called even
    // when no position was split off.
    QCOMPARE(editor->gotoLineArguments, position);

    // Reopening activates the same editor and goes to the place again.
    editor->gotoLineArguments.clear();
    QCOMPARE(EditorManager::openEditor(name, Id(), EditorManager::ParseLineAndColumn, &newEditor),
             editor);
    QVERIFY(!newEditor);
    QCOMPARE(editor->gotoLineArguments, position);

    // Without the flag the reused editor stays where it is.
    editor->gotoLineArguments.clear();
    QCOMPARE(EditorManager::openEditor(path, Id(), EditorManager::NoFlags, &newEditor), editor);
    QVERIFY(editor->gotoLineArguments.isEmpty());
}

void tst_EditorManager::openEditorWithoutFactoryReportsError_data()
{
    QTest::addColumn<QString>("name");
    // Zero asks for a small ordinary file from writeFile. Any other value asks for a sparse file
    // of that many bytes.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("reason");

    QTest::newRow("unhandled type") << "data.nbu" << qint64(0)
                                    << "Cannot open files of type \"application/x-nb-unhandled\".";
    // With no binary editor, a big text file is not refused for its type.
    QTest::newRow("too large for text") << "huge.txt" << qint64(60 * 1000 * 1000)
                                        << "The file is too large for the text editor (57 MB).";
}

void tst_EditorManager::openEditorWithoutFactoryReportsError()
{
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(QString, reason);

    const QString path = size ? m_dir.filePath(name) : writeFile(name);
    if (size)
        QVERIFY(writeSparseFile(path, size));
    // A failing check leaves the function early, so the warning is turned on again by a guard and
    // not by a last statement.
    const auto reset = qScopeGuard(
        [] { EditorManagerPrivate::setWarnBeforeOpeningBigFilesEnabled(true); });
    // With the warning on, the big file would first raise the huge-file prompt and not the error
    // box that the single-shot handler waits for.
    EditorManagerPrivate::setWarnBeforeOpeningBigFilesEnabled(false);
    QString shownText;
    onNextMessageBox([&shownText](QMessageBox *box) {
        // Title and text are joined so that one comparison covers both.
        shownText = box->windowTitle() + '|' + box->text();
        box->accept();
    });
    QVERIFY(!EditorManager::openEditor(path));
    QCOMPARE(shownText, QString("File Error|Could not open \"%1\": %2")
                            .arg(QDir::toNativeSeparators(path), reason));
}

void tst_EditorManager::openEditorReadFailureReportsError()
{
    // The file is not created. Its type comes from the name alone, so the derived factory is
    // chosen and its document then reports the failed read.
    const QString path = m_dir.filePath("missing.nbd");
    QString shownText;
    onNextMessageBox([&shownText](QMessageBox *box) {
        shownText = box->text();
        box->accept();
    });
    QVERIFY(!EditorManager::openEditor(path));
    QCOMPARE(shownText, QString("Could not open \"%1\" for reading. Either the file does not exist "
                                "or you do not have the permissions to open it.")
                            .arg(QDir::toNativeSeparators(path)));
}

void tst_EditorManager::openEditorOffersRemainingFactories()
{
    const QString path = writeFile("choosy.nbp");
    QString shownText;
    QStringList offered;
    onNextMessageBox([&shownText, &offered](QMessageBox *box) {
        shownText = box->text();
        QAbstractButton *open = box->button(QMessageBox::Open);
        auto button = qobject_cast<QPushButton *>(open);
        // A box without the expected menu is closed, so the test goes on to a failing comparison
        // instead of using a null pointer or waiting for an answer.
        if (!button || !button->menu())
            return box->reject();
        const QList<QAction *> actions = button->menu()->actions();
        for (QAction *action : actions)
            offered << action->text();
        // Choosing the entry closes the box and lets the openEditor call that is still running go
        // on with that factory.
        actions.first()->trigger();
    });
    bool newEditor = false;
    IEditor *editor = EditorManager::openEditor(path, Id(), EditorManager::NoFlags, &newEditor);
    QCOMPARE(shownText, QString("Picky refuses."));
    // The type has no parent but text/plain, which only the derived factory takes.
    QCOMPARE(offered, QStringList("Derived"));
    QVERIFY(editor);
    QVERIFY(newEditor);
    QCOMPARE(editor->document()->filePath().toString(), path);
}

// Turns a word from the rows into the way a factory fails: "read" makes reading fail, "cannot"
// makes it refuse the suffix nbr, which factoryRoad gives its files. Any other text means that it
// works.
static FakeEditorSwitches roadSwitches(const QString &failure)
{
    FakeEditorSwitches switches;
    switches.readFails = failure == "read";
    if (failure == "cannot")
        switches.cannotHandleSuffixes = QStringList{"nbr"};
    return switches;
}

void tst_EditorManager::factoryRoad_data()
{
    QTest::addColumn<QString>("editorId");
    QTest::addColumn<QString>("firstFails");
    QTest::addColumn<QString>("secondFails");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("openedBy");
    // Editors made by Road.A and by Road.B, in this order. It shows which factories were really
    // tried, which the opened document alone would not tell.
    QTest::addColumn<QList<int>>("created");

    // Written in the form that BoxAnswerer notes. The %1 stays open here, since the path is known
    // only when the test runs.
    const QString unreadable = "Could not open \"%1\" for reading. Either the file does not "
                               "exist or you do not have the permissions to open it. [OK] {}";
    const QString unknown = "Could not open \"%1\": Unknown error.";
    // Road.A takes the type, Road.B only its parent.
    QTest::newRow("type-before-parent") << "" << "" << "" << QStringList() << QStringList()
                                        << "Road.A" << QList<int>{1, 0};
    QTest::newRow("id-first") << "Road.B" << "" << "" << QStringList() << QStringList()
                              << "Road.B" << QList<int>{0, 1};
    // A file that cannot be read is no reason to try another editor: the box has no Open button,
    // and Road.B creates nothing.
    QTest::newRow("read-failed-tries-no-other")
        << "" << "read" << "" << QStringList{"OK"} << QStringList{unreadable} << ""
        << QList<int>{1, 0};
    // Road.A creates an editor, refuses the file and is dropped from the choice. Road.B, found
    // through the parent type, is the one entry left; choosing it makes the counts {1, 1}.
    QTest::newRow("cannot-handle-offers-parent-level")
        << "" << "cannot" << "" << QStringList{"Road.B"}
        << QStringList{unknown + " [Cancel,Open] {Road.B}"} << "Road.B" << QList<int>{1, 1};
    QTest::newRow("cannot-handle-cancelled")
        << "" << "cannot" << "" << QStringList{"Cancel"}
        << QStringList{unknown + " [Cancel,Open] {Road.B}"} << "" << QList<int>{1, 0};
    // After Road.B has refused too, no factory remains, so the second box has just OK and no
    // editor is returned.
    QTest::newRow("last-fails-ok-only")
        << "" << "cannot" << "cannot" << QStringList{"Road.B", "OK"}
        << QStringList{unknown + " [Cancel,Open] {Road.B}", unknown + " [OK] {}"} << ""
        << QList<int>{1, 1};
}

void tst_EditorManager::factoryRoad()
{
    QFETCH(QString, editorId);
    QFETCH(QString, firstFails);
    QFETCH(QString, secondFails);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, boxes);
    QFETCH(QString, openedBy);
    QFETCH(QList<int>, created);

    FakeEditorFactory first("Road.A", {"application/x-nb-road"}, roadSwitches(firstFails));
    FakeEditorFactory second("Road.B", {"application/x-nb-roadbase"}, roadSwitches(secondFails));
    // Pool order puts the parent's factory first; the type's must still win.
    const auto secondInPool = pooled(&second);
    const auto firstInPool = pooled(&first);
    const QString path = writeFile(QString::fromLatin1(QTest::currentDataTag()) + ".nbr");

    // Must be in place before openEditor, which does not return until its boxes are answered.
    BoxAnswerer answerer(answers);
    IEditor *editor = EditorManager::openEditor(path, Id::fromString(editorId));
    for (QString &box : boxes)
        box = box.arg(QDir::toNativeSeparators(path));
    // Comparing whole lists also catches a box too many or too few, so rows with an empty list
    // prove that nothing was asked.
    QCOMPARE(answerer.seen, boxes);
    QCOMPARE(editor ? editor->document()->id().toString() : QString(), openedBy);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE((QList<int>{first.createdCount, second.createdCount}), created);
    if (editor)
        EditorManagerPrivate::closeEditorOrDocument(editor);
}

void tst_EditorManager::hugeTextFilePrompt_data()
{
    // Answer and tick vary independently, because ticking the box turns the warning off after No
    // just as after Yes.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("ticked");

    QTest::newRow("yes") << "Yes" << false;
    QTest::newRow("no") << "No" << false;
    QTest::newRow("yes-ticked") << "Yes" << true;
    QTest::newRow("no-ticked") << "No" << true;
}

// Answers the next huge-file prompt and notes what it showed.
struct HugeFilePrompt
{
    // The callback captures this, so the object has to stay in place until the prompt was
    // answered. The timer is a member and stops with it, which covers tests where no prompt comes
    // up.
    HugeFilePrompt(bool tick, QDialogButtonBox::StandardButton answer)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, tick, answer] {
            auto box = qobject_cast<Utils::CheckableMessageBox *>(
                QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before the click, so one prompt is answered at most and the noted values
            // stay those of the first.
            timer.stop();
            seen = QStringList{box->windowTitle(), box->text(), box->checkBoxText()};
            defaultButton = box->defaultButton();
            // The tick has to come before the click, because the click ends the dialog and the
            // caller then reads the check box.
            box->setChecked(tick);
            box->button(answer)->click();
        });
        timer.start(5);
    }

    QTimer timer;
    QStringList seen;
    QDialogButtonBox::StandardButton defaultButton = QDialogButtonBox::NoButton;
};

void tst_EditorManager::hugeTextFilePrompt()
{
    QFETCH(QString, answer);
    QFETCH(bool, ticked);

    const auto reset = qScopeGuard(
        [] { EditorManagerPrivate::setWarnBeforeOpeningBigFilesEnabled(true); });
    const QString path = m_dir.filePath(QString("huge-%1.txt").arg(QTest::currentDataTag()));
    // Six million bytes lie above the limit of 5 in force here, and the text shows them as 6.00MB,
    // that is, in units of a million bytes.
    QVERIFY(writeSparseFile(path, 6 * 1000 * 1000));
    QVERIFY(EditorManagerPrivate::warnBeforeOpeningBigFilesEnabled());
    HugeFilePrompt prompt(ticked, answer == "Yes" ? QDialogButtonBox::Yes : QDialogButtonBox::No);
    IEditor *editor = EditorManager::openEditor(path);
    QCOMPARE(prompt.seen,
             (QStringList{"Continue Opening Huge Text File?",
                          QString("The text file \"%1\" has the size 6.00MB and might take more "
                                  "memory to open and process than available.\n\nContinue?")
                              .arg(QFileInfo(path).fileName()),
                          "Do not &ask again"}));
    // No is the default button, so confirming without reading does not load the file.
    QCOMPARE(prompt.defaultButton, QDialogButtonBox::No);
    QCOMPARE(editor != nullptr, answer == "Yes");
    QCOMPARE(EditorManagerPrivate::warnBeforeOpeningBigFilesEnabled(), !ticked);
    if (editor)
        EditorManagerPrivate::closeEditorOrDocument(editor);
}

// The limit is in megabytes of a million bytes and counts only text.
void tst_EditorManager::noPromptAtLimitOrForOtherTypes_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<qint64>("size");

    // Exactly 5000000 bytes bring no prompt: the size has to exceed the limit. The image lies
    // above it but is not text.
    QTest::newRow("text-at-limit") << "limit.txt" << qint64(5 * 1000 * 1000);
    QTest::newRow("image-above-limit") << "huge.png" << qint64(6 * 1000 * 1000);
}

void tst_EditorManager::noPromptAtLimitOrForOtherTypes()
{
    QFETCH(QString, fileName);
    QFETCH(qint64, size);

    QVERIFY(EditorManagerPrivate::warnBeforeOpeningBigFilesEnabled());
    const QString path = m_dir.filePath(fileName);
    QVERIFY(writeSparseFile(path, size));
    // No prompt is expected. Should one appear, this closes it with No, and the checks below fail
    // instead of the test hanging.
    HugeFilePrompt prompt(false, QDialogButtonBox::No);
    // Asks the decision directly, without opening the file, so no factory for images is needed.
    QVERIFY(!EditorManagerPrivate::skipOpeningBigTextFile(path));
    QVERIFY(prompt.seen.isEmpty());
}

void tst_EditorManager::bigTextFileGoesToBinaryEditor()
{
    FakeEditorFactory binary("Binary", {"application/octet-stream"});
    const auto inPool = pooled(&binary);
    const QString path = m_dir.filePath("huge-source.txt");
    QVERIFY(writeSparseFile(path, 60 * 1000 * 1000));
    // The size is also above the warning limit, so the prompt comes first and needs a Yes before
    // the binary editor gets its turn.
    HugeFilePrompt prompt(false, QDialogButtonBox::Yes);
    IEditor *editor = EditorManager::openEditor(path);
    QCOMPARE(prompt.seen.value(0), QString("Continue Opening Huge Text File?"));
    QVERIFY(editor);
    QCOMPARE(editor->document()->id(), Id("Binary"));
    EditorManagerPrivate::closeEditorOrDocument(editor);

    // Just below the text limit the text editor is still first.
    QVERIFY(writeSparseFile(path, EditorManager::maxTextFileSize()));
    // The file now has exactly maxTextFileSize() bytes, and a size equal to the limit still goes
    // to the text editor, even with the binary factory in the pool. The cast gives both sides of
    // the comparison the same type.
    QCOMPARE(EditorManagerPrivate::findFactories(Id(), path).value(0),
             static_cast<IEditorFactory *>(m_derivedFactory.get()));
}

void tst_EditorManager::autoSaveCopies_data()
{
    QTest::addColumn<bool>("originalExists");
    QTest::addColumn<int>("copyAge");  // seconds after the original's modification
    QTest::addColumn<bool>("foreignCopy");
    QTest::addColumn<QString>("record"); // "written": noted as this installation's copy
    QTest::addColumn<bool>("readFromCopy");
    QTest::addColumn<bool>("copyKept");

    // A copy is used only if it is recorded, unchanged, owned by the user and newer than the
    // original. When it is older but otherwise the same, it is deleted. The foreign rows have a
    // valid record, so there the owner alone decides.
    QTest::newRow("own-newer-read") << true << 60 << false << "written" << true << true;
    QTest::newRow("own-older-deleted") << true << -60 << false << "written" << false << false;
    QTest::newRow("foreign-newer-untouched") << true << 60 << true << "written" << false << true;
    QTest::newRow("foreign-older-untouched") << true << -60 << true << "written" << false << true;
    // Maybe the only copy of the work.
    QTest::newRow("original-missing-kept") << false << 60 << false << "written" << false << true;
    // A copy that came with a repository is neither shown nor deleted.
    QTest::newRow("unknown-newer-untouched") << true << 60 << false << "" << false << true;
    QTest::newRow("unknown-older-untouched") << true << -60 << false << "" << false << true;
    QTest::newRow("changed-newer-untouched") << true << 60 << false << "changed" << false << true;
}

void tst_EditorManager::autoSaveCopies()
{
    QFETCH(bool, originalExists);
    QFETCH(int, copyAge);
    QFETCH(bool, foreignCopy);
    QFETCH(QString, record);
    QFETCH(bool, readFromCopy);
    QFETCH(bool, copyKept);

    if (foreignCopy && ::getuid() != 0)
        QSKIP("Giving a file to another user needs root.");
    FakeEditorFactory factory("Copy.Editor", {"text/x-nb-copy"});
    const auto inPool = pooled(&factory);
    const QString path = m_dir.filePath(QString("%1.nbc").arg(QTest::currentDataTag()));
    const QString copy = path + ".autosave";
    // Ten minutes back, so that even a copy 60 seconds newer than the original is dated in the
    // past, 540 seconds ago.
    const QDateTime then = QDateTime::currentDateTime().addSecs(-600);
    if (originalExists) {
        QVERIFY(!writeFile(QFileInfo(path).fileName()).isEmpty());
        QVERIFY(setModified(path, then));
    }
    QVERIFY(!writeFile(QFileInfo(copy).fileName()).isEmpty());
    if (!record.isEmpty())
        AutoSaveRecords::add(copy);
    if (record == "changed") {
        // Same size, other contents: only the hash tells.
        QFile file(copy);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray contents = file.readAll();
        QVERIFY(!contents.isEmpty());
        // readAll() has left the position at the end. Without going back, the new bytes would be
        // appended and the size would change as well.
        QVERIFY(file.seek(0));
        file.write(QByteArray(contents.size(), 'x'));
    }
    // Set after the last write, which would otherwise move the time to now. The block above has
    // closed its file by then, so no buffered data follows.
    QVERIFY(setModified(copy, then.addSecs(copyAge)));
    if (foreignCopy)
        QCOMPARE(::chown(QFile::encodeName(copy).constData(), 65534, 65534), 0);

    // Without the original, opening fails after reading nothing.
    const auto box = originalExists ? QSharedPointer<TestLib::ModalBoxSeen>()
                                    : TestLib::pressOnNextModalBox({"OK"});
    auto editor = static_cast<TestLib::FakeEditor *>(EditorManager::openEditor(path));
    QCOMPARE(editor != nullptr, originalExists);
    if (box)
        QVERIFY(box->shown);
    QCOMPARE(QFileInfo::exists(copy), copyKept);
    // A deleted copy takes its record along.
    QCOMPARE(AutoSaveRecords::contains(copy), copyKept && record == "written");
    if (!editor)
        return;
    // Tells which file the contents came from. The document's own path would not show it, since a
    // restored document still belongs to the original.
    QCOMPARE(editor->fakeDocument()->readFrom, readFromCopy ? copy : path);
    QCOMPARE(editor->document()->infoBar()->containsInfo("RestoredAutoSave"), readFromCopy);
    EditorManagerPrivate::closeEditorOrDocument(editor);
    // Only a copy read into the document goes with it; another is never deleted.
    QCOMPARE(QFileInfo::exists(copy), copyKept && !readFromCopy);
}

void tst_EditorManager::userSettings_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<bool>("warn");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("sensitivity");

    // The expected default depends on the platform that runs the test, so the rows are built from
    // host and its opposite instead of fixed values.
    const int host = Utils::HostOsInfo::isWindowsHost() || Utils::HostOsInfo::isMacHost()
                         ? Qt::CaseInsensitive
                         : Qt::CaseSensitive;
    const int other = host == Qt::CaseSensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QTest::newRow("defaults") << QVariantMap() << true << 5 << host;
    // The limit is read only when the warning key is stored too, so the 7 is ignored here and 5
    // stays. The next row stores both keys and gets 7.
    QTest::newRow("limit-needs-warn-key")
        << QVariantMap{{"EditorManager/BigTextFileSizeLimitInMB", 7}} << true << 5 << host;
    QTest::newRow("warn-key-and-limit")
        << QVariantMap{{"EditorManager/WarnBeforeOpeningBigTextFiles", false},
                       {"EditorManager/BigTextFileSizeLimitInMB", 7}}
        << false << 7 << host;
    QTest::newRow("case-override-from-host")
        << QVariantMap{{"Core/FileSystemCaseSensitivity", other}} << true << 5 << other;
    QTest::newRow("case-same-as-host")
        << QVariantMap{{"Core/FileSystemCaseSensitivity", host}} << true << 5 << host;
    // A value that is not a number must leave the host's own sensitivity in force.
    QTest::newRow("case-garbage") << QVariantMap{{"Core/FileSystemCaseSensitivity", "x"}}
                                  << true << 5 << host;
}

void tst_EditorManager::userSettings()
{
    QFETCH(QVariantMap, stored);
    QFETCH(bool, warn);
    QFETCH(int, limit);
    QFETCH(int, sensitivity);

    QSettings *settings = PluginManager::settings();
    // Each row starts from an empty store, so keys saved by the row before cannot take part.
    settings->clear();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        settings->setValue(it.key(), it.value());
    Internal::EditorManagerPrivate::readSettings();
    QCOMPARE(Internal::EditorManagerPrivate::warnBeforeOpeningBigFilesEnabled(), warn);
    QCOMPARE(Internal::EditorManagerPrivate::bigFileSizeLimit(), limit);
    QCOMPARE(int(Utils::HostOsInfo::fileNameCaseSensitivity()), sensitivity);

    // Written back, a second start reads the same values.
    Internal::EditorManagerPrivate::saveSettings();
    settings->sync();
    // Only a sensitivity that differs from the host's is kept.
    const int host = Utils::HostOsInfo::isWindowsHost() || Utils::HostOsInfo::isMacHost()
                         ? Qt::CaseInsensitive
                         : Qt::CaseSensitive;
    QCOMPARE(settings->contains("Core/FileSystemCaseSensitivity"), sensitivity != host);
    // Puts the defaults back in memory before reading again. Otherwise the second round of checks
    // could pass on values left from the first, even if saveSettings had stored nothing.
    Internal::EditorManagerPrivate::setWarnBeforeOpeningBigFilesEnabled(true);
    Internal::EditorManagerPrivate::setBigFileSizeLimit(5);
    Utils::HostOsInfo::unsetOverrideFileNameCaseSensitivity();
    Internal::EditorManagerPrivate::readSettings();
    QCOMPARE(Internal::EditorManagerPrivate::warnBeforeOpeningBigFilesEnabled(), warn);
    QCOMPARE(Internal::EditorManagerPrivate::bigFileSizeLimit(), limit);
    QCOMPARE(int(Utils::HostOsInfo::fileNameCaseSensitivity()), sensitivity);

    // Later tests and rows rely on these defaults, and the store is emptied so that no key is left
    // for the next reading.
    Internal::EditorManagerPrivate::setWarnBeforeOpeningBigFilesEnabled(true);
    Internal::EditorManagerPrivate::setBigFileSizeLimit(5);
    Utils::HostOsInfo::unsetOverrideFileNameCaseSensitivity();
    settings->clear();
}

void tst_EditorManager::splitLineAndColumnNumber_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("removed");

    // The function returns the part it cut off, separators included, and shortens the name in
    // place, so the two results together give the input again.
    QTest::newRow("line-and-column") << "main.cpp:12:5" << "main.cpp" << ":12:5";
    QTest::newRow("plus-line") << "main.cpp+12" << "main.cpp" << "+12";
    QTest::newRow("zero-counts") << "main.cpp:0" << "main.cpp" << ":0";
    QTest::newRow("nothing") << "main.cpp" << "main.cpp" << "";
    // Digits count as a line only after a separator, so a name made of digits stays whole. A
    // separator without digits is cut off, as the next row shows.
    QTest::newRow("all-digits") << "1234" << "1234" << "";
    QTest::newRow("separator-only") << "main.cpp:" << "main.cpp" << ":";
    // Digits that do not convert to a line leave the name whole.
    QTest::newRow("too-large") << "main.cpp:99999999999" << "main.cpp:99999999999" << "";
    QTest::newRow("other-script-digits") << QString::fromUtf8("main.cpp:\u0661\u0662")
                                         << QString::fromUtf8("main.cpp:\u0661\u0662") << "";
}

void tst_EditorManager::splitLineAndColumnNumber()
{
    QFETCH(QString, input);
    QFETCH(QString, fileName);
    QFETCH(QString, removed);

    QString name = input;
    // The call changes name through the pointer, so it has to come before the comparison of name.
    QCOMPARE(EditorManager::splitLineAndColumnNumber(&name), removed);
    QCOMPARE(name, fileName);
}

void tst_EditorManager::activateInOtherView_data()
{
    QTest::addColumn<bool>("duplicable");

    // The rows share one expectation: the document of x ends up in the right view. They differ in
    // whether x itself moves there or a duplicate is made.
    QTest::newRow("moves-and-refills") << false;
    QTest::newRow("duplicate-stays") << true;
}

void tst_EditorManager::activateInOtherView()
{
    QFETCH(bool, duplicable);

    // Earlier tests and the row before leave editors open, and the exact lists compared below need
    // both views empty.
    for (IEditor *editor : DocumentModel::editorsForOpenedDocuments())
        EditorManagerPrivate::closeEditorOrDocument(editor);
    QVERIFY(DocumentModel::editorsForOpenedDocuments().isEmpty());
    auto area = qobject_cast<EditorArea *>(EditorManagerPrivate::mainEditorArea());
    QVERIFY(area);
    // The split outlasts the test, so the second row finds the area divided already. Splitting
    // again would change the layout that the lookups below rely on.
    if (!area->isSplitter())
        area->split(Qt::Horizontal);
    // The splitter's two children each wrap either a view or a further split. After one split both
    // are plain views, the first on the left.
    EditorView *left = qobject_cast<SplitterOrView *>(area->splitter()->widget(0))->view();
    EditorView *right = qobject_cast<SplitterOrView *>(area->splitter()->widget(1))->view();
    QVERIFY(left && right);

    FakeEditorSwitches switches;
    switches.duplicateSupported = duplicable;
    FakeEditorFactory factory("Place.Editor", {"text/plain"}, switches);
    const auto inPool = pooled(&factory);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    // Opening through the private function chooses the view directly, and the id puts this factory
    // ahead of the shared ones that also take .nbd files.
    IEditor *x = EditorManagerPrivate::openEditor(left, writeFile(tag + "-x.nbd"),
                                                  "Place.Editor", EditorManager::NoFlags,
                                                  nullptr);
    IEditor *y = EditorManagerPrivate::openEditor(right, writeFile(tag + "-y.nbd"),
                                                  "Place.Editor", EditorManager::NoFlags,
                                                  nullptr);
    QVERIFY(x && y);
    QCOMPARE(left->editors(), QList<IEditor *>{x});
    QCOMPARE(right->editors(), QList<IEditor *>{y});

    // Asks for x in the view that does not hold it. Depending on the factory, the result is x
    // itself or another editor for the same document, so the checks go through shown.
    IEditor *shown = EditorManagerPrivate::activateEditor(right, x, EditorManager::NoFlags);
    QCOMPARE(EditorManager::currentEditor(), shown);
    QCOMPARE(right->currentEditor(), shown);
    QCOMPARE(shown->document(), x->document());
    if (duplicable) {
        // x stays where it was, and the right view gains a second editor for the document, listed
        // after y.
        QVERIFY(shown != x);
        QCOMPARE(left->currentEditor(), x);
        QCOMPARE(right->editors(), (QList<IEditor *>{y, shown}));
        QCOMPARE(DocumentModel::editorsForDocument(x->document()).size(), 2);
    } else {
        // The emptied view took the editor that nobody showed.
        QCOMPARE(shown, x);
        QCOMPARE(left->editors(), QList<IEditor *>{y});
        QCOMPARE(left->currentEditor(), y);
        QCOMPARE(right->editors(), QList<IEditor *>{x});
    }
}

QTEST_MAIN(tst_EditorManager)

#include "tst_editormanager.moc"
