/*
 * Runs the program inside the test process, waits until the locator field is enabled, photographs
 * the Locator settings page and then runs a shell command through the execute filter. What the
 * callbacks see is gathered in one PageLook, and the checks on it follow after the event loop has
 * ended. The callbacks end the loop with 0 once the command's finished message is there, with 3
 * when no ExecuteFilter is found, and with 2 after 30 seconds.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <core/icore.h>
#include <core/ioutputpane.h>
#include <core/locator/executefilter.h>
#include <core/locator/locatorwidget.h>
#include <core/outputwindow.h>

#include <extensionsystem/pluginmanager.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace Core;
using ExtensionSystem::PluginManager;

namespace {

struct PageLook
{
    // The starting values fail the checks at the end, so a page that was not found cannot pass for
    // one that was.
    bool shown = false;
    QStringList categories;
    QStringList builtIn;
    int refreshInterval = -1;
    QString messages;
};

// Gives an empty string as long as no matching pane with an OutputWindow exists, so it can be
// polled.
QString generalMessages()
{
    for (IOutputPane *pane : PluginManager::objectsOfType<IOutputPane>()) {
        if (pane->displayName() == QLatin1String("General Messages")) {
            if (auto view = qobject_cast<OutputWindow *>(pane->outputWidget(nullptr)))
                return view->toPlainText();
        }
    }
    return QString();
}

// Opens Tools > Options at the Locator page, notes and photographs it.
void lookAtLocatorPage(PageLook *look, const QString &shotPath)
{
    // Queued before the dialog opens because the dialog is modal: the lambda has to run while it
    // is up, not after the call below returns.
    QTimer::singleShot(300, qApp, [look, shotPath] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto list = dialog->findChild<QTreeView *>(QLatin1String("filterList"));
        auto interval = dialog->findChild<QSpinBox *>(QLatin1String("refreshInterval"));
        if (list && interval && list->isVisible()) {
            look->shown = true;
            QAbstractItemModel *model = list->model();
            for (int row = 0; row < model->rowCount(); ++row)
                look->categories.append(model->index(row, 0).data().toString());
            // The filters are child rows of the first category, so the loop below passes this
            // index as the parent.
            const QModelIndex builtIn = model->index(0, 0);
            for (int row = 0; row < model->rowCount(builtIn); ++row)
                look->builtIn.append(model->index(row, 0, builtIn).data().toString());
            look->refreshInterval = interval->value();
            dialog->grab().save(shotPath);
        }
        // Done even when the page was not found, as a dialog left open would hold up the test.
        dialog->reject();
    });
    ICore::showOptionsDialog("Locator");
}

} // namespace

// Starts the whole program in this process, shows the Locator settings page
// and runs "!echo hi".
class tst_LocatorPageShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageAndExecuteFilter();

private:
    QTemporaryDir m_root;
};

void tst_LocatorPageShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_LocatorPageShot::pageAndExecuteFilter()
{
    const QString shotPath = m_root.filePath("locatorpage.png");
    PageLook look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_locatorpageshot", {"-settingspath", m_root.filePath("settings")}, [&] {
            QObject::connect(ICore::instance(), &ICore::coreOpened, qApp, [&] {
                auto widget = ICore::mainWindow()->findChild<Internal::LocatorWidget *>();
                auto poll = new QTimer(qApp);
                // widget and poll are copied because they are locals of a handler that has
                // returned by the first tick; look and shotPath outlive the run.
                QObject::connect(poll, &QTimer::timeout, qApp, [&, widget, poll] {
                    if (!widget || !widget->isEnabled())
                        return;
                    // Stopped before the page opens: timers go on firing under a modal dialog, and
                    // another tick would open the page again.
                    poll->stop();
                    lookAtLocatorPage(&look, shotPath);
                    auto execute = PluginManager::objectsOfType<Internal::ExecuteFilter>().value(0);
                    if (!execute) {
                        QCoreApplication::exit(3);
                        return;
                    }
                    execute->accept(LocatorFilterEntry(execute, "echo hi", QVariant()));
                    auto wait = new QTimer(qApp);
                    // The command's output arrives through the event loop, so the pane is read
                    // every 50 ms until the closing message appears.
                    QObject::connect(wait, &QTimer::timeout, qApp, [&look, wait] {
                        look.messages = generalMessages();
                        if (look.messages.contains("finished.")) {
                            wait->stop();
                            QCoreApplication::exit(0);
                        }
                    });
                    wait->start(50);
                });
                poll->start(50);
            });
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Locator page picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QVERIFY(look.shown);
    QCOMPARE(look.categories, QStringList({"Built-in", "Custom"}));
    QVERIFY2(look.builtIn.contains("Files in File System"), qPrintable(look.builtIn.join(',')));
    QVERIFY(look.builtIn.contains("Execute Custom Commands"));
    QCOMPARE(look.refreshInterval, 60);
    QVERIFY(QFileInfo::exists(shotPath));
    QCOMPARE(look.messages.split('\n'),
             QStringList({"Starting command \"echo hi\".", "hi",
                          "Command \"echo hi\" finished."}));
}

QTEST_APPLESS_MAIN(tst_LocatorPageShot)

#include "tst_locatorpageshot.moc"
