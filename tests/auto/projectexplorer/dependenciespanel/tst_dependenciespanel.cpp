/*
 * Checks the dependencies model, its view and the project settings pages against a SessionManager
 * filled with fake projects. init makes a new session and the projects A and B, which are not part
 * of the session until a test adds them; cleanup closes the projects and then drops the session.
 * Ticking a row in the model adds a dependency to the session, so tests read the result from both
 * sides. The page tests register the panel factories, create a page from one and destroy the
 * factories again, so that the next test can register its own.
 */
#include <projectexplorer/codestylesettingspropertiespage.h>
#include <projectexplorer/dependenciespanel.h>
#include <projectexplorer/editorsettingspropertiespage.h>
#include <projectexplorer/panelfactory.h>
#include <projectexplorer/panelswidget.h>
#include <projectexplorer/projectsettingspanels.h>
#include <projectexplorer/sessionmanager.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/detailswidget.h>

#include <texteditor/texteditorsettings.h>

#include <testlib/dialoganswerer.h>
#include <testlib/fakeproject.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QIcon>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;
using TestLib::FakeProject;

class tst_DependenciesPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void placeholderWithoutOtherProjects();
    void cycleIsRefused();
    void checkingAndUnchecking();
    void followsTheSession();
    void heightFollowsRows_data();
    void heightFollowsRows();
    void synchronizeConfiguration();
    void registeredPanels();
    void panelPages_data();
    void panelPages();
    void dependenciesKeepTheirHeightOnAPage();
    void modelShape();
    void sessionLoadResetsTheModel();
    void panelLayout_data();
    void panelLayout();
    void heightGrowsWithAddedProjects();

private:
    // Members are destroyed in reverse order, so the plugin manager outlives the editor settings
    // and the session that are made after it.
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<TextEditor::TextEditorSettings> m_editorSettings;
    std::unique_ptr<SessionManager> m_session;
    // Raw pointers, made anew by init for each test. Once added to the session a project is closed
    // by cleanup; a test that leaves one out has to delete it itself, as
    // placeholderWithoutOtherProjects does with m_b.
    FakeProject *m_a = nullptr;
    FakeProject *m_b = nullptr;
};

void tst_DependenciesPanel::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Registers the images explicitly, as is needed when they come from a static library.
    // panelPages loads the icons by their resource paths.
    Q_INIT_RESOURCE(projectexplorer);
    // The Editor and Code Style panels read the editor settings.
    m_pluginManager.reset(new ExtensionSystem::PluginManager);
    m_editorSettings.reset(new TextEditor::TextEditorSettings);
}

void tst_DependenciesPanel::init()
{
    m_session.reset(new SessionManager);
    m_a = new FakeProject("A");
    m_b = new FakeProject("B");
}

void tst_DependenciesPanel::cleanup()
{
    // The projects are closed while the session manager still exists, as the call goes through it.
    SessionManager::closeAllProjects();
    m_session.reset();
}

// With no other project the model still has one row, which only carries a message. It has no check
// state and no flags, and it refuses to be checked, so it cannot be taken for a project.
void tst_DependenciesPanel::placeholderWithoutOtherProjects()
{
    SessionManager::addProject(m_a);
    delete m_b;
    DependenciesModel model(m_a);
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex index = model.index(0, 0);
    QCOMPARE(model.data(index).toString(), QString("<No other projects in this session>"));
    QVERIFY(!model.data(index, Qt::CheckStateRole).isValid());
    QCOMPARE(model.flags(index), Qt::NoItemFlags);
    QVERIFY(!model.setData(index, Qt::Checked, Qt::CheckStateRole));
}

void tst_DependenciesPanel::cycleIsRefused()
{
    SessionManager::addProjects({m_a, m_b});
    // A now depends on B. Ticking A in the model of B would add the reverse dependency and close
    // the circle.
    QVERIFY(SessionManager::addDependency(m_a, m_b));

    DependenciesModel model(m_b);
    const QModelIndex a = model.index(0, 0);
    QCOMPARE(model.data(a).toString(), QString("A"));
    QCOMPARE(model.data(a, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    // The answerer has to exist before setData is called, because the message box opens inside
    // that call and would otherwise wait for a user. It also records the title and text checked
    // below.
    TestLib::DialogAnswerer answerer({"OK"});
    QVERIFY(!model.setData(a, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(answerer.titles, QStringList({"Unable to Add Dependency"}));
    QCOMPARE(answerer.texts, QStringList({"This would create a circular dependency."}));
    // The refusal must leave no trace: the box stays unticked and the session holds no dependency
    // from B to A.
    QCOMPARE(model.data(a, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(!SessionManager::hasDependency(m_b, m_a));
}

void tst_DependenciesPanel::checkingAndUnchecking()
{
    SessionManager::addProjects({m_a, m_b});
    DependenciesModel model(m_a);
    const QModelIndex b = model.index(0, 0);
    QVERIFY(model.flags(b) & Qt::ItemIsUserCheckable);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Unchecking what is no dependency changes nothing.
    QVERIFY(!model.setData(b, Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(changed.count(), 0);

    QVERIFY(model.setData(b, Qt::Checked, Qt::CheckStateRole));
    QVERIFY(SessionManager::hasDependency(m_a, m_b));
    QCOMPARE(model.data(b, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(model.setData(b, Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(!SessionManager::hasDependency(m_a, m_b));
    // One signal for checking and one for unchecking; the refused call at the start added none.
    QCOMPARE(changed.count(), 2);
}

void tst_DependenciesPanel::followsTheSession()
{
    SessionManager::addProject(m_a);
    DependenciesModel model(m_a);
    QCOMPARE(model.data(model.index(0, 0)).toString(),
             QString("<No other projects in this session>"));

    SessionManager::addProject(m_b);
    // B takes the place of the message row, so the count is 1 before and after and only the
    // content tells them apart. The index is made anew for each check, since an older one may not
    // survive a change of the session.
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.data(model.index(0, 0)).toString(), QString("B"));
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);

    SessionManager::removeProject(m_b);
    QCOMPARE(model.data(model.index(0, 0)).toString(),
             QString("<No other projects in this session>"));
}

// The height is held between 2 and 10 rows: no project or one project still gives 2, five give 5,
// and twenty-five stop at 10, beyond which the list has to scroll.
void tst_DependenciesPanel::heightFollowsRows_data()
{
    QTest::addColumn<int>("others");
    QTest::addColumn<int>("rows");
    QTest::newRow("none") << 0 << 2;
    QTest::newRow("one") << 1 << 2;
    QTest::newRow("five") << 5 << 5;
    QTest::newRow("twenty-five") << 25 << 10;
}

void tst_DependenciesPanel::heightFollowsRows()
{
    QFETCH(int, others);
    QFETCH(int, rows);
    delete m_b;
    QList<Project *> projects = {m_a};
    for (int i = 0; i < others; ++i)
        projects << new FakeProject(QString("P%1").arg(i));
    SessionManager::addProjects(projects);

    DependenciesModel model(m_a);
    DependenciesView view;
    view.setModel(&model);
    // Row 0 exists even without other projects, because the model then has its message row.
    const int rowHeight = view.sizeHintForRow(0);
    QVERIFY(rowHeight > 0);
    // What the view needs around its viewport, such as the frame. With rows of 20 pixels and an
    // offset of 2, five projects give 5 * 20 + 2 = 102.
    const int offset = view.height() - view.viewport()->height();
    QCOMPARE(view.sizeHint().height(), rows * rowHeight + offset);
}

void tst_DependenciesPanel::synchronizeConfiguration()
{
    SessionManager::addProjects({m_a, m_b});
    DependenciesWidget widget(m_a);
    QCheckBox *box = nullptr;
    // The box is found by its text, so the test does not depend on how many check boxes the widget
    // has or on their order.
    for (QCheckBox *candidate : widget.findChildren<QCheckBox *>()) {
        if (candidate->text() == "Synchronize configuration")
            box = candidate;
    }
    QVERIFY(box);
    QVERIFY(!box->isChecked());
    // click() acts like a user and also emits clicked(), which setChecked() does not, so this
    // works whichever signal the widget listens to.
    box->click();
    QVERIFY(SessionManager::isCascadeSetActive());
    box->click();
    QVERIFY(!SessionManager::isCascadeSetActive());
}

void tst_DependenciesPanel::registeredPanels()
{
    SessionManager::addProjects({m_a, m_b});
    registerProjectSettingsPanels();
    QStringList names;
    // Joins priority and name, as in "30 Editor", so one comparison covers the names, the
    // priorities and the order of the list.
    for (PanelFactory *factory : PanelFactory::factories())
        names << QString("%1 %2").arg(factory->priority()).arg(factory->displayName());
    QCOMPARE(names, QStringList({"30 Editor", "40 Code Style", "50 Dependencies"}));
    std::unique_ptr<QWidget> panel(PanelFactory::factories().last()->createWidget(m_a));
    auto page = qobject_cast<PanelsWidget *>(panel.get());
    QVERIFY(page);
    // The page hands its focus on to the panel it shows, which gives the tests a way to reach the
    // panel's widget.
    QVERIFY(qobject_cast<DependenciesWidget *>(page->focusProxy()));
    PanelFactory::destroyFactories();
}

// Each page shows its panel under a header with the name and the icon.
void tst_DependenciesPanel::panelPages_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("widgetClass");
    QTest::newRow("editor") << 0 << "Editor" << ":/projectexplorer/images/EditorSettings.png"
                            << "ProjectExplorer::Internal::EditorSettingsWidget";
    QTest::newRow("code-style") << 1 << "Code Style"
                                << ":/projectexplorer/images/CodeStyleSettings.png"
                                << "ProjectExplorer::Internal::CodeStyleSettingsWidget";
    QTest::newRow("dependencies") << 2 << "Dependencies"
                                  << ":/projectexplorer/images/ProjectDependencies.png"
                                  << "ProjectExplorer::Internal::DependenciesWidget";
}

void tst_DependenciesPanel::panelPages()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, icon);
    QFETCH(QString, widgetClass);
    SessionManager::addProjects({m_a, m_b});
    registerProjectSettingsPanels();
    std::unique_ptr<QWidget> panel(PanelFactory::factories().at(index)->createWidget(m_a));
    // The page is already made and has to work without its factory from here on. Clearing the list
    // before the checks also means that a failed one leaves no factories behind.
    PanelFactory::destroyFactories();

    auto page = qobject_cast<PanelsWidget *>(panel.get());
    QVERIFY(page);
    QGridLayout *grid = page->gridLayout();
    QLayoutItem *iconItem = grid->itemAtPosition(0, 0);
    QLayoutItem *nameItem = grid->itemAtPosition(0, 1);
    QVERIFY(iconItem && nameItem);
    auto iconLabel = qobject_cast<QLabel *>(iconItem->widget());
    auto nameLabel = qobject_cast<QLabel *>(nameItem->widget());
    QVERIFY(iconLabel && nameLabel);
    QCOMPARE(nameLabel->text(), name);
    const QImage expected(icon);
    QVERIFY(!expected.isNull());
    // A pixmap can hold its pixels in another format than the image file, so both are converted to
    // the same one before they are compared.
    QCOMPARE(iconLabel->pixmap()->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    QWidget *widget = page->focusProxy();
    QVERIFY(widget);
    QCOMPARE(QString(widget->metaObject()->className()), widgetClass);
    // The icon and the name share row 0. The panel has to sit in row 2 from column 0, one row high
    // and across both columns, which reads as 2, 0, 1, 2.
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QList<int>({row, column, rowSpan, columnSpan}), QList<int>({2, 0, 1, 2}));
}

// On its page the list is as high as its rows ask, not as high as the page.
void tst_DependenciesPanel::dependenciesKeepTheirHeightOnAPage()
{
    SessionManager::addProjects({m_a, m_b});
    registerProjectSettingsPanels();
    std::unique_ptr<QWidget> page(PanelFactory::factories().last()->createWidget(m_a));
    PanelFactory::destroyFactories();
    auto view = page->findChild<DependenciesView *>();
    QVERIFY(view);
    page->resize(800, 600);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    // The layout may still be settling when the window is exposed, so the height is waited for.
    QTRY_VERIFY(view->height() > 0);
    const int height = view->height();
    // One other project asks for two rows, far less than 300 pixels, while a list stretched over
    // the 600 pixel page would be higher than that.
    QVERIFY2(height < 300, qPrintable(QString::number(height)));
    page->resize(800, 1200);
    // Delivers pending layout requests now. Without this the height could look unchanged only
    // because the layout had not run yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Makes sure the page did grow, since otherwise an unchanged list height would prove nothing.
    QCOMPARE(page->height(), 1200);
    QCOMPARE(view->height(), height);
}

void tst_DependenciesPanel::modelShape()
{
    SessionManager::addProjects({m_a, m_b});
    DependenciesModel model(m_a);
    const QModelIndex b = model.index(0, 0);
    // The model is a flat list: a project row has no children, although the view that shows it is
    // a tree.
    QCOMPARE(model.rowCount(b), 0);
    QCOMPARE(model.columnCount(b), 0);
    QCOMPARE(model.columnCount(), 1);
    QVERIFY(model.flags(b) & Qt::ItemIsEditable);
    QCOMPARE(model.data(b, Qt::DecorationRole).userType(), int(QMetaType::QIcon));
    QVERIFY(!model.data(b, Qt::ToolTipRole).isValid());
    // Only the check state edits anything.
    QVERIFY(!model.setData(b, Qt::Checked, Qt::EditRole));
    QVERIFY(!SessionManager::hasDependency(m_a, m_b));
}

void tst_DependenciesPanel::sessionLoadResetsTheModel()
{
    SessionManager::addProjects({m_a, m_b});
    DependenciesModel model(m_a);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Emits the signal in place of a real session load. The spy was made after the projects were
    // added, so it counts only the reset caused here.
    emit SessionManager::instance()->sessionLoaded("other");
    QCOMPARE(reset.count(), 1);
}

void tst_DependenciesPanel::panelLayout_data()
{
    QTest::addColumn<bool>("cascade");
    QTest::newRow("synchronised") << true;
    QTest::newRow("independent") << false;
}

void tst_DependenciesPanel::panelLayout()
{
    QFETCH(bool, cascade);
    SessionManager::addProjects({m_a, m_b});
    // Set before the widget is made, so this checks that the box picks up the existing state;
    // synchronizeConfiguration checks the other direction.
    SessionManager::setCascadeSetActive(cascade);
    DependenciesWidget widget(m_a);
    auto details = widget.findChild<Utils::DetailsWidget *>();
    auto view = widget.findChild<DependenciesView *>();
    QCheckBox *box = nullptr;
    for (QCheckBox *candidate : widget.findChildren<QCheckBox *>()) {
        if (candidate->text() == "Synchronize configuration")
            box = candidate;
    }
    QVERIFY(details && view && box);
    QCOMPARE(details->state(), Utils::DetailsWidget::NoSummary);
    QVERIFY(view->isHeaderHidden());
    QVERIFY(!view->rootIsDecorated());
    QVERIFY(view->uniformRowHeights());
    QCOMPARE(box->isChecked(), cascade);
}

// On its page the list grows with the projects opened while it is shown.
void tst_DependenciesPanel::heightGrowsWithAddedProjects()
{
    SessionManager::addProjects({m_a, m_b});
    registerProjectSettingsPanels();
    std::unique_ptr<QWidget> page(PanelFactory::factories().last()->createWidget(m_a));
    PanelFactory::destroyFactories();
    auto view = page->findChild<DependenciesView *>();
    QVERIFY(view);
    page->resize(800, 1200);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QTRY_VERIFY(view->height() > 0);
    // B is the only other project so far, and one project still gives the smallest height of two
    // rows. Four more make five others and so five rows, which the page of 1200 pixels has room
    // for.
    const int twoRows = view->height();
    QList<Project *> more;
    for (int i = 0; i < 4; ++i)
        more << new FakeProject(QString("P%1").arg(i));
    SessionManager::addProjects(more);
    // The new height arrives with a later layout pass, so it is waited for. It has to be greater,
    // as an equal height would mean the list kept the size it was first shown with.
    QTRY_VERIFY2(view->height() > twoRows, qPrintable(QString::number(view->height())));
}

// Creates the application object that the widgets need and runs the test slots in the order of
// their declaration.
QTEST_MAIN(tst_DependenciesPanel)

#include "tst_dependenciespanel.moc"
