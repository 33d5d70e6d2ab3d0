/*
 * Runs the whole program in the test process, changes values on three pages of the options dialog,
 * applies them and checks which settings groups were written. A user colour scheme is saved once
 * the core has opened, before the dialog is shown, so that it can appear in the list.
 * lookAtTextEditorPages() records its findings in a PagesLook, and the test compares them after
 * the program has ended.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <core/icore.h>

#include <texteditor/colorscheme.h>
#include <texteditor/fontsettings.h>
#include <texteditor/texteditorsettings.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Core;

namespace {

// The defaults double as failure values: if the dialog or its tabs aren't found, the lists stay
// empty and the zooms stay at -1, and the comparisons fail.
struct PagesLook
{
    QStringList tabs;
    QStringList schemes;
    QString settingsFile;
    int storedZoom = -1;
    // The zoom held in memory by the settings object, as opposed to storedZoom, which is read back
    // from the settings store.
    int hubZoom = -1;
    QStringList groups;
};

// Searches all levels below parent and gives null if no object has both this name and this type,
// so callers test the result.
template <typename T>
T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

// A tab's label as it reads on the screen.
QString shownText(QTabWidget *tabs, int index)
{
    return tabs->tabText(index).replace("&&", "&");
}

// A click toggles the box, so the value changes whatever it was before. A missing box is passed
// over here and shows up later as a settings group that wasn't written.
void clickBox(QWidget *parent, const char *name)
{
    if (auto box = child<QAbstractButton>(parent, name))
        box->click();
}

// Shows the Text Editor category, edits a value on three of its pages,
// applies, notes what was written and closes the dialog.
void lookAtTextEditorPages(PagesLook *look, const QString &shotPath)
{
    // Queued before the dialog is opened, because showOptionsDialog() keeps control until the
    // dialog closes. The lambda runs from the dialog's own event loop.
    QTimer::singleShot(300, qApp, [look, shotPath] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QTabWidget *tabs = nullptr;
        // The dialog may hold tab widgets of other categories. The right one is visible and has
        // "Font & Colors" as its first tab; count() is checked before that tab is read.
        for (QTabWidget *candidate : dialog->findChildren<QTabWidget *>()) {
            if (candidate->isVisible() && candidate->count()
                && shownText(candidate, 0) == "Font & Colors") {
                tabs = candidate;
            }
        }
        if (!tabs) {
            // Closing the dialog lets showOptionsDialog() return, so the program can go on to its
            // exit.
            dialog->reject();
            return;
        }
        for (int i = 0; i < tabs->count(); ++i)
            look->tabs << shownText(tabs, i);
        if (auto schemes = child<QComboBox>(tabs->widget(0), "schemeComboBox")) {
            for (int i = 0; i < schemes->count(); ++i)
                look->schemes << schemes->itemText(i);
        }
        // Taken before any edit, so the picture shows the first page with the values it opened
        // with.
        dialog->grab().save(shotPath);

        if (auto zoom = child<QSpinBox>(tabs->widget(0), "zoomSpinBox"))
            zoom->setValue(110);
        tabs->setCurrentIndex(1);
        clickBox(tabs->widget(1), "addFinalNewLine");
        clickBox(tabs->widget(1), "mouseHiding");
        tabs->setCurrentIndex(2);
        clickBox(tabs->widget(2), "displayLineNumbers");

        QSettings *settings = ICore::settings();
        // Emptied right before Apply, so that the groups found afterwards are those Apply wrote
        // and not leftovers from start-up.
        settings->clear();
        if (auto buttons = dialog->findChild<QDialogButtonBox *>())
            buttons->button(QDialogButtonBox::Apply)->click();
        // Everything is read before reject(), so the notes show the effect of Apply and nothing
        // that closing might add.
        look->settingsFile = settings->fileName();
        // The fallback -1 makes a key that wasn't written differ from a stored 110.
        look->storedZoom = settings->value("TextEditor/FontZoom", -1).toInt();
        look->hubZoom = TextEditor::TextEditorSettings::fontSettings().fontZoom();
        look->groups = settings->childGroups();
        dialog->reject();
    });
    ICore::showOptionsDialog("A.FontSettings");
}

// A scheme of the user's own, beside the built-in ones.
bool writeUserScheme()
{
    // Starts from the embedded dark scheme, so the new file is a complete scheme that differs in
    // its display name. mkpath() also succeeds if the folder already exists.
    TextEditor::ColorScheme scheme;
    if (!scheme.load(":/styles/dark.xml"))
        return false;
    scheme.setDisplayName("Mine");
    const QString folder = ICore::userResourcePath() + "/styles";
    return QDir().mkpath(folder) && scheme.save(folder + "/mine.xml", nullptr);
}

} // namespace

// Starts the whole program in this process and goes through the pages of
// the Text Editor category in Tools > Options.
class tst_TextEditorPagesShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pagesApplyWhatChanged();

private:
    QTemporaryDir m_root;
};

void tst_TextEditorPagesShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_TextEditorPagesShot::pagesApplyWhatChanged()
{
    const QString shotPath = m_root.filePath("texteditorpages.png");
    PagesLook look;
    bool schemeWritten = false;
    const int exitCode = TestLib::runVortaneWith(
        "tst_texteditorpagesshot", {"-settingspath", m_root.filePath("settings")}, [&] {
            QObject::connect(ICore::instance(), &ICore::coreOpened, qApp, [&] {
                schemeWritten = writeUserScheme();
                // The zero timer lets the coreOpened signal finish with all its receivers before
                // the modal dialog takes over.
                QTimer::singleShot(0, qApp, [&] {
                    lookAtTextEditorPages(&look, shotPath);
                    // Reached only once the dialog has closed, as the call before it blocks until
                    // then.
                    QCoreApplication::exit(0);
                });
            });
            // Ends a run that hangs, for example on a dialog left open, with code 2, which the
            // first comparison rejects.
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Text editor pages picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QVERIFY(schemeWritten);
    QCOMPARE(look.tabs, QStringList({"Font & Colors", "Behavior", "Display",
                                     "Generic Highlighter", "Snippets", "Completion"}));
    // Default, Dark and the user's own scheme make three at least. This check also has to precede
    // first(), which must not be called on an empty list.
    QVERIFY2(look.schemes.size() >= 3, qPrintable(look.schemes.join(',')));
    QCOMPARE(look.schemes.first(), QString("Default"));
    // The installation's copy of the default scheme hides the embedded one.
    QCOMPARE(look.schemes.count("Default"), 1);
    QVERIFY(look.schemes.contains("Dark"));
    QCOMPARE(look.schemes.last(), QString("Mine"));
    QVERIFY(QFileInfo::exists(shotPath));

    // Confirms that the settings emptied during the run were those in the temporary folder.
    QVERIFY(look.settingsFile.startsWith(m_root.filePath("settings")));
    QCOMPARE(look.storedZoom, 110);
    QCOMPARE(look.hubZoom, 110);
    // The zoom accounts for the first group, as its key is TextEditor/FontZoom; the others come
    // from the boxes clicked on the second and third pages.
    for (const char *group : {"TextEditor", "textStorageSettings", "textBehaviorSettings",
                              "textDisplaySettings"}) {
        QVERIFY2(look.groups.contains(group), qPrintable(look.groups.join(',')));
    }
    // Apply is expected to leave out groups in which nothing changed. Since the store was emptied
    // first, finding one of these two would mean it was written anyway.
    QVERIFY2(!look.groups.contains("textTypingSettings"), qPrintable(look.groups.join(',')));
    QVERIFY2(!look.groups.contains("textMarginSettings"), qPrintable(look.groups.join(',')));
}

QTEST_APPLESS_MAIN(tst_TextEditorPagesShot)

#include "tst_texteditorpagesshot.moc"
