#include "messageboxes.h"
#include "startup.h"

#include <testlib/assistenvironment.h>
#include <testlib/benchreport.h>
#include <testlib/runvortane.h>
#include <testlib/textdocumentcppeditorhandle.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>

#include <cpptools/cppcompletionassistprovider.h>
#include <cpptools/cppmodelmanager.h>

#include <texteditor/basetexteditor.h>
#include <texteditor/codeassist/codeassistant.h>
#include <texteditor/codeassist/genericproposalwidget.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <utils/faketooltip.h>

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace TextEditor;

namespace {

const char source[] =
        "struct Point {\n"
        "    int x;\n"
        "    int y;\n"
        "    double length() const;\n"
        "    void moveBy(int dx, int dy);\n"
        "};\n"
        "int g(int b, int c);\n"
        "void f(int a, int middle, int last);\n"
        "void use(Point obj)\n"
        "{\n"
        "    obj.\n"
        "}\n"
        "void call(int a, int b, int c)\n"
        "{\n"
        "    f(a, g(b, c),\n"
        "}\n";

void moveToEndOfLine(TextEditorWidget *widget, const QString &lineText)
{
    QTextCursor cursor = widget->document()->find(lineText);
    cursor.clearSelection();
    widget->setTextCursor(cursor);
}

template <typename Popup>
QWidget *waitForPopup()
{
    QWidget *popup = nullptr;
    TestLib::waitUntil([&popup] {
        popup = TestLib::shownPopup<Popup>();
        return popup != nullptr;
    }, 20000);
    return popup;
}

} // namespace

// Starts the whole program, asks the built-in code model for completions in a
// C++ editor over a file and grabs the list after "obj." and the call hint
// of f with its third argument current.
class tst_CppCompletionShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listAndHint();

private:
    QTemporaryDir m_root;
};

void tst_CppCompletionShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
    // A start-up that fails says why instead of waiting for a click.
    MessageBoxHooks hooks;
    hooks.criticalBox = hooks.preformattedBox = [](const QString &text) {
        qWarning().noquote() << text;
    };
    setMessageBoxHooks(hooks);
}

struct Look
{
    bool plainEditorHasCppProvider = false;
    bool listShown = false;
    QStringList listItems;
    bool listSaved = false;
    bool hintShown = false;
    QString hintText;
    bool hintSaved = false;
};

void tst_CppCompletionShot::listAndHint()
{
    const QString filePath = m_root.filePath("main.cpp");
    {
        QFile file(filePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(source);
    }
    const QString listPath = m_root.filePath("list.png");
    const QString hintPath = m_root.filePath("hint.png");
    Look look;

    const int exitCode = TestLib::runVortaneWith(
        "tst_cppcompletionshot", {"-settingspath", m_root.filePath("settings"), filePath}, [&] {
            TestLib::afterStartUp(200, [&] {
                CppTools::CppCompletionAssistProvider *provider
                        = CppTools::CppModelManager::instance()->completionAssistProvider();
                if (auto opened = qobject_cast<BaseTextEditor *>(
                            Core::EditorManager::currentEditor())) {
                    look.plainEditorHasCppProvider = provider
                            && opened->textDocument()->completionAssistProvider() == provider;
                }
                Core::EditorManager::closeAllEditors(false);

                // The editor that the C++ editor will be: a registered document
                // whose processor the code model's back end makes.
                TestLib::TextDocumentCppEditorHandle handle(filePath, QString::fromUtf8(source));
                handle.textDocument()->setId("CppEditor.C++Editor");
                handle.textDocument()->setCompletionAssistProvider(provider);
                // A plain editor widget: the C++ provider makes the request.
                auto widget = std::make_unique<TextEditorWidget>();
                widget->setTextDocument(TextDocumentPtr(handle.textDocument(),
                                                        [](TextDocument *) {}));
                widget->resize(520, 340);
                widget->show();
                widget->activateWindow();
                widget->setFocus();
                // Only the editor factory binds a widget's own assistant.
                auto assistant = std::make_unique<CodeAssistant>();
                assistant->configure(widget.get());
                if (QTest::qWaitForWindowExposed(widget.get())) {
                    moveToEndOfLine(widget.get(), "    obj.");
                    assistant->invoke(Completion);
                    if (QWidget *popup = waitForPopup<GenericProposalWidget>()) {
                        look.listShown = true;
                        if (auto view = popup->findChild<QAbstractItemView *>()) {
                            for (int row = 0; row < view->model()->rowCount(); ++row)
                                look.listItems.append(
                                            view->model()->index(row, 0).data().toString());
                        }
                        look.listSaved = popup->grab().save(listPath);
                    }
                    // A fresh assistant: the list, which keeps no keyboard grab
                    // offscreen, goes with the old one.
                    assistant = std::make_unique<CodeAssistant>();
                    assistant->configure(widget.get());
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

                    moveToEndOfLine(widget.get(), "    f(a, g(b, c),");
                    assistant->invoke(Completion);
                    if (QWidget *hint = waitForPopup<Utils::FakeToolTip>()) {
                        look.hintShown = true;
                        // The hint follows the typing.
                        QTest::keyClick(widget.get(), Qt::Key_Space);
                        for (QLabel *label : hint->findChildren<QLabel *>()) {
                            if (label->textFormat() == Qt::RichText)
                                look.hintText = label->text();
                        }
                        look.hintSaved = hint->grab().save(hintPath);
                    }
                    QTest::keyClick(widget.get(), Qt::Key_Escape);
                }
                assistant.reset();
                widget.reset();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                Core::ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            QTimer::singleShot(120000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "picture:" << listPath;
    qInfo().noquote() << "picture:" << hintPath;
    qInfo() << "A plain text editor on a C++ file has the C++ provider:"
            << look.plainEditorHasCppProvider;
    QCOMPARE(exitCode, 0);
    QVERIFY(look.listShown);
    QVERIFY(look.listSaved);
    QVERIFY2(look.listItems.contains("x") && look.listItems.contains("moveBy")
                 && look.listItems.contains("length"),
             qPrintable(look.listItems.join(", ")));
    QVERIFY(!look.listItems.contains("use"));
    QVERIFY(look.hintShown);
    QVERIFY(look.hintSaved);
    QVERIFY2(look.hintText.contains("<b>int last</b>"), qPrintable(look.hintText));
}

QTEST_APPLESS_MAIN(tst_CppCompletionShot)

#include "tst_cppcompletionshot.moc"
