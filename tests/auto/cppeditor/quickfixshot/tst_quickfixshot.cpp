/*
 * Runs the whole application inside the test process on a small source file that uses QString
 * without an include, and records what the quick-fix popup offers. lookAtIncludeOffers does the
 * work while the application's event loop runs and puts its findings into a PopupLook, which the
 * test function checks after the application has exited. The order matters: the fake headers must
 * be indexed and the editor's semantic info valid before the popup is triggered, and the project
 * must be taken out of the model manager before it is destroyed.
 */
#include "startup.h"

#include <cppeditor/cppeditorwidget.h>
#include <cpptools/cppclassesfilter.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/projectinfo.h>
#include <cpptools/projectpart.h>

#include <testlib/editorpixels.h>
#include <testlib/fakeproject.h>
#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <extensionsystem/pluginmanager.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/codeassist/genericproposalwidget.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFutureInterface>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace Core;

namespace {

const char sample[] =
    "void greet()\n"
    "{\n"
    "    QString greeting;\n"
    "}\n";

// Carries the findings out of the running application. An empty failure means that no step gave up
// early; otherwise it names the step that did, and the fields filled after that step keep their
// empty defaults.
struct PopupLook
{
    QString failure;
    QString shortcut;
    QStringList entries;
    QString textAfter;
    QString textAfterApply;
    // Path of the saved picture, or empty when saving failed.
    QString shot;
};

bool writeFile(const QString &fileName, const QByteArray &contents)
{
    // The result of mkpath needs no check here: if the folder is missing, open fails and the
    // function returns false. A short write counts as a failure too.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// Finds the popup by type among the top-level windows, since the editor hands out no pointer to it
// here. The visibility test skips a popup that is already hidden but not yet deleted. Returns null
// when none is shown, which lets callers poll it.
QWidget *shownProposalWidget()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<TextEditor::GenericProposalWidget *>(widget) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

bool classesFilterKnows(const QString &className)
{
    const QList<CppTools::CppClassesFilter *> filters
        = ExtensionSystem::PluginManager::objectsOfType<CppTools::CppClassesFilter>();
    // No filter counts as "not known", so a caller that polls simply goes on waiting.
    if (filters.isEmpty())
        return false;
    QFutureInterface<Core::LocatorFilterEntry> future;
    return !filters.first()->matchesFor(future, className).isEmpty();
}

// The fake Qt headers join the code model through a project part whose
// include paths are their folders; then Alt+Return on the undeclared class.
PopupLook lookAtIncludeOffers(TestLib::FakeProject *project, const QString &root,
                              const QString &shotPath)
{
    // Filled step by step; each early return hands back what was gathered so far together with the
    // failure.
    PopupLook look;
    const QString coreFolder = root + "/include/QtCore";
    CppTools::ProjectPart::Ptr part(new CppTools::ProjectPart);
    part->displayName = "qtcore";
    // Just a path: the test writes the two headers and the source file, but no project file.
    part->projectFile = root + "/qtcore.pro";
    for (const char *header : {"qstring.h", "QString"}) {
        // The kind is given explicitly, as the header named QString has no suffix to tell it from.
        part->files.append(CppTools::ProjectFile(coreFolder + '/' + header,
                                                 CppTools::ProjectFile::CXXHeader));
    }
    using HeaderPath = CppTools::ProjectPart::HeaderPath;
    // The expected entries name the headers relative to the QtCore folder, as in <qstring.h>, so
    // that folder has to be an include path itself and not just its parent.
    part->headerPaths << HeaderPath(root + "/include", HeaderPath::IncludePath)
                      << HeaderPath(coreFolder, HeaderPath::IncludePath);
    CppTools::ProjectInfo info(project);
    info.appendProjectPart(part);
    info.finish();
    CppTools::CppModelManager::instance()->updateProjectInfo(info).waitForFinished();
    // waitForFinished blocks without running this thread's event loop, so results delivered
    // through events arrive during this wait, which does process them.
    if (!QTest::qWaitFor([] { return classesFilterKnows("QString"); }, 60000)) {
        look.failure = "QString was not indexed";
        return look;
    }

    auto editor = qobject_cast<TextEditor::BaseTextEditor *>(EditorManager::currentEditor());
    auto widget = editor ? qobject_cast<CppEditor::Internal::CppEditorWidget *>(
                               editor->editorWidget()) : nullptr;
    if (!widget) {
        look.failure = "no C++ editor is current";
        return look;
    }
    if (!QTest::qWaitFor([widget] { return widget->isSemanticInfoValid(); }, 60000)) {
        look.failure = "no semantic info";
        return look;
    }
    QTextCursor cursor = widget->textCursor();
    // Puts the cursor inside the class name: in the sample "QString" starts at offset 19, so the
    // cursor lands at 22, between "QSt" and "ring". textCursor() returns a copy, so the move takes
    // effect with setTextCursor.
    cursor.setPosition(widget->document()->toPlainText().indexOf("QString") + 3);
    widget->setTextCursor(cursor);
    widget->setFocus();

    Command *command = ActionManager::command("TextEditor.QuickFix");
    if (!command) {
        look.failure = "no quick-fix command";
        return look;
    }
    // toString() gives the portable form by default, so the comparison with "Alt+Return" does not
    // depend on the platform or the language.
    look.shortcut = command->keySequence().toString();
    // What the shortcut triggers; a key event would need an active window.
    command->action()->trigger();
    if (!QTest::qWaitFor([] { return shownProposalWidget() != nullptr; }, 30000)) {
        look.failure = "no popup";
        return look;
    }
    QWidget *popup = shownProposalWidget();
    // Read from the model behind the list view. Without a list view the entries stay empty, and
    // the checks in the test function fail.
    if (auto list = popup->findChild<QListView *>()) {
        for (int row = 0; row < list->model()->rowCount(); ++row)
            look.entries << list->model()->index(row, 0).data(Qt::DisplayRole).toString();
    }

    // The popup drawn where it stands over the editor's text.
    const QImage text = TestLib::grabViewport(*widget);
    const QPixmap popupPicture = popup->grab();
    // Popup position in viewport coordinates, the same origin as the grabbed text.
    const QPoint popupAt = popup->pos() - widget->viewport()->mapToGlobal(QPoint(0, 0));
    // Large enough for both pictures: with text 400 wide and a popup 200 wide at x 350, the image
    // becomes 550 wide.
    QImage image(qMax(text.width(), popupAt.x() + popupPicture.width()),
                 qMax(text.height(), popupAt.y() + popupPicture.height()),
                 QImage::Format_RGB32);
    // A new QImage holds uninitialized pixels, and the two pictures need not cover all of it.
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.drawImage(0, 0, text);
        painter.drawPixmap(popupAt, popupPicture);
    }
    look.shot = image.save(shotPath) ? shotPath : QString();

    // The assistant lets go of a popup once it is deleted, as between two
    // key presses.
    const QPointer<QWidget> closing(popup);
    QTest::keyClick(popup, Qt::Key_Escape);
    QTest::qWaitFor([closing] { return closing.isNull(); }, 30000);
    look.textAfter = widget->document()->toPlainText();

    // Return applies the first entry.
    command->action()->trigger();
    if (!QTest::qWaitFor([] { return shownProposalWidget() != nullptr; }, 30000)) {
        look.failure = "no popup the second time";
        return look;
    }
    // The list has the keys while the popup is open.
    QWidget *list = shownProposalWidget()->findChild<QListView *>();
    // Falls back to the popup itself when it has no list view.
    QTest::keyClick(list ? list : shownProposalWidget(), Qt::Key_Return);
    // The entry may be applied through later events, so the text is polled. After a timeout the
    // unchanged text is recorded, and the comparison in the test function reports it.
    QTest::qWaitFor([widget] {
        return widget->document()->toPlainText().startsWith("#include");
    }, 30000);
    look.textAfterApply = widget->document()->toPlainText();
    return look;
}

} // namespace

// Starts the whole program in this process on a file that uses a class no
// include declares, and looks at the refactoring popup.
class tst_QuickFixShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void undeclaredQtClassOffersBothIncludes();

private:
    QTemporaryDir m_root;
};

void tst_QuickFixShot::initTestCase()
{
    // Set before the application starts, so that the standard paths point to test locations and
    // not to the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_QuickFixShot::undeclaredQtClassOffersBothIncludes()
{
    const QString root = m_root.path();
    QVERIFY(writeFile(root + "/include/QtCore/qstring.h",
                      "class QString\n{\npublic:\n    QString();\n};\n"));
    QVERIFY(writeFile(root + "/include/QtCore/QString", "#include \"qstring.h\"\n"));
    const QString fileName = root + "/src/greet.cpp";
    QVERIFY(writeFile(fileName, sample));

    // Outlives the run: the model manager keeps a pointer to it until the
    // project is removed.
    auto project = std::make_unique<TestLib::FakeProject>("qtcore");
    // Declared outside the callbacks, which fill it by reference, so that it can still be read
    // after the run.
    PopupLook look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_quickfixshot", {"-settingspath", m_root.filePath("settings"), fileName}, [&] {
            TestLib::afterStartUp(200, [&] {
                look = lookAtIncludeOffers(project.get(), root, m_root.filePath("quickfix.png"));
                // Called by name through the meta-object system, which compares the argument type
                // as text; the type in Q_ARG must therefore be spelled as in the slot's signature.
                QMetaObject::invokeMethod(CppTools::CppModelManager::instance(),
                                          "onAboutToRemoveProject",
                                          Q_ARG(ProjectExplorer::Project *, project.get()));
                EditorManager::closeAllEditors(false);
                ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            // Ends a run that hangs after three minutes with code 2, which the exit code
            // comparison below rejects.
            QTimer::singleShot(180000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "quick-fix popup picture:" << look.shot << "entries:" << look.entries;
    QCOMPARE(exitCode, 0);
    // Checked ahead of the recorded values, so that a step that gave up is reported by name and
    // not as a wrong shortcut or a missing entry.
    QVERIFY2(look.failure.isEmpty(), qPrintable(look.failure));
    QCOMPARE(look.shortcut, QString("Alt+Return"));
    QVERIFY(look.entries.contains("Add #include <qstring.h>"));
    QVERIFY(look.entries.contains("Add #include <QString>"));
    // Two headers lead to the class, so an offer could turn up twice; contains() alone would not
    // notice.
    QCOMPARE(look.entries.count("Add #include <qstring.h>"), 1);
    QCOMPARE(look.entries.count("Add #include <QString>"), 1);
    // Looking closes the popup without applying anything.
    QCOMPARE(look.textAfter, QString(sample));
    // "Add #include " is 13 characters long, so mid(13) leaves the bracketed name. If the first
    // entry is "Add #include <qstring.h>", the text must begin with "#include <qstring.h>" and a
    // blank line, followed by the unchanged sample.
    QCOMPARE(look.textAfterApply, QString("#include " + look.entries.value(0).mid(13) + "\n\n"
                                          + sample));
    QVERIFY(!look.shot.isEmpty());
}

// No application object is created here, because the program started in this process brings its
// own and Qt allows one at a time.
QTEST_APPLESS_MAIN(tst_QuickFixShot)

#include "tst_quickfixshot.moc"
