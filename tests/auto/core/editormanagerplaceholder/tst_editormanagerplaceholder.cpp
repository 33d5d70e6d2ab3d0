/*
 * Checks that the single main editor area moves into the placeholder of whichever mode is
 * activated, and what becomes of the keyboard focus and of the area itself on the way. The
 * managers are built once in initTestCase and shared by the tests. The first test adds the two
 * modes, and the later ones reach them by position in m_modes and rely on their placeholders being
 * in place. Qt Test runs the slots in the order of their declaration, and the tests depend on it:
 * none of the later ones can run without areaFollowsCurrentMode.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>
#include <core/editormanager/editormanagerplaceholder.h>
#include <core/fancytabwidget.h>
#include <core/imode.h>
#include <core/modemanager.h>

#include <extensionsystem/pluginmanager.h>

#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;

class tst_EditorManagerPlaceHolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void areaFollowsCurrentMode();
    void escapeFocusesEditorArea();
    void focusStaysAcrossMove();
    void focusOutsideAreaStays();
    void deletedPlaceHolderKeepsArea();

private:
    IMode *addMode(const char *id, int priority);
    // Searches the page by type, so it needs no stored pointer and also finds a placeholder that
    // was put in later without the layout. The result is null while a page has none.
    EditorManagerPlaceHolder *placeHolderOf(IMode *mode) const;

    // Declared first and so destroyed last: the settings file in it must outlive the plugin
    // manager, which cleanupTestCase leaves to the destructor.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<Internal::FancyTabWidget> m_modeStack;
    std::unique_ptr<ModeManager> m_modeManager;
    std::unique_ptr<DocumentManager> m_documentManager;
    std::unique_ptr<EditorManager> m_editorManager;
    // Index 0 is Edit and index 1 is Debug, in the order areaFollowsCurrentMode adds them.
    QList<IMode *> m_modes;
};

IMode *tst_EditorManagerPlaceHolder::addMode(const char *id, int priority)
{
    auto mode = new IMode;
    mode->setId(id);
    mode->setDisplayName(QString::fromLatin1(id));
    mode->setPriority(priority);
    auto page = new QWidget;
    auto layout = new QVBoxLayout(page);
    layout->addWidget(new EditorManagerPlaceHolder(mode, page));
    mode->setWidget(page);
    // The mode enters the object pool only once its id, priority and page are complete, since
    // others may look at it from then on.
    PluginManager::addObject(mode);
    m_modes.append(mode);
    return mode;
}

EditorManagerPlaceHolder *tst_EditorManagerPlaceHolder::placeHolderOf(IMode *mode) const
{
    return mode->widget()->findChild<EditorManagerPlaceHolder *>();
}

void tst_EditorManagerPlaceHolder::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_actionManager.reset(new ActionManager);
    m_modeStack.reset(new Internal::FancyTabWidget);
    m_modeManager.reset(new ModeManager(nullptr, m_modeStack.get()));
    ModeManager::init();
    m_documentManager.reset(new DocumentManager(nullptr));
    m_editorManager.reset(new EditorManager(nullptr));
    // A widget counts as visible, and can take the focus, only when its window is shown too.
    m_modeStack->show();
}

void tst_EditorManagerPlaceHolder::cleanupTestCase()
{
    // The modes leave the pool while the mode manager still exists. The managers then go in the
    // reverse order of their creation, and the modes themselves are deleted last.
    for (IMode *mode : qAsConst(m_modes))
        PluginManager::removeObject(mode);
    m_editorManager.reset();
    m_documentManager.reset();
    m_modeManager.reset();
    m_modeStack.reset();
    m_actionManager.reset();
    qDeleteAll(m_modes);
}

void tst_EditorManagerPlaceHolder::areaFollowsCurrentMode()
{
    IMode *edit = addMode("Edit", 90);
    IMode *debug = addMode("Debug", 85);
    QWidget *area = Internal::EditorManagerPrivate::mainEditorArea();
    QVERIFY(area);

    ModeManager::activateMode("Edit");
    QCOMPARE(area->parentWidget(), placeHolderOf(edit));
    QVERIFY(area->isVisible());

    ModeManager::activateMode("Debug");
    QCOMPARE(area->parentWidget(), placeHolderOf(debug));
    QVERIFY(area->isVisible());

    // Going back shows that the first placeholder can take the area again after having lost it.
    ModeManager::activateMode("Edit");
    QCOMPARE(area->parentWidget(), placeHolderOf(edit));
}

void tst_EditorManagerPlaceHolder::escapeFocusesEditorArea()
{
    QWidget *area = Internal::EditorManagerPrivate::mainEditorArea();
    IMode *edit = m_modes.first();
    // The line edit shares the Edit page with the placeholder but lies outside the area, so the
    // focus has to cross over for the checks below to hold.
    auto outside = new QLineEdit(edit->widget());
    edit->widget()->layout()->addWidget(outside);
    ModeManager::activateMode("Edit");
    m_modeStack->activateWindow();
    // hasFocus() becomes true only in the active window, so the test waits for that before it
    // moves the focus.
    QVERIFY(QTest::qWaitForWindowActive(m_modeStack.get()));

    outside->setFocus();
    QTRY_VERIFY(outside->hasFocus());
    Internal::EditorManagerPrivate::handleEscapeKey();
    // Without an editor the focus goes into the current view.
    QWidget *view = Internal::EditorManagerPrivate::currentEditorView();
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus == view || view->isAncestorOf(focus));
    QVERIFY(area->isAncestorOf(focus));
    // The page lives on into the later tests and would otherwise keep the extra widget in its
    // layout.
    delete outside;
}

void tst_EditorManagerPlaceHolder::focusStaysAcrossMove()
{
    QWidget *area = Internal::EditorManagerPrivate::mainEditorArea();
    ModeManager::activateMode("Edit");
    m_modeStack->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_modeStack.get()));
    // As in the real modes, focusing a page focuses its editor place, so
    // that the page switch leaves the focus on the area; the move keeps it.
    for (IMode *mode : qAsConst(m_modes))
        mode->widget()->setFocusProxy(placeHolderOf(mode));
    area->setFocus();
    QTRY_VERIFY(area->hasFocus());

    ModeManager::activateMode("Debug");
    QCOMPARE(area->parentWidget(), placeHolderOf(m_modes.at(1)));
    QVERIFY(area->hasFocus());
    ModeManager::activateMode("Edit");
    QCOMPARE(area->parentWidget(), placeHolderOf(m_modes.at(0)));
    QVERIFY(area->hasFocus());
    // The pages are shared, so the proxies must not reach the next test, which needs the focus to
    // stay where it was put.
    for (IMode *mode : qAsConst(m_modes))
        mode->widget()->setFocusProxy(nullptr);
}

// A widget outside the area keeps the focus when the area moves.
void tst_EditorManagerPlaceHolder::focusOutsideAreaStays()
{
    QWidget *area = Internal::EditorManagerPrivate::mainEditorArea();
    ModeManager::activateMode("Edit");
    m_modeStack->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_modeStack.get()));
    area->setFocus();
    QTRY_VERIFY(area->hasFocus());
    // The area still remembers a focus widget of its own after the focus has left it. Moving the
    // focus on the strength of that memory alone would steal it from the line edit.
    QVERIFY(area->focusWidget());
    // A child of the tab widget rather than of a page, so that switching pages does not hide it
    // and take its focus.
    QLineEdit outside(m_modeStack.get());
    outside.show();
    outside.setFocus();
    QTRY_VERIFY(outside.hasFocus());

    ModeManager::activateMode("Debug");
    QCOMPARE(area->parentWidget(), placeHolderOf(m_modes.at(1)));
    QVERIFY(outside.hasFocus());
    ModeManager::activateMode("Edit");
    QVERIFY(outside.hasFocus());
}

void tst_EditorManagerPlaceHolder::deletedPlaceHolderKeepsArea()
{
    // The guarded pointer turns null if the area is deleted along with its placeholder.
    QPointer<QWidget> area = Internal::EditorManagerPrivate::mainEditorArea();
    IMode *edit = m_modes.first();
    ModeManager::activateMode("Edit");
    QCOMPARE(area->parentWidget(), placeHolderOf(edit));

    // One that does not hold the area leaves it where it is.
    IMode *debug = m_modes.at(1);
    delete placeHolderOf(debug);
    QCOMPARE(area->parentWidget(), placeHolderOf(edit));
    QVERIFY(area->isVisible());
    // Gives Debug a placeholder again, as each mode had before.
    new EditorManagerPlaceHolder(debug, debug->widget());

    delete placeHolderOf(edit);
    // The area has to outlive the placeholder holding it: it ends up hidden and without a parent,
    // ready for the next one.
    QVERIFY(area);
    QVERIFY(!area->parentWidget());
    QVERIFY(!area->isVisible());

    // A placeholder created while its mode is current takes the area at once.
    auto replacement = new EditorManagerPlaceHolder(edit, edit->widget());
    QCOMPARE(area->parentWidget(), replacement);
}

QTEST_MAIN(tst_EditorManagerPlaceHolder)

#include "tst_editormanagerplaceholder.moc"
