#include "startup.h"

#include <testlib/runvortane.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <cpptools/cpptoolsplugin.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Core;

namespace {

struct Entry
{
    QString text;
    QString shortcut;
    bool visible = false;
    bool enabled = true;
};

struct Look
{
    bool toolsHasCpp = false;
    bool cppEntryEnabled = true;
    QString cppTitle;
    QList<Entry> entries;
    QList<Entry> commands;
    QString picture;
};

Entry entryOf(const QAction *action)
{
    return {action->text(), action->shortcut().toString(), action->isVisible(),
            action->isEnabled()};
}

// Opens Tools and its C++ submenu where a user finds them and paints both
// over the window, as the screen shows them.
void lookAtCppMenu(Look *look, const QString &picturePath)
{
    auto window = qobject_cast<QMainWindow *>(ICore::mainWindow());
    ActionContainer *toolsContainer = ActionManager::actionContainer("Vortane.Menu.Tools");
    ActionContainer *cppContainer = ActionManager::actionContainer("CppTools.Tools.Menu");
    if (!window || !toolsContainer || !cppContainer)
        return;
    QMenu *tools = toolsContainer->menu();
    QMenu *cpp = cppContainer->menu();
    look->toolsHasCpp = tools->actions().contains(cpp->menuAction());
    look->cppEntryEnabled = cpp->menuAction()->isEnabled();
    look->cppTitle = cpp->title();
    for (const char *id : {"CppTools.SwitchHeaderSource", "CppTools.OpenHeaderSourceInNextSplit"}) {
        if (Command *command = ActionManager::command(id))
            look->commands.append(entryOf(command->action()));
    }

    QMenuBar *bar = window->menuBar();
    tools->popup(bar->mapToGlobal(bar->actionGeometry(tools->menuAction()).bottomLeft()));
    const QRect cppEntry = tools->actionGeometry(cpp->menuAction());
    cpp->popup(tools->mapToGlobal(cppEntry.topRight()));
    QCoreApplication::processEvents();
    for (QAction *action : cpp->actions())
        look->entries.append(entryOf(action));

    // The test screen is smaller than the window: the menus are placed as on
    // a large one, and the picture grows where they stand out.
    const QPoint toolsAt = bar->mapTo(window, bar->actionGeometry(tools->menuAction()).bottomLeft());
    const QPoint cppAt = toolsAt + cppEntry.topRight();
    const QRect area = window->rect().united(QRect(cppAt, cpp->sizeHint()));
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, window->grab());
    painter.drawPixmap(toolsAt, tools->grab());
    painter.drawPixmap(cppAt, cpp->grab());
    painter.end();
    if (picture.save(picturePath))
        look->picture = picturePath;
    cpp->hide();
    tools->hide();
}

struct Switching
{
    QString opened;
    QString afterSwitch;
    QStringList visibleAfterSwitch;
    QString afterNextSplit;
    QStringList visibleAfterNextSplit;
    QString picture;
};

QString currentFile()
{
    IDocument *document = EditorManager::currentDocument();
    return document ? document->filePath().toString() : QString();
}

QStringList visibleFiles()
{
    QStringList files;
    for (IEditor *editor : EditorManager::visibleEditors())
        files.append(editor->document()->filePath().toString());
    files.sort();
    return files;
}

// The switches as the C++ editor offers them, on the file opened from the
// command line.
void switchFromOpenedFile(Switching *look, const QString &picturePath)
{
    auto plugin = CppTools::Internal::CppToolsPlugin::instance();
    if (!plugin)
        return;
    look->opened = currentFile();
    plugin->switchHeaderSource();
    look->afterSwitch = currentFile();
    look->visibleAfterSwitch = visibleFiles();
    plugin->switchHeaderSourceInNextSplit();
    look->afterNextSplit = currentFile();
    look->visibleAfterNextSplit = visibleFiles();
    if (ICore::mainWindow()->grab().save(picturePath))
        look->picture = picturePath;
}

} // namespace

// The whole program as a user starts it, with a source file open in the C++
// editor: Tools > C++ shows both switches first with their shortcuts,
// enabled; they open the header, then the source in a new split.
class tst_CppMenuShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cppMenuAndSwitching();

private:
    QTemporaryDir m_root;
};

void tst_CppMenuShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_CppMenuShot::cppMenuAndSwitching()
{
    const QString source = m_root.filePath("src/foo.cpp");
    const QString header = m_root.filePath("src/foo.h");
    QVERIFY(QDir().mkpath(m_root.filePath("src")));
    for (const QString &file : {source, header}) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("int foo();\n");
    }

    Look look;
    Switching switching;
    const QString picturePath = m_root.filePath("cppmenu.png");
    const QString switchedPath = m_root.filePath("switched.png");
    const int exitCode = TestLib::runVortaneWith(
        "tst_cppmenushot", {"-settingspath", m_root.filePath("settings"), source}, [&] {
            TestLib::afterStartUp(200, [&] {
                lookAtCppMenu(&look, picturePath);
                switchFromOpenedFile(&switching, switchedPath);
                ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(2); });
        });
    qInfo().noquote() << "picture:" << look.picture;
    qInfo().noquote() << "picture:" << switching.picture;

    QCOMPARE(exitCode, 0);
    QVERIFY(look.toolsHasCpp);
    QCOMPARE(look.cppTitle, QString("&C++"));
    // The source opens in the C++ editor, whose context the switches need;
    // the C++ editor's own entries follow them.
    QVERIFY(look.cppEntryEnabled);
    QVERIFY(look.entries.size() > 2);
    const QStringList texts{"Switch Header/Source", "Open Corresponding Header/Source in Next Split"};
    const QStringList shortcuts{QKeySequence(Qt::Key_F4).toString(),
                                QKeySequence(Qt::CTRL + Qt::Key_E, Qt::Key_F4).toString()};
    for (int i = 0; i < 2; ++i) {
        const Entry &entry = look.entries.at(i);
        QCOMPARE(entry.text, texts.at(i));
        QCOMPARE(entry.shortcut, shortcuts.at(i));
        QVERIFY(entry.visible);
        QVERIFY(entry.enabled);
        QCOMPARE(look.commands.value(i).text, entry.text);
    }
    QVERIFY(!look.picture.isEmpty());

    // The switch replaces the editor in its split, the other one opens
    // beside it.
    QCOMPARE(switching.opened, source);
    QCOMPARE(switching.afterSwitch, header);
    QCOMPARE(switching.visibleAfterSwitch, QStringList{header});
    QCOMPARE(switching.afterNextSplit, source);
    QCOMPARE(switching.visibleAfterNextSplit, (QStringList{source, header}));
    QVERIFY(!switching.picture.isEmpty());
}

QTEST_APPLESS_MAIN(tst_CppMenuShot)

#include "tst_cppmenushot.moc"
