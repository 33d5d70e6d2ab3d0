/*
 * Drives a FolderNavigationWidget and its factory inside a running plugin environment and checks
 * what the list, title, tooltips, settings and context menu show. initTestCase() sets up that
 * environment once, while init() builds a new temporary folder tree before each test function or
 * data row. A test makes its own widget, opens files from the tree through the editor manager and
 * reads the outcome through the helpers below, which look the list view and title up among the
 * widget's children. Folder contents arrive in the background, so checks on rows mostly wait,
 * whereas checks on the current directory do not.
 */
#include <projectexplorer/foldernavigationwidget.h>
#include <projectexplorer/iprojectmanager.h>

#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/idocument.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/elidinglabel.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/pathchooser.h>

#include <testlib/filefindenvironment.h>
#include <testlib/shownplaintext.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileSystemModel>
#include <QListView>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer::Internal;

namespace {

const char fakeProjectMimeType[] = "text/x-vortane-fakeproject";

// Opens nothing; it only lends its MIME type to the project file patterns.
class FakeProjectManager : public ProjectExplorer::IProjectManager
{
public:
    QString mimeType() const override { return QLatin1String(fakeProjectMimeType); }
    ProjectExplorer::Project *openProject(const QString &, QString *) override
    {
        // No project is created and the error string stays untouched, so
        // openProjectsInADirectory() judges the result by the documents left open instead.
        return nullptr;
    }
};

// The other helpers dereference the result unchecked, so the widget passed in must contain a list
// view.
QListView *listOf(QWidget *widget)
{
    return widget->findChild<QListView *>();
}

// Gives an empty string while no row is current, because an invalid index has no data. That lets
// callers poll it with QTRY_COMPARE until the expected row is selected.
QString currentName(QWidget *widget)
{
    return listOf(widget)->currentIndex().data().toString();
}

// Reads the rows below the view's root index, which is the folder on display, and not the top
// level of the model. The names are sorted so that the result does not depend on the order of the
// view; ".." counts as a row like the others.
QStringList shownNames(QWidget *widget)
{
    QListView *view = listOf(widget);
    QStringList names;
    for (int i = 0; i < view->model()->rowCount(view->rootIndex()); ++i)
        names << view->model()->index(i, 0, view->rootIndex()).data().toString();
    names.sort();
    return names;
}

// Returns an invalid index if the name is not listed, which is also the case while the folder is
// still loading. Look the row up right before using it: a plain QModelIndex is not kept up to date
// when the model changes.
QModelIndex rowNamed(QWidget *widget, const QString &name)
{
    QListView *view = listOf(widget);
    for (int i = 0; i < view->model()->rowCount(view->rootIndex()); ++i) {
        const QModelIndex index = view->model()->index(i, 0, view->rootIndex());
        if (index.data().toString() == name)
            return index;
    }
    return QModelIndex();
}

QString titleOf(QWidget *widget)
{
    return widget->findChild<Utils::ElidingLabel *>()->text();
}

// Picks an entry of the next context menu, or closes it when text is empty.
void chooseFromNextMenu(const QString &text, QStringList *seen)
{
    // The zero timer must be queued before the menu opens, so call this ahead of
    // openContextMenu(). It then fires inside the menu's own event loop, where the calling test is
    // blocked and could not act itself. The text is captured by value, but seen is a bare pointer
    // and has to outlive the timer.
    QTimer::singleShot(0, [text, seen] {
        auto menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Leaves a marker in the list, so that a menu that never appeared shows up as a readable
        // difference in the caller's comparison.
        if (!menu) {
            *seen << "<no open menu>";
            return;
        }
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            // The suffix makes a comparison of the names check the enabled state as well: an entry
            // "Open With" that is greyed out is recorded as "Open With (disabled)" and no longer
            // matches.
            if (action->isSeparator())
                continue;
            *seen << action->text() + (action->isEnabled() ? "" : " (disabled)");
            if (action->text() == text)
                chosen = action;
        }
        if (!chosen) {
            // Without this the menu would stay open and openContextMenu() would not return.
            menu->close();
            return;
        }
        // The key press goes to the highlighted entry, so the action has to be made active first.
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

// sendEvent() delivers synchronously, so a menu run from the event handler has already closed, and
// its chosen entry has been handled, when this returns. The event goes to the navigation widget
// itself and not to a row; contextMenuEntries() shows that the entries follow the current row of
// the list.
void openContextMenu(QWidget *widget)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), widget->mapToGlobal({5, 5}));
    QApplication::sendEvent(widget, &event);
}

} // namespace

// Qt Test runs the private slots in the order of declaration, with init() and cleanup() around
// each one and around each data row. The four fixture slots and the _data slot are recognised by
// their names, so renaming one turns it into an ordinary test.
class tst_FolderNavigation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void factory();
    void settingsKeys_data();
    void settingsKeys();
    void freshSettings();
    void startsInTheDocumentsFolder();
    void followsTheEditor();
    void synchronisationOff();
    void missingFileShowsTheDocumentsFolder();
    void dotDotSelectsTheFormerChild();
    void hiddenFiles();
    void toolTipIsTheNativePath();
    void markupNameToolTipsShowAsText();
    void activatingAFileOpensIt();
    void contextMenuEntries();
    void openProjectsInADirectory();

private:
    std::unique_ptr<FolderNavigationWidget> newWidget();
    Core::IEditor *openEditor(const QString &relativePath);
    // Absolute path inside the current tree. Usable only after init() has run, and different for
    // each test because the tree is replaced.
    QString path(const QString &relative) const { return m_tree->filePath(relative); }

    TestLib::FileFindEnvironment m_env;
    // Created in the callback given to m_env.setUp() and handed over in the returned list. This
    // class keeps only the pointer and does not delete it.
    FolderNavigationWidgetFactory *m_factory = nullptr;
    // A plain member registered by address, which is why cleanupTestCase() must take it out of the
    // plugin manager before this object is destroyed.
    FakeProjectManager m_projectManager;
    std::unique_ptr<QTemporaryDir> m_tree;
};

void tst_FolderNavigation::initTestCase()
{
    // Redirects the standard locations to test folders. It comes first so that paths worked out
    // during the setup below already point there and not at the user's own data.
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(m_env.setUp([this] {
                 m_factory = new FolderNavigationWidgetFactory;
                 return QList<QObject *>{m_factory};
             }, &error),
             qPrintable(error));
    const QString types = m_env.writeFile(
        "types.xml",
        QString("<?xml version=\"1.0\"?>\n"
                "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                "  <mime-type type=\"%1\">\n"
                "    <sub-class-of type=\"text/plain\"/>\n"
                "    <comment>Fake project</comment>\n"
                "    <glob pattern=\"*.fakepro\"/>\n"
                "  </mime-type>\n"
                "</mime-info>\n").arg(fakeProjectMimeType).toUtf8());
    // writeFile() hands back the path of the definition file; an empty one counts as failure and
    // stops here, before the path reaches the MIME database.
    QVERIFY(!types.isEmpty());
    Utils::MimeDatabase::addMimeTypes(types);
    ExtensionSystem::PluginManager::addObject(&m_projectManager);
    // The widget is expected to start in this folder and to fall back to it, so it has to exist
    // before the first test.
    QVERIFY(QDir().mkpath(Utils::PathChooser::homePath()));
    // The main window shows from the first event loop pass; showing it closes
    // any open popup, so it must not happen inside a context menu's loop.
    QTRY_VERIFY(Core::ICore::mainWindow()->isVisible());
}

void tst_FolderNavigation::cleanupTestCase()
{
    ExtensionSystem::PluginManager::removeObject(&m_projectManager);
    m_env.tearDown();
}

void tst_FolderNavigation::init()
{
    // The new folder is created before the assignment deletes the old one, so two successive tests
    // never share a path and nothing remembered about the former tree can match the new one.
    m_tree = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tree->isValid());
    QVERIFY(QDir(m_tree->path()).mkpath("child/grandchild"));
    // The set covers the cases needed later: a file beside folders, a dot file, and project files
    // mixed with a plain one. The upper-case "B.fakepro" also has an effect on the sort order in
    // openProjectsInADirectory().
    for (const char *name : {"top.txt", "child/inner.txt", "child/.hidden.txt",
                             "projects/a.fakepro", "projects/B.fakepro", "projects/c.txt"}) {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("text\n");
    }
}

// Also runs after a failed test. The widget, a local of the test function, is already gone by
// then. Closing the editors matters to startsInTheDocumentsFolder(), which opens none and expects
// the start folder; removing the key for position 0 keeps a stored filter from reaching a later
// test.
void tst_FolderNavigation::cleanup()
{
    Core::EditorManager::closeAllEditors(false);
    Core::ICore::settings()->remove("FolderNavigationWidget.0.HiddenFilesFilter");
}

// The widget has no parent, so the returned pointer is its sole owner. It is shown at a fixed size
// so that layout and painting take place as in real use.
std::unique_ptr<FolderNavigationWidget> tst_FolderNavigation::newWidget()
{
    auto widget = std::make_unique<FolderNavigationWidget>();
    widget->resize(300, 600);
    widget->show();
    return widget;
}

Core::IEditor *tst_FolderNavigation::openEditor(const QString &relativePath)
{
    return Core::EditorManager::openEditor(path(relativePath));
}

void tst_FolderNavigation::factory()
{
    QCOMPARE(m_factory->displayName(), QString("File System"));
    QCOMPARE(m_factory->priority(), 400);
    QCOMPARE(m_factory->id(), Core::Id("File System"));
    QCOMPARE(m_factory->activationSequence(), QKeySequence("Alt+Y"));

    const Core::NavigationView view = m_factory->createWidget();
    // Takes ownership at once, so that a failing check, which returns from the function, still
    // deletes the widget. This relies on the widget having no parent, as checked below.
    std::unique_ptr<QWidget> owner(view.widget);
    QVERIFY(qobject_cast<FolderNavigationWidget *>(view.widget));
    QVERIFY(!view.widget->parent());
    QCOMPARE(view.toolButtons.size(), 2);
    QToolButton *filter = view.toolButtons.at(0);
    QCOMPARE(filter->toolTip(), QString("Filter Files"));
    QCOMPARE(filter->popupMode(), QToolButton::InstantPopup);
    QCOMPARE(filter->property("noArrow").toBool(), true);
    QVERIFY(filter->menu());
    QCOMPARE(filter->menu()->actions().size(), 1);
    QCOMPARE(filter->menu()->actions().at(0)->text(), QString("Show Hidden Files"));
    QToolButton *sync = view.toolButtons.at(1);
    QCOMPARE(sync->toolTip(), QString("Synchronize with Editor"));
    QVERIFY(sync->isCheckable());
    QVERIFY(sync->isChecked());
    // The filter button is deleted by hand, while the owner pointer takes care of the widget when
    // the function ends.
    delete filter;
}

void tst_FolderNavigation::settingsKeys_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("first") << 0;
    QTest::newRow("second") << 1;
    QTest::newRow("two-digits") << 12;
}

void tst_FolderNavigation::settingsKeys()
{
    QFETCH(int, position);
    // For position 12 the keys are "FolderNavigationWidget.12.HiddenFilesFilter" and
    // "FolderNavigationWidget.12.SyncWithEditor". The two-digit row makes sure the whole number
    // goes into the key.
    const QString prefix = "FolderNavigationWidget." + QString::number(position);
    QSettings *settings = Core::ICore::settings();
    auto widget = newWidget();
    // Both values are set to the opposite of what freshSettings() expects as defaults, so a save
    // or restore that does nothing cannot pass.
    widget->findChild<QAction *>()->setChecked(true);
    widget->setAutoSynchronization(false);
    m_factory->saveSettings(position, widget.get());
    QCOMPARE(settings->value(prefix + ".HiddenFilesFilter").toBool(), true);
    QCOMPARE(settings->value(prefix + ".SyncWithEditor").toBool(), false);

    auto restored = newWidget();
    m_factory->restoreSettings(position, restored.get());
    QVERIFY(restored->findChild<QAction *>()->isChecked());
    QVERIFY(!restored->autoSynchronization());
    // cleanup() covers only the filter key of position 0, so the keys written here are removed
    // here.
    settings->remove(prefix + ".HiddenFilesFilter");
    settings->remove(prefix + ".SyncWithEditor");
}

void tst_FolderNavigation::freshSettings()
{
    auto widget = newWidget();
    widget->setAutoSynchronization(false);
    widget->findChild<QAction *>()->setChecked(true);
    // Nothing in these tests stores settings for position 3, so the defaults must apply: hidden
    // files off, synchronisation on. The widget starts with both reversed, which shows that
    // restoring resets them and does not merely leave them alone.
    m_factory->restoreSettings(3, widget.get());
    QVERIFY(!widget->findChild<QAction *>()->isChecked());
    QVERIFY(widget->autoSynchronization());
}

void tst_FolderNavigation::startsInTheDocumentsFolder()
{
    auto widget = newWidget();
    const QString documents = QDir::cleanPath(Utils::PathChooser::homePath());
    QCOMPARE(widget->currentDirectory(), documents);
    QCOMPARE(titleOf(widget.get()), QFileInfo(documents).fileName());
}

void tst_FolderNavigation::followsTheEditor()
{
    auto widget = newWidget();
    QVERIFY(openEditor("child/inner.txt"));
    // Directory and title must have changed by the time openEditor() returns, hence the plain
    // comparisons. The current row may come later, once the folder has been loaded, hence the
    // wait.
    QCOMPARE(widget->currentDirectory(), path("child"));
    QCOMPARE(titleOf(widget.get()), QString("child"));
    QTRY_COMPARE(currentName(widget.get()), QString("inner.txt"));

    QVERIFY(openEditor("top.txt"));
    QCOMPARE(widget->currentDirectory(), m_tree->path());
    QTRY_COMPARE(currentName(widget.get()), QString("top.txt"));
}

void tst_FolderNavigation::synchronisationOff()
{
    auto widget = newWidget();
    QVERIFY(openEditor("child/inner.txt"));
    widget->setAutoSynchronization(false);
    QVERIFY(!widget->findChild<QToolButton *>()->isChecked());
    QVERIFY(openEditor("top.txt"));
    QCOMPARE(widget->currentDirectory(), path("child"));

    // Switching synchronisation back on must move the list to the current document's folder
    // immediately, without waiting for another change of editor.
    widget->findChild<QToolButton *>()->click();
    QVERIFY(widget->autoSynchronization());
    QCOMPARE(widget->currentDirectory(), m_tree->path());
    QTRY_COMPARE(currentName(widget.get()), QString("top.txt"));
}

void tst_FolderNavigation::missingFileShowsTheDocumentsFolder()
{
    auto widget = newWidget();
    QVERIFY(openEditor("child/inner.txt"));
    QVERIFY(openEditor("top.txt"));
    // The file goes while top.txt is the current document, so activating its editor afterwards is
    // a real change of editor, this time to a path that no longer exists.
    QVERIFY(QFile::remove(path("child/inner.txt")));
    const QList<Core::IEditor *> editors = Core::DocumentModel::editorsForOpenedDocuments();
    Core::IEditor *inner = nullptr;
    for (Core::IEditor *editor : editors) {
        if (editor->document()->filePath().toString() == path("child/inner.txt"))
            inner = editor;
    }
    QVERIFY(inner);
    Core::EditorManager::activateEditor(inner);
    QCOMPARE(widget->currentDirectory(), QDir::cleanPath(Utils::PathChooser::homePath()));
}

void tst_FolderNavigation::dotDotSelectsTheFormerChild()
{
    auto widget = newWidget();
    QVERIFY(openEditor("child/inner.txt"));
    QTRY_VERIFY(shownNames(widget.get()).contains(".."));
    QVERIFY(!shownNames(widget.get()).contains("."));

    const QModelIndex dotDot = rowNamed(widget.get(), "..");
    QVERIFY(dotDot.isValid());
    // Emits the view's signal directly, which stands in for a double click or the Return key and
    // does not depend on the platform's activation setting.
    emit listOf(widget.get())->activated(dotDot);
    QCOMPARE(widget->currentDirectory(), m_tree->path());
    QCOMPARE(titleOf(widget.get()), QFileInfo(m_tree->path()).fileName());
    // Checked without waiting: the folder just left has to be the current row as soon as the
    // activation has been handled.
    QCOMPARE(currentName(widget.get()), QString("child"));
}

void tst_FolderNavigation::hiddenFiles()
{
    auto widget = newWidget();
    QVERIFY(openEditor("child/inner.txt"));
    // Waiting for a visible file first gives the next check its meaning: the folder has been
    // loaded, so the missing dot file is due to the filter and not to an unfinished listing.
    QTRY_VERIFY(shownNames(widget.get()).contains("inner.txt"));
    QVERIFY(!shownNames(widget.get()).contains(".hidden.txt"));
    widget->findChild<QAction *>()->setChecked(true);
    QTRY_VERIFY(shownNames(widget.get()).contains(".hidden.txt"));
    widget->findChild<QAction *>()->setChecked(false);
    QTRY_VERIFY(!shownNames(widget.get()).contains(".hidden.txt"));
}

void tst_FolderNavigation::toolTipIsTheNativePath()
{
    auto widget = newWidget();
    QVERIFY(openEditor("child/inner.txt"));
    QTRY_COMPARE(currentName(widget.get()), QString("inner.txt"));
    QCOMPARE(listOf(widget.get())->currentIndex().data(Qt::ToolTipRole).toString(),
             QDir::toNativeSeparators(path("child/inner.txt")));
    auto title = widget->findChild<Utils::ElidingLabel *>();
    QCOMPARE(title->toolTip(), QDir::toNativeSeparators(path("child")));
    // Painting the title keeps it.
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    // repaint() paints at once instead of queueing an update, so the tooltip is compared after a
    // real paint. The window has to be exposed first for that.
    title->repaint();
    QCOMPARE(title->toolTip(), QDir::toNativeSeparators(path("child")));
}

void tst_FolderNavigation::markupNameToolTipsShowAsText()
{
    // The slash of "</b>" puts the file in the folder "a<b>x<".
    const QString name = "a<b>x</b>&amp;<img src=&#47;dev&#47;zero>.txt";
    QVERIFY(QDir().mkpath(QFileInfo(path(name)).absolutePath()));
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    auto widget = newWidget();
    QVERIFY(openEditor(name));
    QTRY_COMPARE(currentName(widget.get()), QFileInfo(name).fileName());
    // Compares the text a reader would see, not the raw tooltip, so any form of escaping passes as
    // long as the path appears literally and the image tag in the name yields no image.
    const TestLib::ShownPlainText item = TestLib::shownPlainText(
            listOf(widget.get())->currentIndex().data(Qt::ToolTipRole).toString());
    QCOMPARE(item.text, QDir::toNativeSeparators(path(name)));
    QCOMPARE(item.images, 0);
    const TestLib::ShownPlainText title = TestLib::shownPlainText(
            widget->findChild<Utils::ElidingLabel *>()->toolTip());
    QCOMPARE(title.text, QDir::toNativeSeparators(QFileInfo(path(name)).absolutePath()));
    QCOMPARE(title.images, 0);
}

void tst_FolderNavigation::activatingAFileOpensIt()
{
    auto widget = newWidget();
    QVERIFY(openEditor("child/inner.txt"));
    QTRY_VERIFY(shownNames(widget.get()).contains("grandchild"));
    QListView *view = listOf(widget.get());
    const auto find = [&widget](const QString &name) { return rowNamed(widget.get(), name); };
    // A directory is entered, not opened.
    emit view->activated(find("grandchild"));
    QCOMPARE(widget->currentDirectory(), path("child/grandchild"));

    widget->setAutoSynchronization(false);
    QVERIFY(openEditor("top.txt"));
    // The list was in "grandchild" while top.txt opened unnoticed; this brings it to the top of
    // the tree, where "projects" can be found.
    widget->setAutoSynchronization(true);
    QTRY_VERIFY(find("projects").isValid());
    emit view->activated(find("projects"));
    QTRY_VERIFY(find("c.txt").isValid());
    emit view->activated(find("c.txt"));
    Core::IDocument *document = Core::EditorManager::currentDocument();
    QVERIFY(document);
    QCOMPARE(document->filePath().toString(), path("projects/c.txt"));
}

void tst_FolderNavigation::contextMenuEntries()
{
    auto widget = newWidget();
    QVERIFY(openEditor("top.txt"));
    QTRY_COMPARE(currentName(widget.get()), QString("top.txt"));

    QStringList seen;
    // An empty text matches none of the entries, so the menu is only recorded and then closed.
    chooseFromNextMenu(QString(), &seen);
    openContextMenu(widget.get());
    QCOMPARE(seen, QStringList({"Open \"top.txt\"", "Show in Explorer",
                                "Open Command Prompt Here", "Find in This Directory...",
                                "Open With", "Choose Folder..."}));

    // The list stays where the test puts it.
    widget->setAutoSynchronization(false);
    // The model lists the folder in the background.
    QTRY_VERIFY(rowNamed(widget.get(), "child").isValid());
    // A folder as current row gains the project entry and loses "Open With", compared with the
    // file above.
    listOf(widget.get())->setCurrentIndex(rowNamed(widget.get(), "child"));
    seen.clear();
    chooseFromNextMenu(QString(), &seen);
    openContextMenu(widget.get());
    QCOMPARE(seen, QStringList({"Open \"child\"", "Open Project in \"child\"",
                                "Show in Explorer", "Open Command Prompt Here",
                                "Find in This Directory...", "Choose Folder..."}));

    seen.clear();
    chooseFromNextMenu("Open \"child\"", &seen);
    openContextMenu(widget.get());
    QCOMPARE(widget->currentDirectory(), path("child"));
}

void tst_FolderNavigation::openProjectsInADirectory()
{
    auto widget = newWidget();
    QVERIFY(openEditor("top.txt"));
    QTRY_VERIFY(shownNames(widget.get()).contains("projects"));
    widget->setAutoSynchronization(false);
    listOf(widget.get())->setCurrentIndex(rowNamed(widget.get(), "projects"));
    // Leaves no documents open, so those listed further down were opened by the menu entry alone.
    // Synchronisation is already off, which keeps the list in place meanwhile.
    Core::EditorManager::closeAllEditors(false);

    QStringList seen;
    chooseFromNextMenu("Open Project in \"projects\"", &seen);
    openContextMenu(widget.get());
    QStringList opened;
    for (Core::IEditor *editor : Core::DocumentModel::editorsForOpenedDocuments())
        opened << QFileInfo(editor->document()->filePath().toString()).fileName();
    // The sort is case-sensitive and puts upper-case letters first, so "B.fakepro" comes before
    // "a.fakepro".
    opened.sort();
    // Both project files, the other file not.
    QCOMPARE(opened, QStringList({"B.fakepro", "a.fakepro"}));
    QCOMPARE(widget->currentDirectory(), m_tree->path());
}

// Supplies a main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_FolderNavigation)

#include "tst_foldernavigation.moc"
