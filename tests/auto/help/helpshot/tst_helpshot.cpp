// The running program with a help file registered: the Help mode with its side
// bar and tool bar, the help index in the locator, and F1 in an editor showing
// the page beside it. The pictures helpmode.png, helplocator.png and
// helpbeside.png are saved beside the test.

#include <auto/help/runninghelp.h>
#include <help/centralwidget.h>
#include <help/helpplugin.h>
#include <help/helpviewer.h>
#include <help/localhelpmanager.h>

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/helpmanager.h>
#include <core/icore.h>
#include <core/imode.h>
#include <core/locator/locatormanager.h>
#include <core/locator/locatorwidget.h>
#include <core/modemanager.h>
#include <core/rightpane.h>
#include <core/sidebar.h>
#include <utils/fancylineedit.h>

#include <testlib/insidevortane.h>
#include <testlib/requiretool.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace Core;
using namespace Help::Internal;

class tst_HelpShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void helpMode();
    void locator();
    void contextHelpBesideEditor();

private:
    // The main window, with the popup drawn where it is.
    static void save(const QString &name, QWidget *popup = nullptr);

    QTemporaryDir m_dir;
    HelpPlugin *m_plugin = nullptr;
};

const char pageUrl[] = "qthelp://org.qt-project.qtcore.570/doc/index.html#qstring";

void tst_HelpShot::save(const QString &name, QWidget *popup)
{
    QTest::qWait(200);
    QWidget *window = ICore::mainWindow();
    QPixmap picture = window->grab();
    if (popup && popup != window) {
        QPainter painter(&picture);
        painter.drawPixmap(window->mapFromGlobal(popup->mapToGlobal(QPoint())), popup->grab());
    }
    const QString shot = QCoreApplication::applicationDirPath() + '/' + name;
    QVERIFY(picture.save(shot));
    qInfo().noquote() << "picture:" << shot;
}

void tst_HelpShot::initTestCase()
{
    QVERIFY(m_dir.isValid());
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
    m_plugin = runningHelpPlugin();
    QVERIFY(m_plugin);
    const QString qch = buildKeywordDoc(m_dir.path(), "org.qt-project.qtcore.570", "QString",
                                        "qstring");
    QVERIFY(!qch.isEmpty());
    HelpManager::registerDocumentation({qch});
    QTRY_COMPARE_WITH_TIMEOUT(HelpManager::registeredNamespaces().size(), 1, 30000);

    QWidget *window = ICore::mainWindow();
    window->resize(1400, 800);
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

// Side bar, tool bar with Home, Back, Forward, Add Bookmark, the pages and
// filter boxes and the page of the first start.
void tst_HelpShot::helpMode()
{
    ModeManager::activateMode("Help");
    CentralWidget *central = m_plugin->centralWidget();
    QVERIFY(central);
    QTRY_VERIFY(central->isVisible());
    auto sideBar = central->findChild<Core::SideBar *>();
    QVERIFY(sideBar);
    QVERIFY(sideBar->isVisible());

    QStringList buttons;
    for (QToolButton *button : central->findChildren<QToolButton *>()) {
        if (button->isVisible() && button->defaultAction())
            buttons << button->defaultAction()->text();
    }
    for (const char *text : {"Home", "Back", "Forward", "Add Bookmark"})
        QVERIFY2(buttons.contains(text), qPrintable(buttons.join(", ")));
    int boxes = 0;
    for (QComboBox *box : central->findChildren<QComboBox *>())
        boxes += box->isVisible() && !sideBar->isAncestorOf(box);
    QVERIFY(boxes >= 2);
    QVERIFY(central->currentViewer());
    save("helpmode.png");
}

// "? " asks the help index; the keyword is offered and opens its page.
void tst_HelpShot::locator()
{
    auto widget = ICore::mainWindow()->findChild<Internal::LocatorWidget *>();
    QVERIFY(widget);
    LocatorManager::show("? QStr");
    QCOMPARE(widget->lineEdit()->text(), QString("? QStr"));
    QAbstractItemModel *model = widget->model();
    QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() > 0, 10000);
    QCOMPARE(model->index(0, 0).data().toString(), QString("QString"));
    QVERIFY(widget->completionList()->isVisible());
    save("helplocator.png", widget->completionList()->window());

    // Accepting the one link shows it in the Help mode.
    QTest::keyClick(widget->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(m_plugin->centralWidget()->currentViewer()->source(), QUrl(pageUrl));
}

// The F1 key in a wide editor opens the page in the right pane.
void tst_HelpShot::contextHelpBesideEditor()
{
    QFile text(m_dir.filePath("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("QString name;\n");
    text.close();
    IEditor *editor = EditorManager::openEditor(text.fileName());
    QVERIFY(editor);
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));
    QWidget *editorWidget = editor->widget();
    QTRY_VERIFY(editorWidget->isVisible());
    QVERIFY2(editorWidget->width() >= 800, qPrintable(QString::number(editorWidget->width())));
    editor->setContextHelpId("QString");
    editorWidget->setFocus();
    QTRY_VERIFY(editorWidget->hasFocus());

    QTest::keyClick(editorWidget, Qt::Key_F1);
    QTRY_VERIFY(RightPaneWidget::instance()->isShown());
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));
    HelpWidget *beside = m_plugin->sideBarHelpWidget();
    QVERIFY(beside);
    QTRY_VERIFY(beside->isVisible());
    QCOMPARE(beside->currentViewer()->source(), QUrl(pageUrl));
    save("helpbeside.png");
}

int main(int argc, char **argv)
{
    tst_HelpShot test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_helpshot.moc"
