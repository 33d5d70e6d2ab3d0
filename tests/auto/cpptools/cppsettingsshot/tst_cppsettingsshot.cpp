/*
 * Runs the program inside the test process and drives its options dialog from timers, because a
 * modal dialog keeps the code that opened it waiting. What the pages show is copied into plain
 * structs while the dialog is up, and the comparisons follow after the program has ended. The
 * handlers therefore compare nothing themselves: they leave a reason in the shared result or a
 * "found" flag at false. A handler has to be armed before the action that opens its dialog.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <cpptools/cppcodemodelsettings.h>
#include <utils/macroexpander.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/pathchooser.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace Core;

namespace {

// What the Code Style page showed. "found" stays false when a widget the look depends on is
// missing, and the test checks it before the values; the other two page structs work the same way.
struct CodeStyleLook
{
    bool found = false;
    QStringList styles;
    QString currentStyle;
    bool editorShown = false;
    QStringList editorTabs;
};

// Holds three stages of one page: the values of a fresh installation, those after the "Edit..."
// click, and the stored setting before and after Apply.
struct FileNamingLook
{
    bool found = false;
    QStringList groups;
    QStringList labels;
    QString headerSuffix;
    QString firstHeaderSuffix;
    QString sourceSuffix;
    QString firstSourceSuffix;
    QString headerSearchPaths;
    QString sourceSearchPaths;
    QString headerPrefixes;
    QString sourcePrefixes;
    bool lowerCase = false;
    QString checkBoxText;
    QStringList chooserButtons;
    QString chooserPathAfterEdit;
    QString openedFile;
    // Read after the template was chosen but before the click on Apply; it has to be empty still.
    QString storedBeforeApply;
    QString storedAfterApply;
    QString expandedTemplate;
};

struct CodeModelLook
{
    bool found = false;
    bool hintShown = false;
    QString hint;
    QString clangTitle;
    // These two start as true because the test expects false, so a value that was never filled in
    // cannot pass. pchChecked starts as false for the same reason, being expected true.
    bool clangEnabled = true;
    bool clangChecked = true;
    QStringList clangOptions;
    QString pchText;
    bool pchChecked = false;
    QString pchTitle;
};

// The whole result of one program run. It is owned by cppPages and filled through pointers by
// handlers that run in nested event loops, so it must outlive the program's run.
struct Look
{
    // Empty when the pages were reached; otherwise the step at which the look was given up.
    QString failure;
    QStringList categories;
    bool iconIsTheDrawnOne = false;
    QStringList pageTabs;
    CodeStyleLook codeStyle;
    FileNamingLook fileNaming;
    CodeModelLook codeModel;
    // Paths of the saved pictures; an empty entry stands for a picture that could not be saved.
    QStringList shots;
};

// Finds a descendant by type and object name. A null parent gives null, so a missing page or
// dialog shows up as a missing child.
template <typename T>
T *child(QWidget *parent, const char *name)
{
    return parent ? parent->findChild<T *>(QLatin1String(name)) : nullptr;
}

// A null box gives an empty list, through the loop's own condition.
QStringList itemTexts(QComboBox *box)
{
    QStringList texts;
    for (int i = 0; box && i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Like itemTexts, accepts null; showTab then finds no title and the callers see no tabs.
QStringList tabTexts(QTabWidget *tabs)
{
    QStringList texts;
    for (int i = 0; tabs && i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

QString preferredSuffix(const char *mimeType)
{
    // The database is asked anew on each call, which lets the wait in cppPages notice a change. An
    // unknown type or one without suffixes gives an empty string.
    return Utils::MimeDatabase().mimeTypeForName(QLatin1String(mimeType)).suffixes().value(0);
}

QString shoot(QWidget *widget, const QString &folder, const QString &name)
{
    const QString path = folder + '/' + name + ".png";
    // The path is returned only if the picture was written. The empty string goes into the list of
    // shots, where the test looks for it.
    return widget->grab().save(path) ? path : QString();
}

// Hands the handler the first modal dialog other than `under` that comes up
// within 20 s, or null when none does.
void whenDialogShows(QWidget *under, const std::function<void(QDialog *)> &handler)
{
    // Owned by the application, as this function returns long before the dialog is there. The
    // timer goes on firing inside the event loop the dialog runs.
    auto timer = new QTimer(qApp);
    // Shared because the copies of the lambda need one common clock that lives on after this
    // function.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, under, handler] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // While a second dialog is awaited, the first is itself the active modal widget until the
        // second appears; "under" keeps it from being taken for the new one. With null, any modal
        // dialog will do.
        const bool other = dialog && dialog != under;
        if (!other && clock->elapsed() < 20000)
            return;
        // Stopped before the handler is called: handlers wait in nested event loops, where a
        // running timer would fire again and call them a second time.
        timer->stop();
        // Deleted later and not at once, since the lambda now running belongs to this timer's
        // connection.
        timer->deleteLater();
        // Null tells the handler that the 20 s passed without a dialog.
        handler(other ? dialog : nullptr);
    });
    timer->start();
}

// The named widget in the current tab, once it shows.
QWidget *showTab(QTabWidget *tabs, const QString &title, const char *pageName)
{
    // -1 when no tab has the title, in which case the page counts as missing at once, without the
    // 20 s wait.
    const int index = tabTexts(tabs).indexOf(title);
    if (index < 0)
        return nullptr;
    tabs->setCurrentIndex(index);
    QWidget *page = nullptr;
    (void)QTest::qWaitFor([&] {
        // The search starts below the tab's widget and skips hidden candidates, so a page that
        // exists but is not shown yet keeps the wait going. The wait's result is dropped because a
        // null page says the same.
        for (QWidget *candidate : tabs->currentWidget()->findChildren<QWidget *>(
                 QLatin1String(pageName))) {
            if (candidate->isVisible())
                page = candidate;
        }
        return page != nullptr;
    }, 20000);
    return page;
}

void lookAtCodeStyle(QDialog *dialog, QWidget *page, Look *look, const QString &shots)
{
    // A reference into the caller's result, so the handler below may still use it when it runs
    // later.
    CodeStyleLook &codeStyle = look->codeStyle;
    auto styles = child<QComboBox>(page, "delegateComboBox");
    auto edit = child<QPushButton>(page, "editButton");
    if (!styles || !edit)
        return;
    codeStyle.found = true;
    codeStyle.styles = itemTexts(styles);
    codeStyle.currentStyle = styles->currentText();
    // Taken before the click, so the picture shows the page without the editor over it.
    look->shots << shoot(dialog, shots, "cpp-codestyle");

    // Armed before the click below, which opens the editor as a modal dialog. The options dialog
    // is passed as the one underneath.
    whenDialogShows(dialog, [&codeStyle, look, shots](QDialog *editor) {
        if (!editor)
            return;
        codeStyle.editorShown = true;
        auto tabs = child<QTabWidget>(editor, "categoryTab");
        codeStyle.editorTabs = tabTexts(tabs);
        look->shots << shoot(editor, shots, "cpp-codestyle-general");
        if (tabs && tabs->count() > 0) {
            // The last tab is "Pointers and References", the sixth in the order the test expects.
            tabs->setCurrentIndex(tabs->count() - 1);
            look->shots << shoot(editor, shots, "cpp-codestyle-pointers");
        }
        // Closes the editor without accepting it, so the control returns to the options dialog.
        editor->reject();
    });
    edit->click();
}

// Looks at the fresh installation's values, then lets "Edit..." create a
// template, which the Apply button stores.
void lookAtFileNaming(QDialog *dialog, QWidget *page, Look *look, const QString &root)
{
    FileNamingLook &naming = look->fileNaming;
    auto headerSuffix = child<QComboBox>(page, "headerSuffixComboBox");
    auto sourceSuffix = child<QComboBox>(page, "sourceSuffixComboBox");
    auto chooser = child<Utils::PathChooser>(page, "licenseTemplatePathChooser");
    auto lowerCase = child<QCheckBox>(page, "lowerCaseFileNamesCheckBox");
    if (!headerSuffix || !sourceSuffix || !chooser || !lowerCase)
        return;
    naming.found = true;
    for (QGroupBox *box : page->findChildren<QGroupBox *>())
        naming.groups << box->title();
    for (QLabel *label : page->findChildren<QLabel *>()) {
        // isVisibleTo asks whether the label would show if the page did, whatever lies above the
        // page. Asking for a buddy leaves out labels that do not name a field.
        if (label->isVisibleTo(page) && label->buddy())
            naming.labels << label->text();
    }
    naming.headerSuffix = headerSuffix->currentText();
    // The first entry is kept beside the selected one, because the test wants the preferred suffix
    // to be both.
    naming.firstHeaderSuffix = headerSuffix->itemText(0);
    naming.sourceSuffix = sourceSuffix->currentText();
    naming.firstSourceSuffix = sourceSuffix->itemText(0);
    naming.headerSearchPaths = child<QLineEdit>(page, "headerSearchPathsEdit")->text();
    naming.sourceSearchPaths = child<QLineEdit>(page, "sourceSearchPathsEdit")->text();
    naming.headerPrefixes = child<QLineEdit>(page, "headerPrefixesEdit")->text();
    naming.sourcePrefixes = child<QLineEdit>(page, "sourcePrefixesEdit")->text();
    naming.lowerCase = lowerCase->isChecked();
    naming.checkBoxText = lowerCase->text();
    // The chooser hands out buttons by index until it returns null, which ends the loop.
    for (int i = 0; chooser->buttonAtIndex(i); ++i)
        naming.chooserButtons << chooser->buttonAtIndex(i)->text();
    look->shots << shoot(dialog, root, "cpp-filenaming");

    const QString templatePath = root + "/license.txt";
    // Answers the request for a file name with a fixed path, so no file dialog opens and the click
    // needs no one to serve it.
    DocumentManager::setFileDialogFunction(
            [templatePath](DocumentManager::FileDialogKind, QWidget *, const QString &,
                           const QString &, const QString &, QString *) {
        return QStringList(templatePath);
    });
    if (QAbstractButton *edit = chooser->buttonAtIndex(naming.chooserButtons.indexOf("Edit...")))
        edit->click();
    // Withdrawn right after the click, so the fixed path does not answer later requests.
    DocumentManager::setFileDialogFunction({});
    naming.chooserPathAfterEdit = chooser->path();
    // Without a current document the path stays empty and the comparison in cppPages fails.
    if (IDocument *document = EditorManager::currentDocument())
        naming.openedFile = document->filePath().toString();
    naming.storedBeforeApply = ICore::settings()->value("CppTools/LicenseTemplate").toString();
    // Apply stores the values and leaves the dialog open, which the looks at the other pages rely
    // on.
    if (auto buttons = dialog->findChild<QDialogButtonBox *>())
        buttons->button(QDialogButtonBox::Apply)->click();
    naming.storedAfterApply = ICore::settings()->value("CppTools/LicenseTemplate").toString();
    // The template is text for the expander, as a file wizard expands it.
    Utils::MacroExpander *expander = Utils::globalMacroExpander();
    // Two steps: value() fetches the text of the template behind the variable, and expand() then
    // replaces the variables inside that text. It has to follow Apply, which stores the path.
    naming.expandedTemplate = expander->expand(expander->value("Cpp:LicenseTemplate"));
    look->shots << shoot(dialog, root, "cpp-filenaming-template");
}

void lookAtCodeModel(QDialog *dialog, QWidget *page, Look *look, const QString &shots)
{
    CodeModelLook &model = look->codeModel;
    auto hint = child<QLabel>(page, "activateClangCodeModelPluginHint");
    auto clang = child<QGroupBox>(page, "clangSettingsGroupBox");
    auto options = child<QPlainTextEdit>(page, "clangOptionsToAppendTextEdit");
    auto pchBox = child<QGroupBox>(page, "anotherGroupBox");
    auto pch = child<QCheckBox>(page, "ignorePCHCheckBox");
    // A single missing widget leaves "found" at false, and no value is read.
    if (!hint || !clang || !options || !pchBox || !pch)
        return;
    model.found = true;
    model.hintShown = hint->isVisibleTo(page);
    model.hint = hint->text();
    model.clangTitle = clang->title();
    model.clangEnabled = clang->isEnabled();
    model.clangChecked = clang->isChecked();
    // One option a line. An empty field would give a list with one empty string, which differs
    // from an empty list.
    model.clangOptions = options->toPlainText().split('\n');
    model.pchTitle = pchBox->title();
    model.pchText = pch->text();
    model.pchChecked = pch->isChecked();
    look->shots << shoot(dialog, shots, "cpp-codemodel");
}

// Tools > Options, the "C++" category, each of its pages in turn.
void lookAtCppPages(Look *look, const QString &root)
{
    // The handler runs in the options dialog's event loop. Once it has a dialog, each way out of
    // it rejects that dialog, as the code that triggered the action goes on only when the dialog
    // is closed.
    whenDialogShows(nullptr, [look, root](QDialog *dialog) {
        if (!dialog) {
            look->failure = "Tools > Options did not open";
            return;
        }
        auto categories = dialog->findChild<QListView *>();
        QAbstractItemModel *model = categories ? categories->model() : nullptr;
        QModelIndex cpp;
        for (int row = 0; model && row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            // The names are collected on the way to "C++", so the test can show the categories
            // even if that one is not there.
            look->categories << index.data().toString();
            if (index.data().toString() == "C++")
                cpp = index;
        }
        if (!cpp.isValid()) {
            look->failure = "no C++ category";
            dialog->reject();
            return;
        }
        const QImage drawn = QImage(":/cpptools/images/category_cpp.png")
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Both pictures are brought to one format, since images of different formats compare as
        // unequal. The icon is asked for at 24 by 24, so the drawn picture has to have that size
        // too.
        const QImage shown = cpp.data(Qt::DecorationRole).value<QIcon>().pixmap(24, 24)
                .toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The null check matters: if the resource and the icon were both missing, two null images
        // would compare as equal.
        look->iconIsTheDrawnOne = !drawn.isNull() && drawn == shown;
        categories->setCurrentIndex(cpp);

        QTabWidget *tabs = nullptr;
        (void)QTest::qWaitFor([&] {
            // Other tab widgets may exist in the dialog; the visible one with a "File Naming" tab
            // is the category's.
            for (QTabWidget *candidate : dialog->findChildren<QTabWidget *>()) {
                if (candidate->isVisible() && tabTexts(candidate).contains("File Naming"))
                    tabs = candidate;
            }
            return tabs != nullptr;
        }, 20000);
        if (!tabs) {
            look->failure = "the C++ category shows no pages";
            dialog->reject();
            return;
        }
        look->pageTabs = tabTexts(tabs);

        if (QWidget *page = showTab(tabs, "File Naming", "CppTools__Internal__CppFileSettingsPage"))
            lookAtFileNaming(dialog, page, look, root);
        // Each page is looked at only if it showed up; a missing one leaves its "found" flag
        // false, and the rest are still visited.
        if (QWidget *page = showTab(tabs, "Code Model",
                                    "CppTools__Internal__CppCodeModelSettingsPage")) {
            lookAtCodeModel(dialog, page, look, root);
        }
        // The code style editor has no name of its own; its selector has.
        if (showTab(tabs, "Code Style", "delegateComboBox"))
            lookAtCodeStyle(dialog, tabs->currentWidget(), look, root);
        dialog->reject();
    });
    // Comes after the arming above: the look is filled in while the dialog opened here is running.
    ActionManager::command("Vortane.Options")->action()->trigger();
}

} // namespace

// Starts the whole program on fresh settings and looks at the three pages of
// Tools > Options > C++ as a user finds them.
class tst_CppSettingsShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cppPages();

private:
    // Holds the settings and the runtime folder, which makes the installation a fresh one; it is
    // removed together with the test object.
    QTemporaryDir m_root;
};

void tst_CppSettingsShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    // Done here because the program starts in cppPages and must find its folder already set.
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_CppSettingsShot::cppPages()
{
    // Declared before the run and read after it, so the handlers write into an object that is
    // still there.
    Look look;
    // Links in the temporary path are resolved, because the template's path is later compared as
    // text with what the program reports.
    const QString root = QFileInfo(m_root.path()).canonicalFilePath();
    const int exitCode = TestLib::runVortaneWith(
        "tst_cppsettingsshot", {"-settingspath", m_root.filePath("settings")}, [&] {
            TestLib::afterStartUp(0, [&] {
                // The stored suffixes lead their MIME types once the window has painted.
                if (QTest::qWaitFor([] { return preferredSuffix("text/x-c++hdr") == "h"; }, 20000))
                    lookAtCppPages(&look, root);
                else
                    look.failure = "the C++ suffixes did not reach the MIME database";
                // Exits with 0 after a failed look as well; the failure text tells the two apart.
                QCoreApplication::exit(0);
            });
            // A limit for the whole run: after 280 s the program ends with 2, and the exit code
            // check fails. This comes before Qt Test's own default limit of five minutes.
            QTimer::singleShot(280000, qApp, [] { QCoreApplication::exit(2); });
        });
    // Printed ahead of the checks, so the paths are in the log even when one of them fails.
    for (const QString &shot : qAsConst(look.shots))
        qInfo().noquote() << "picture:" << shot;
    QCOMPARE(exitCode, 0);
    // Checked before the values, so that a dialog that never opened is reported by its reason and
    // not by an empty field.
    QVERIFY2(look.failure.isEmpty(), qPrintable(look.failure));
    QVERIFY(!look.shots.contains(QString()));

    QVERIFY(look.categories.contains("C++"));
    QVERIFY(look.iconIsTheDrawnOne);

    // File Naming on a fresh installation: the preferred suffixes lead and
    // are selected, the search paths are the defaults.
    const FileNamingLook &naming = look.fileNaming;
    QVERIFY(naming.found);
    QCOMPARE(naming.groups, (QStringList{"Headers", "Sources"}));
    // In the order findChildren meets them: three for the headers, three for the sources, then the
    // template. The ampersands mark the keyboard shortcuts, which differ for all seven.
    QCOMPARE(naming.labels, (QStringList{"&Suffix:", "S&earch paths:", "&Prefixes:", "S&uffix:",
                                         "Se&arch paths:", "P&refixes:", "License &template:"}));
    QCOMPARE(naming.headerSuffix, QString("h"));
    QCOMPARE(naming.firstHeaderSuffix, QString("h"));
    QCOMPARE(naming.sourceSuffix, QString("cpp"));
    QCOMPARE(naming.firstSourceSuffix, QString("cpp"));
    QCOMPARE(naming.headerSearchPaths, QString("include,Include,../include,../Include"));
    QCOMPARE(naming.sourceSearchPaths, QString("../src,../Src,.."));
    QCOMPARE(naming.headerPrefixes, QString());
    QCOMPARE(naming.sourcePrefixes, QString());
    QVERIFY(naming.lowerCase);
    QCOMPARE(naming.checkBoxText, QString("&Lower case file names"));
    // The first button's text is left out of the comparison; "Edit..." has to be the one after it.
    QCOMPARE(naming.chooserButtons.mid(1), QStringList{"Edit..."});

    // "Edit..." wrote the default template and opened it; Apply stored its
    // path, and the expander turns it into text for a new file's head.
    const QString templatePath = root + "/license.txt";
    QCOMPARE(naming.chooserPathAfterEdit, templatePath);
    QCOMPARE(naming.openedFile, templatePath);
    // Together with the next check this shows that choosing a template stores nothing until Apply
    // is clicked.
    QCOMPARE(naming.storedBeforeApply, QString());
    QCOMPARE(naming.storedAfterApply, templatePath);
    const QStringList lines = naming.expandedTemplate.split('\n');
    // Six lines of text and the empty piece that split() leaves after the last newline.
    QCOMPARE(lines.size(), 7);
    // The comment opens with a slash and 74 stars, 75 characters, and the sixth line mirrors it
    // with the slash at the end.
    QCOMPARE(lines.at(0), '/' + QString(74, '*'));
    QCOMPARE(lines.at(1), QString("** Vortane license header template"));
    const QString keywords = lines.at(2);
    // The line's ends are compared, the user's name first and the current year last; what stands
    // between them is left open.
    QVERIFY2(keywords.startsWith("**   Special keywords: " + qEnvironmentVariable("USER") + ' '),
             qPrintable(keywords));
    QVERIFY2(keywords.endsWith(' ' + QString::number(QDate::currentDate().year())),
             qPrintable(keywords));
    QCOMPARE(lines.at(3), QString("**   Environment variables: "));
    QCOMPARE(lines.at(4), QString("**   To protect a percent sign, use '%'."));
    QCOMPARE(lines.at(5), QString(74, '*') + '/');
    QCOMPARE(lines.at(6), QString());

    // The three pages in their order.
    QCOMPARE(look.pageTabs, (QStringList{"Code Style", "File Naming", "Code Model"}));

    // Code Model without a Clang back end.
    const CodeModelLook &model = look.codeModel;
    QVERIFY(model.found);
    QVERIFY(model.hintShown);
    QCOMPARE(model.hint,
             QString("<i>Activate the Clang Code Model plugin to enable the options here.</i>"));
    QCOMPARE(model.clangTitle, QString("Use Clang Code Model"));
    QVERIFY(!model.clangEnabled);
    QVERIFY(!model.clangChecked);
    // Compared with the program's own default list and not a copy of it, so a change of the
    // defaults needs no change here.
    QCOMPARE(model.clangOptions, CppTools::CppCodeModelSettings::defaultExtraClangOptions());
    QCOMPARE(model.pchTitle, QString("Pre-compiled Headers"));
    QCOMPARE(model.pchText, QString("Ignore pre-compiled headers"));
    QVERIFY(model.pchChecked);

    // Code Style: the global style, being the one edited, leaves itself out
    // of the list it may follow; on a fresh installation it follows Qt.
    const CodeStyleLook &codeStyle = look.codeStyle;
    QVERIFY(codeStyle.found);
    QCOMPARE(codeStyle.styles, (QStringList{"Qt [built-in]", "GNU [built-in]"}));
    QCOMPARE(codeStyle.currentStyle, QString("Qt [built-in]"));
    // False if the click on the edit button brought up no further dialog within 20 s.
    QVERIFY(codeStyle.editorShown);
    QCOMPARE(codeStyle.editorTabs, (QStringList{"General", "Content", "Braces", "\"switch\"",
                                                "Alignment", "Pointers and References"}));
}

// No application object is made here, because the program run in cppPages brings its own;
// initTestCase therefore has to do without one.
QTEST_APPLESS_MAIN(tst_CppSettingsShot)

#include "tst_cppsettingsshot.moc"
