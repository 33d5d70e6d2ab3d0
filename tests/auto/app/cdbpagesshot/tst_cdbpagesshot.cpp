/*
 * Opens the options dialog of a complete program started in this process, and records the texts of
 * two tabs and the result of a nested dialog. Modal dialogs block the code that opens them, so a
 * polling timer is armed before each one and does its work from inside the dialog's event loop.
 * All findings go into one PagesLook, which is checked after the program has ended. The options
 * dialog is cancelled at the end, so the inserted paths stay out of the settings.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <core/icore.h>
#include <debugger/cdb/cdbbreakeventwidget.h>
#include <debugger/cdb/cdbsymbolpathlisteditor.h>
#include <debugger/cdb/symbolpathsdialog.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace Debugger::Internal;

namespace {

// Every default fails a check in pages(), so a step that was not reached cannot pass unnoticed.
struct PagesLook
{
    bool dialogShown = false;
    QStringList tabs;
    QString firstTab;
    QStringList events;
    QStringList buttons;
    bool setUpShown = false;
    QStringList symbolPaths;
    bool shotsSaved = false;
};

QString shotPath(const QString &name)
{
    // Beside the test program, in the build tree, for a person to look at.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name);
}

// Returns the first visible child of that class, or null. The dialog can hold widgets of the same
// class on pages that are not shown, and those must not be picked.
template <class Widget>
Widget *visibleChild(QWidget *parent)
{
    for (Widget *widget : parent->findChildren<Widget *>()) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Runs act on the first modal dialog of that class to come up, then stops
// looking; the modal dialogs below it do not count.
template <class Dialog>
void onModal(const std::function<void(Dialog *)> &act)
{
    auto timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // The cast doubles as the filter: while Options is the active modal dialog, a wait for
        // SymbolPathsDialog gets null here and keeps polling every 10 ms.
        auto dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before act runs, because act may open another dialog whose event loop would let
        // the timer fire again. deleteLater() is needed as this code runs inside the timer's own
        // signal.
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

// The texts of the visible buttons, top to bottom.
QStringList buttonColumn(QWidget *parent)
{
    QList<QPushButton *> buttons;
    for (QPushButton *button : parent->findChildren<QPushButton *>()) {
        if (button->isVisible())
            buttons << button;
    }
    // findChildren() follows the object tree and not the screen. The positions are mapped to the
    // common parent, since buttons may sit in different containers and their own y values would
    // not compare.
    std::sort(buttons.begin(), buttons.end(), [parent](QPushButton *a, QPushButton *b) {
        return a->mapTo(parent, QPoint()).y() < b->mapTo(parent, QPoint()).y();
    });
    QStringList texts;
    for (QPushButton *button : qAsConst(buttons))
        texts << button->text();
    return texts;
}

// Needs the tab widget of the open dialog. If the editor or its button is missing it returns
// early, and the fields left at their defaults make pages() fail.
void lookAtPaths(QDialog *dialog, QTabWidget *tabs, PagesLook *look)
{
    // The tab has to be in front first, because visibleChild() below finds only an editor that is
    // on show.
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == QLatin1String("CDB Paths"))
            tabs->setCurrentIndex(i);
    }
    auto editor = visibleChild<CdbSymbolPathListEditor>(dialog);
    if (!editor)
        return;
    look->buttons = buttonColumn(editor);
    QPushButton *setUp = nullptr;
    for (QPushButton *button : editor->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Set up Symbol Paths..."))
            setUp = button;
    }
    if (!setUp)
        return;
    bool setUpShot = false;
    // Armed before the click, which is expected to return once the nested dialog is closed.
    // Therefore the reference to setUpShot stays valid, and pathList() afterwards already contains
    // what Ok inserted.
    onModal<SymbolPathsDialog>([look, &setUpShot](SymbolPathsDialog *setUpDialog) {
        look->setUpShown = true;
        setUpShot = setUpDialog->grab().save(shotPath(QLatin1String("cdbsymbolpathsdialog.png")));
        setUpDialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    setUp->click();
    look->symbolPaths = editor->pathList();
    // One picture that could not be saved turns the flag false for good; after that the last
    // picture is not even taken.
    look->shotsSaved = look->shotsSaved && setUpShot
                       && dialog->grab().save(shotPath(QLatin1String("cdbpathspage.png")));
}

void lookAtPages(PagesLook *look)
{
    onModal<QDialog>([look](QDialog *dialog) {
        look->dialogShown = true;
        dialog->resize(1000, 760);
        auto tabs = visibleChild<QTabWidget>(dialog);
        auto events = visibleChild<CdbBreakEventWidget>(dialog);
        if (tabs && events) {
            for (int i = 0; i < tabs->count(); ++i)
                look->tabs << tabs->tabText(i);
            // Read before lookAtPaths() switches tabs, so that it names the tab the dialog opened
            // with.
            look->firstTab = tabs->tabText(tabs->currentIndex());
            for (QCheckBox *box : events->findChildren<QCheckBox *>()) {
                if (box->isVisible())
                    look->events << box->text();
            }
            look->shotsSaved = dialog->grab().save(shotPath(QLatin1String("cdbpage.png")));
            lookAtPaths(dialog, tabs, look);
        }
        // Cancel: nothing of this reaches the settings.
        dialog->reject();
    });
    // Comes after onModal(), as this call holds control while the dialog is open.
    Core::ICore::showOptionsDialog("F.Debugger.Cda");
}

} // namespace

// Starts the whole program in this process and looks at the two CDB pages
// of Options > Debugger, and at what Set up Symbol Paths inserts.
class tst_CdbPagesShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pages();

private:
    QTemporaryDir m_root;
};

void tst_CdbPagesShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_CdbPagesShot::pages()
{
    PagesLook look;
    QString defaultCache;
    QString shotFolder;
    const int exitCode = TestLib::runVortaneUntilOpened(
        "tst_cdbpagesshot", m_root.filePath("settings"), [&] {
            // Both values are worked out while the program runs, since they are needed again after
            // its application object is gone.
            defaultCache = CdbSymbolPathListEditor::defaultSymbolCache();
            shotFolder = shotPath(QString());
            lookAtPages(&look);
        });

    qInfo().noquote() << "Pictures cdbpage.png, cdbpathspage.png and cdbsymbolpathsdialog.png in"
                      << shotFolder;
    QCOMPARE(exitCode, 0);
    QVERIFY(look.dialogShown);
    QVERIFY2(look.tabs.contains("CDB") && look.tabs.contains("CDB Paths"),
             qPrintable(look.tabs.join(',')));
    QCOMPARE(look.firstTab, QString("CDB"));
    // The comparison includes the order, so a reordered or renamed box fails as well as a missing
    // one.
    QCOMPARE(look.events, QStringList({"C++ exception", "Thread creation", "Thread exit",
                                       "Load module:", "Unload module:", "Output:"}));
    QCOMPARE(look.buttons, QStringList({"Insert...", "Set up Symbol Paths...",
                                        "Insert Symbol Cache...", "Insert Symbol Server...",
                                        "Delete Line", "Clear"}));
    QVERIFY(look.setUpShown);
    QCOMPARE(look.symbolPaths,
             QStringList({"cache*" + defaultCache,
                          "srv*" + CdbSymbolPathListEditor::symbolServerAddress()}));
    QVERIFY(look.shotsSaved);
}

QTEST_APPLESS_MAIN(tst_CdbPagesShot)

#include "tst_cdbpagesshot.moc"
