#include <wizards/classwizarddialog.h>
#include <wizards/qrcwizarddialog.h>
#include <wizards/tarnprowizarddialog.h>

#include <testlib/dialoganswerer.h>
#include <testlib/fakeproject.h>
#include <testlib/insidevortane.h>
#include <testlib/modalbox.h>
#include <testlib/useractions.h>

#include <core/dialogs/newdialog.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/iwizardfactory.h>
#include <projectexplorer/project.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/foldernode.h>
#include <projectexplorer/projectnode.h>
#include <projectexplorer/sessionmanager.h>
#include <utils/filewizardpage.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace ProjectExplorer;

namespace {

// Windows and project parses of a loaded machine.
const int slowMs = 120000;

QString shotPath(const QString &name)
{
    // Beside the test program, in the build tree, for a person to look at.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name);
}

template <typename Widget>
Widget *shownTopLevel()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto wanted = qobject_cast<Widget *>(widget);
        if (wanted && wanted->isVisible())
            return wanted;
    }
    return nullptr;
}

QAbstractButton *buttonNamed(QWidget *parent, const QString &text)
{
    for (QAbstractButton *button : parent->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && TestLib::withoutMnemonic(button->text()) == text)
            return button;
    }
    return nullptr;
}

// Category rows are indented by leading blanks.
QStringList childTexts(const QAbstractItemModel *model, const QModelIndex &parent)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(parent); ++row)
        texts << model->index(row, 0, parent).data().toString().trimmed();
    return texts;
}

// Closed, and the next new-item dialog may come.
bool wizardDone(const QPointer<QWidget> &window)
{
    return (!window || !window->isVisible()) && !Core::ICore::isNewItemDialogRunning();
}

// Finish once it is enabled; true when the wizard has ended.
bool finishWizard(QWizard *wizard)
{
    QAbstractButton *finish = wizard->button(QWizard::FinishButton);
    if (!QTest::qWaitFor([finish] { return finish->isEnabled(); }, slowMs))
        return false;
    QPointer<QWidget> watched(wizard);
    finish->click();
    return QTest::qWaitFor([watched] { return wizardDone(watched); }, slowMs);
}

QStringList openFiles()
{
    QStringList files;
    for (Core::IDocument *document : Core::DocumentModel::openedDocuments())
        files << document->filePath().toString();
    return files;
}

QString currentFile()
{
    Core::IEditor *editor = Core::EditorManager::currentEditor();
    return editor ? editor->document()->filePath().toString() : QString();
}

// A project folder that takes every new file and notes it in a list that
// outlives the node.
class RecordingFolder : public FolderNode
{
public:
    explicit RecordingFolder(QStringList *added)
        : FolderNode(Utils::FileName::fromString("/p/src"))
        , m_added(added)
    {}

    bool addFiles(const QStringList &filePaths, QStringList *notAdded) override
    {
        Q_UNUSED(notAdded)
        *m_added << filePaths;
        return true;
    }

private:
    QStringList *m_added;
};

QVariantMap startedFrom(Node *node)
{
    return {{"ProjectExplorer.PreferredProjectNode", QVariant::fromValue<Node *>(node)}};
}

} // namespace

// The three wizards as a user meets them: in the new-item dialog, each
// writing its files and opening them, the class wizard also into the
// project it was started from.
class tst_WizardsShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void newItemDialogListsWizards();
    void classWizardOpensBothFiles();
    void classWizardAddsSourceToProject();
    void classWizardForgetsClosedProject();
    void resourceWizardOpensFile();
    void tarnWizardOpensProject();

private:
    QString path(const QString &relative) const { return m_root + '/' + relative; }
    // The new-item dialog on m_root with the wizard of that display category
    // and name chosen; the wizard window that comes up.
    QWizard *chooseWizard(const QString &category, const QString &name,
                          const QVariantMap &extraValues = {});
    Core::Internal::NewDialog *showNewItemDialog(const QVariantMap &extraValues = {});
    static bool selectCategory(Core::Internal::NewDialog *dialog, const QString &category);

    QTemporaryDir m_dir;
    QString m_root;
};

void tst_WizardsShot::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_root = QFileInfo(m_dir.path()).canonicalFilePath();
    QWidget *window = Core::ICore::mainWindow();
    window->resize(1200, 800);
    QApplication::setActiveWindow(window);
}

void tst_WizardsShot::cleanupTestCase()
{
    for (Project *project : SessionManager::projects())
        ProjectExplorerPlugin::unloadProject(project);
}

void tst_WizardsShot::cleanup()
{
    Core::EditorManager::closeAllEditors(false);
}

Core::Internal::NewDialog *tst_WizardsShot::showNewItemDialog(const QVariantMap &extraValues)
{
    Core::ICore::showNewItemDialog("New File or Project",
                                   Core::IWizardFactory::allWizardFactories(), m_root,
                                   extraValues);
    Core::Internal::NewDialog *dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = shownTopLevel<Core::Internal::NewDialog>()); },
                         slowMs)) {
        return nullptr;
    }
    return dialog;
}

bool tst_WizardsShot::selectCategory(Core::Internal::NewDialog *dialog, const QString &category)
{
    auto categories = dialog->findChild<QTreeView *>("templateCategoryView");
    if (!categories)
        return false;
    const QAbstractItemModel *model = categories->model();
    for (int kind = 0; kind < model->rowCount(); ++kind) {
        const int row = childTexts(model, model->index(kind, 0)).indexOf(category);
        if (row >= 0) {
            categories->setCurrentIndex(model->index(row, 0, model->index(kind, 0)));
            return true;
        }
    }
    return false;
}

QWizard *tst_WizardsShot::chooseWizard(const QString &category, const QString &name,
                                       const QVariantMap &extraValues)
{
    Core::Internal::NewDialog *dialog = showNewItemDialog(extraValues);
    if (!dialog || !selectCategory(dialog, category))
        return nullptr;
    auto templates = dialog->findChild<QListView *>("templatesView");
    const int row = childTexts(templates->model(), templates->rootIndex()).indexOf(name);
    if (row < 0)
        return nullptr;
    templates->setCurrentIndex(templates->model()->index(row, 0, templates->rootIndex()));
    QAbstractButton *choose = buttonNamed(dialog, "Choose...");
    if (!choose)
        return nullptr;
    choose->click();
    QWizard *wizard = nullptr;
    if (!QTest::qWaitFor([&] { return (wizard = shownTopLevel<QWizard>()); }, slowMs))
        return nullptr;
    return wizard;
}

// Ctrl+N: the class and the resource file among the files, each under its
// own heading, and the Tarn project among the projects.
void tst_WizardsShot::newItemDialogListsWizards()
{
    QVERIFY(TestLib::pressShortcutOf("Vortane.New", "Ctrl+N"));
    Core::Internal::NewDialog *dialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = shownTopLevel<Core::Internal::NewDialog>()), slowMs);
    auto categories = dialog->findChild<QTreeView *>("templateCategoryView");
    auto templates = dialog->findChild<QListView *>("templatesView");
    QVERIFY(categories && templates);
    const QAbstractItemModel *model = categories->model();
    const QStringList kinds = childTexts(model, QModelIndex());
    const int projects = kinds.indexOf("Projects");
    const int files = kinds.indexOf("Files and Classes");
    QVERIFY2(projects >= 0 && files >= 0, qPrintable(kinds.join('|')));
    const QStringList projectCategories = childTexts(model, model->index(projects, 0));
    const QStringList fileCategories = childTexts(model, model->index(files, 0));
    QVERIFY2(projectCategories.contains("TARN Applications"),
             qPrintable(projectCategories.join('|')));
    QVERIFY2(fileCategories.contains("C++") && fileCategories.contains("Qt"),
             qPrintable(fileCategories.join('|')));

    const QList<QPair<QString, QString>> expected = {{"TARN Applications", "TARN Hello World"},
                                                     {"Qt", "Qt Resource File"},
                                                     {"C++", "C++ Class"}};
    for (const auto &entry : expected) {
        QVERIFY(selectCategory(dialog, entry.first));
        QVERIFY2(childTexts(templates->model(), templates->rootIndex()).contains(entry.second),
                 qPrintable(entry.first));
    }
    // "C++" stays chosen for the picture.
    dialog->resize(800, 500);
    QTest::qWait(50); // one layout pass for the picture; nothing waits on it
    const QString shot = shotPath("wizards-newdialog.png");
    QVERIFY(dialog->grab().save(shot));
    qInfo().noquote() << "New-item dialog picture:" << shot;
    QPointer<QWidget> watched(dialog);
    static_cast<QDialog *>(dialog)->reject();
    QTRY_VERIFY_WITH_TIMEOUT(wizardDone(watched), slowMs);
}

// Without a project node: both files written and open, the header opened
// first, so the source ends up current.
void tst_WizardsShot::classWizardOpensBothFiles()
{
    QWizard *wizard = chooseWizard("C++", "C++ Class");
    QVERIFY(qobject_cast<Wizards::ClassWizardDialog *>(wizard));
    QVERIFY(!wizard->pixmap(QWizard::LogoPixmap).isNull());
    const QList<QLineEdit *> edits = wizard->currentPage()->findChildren<QLineEdit *>();
    QCOMPARE(edits.size(), 2);
    QAbstractButton *finish = wizard->button(QWizard::FinishButton);
    QVERIFY(!finish->isEnabled());
    edits.at(0)->setText("MyWidget");
    QVERIFY(finish->isEnabled());
    wizard->resize(700, 450);
    QTest::qWait(50); // one layout pass for the picture; nothing waits on it
    const QString shot = shotPath("wizards-class.png");
    QVERIFY(wizard->grab().save(shot));
    qInfo().noquote() << "Class wizard picture:" << shot;

    QVERIFY(finishWizard(wizard));
    QVERIFY(QFileInfo::exists(path("mywidget.h")));
    QVERIFY(QFileInfo::exists(path("mywidget.cpp")));
    const QStringList opened = openFiles();
    QVERIFY2(opened.contains(path("mywidget.h")) && opened.contains(path("mywidget.cpp")),
             qPrintable(opened.join('|')));
    QCOMPARE(currentFile(), path("mywidget.cpp"));
}

// Started from a project node, the wizard hands that project the source
// alone.
void tst_WizardsShot::classWizardAddsSourceToProject()
{
    QStringList added;
    RecordingFolder folder(&added);
    QWizard *wizard = chooseWizard("C++", "C++ Class", startedFrom(&folder));
    QVERIFY(qobject_cast<Wizards::ClassWizardDialog *>(wizard));
    wizard->currentPage()->findChildren<QLineEdit *>().at(0)->setText("Other");
    QVERIFY(finishWizard(wizard));
    QCOMPARE(added, QStringList(path("other.cpp")));
    QCOMPARE(currentFile(), path("other.cpp"));
    QVERIFY(openFiles().contains(path("other.h")));
}

// The wizard leaves the window free: a project closed meanwhile takes its
// nodes along, and the files are only written and opened.
void tst_WizardsShot::classWizardForgetsClosedProject()
{
    QStringList added;
    auto project = new TestLib::FakeProject("closed", {}, path("closed.pro"));
    auto folder = new RecordingFolder(&added);
    project->rootProjectNode()->addFolderNodes({folder});
    SessionManager::addProject(project);
    QWizard *wizard = chooseWizard("C++", "C++ Class", startedFrom(folder));
    QVERIFY(qobject_cast<Wizards::ClassWizardDialog *>(wizard));
    wizard->currentPage()->findChildren<QLineEdit *>().at(0)->setText("Late");

    SessionManager::removeProject(project);
    QVERIFY(finishWizard(wizard));
    QCOMPARE(added, QStringList());
    QCOMPARE(currentFile(), path("late.cpp"));
}

// The empty resource file opens in the editor chosen for its type.
void tst_WizardsShot::resourceWizardOpensFile()
{
    QWizard *wizard = chooseWizard("Qt", "Qt Resource File");
    QVERIFY(qobject_cast<Wizards::QrcWizardDialog *>(wizard));
    auto page = qobject_cast<Utils::FileWizardPage *>(wizard->currentPage());
    QVERIFY(page);
    QCOMPARE(page->title(), QString("Location"));
    QCOMPARE(page->path(), m_root);
    page->setFileName("icons");
    QVERIFY(finishWizard(wizard));
    QCOMPARE(currentFile(), path("icons.qrc"));
}

// The project opens and main.cpp shows. Run again on the same place, the
// overwrite question comes, then the wizard ends without an editor and
// without a box of its own, since the project is open already.
void tst_WizardsShot::tarnWizardOpensProject()
{
    QWizard *wizard = chooseWizard("TARN Applications", "TARN Hello World");
    QVERIFY(qobject_cast<Wizards::TarnProWizardDialog *>(wizard));
    auto page = qobject_cast<Utils::FileWizardPage *>(wizard->currentPage());
    QVERIFY(page);
    QCOMPARE(page->title(), QString("Project Name and Location"));
    page->setFileName("hello");
    QTRY_VERIFY_WITH_TIMEOUT(wizard->button(QWizard::FinishButton)->isEnabled(), slowMs);
    wizard->resize(700, 450);
    QTest::qWait(50); // one layout pass for the picture; nothing waits on it
    const QString shot = shotPath("wizards-tarnproject.png");
    QVERIFY(wizard->grab().save(shot));
    qInfo().noquote() << "Tarn project wizard picture:" << shot;

    QVERIFY(finishWizard(wizard));
    QStringList projectFiles;
    for (Project *project : SessionManager::projects())
        projectFiles << project->projectFilePath().toString();
    QCOMPARE(projectFiles, QStringList(path("hello/TARN")));
    QCOMPARE(currentFile(), path("hello/main.cpp"));

    Core::EditorManager::closeAllEditors(false);
    wizard = chooseWizard("TARN Applications", "TARN Hello World");
    QVERIFY(qobject_cast<Wizards::TarnProWizardDialog *>(wizard));
    qobject_cast<Utils::FileWizardPage *>(wizard->currentPage())->setFileName("hello");
    TestLib::DialogAnswerer answerer({"OK"});
    QVERIFY(finishWizard(wizard));
    QCOMPARE(answerer.titles, QStringList("Overwrite Existing Files"));
    QCOMPARE(SessionManager::projects().size(), 1);
    QCOMPARE(openFiles(), QStringList());
}

int main(int argc, char **argv)
{
    tst_WizardsShot test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_wizardsshot.moc"
