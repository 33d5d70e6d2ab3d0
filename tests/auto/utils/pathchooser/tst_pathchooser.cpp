/*
 * Drives PathChooser through its public interface and checks validation, path expansion, signals,
 * buttons, tool tips and browsing. The tests share one temporary folder, filled in initTestCase()
 * with plain files and small shell scripts, and compare results with paths built from it. Most
 * create a chooser, set kind, environment or base directory, then the path, and read back validity
 * and messages. Browsing opens a modal dialog that blocks the test, so its answer has to be queued
 * before the browse button is clicked.
 */
#include <utils/environment.h>
#include <utils/fancylineedit.h>
#include <utils/pathchooser.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLayout>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTextDocument>
#include <QtTest>

using namespace Utils;

class tst_PathChooser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void validation_data();
    void validation();
    void markupInPathsShownAsText_data();
    void markupInPathsShownAsText();
    void commandFoundThroughPath();
    void baseDirectory();
    void environmentExpansion();
    void rawPathChangedBeforePathChanged();
    void revalidationTriggers();
    void buttonsAndReadOnly();
    void lineEditName();
    void contextMenuHandler();
    void versionToolTip();
    void browseStartsInFileDirectory();
    void browseCancelled();

private:
    QString at(const QString &relative) const { return m_dir.path() + '/' + relative; }
    static void writeFile(const QString &path, const QByteArray &contents, bool executable);
    Environment environment(const QStringList &extra) const;

    // One folder serves the whole run and is removed together with the test object. Tests add to
    // it, so names matter: "missing" must stay absent for many rows, while "later" and "gone" are
    // created and removed within a single test.
    QTemporaryDir m_dir;
};

// A failed QVERIFY in here marks the running test as failed but returns from this helper only; the
// caller carries on.
void tst_PathChooser::writeFile(const QString &path, const QByteArray &contents, bool executable)
{
    // Creates the parent folders, so "bin/mytool" needs no separate step for "bin".
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

// PATH holds nothing but the test's own "bin" folder, so tools installed on the machine cannot
// influence a lookup. Entries in extra have the form NAME=value.
Environment tst_PathChooser::environment(const QStringList &extra) const
{
    return Environment(QStringList({"PATH=" + at("bin")}) + extra, OsTypeLinux);
}

void tst_PathChooser::initTestCase()
{
    // Keeps QStandardPaths away from the user's real settings and data folders.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath("folder"));
    writeFile(at("file.txt"), "text", false);
    writeFile(at("tool.sh"), "#!/bin/sh\n", true);
    writeFile(at("bin/mytool"), "#!/bin/sh\n", true);
    // Has the same name as the tool in "bin", so commandFoundThroughPath() can tell which folder
    // is searched first.
    writeFile(at("base/mytool"), "#!/bin/sh\n", true);
    // Echoes its first argument and also writes to standard error, which lets versionToolTip()
    // check both the argument passing and the merged output.
    writeFile(at("ver.sh"), "#!/bin/sh\necho \"tool 1.2 $1\"\necho warn >&2\n", true);
    writeFile(at("silent.sh"), "#!/bin/sh\n", true);
    // The shell receives \000 inside the quotes, and printf turns it into a NUL byte in the middle
    // of the output.
    writeFile(at("nul.sh"), "#!/bin/sh\nprintf 'tool 3\\000after'\n", true);
}

void tst_PathChooser::validation_data()
{
    QTest::addColumn<PathChooser::Kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("message");

    // "@" stands for the temporary folder.
    const QString missing = "The path \"%1\" does not exist.";
    // arg() fills in text that still holds "@"; validation() replaces it later, in the input and
    // the message alike.
    const QString notDir = "The path \"%1\" is not a directory.";
    const QString notFile = "The path <b>%1</b> is not a file.";
    const QString cannotExecute = "Cannot execute \"%1\".";
    const QString full = "Full path: <b>%1</b>";

    QTest::newRow("empty-any") << PathChooser::Any << "" << false
                               << "The path must not be empty.";
    QTest::newRow("empty-file") << PathChooser::File << "" << false
                                << "The path must not be empty.";
    // A variable that is set but empty expands to nothing and is rejected, while the unset one in
    // the next row stays in the text as typed.
    QTest::newRow("expands-to-empty") << PathChooser::Any << "$EMPTYVAR" << false
                                      << "The path \"$EMPTYVAR\" expanded to an empty string.";
    QTest::newRow("unset-variable-stays") << PathChooser::Any << "$NOT_SET_VAR/x" << true
                                          << full.arg("$NOT_SET_VAR/x");
    QTest::newRow("any-text") << PathChooser::Any << "whatever" << true << full.arg("whatever");
    QTest::newRow("existingdir-missing") << PathChooser::ExistingDirectory << "@/missing"
                                         << false << missing.arg("@/missing");
    QTest::newRow("existingdir-file") << PathChooser::ExistingDirectory << "@/file.txt"
                                      << false << notDir.arg("@/file.txt");
    QTest::newRow("existingdir") << PathChooser::ExistingDirectory << "@/folder" << true
                                 << full.arg("@/folder");
    // Directory accepts a path that does not exist, unlike ExistingDirectory, but still rejects
    // one that is a file. Command and ExistingCommand differ in the same way below.
    QTest::newRow("directory-missing") << PathChooser::Directory << "@/missing" << true
                                       << full.arg("@/missing");
    QTest::newRow("directory-file") << PathChooser::Directory << "@/file.txt" << false
                                    << notDir.arg("@/file.txt");
    QTest::newRow("file-missing") << PathChooser::File << "@/missing" << false
                                  << missing.arg("@/missing");
    QTest::newRow("file-dir") << PathChooser::File << "@/folder" << false
                              << notFile.arg("@/folder");
    QTest::newRow("file") << PathChooser::File << "@/file.txt" << true << full.arg("@/file.txt");
    // For SaveFile the parent folder must exist but the file need not, so "@/new.txt" passes and
    // "@/missing/new.txt" does not.
    QTest::newRow("savefile-missing-dir") << PathChooser::SaveFile << "@/missing/new.txt" << false
                                          << "The directory \"@/missing\" does not exist.";
    QTest::newRow("savefile-dir") << PathChooser::SaveFile << "@/folder" << false
                                  << notFile.arg("@/folder");
    QTest::newRow("savefile-new") << PathChooser::SaveFile << "@/new.txt" << true
                                  << full.arg("@/new.txt");
    QTest::newRow("existingcommand-missing") << PathChooser::ExistingCommand << "@/missing"
                                             << false << missing.arg("@/missing");
    QTest::newRow("existingcommand-not-executable") << PathChooser::ExistingCommand
                                                    << "@/file.txt" << false
                                                    << cannotExecute.arg("@/file.txt");
    QTest::newRow("existingcommand-dir") << PathChooser::ExistingCommand << "@/folder" << false
                                         << "The path <b>@/folder</b> is not an executable file.";
    QTest::newRow("existingcommand") << PathChooser::ExistingCommand << "@/tool.sh" << true
                                     << full.arg("@/tool.sh");
    QTest::newRow("command-missing") << PathChooser::Command << "@/missing" << true
                                     << full.arg("@/missing");
    QTest::newRow("command-not-executable") << PathChooser::Command << "@/file.txt" << false
                                            << cannotExecute.arg("@/file.txt");
    QTest::newRow("cleaned") << PathChooser::ExistingDirectory << "@//folder/./" << true
                             << full.arg("@/folder");
}

void tst_PathChooser::validation()
{
    QFETCH(PathChooser::Kind, kind);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, message);

    PathChooser chooser;
    // Environment and kind come before the path, so that the validation started by setPath()
    // already uses them.
    chooser.setEnvironment(environment({"EMPTYVAR="}));
    chooser.setExpectedKind(kind);
    chooser.setPath(text.replace('@', m_dir.path()));
    // Setting an empty text on a new, empty line edit changes nothing and so starts no validation;
    // it has to be asked for here.
    if (text.isEmpty())
        chooser.lineEdit()->validate();
    QCOMPARE(chooser.isValid(), valid);
    // replace() changes message in place, so the tool tip check below already compares with the
    // real path.
    QCOMPARE(chooser.errorMessage(), message.replace('@', m_dir.path()));
    QCOMPARE(chooser.lineEdit()->toolTip(), message);
}

// What a tool tip shows: Qt takes it for rich text when it looks like markup.
static QString renderedToolTip(const QString &tip)
{
    QTextDocument doc;
    if (Qt::mightBeRichText(tip))
        doc.setHtml(tip);
    else
        doc.setPlainText(tip);
    // Reading the document back as plain text drops tags and decodes entities: "<b>a&amp;b</b>"
    // comes out as "a&b", as a user would see it.
    return doc.toPlainText();
}

void tst_PathChooser::markupInPathsShownAsText_data()
{
    QTest::addColumn<PathChooser::Kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    // "@" stands for the temporary folder; "<u>d&" is a folder there and
    // "<u>f.txt" a file.
    QTest::newRow("full-path") << PathChooser::Any << "@/<i>a</i> & b"
                               << "Full path: @/<i>a</i> & b";
    QTest::newRow("missing") << PathChooser::File << "@/<img src=x>"
                             << "The path \"@/<img src=x>\" does not exist.";
    // The name itself contains "&amp;" and must be shown that way; without escaping it could
    // appear as "a&b".
    QTest::newRow("missing-entity") << PathChooser::ExistingDirectory << "@/a&amp;b"
                                    << "The path \"@/a&amp;b\" does not exist.";
    QTest::newRow("not-a-file") << PathChooser::File << "@/<u>d&"
                                << "The path @/<u>d& is not a file.";
    QTest::newRow("not-a-directory") << PathChooser::ExistingDirectory << "@/<u>f.txt"
                                     << "The path \"@/<u>f.txt\" is not a directory.";
}

void tst_PathChooser::markupInPathsShownAsText()
{
    QFETCH(PathChooser::Kind, kind);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // Runs again for each data row. mkpath() also succeeds when the folder exists, and writeFile()
    // simply overwrites the file.
    QVERIFY(QDir(m_dir.path()).mkpath("<u>d&"));
    writeFile(at("<u>f.txt"), "text", false);

    PathChooser chooser;
    chooser.setExpectedKind(kind);
    chooser.setPath(text.replace('@', m_dir.path()));
    shown.replace('@', m_dir.path());
    // Tool tip and error message are rendered separately, as both have to be escaped.
    QCOMPARE(renderedToolTip(chooser.lineEdit()->toolTip()), shown);
    QCOMPARE(renderedToolTip(chooser.errorMessage()), shown);
}

void tst_PathChooser::commandFoundThroughPath()
{
    PathChooser chooser;
    chooser.setExpectedKind(PathChooser::Command);
    chooser.setEnvironment(environment({}));
    chooser.setPath("mytool");
    // path() returns the place where the command was found, not the bare name that was entered.
    QCOMPARE(chooser.path(), at("bin/mytool"));
    QVERIFY(chooser.isValid());
    QCOMPARE(chooser.errorMessage(), "Full path: <b>" + at("bin/mytool") + "</b>");

    // The base directory is searched before the search path.
    chooser.setBaseDirectory(at("base"));
    // The path was not entered again: changing the base directory alone changes what "mytool"
    // resolves to.
    QCOMPARE(chooser.path(), at("base/mytool"));
    QCOMPARE(chooser.fileName(), FileName::fromString(at("base/mytool")));

    chooser.setPath("unknowntool");
    // A command found nowhere is returned as typed and still counts as valid, since Command does
    // not require it to exist.
    QCOMPARE(chooser.path(), QString("unknowntool"));
    QVERIFY(chooser.isValid());
}

void tst_PathChooser::baseDirectory()
{
    PathChooser chooser;
    chooser.setExpectedKind(PathChooser::File);
    chooser.setPath("sub/a.txt");
    // Without a base directory a relative path stays relative.
    QCOMPARE(chooser.path(), QString("sub/a.txt"));

    chooser.setBaseDirectory(m_dir.path());
    QCOMPARE(chooser.baseDirectory(), m_dir.path());
    QCOMPARE(chooser.baseFileName(), FileName::fromString(m_dir.path()));
    QCOMPARE(chooser.path(), at("sub/a.txt"));
    // The message already names the full path, so setting the base directory has validated the
    // text again.
    QCOMPARE(chooser.errorMessage(), "The path \"" + at("sub/a.txt") + "\" does not exist.");

    chooser.setPath("file.txt");
    QVERIFY(chooser.isValid());
    // The raw name leaves out the base directory that path() would put in front.
    QCOMPARE(chooser.rawFileName(), FileName::fromString("file.txt"));
    // An absolute path is not put below the base directory.
    chooser.setPath(at("file.txt"));
    QCOMPARE(chooser.path(), at("file.txt"));
    QVERIFY(chooser.isValid());

    chooser.setPath("~/x/../y");
    // Even the raw name has "~" replaced by the home folder and the path cleaned: "~/x/../y"
    // becomes the home folder plus "/y".
    QCOMPARE(chooser.rawFileName(), FileName::fromString(QDir::homePath() + "/y"));
}

void tst_PathChooser::environmentExpansion()
{
    PathChooser chooser;
    chooser.setEnvironment(environment({"ROOT=" + m_dir.path()}));
    chooser.setPath("$ROOT/folder");
    QVERIFY(chooser.isValid());
    QCOMPARE(chooser.path(), at("folder"));
    // The raw name keeps the variable; path() alone expands it.
    QCOMPARE(chooser.rawFileName().toString(), QString("$ROOT/folder"));

    chooser.setPath("${ROOT}/folder");
    QCOMPARE(chooser.path(), at("folder"));

    QSignalSpy rawSpy(&chooser, &PathChooser::rawPathChanged);
    QSignalSpy validSpy(&chooser, &PathChooser::validChanged);
    // ROOT keeps its value and the path does not use OTHER, so the expanded path is the same and
    // no signal is due.
    chooser.setEnvironment(environment({"ROOT=" + m_dir.path(), "OTHER=1"}));
    QCOMPARE(rawSpy.count(), 0);

    // The text stays "${ROOT}/folder" but now expands to a folder that does not exist. The signal
    // is sent once with the unchanged text, and validity flips from true to false once.
    chooser.setEnvironment(environment({"ROOT=" + at("nowhere")}));
    QCOMPARE(rawSpy.count(), 1);
    QCOMPARE(rawSpy.at(0).at(0).toString(), QString("${ROOT}/folder"));
    QVERIFY(!chooser.isValid());
    QCOMPARE(validSpy.count(), 1);
}

void tst_PathChooser::rawPathChangedBeforePathChanged()
{
    PathChooser chooser;
    chooser.setEnvironment(environment({"ROOT=" + m_dir.path()}));
    QStringList log;
    // The connections are made after the environment is set, so the log holds just what setPath()
    // causes.
    connect(&chooser, &PathChooser::rawPathChanged, this, [&](const QString &t) {
        log << "raw:" + t;
    });
    connect(&chooser, &PathChooser::pathChanged, this, [&](const QString &t) {
        log << "path:" + t;
    });
    chooser.setPath("$ROOT/a");
    // Comparing the whole list checks the order and also that each signal is sent exactly once.
    // The raw signal carries the text as typed, the other one the expanded path.
    QCOMPARE(log, QStringList({"raw:$ROOT/a", "path:" + at("a")}));
}

void tst_PathChooser::revalidationTriggers()
{
    PathChooser chooser;
    chooser.setExpectedKind(PathChooser::ExistingDirectory);
    chooser.setPath(at("later"));
    QVERIFY(!chooser.isValid());
    // The folder appears behind the chooser's back, and the chooser keeps its old result until
    // something makes it validate again.
    QVERIFY(QDir(m_dir.path()).mkdir("later"));

    // Setting the kind it already has does not validate again, and neither does an unchanged empty
    // base directory below.
    chooser.setExpectedKind(PathChooser::ExistingDirectory);
    QVERIFY(!chooser.isValid());
    chooser.setBaseDirectory(QString());
    QVERIFY(!chooser.isValid());
    // Unlike setBaseDirectory(), this call validates again even though the base stays empty.
    chooser.setBaseFileName(FileName());
    QVERIFY(chooser.isValid());

    QVERIFY(QDir(m_dir.path()).rmdir("later"));
    // With the folder gone, validity shows which kind was applied: Directory accepts a missing
    // path, ExistingDirectory does not. A real change of kind therefore does validate again.
    chooser.setExpectedKind(PathChooser::Directory);
    QVERIFY(chooser.isValid());
    chooser.setExpectedKind(PathChooser::ExistingDirectory);
    QVERIFY(!chooser.isValid());
}

void tst_PathChooser::buttonsAndReadOnly()
{
    PathChooser chooser;
    int added = 0;
    int inserted = 0;
    // The browse button starts at index 0. "Added" goes behind it, then "First" is inserted in
    // front, which leaves the browse button at 1 and "Added" at 2.
    chooser.addButton("Added", this, [&] { ++added; });
    chooser.insertButton(0, "First", this, [&] { ++inserted; });
    QCOMPARE(chooser.buttonAtIndex(0)->text(), QString("First"));
    QCOMPARE(chooser.buttonAtIndex(1)->text(), PathChooser::browseButtonText());
    QCOMPARE(chooser.buttonAtIndex(2)->text(), QString("Added"));
    QCOMPARE(PathChooser::browseButtonText(), QString("Browse..."));
    // The line edit stays in front of every button.
    QCOMPARE(chooser.layout()->itemAt(0)->widget(), chooser.lineEdit());
    // Layout positions are one ahead of button indexes, because the line edit takes position 0.
    QCOMPARE(chooser.layout()->itemAt(1)->widget(), chooser.buttonAtIndex(0));
    chooser.buttonAtIndex(2)->click();
    chooser.buttonAtIndex(0)->click();
    QCOMPARE(added, 1);
    QCOMPARE(inserted, 1);

    chooser.setReadOnly(true);
    QVERIFY(chooser.isReadOnly());
    QVERIFY(chooser.lineEdit()->isReadOnly());
    // Read-only covers the buttons added by the caller as well as the browse button, and turning
    // it off enables all three again.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!chooser.buttonAtIndex(i)->isEnabled());
    chooser.setReadOnly(false);
    for (int i = 0; i < 3; ++i)
        QVERIFY(chooser.buttonAtIndex(i)->isEnabled());
}

void tst_PathChooser::lineEditName()
{
    PathChooser chooser;
    chooser.setObjectName("compiler");
    QCOMPARE(chooser.lineEdit()->objectName(), QString("compilerLineEdit"));
    // The line edit takes its name from the first object name; a later rename leaves it alone.
    chooser.setObjectName("renamed");
    QCOMPARE(chooser.lineEdit()->objectName(), QString("compilerLineEdit"));
}

void tst_PathChooser::contextMenuHandler()
{
    PathChooser chooser;
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    PathChooser *seenChooser = nullptr;
    // Clears itself when the menu is deleted, which the last check of this test waits for.
    QPointer<QMenu> seenMenu;
    // The handler is static and so applies to every chooser, not just this one.
    PathChooser::setContextMenuHandler([&](PathChooser *pc, QMenu *menu) {
        seenChooser = pc;
        seenMenu = menu;
        menu->addAction("Extra");
    });
    // Emitting the signal directly saves simulating a right click. The menu is still open after
    // the call returns, so the chooser does not block while showing it.
    emit chooser.lineEdit()->customContextMenuRequested(QPoint(2, 2));
    // The handler refers to local variables, so it is removed right away, before a failing check
    // could leave the function and keep it installed.
    PathChooser::setContextMenuHandler({});
    QCOMPARE(seenChooser, &chooser);
    QVERIFY(seenMenu);
    QVERIFY(seenMenu->isVisible());
    QCOMPARE(seenMenu->actions().last()->text(), QString("Extra"));
    seenMenu->close();
    // Deletion may need the event loop, so the check is retried for a while.
    QTRY_VERIFY(!seenMenu);
}

static void requestToolTip(QWidget *widget)
{
    // Sent directly instead of waiting for a hover, so any tool tip update made in the event
    // handler is done when this returns.
    QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), widget->mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(widget, &event);
}

void tst_PathChooser::versionToolTip()
{
    PathChooser chooser;
    chooser.setExpectedKind(PathChooser::ExistingCommand);
    // A shell would split the argument at the semicolon.
    chooser.setCommandVersionArguments({"--version;x"});
    QCOMPARE(chooser.commandVersionArguments(), QStringList("--version;x"));
    chooser.setPath(at("ver.sh"));
    requestToolTip(chooser.lineEdit());
    // The script's "$1" comes back as "--version;x", which shows that the argument arrived in one
    // piece. The standard error line "warn" follows the standard output.
    QCOMPARE(chooser.lineEdit()->toolTip(),
             "<html><head/><body><p>Full path: <b>" + at("ver.sh")
             + "</b></p><pre>tool 1.2 --version;x\nwarn\n</pre><body></html>");

    // Output ends at a NUL character.
    chooser.setPath(at("nul.sh"));
    requestToolTip(chooser.lineEdit());
    QVERIFY(chooser.lineEdit()->toolTip().endsWith("<pre>tool 3</pre><body></html>"));

    // The script prints nothing, so the tool tip from validation stays unchanged.
    chooser.setPath(at("silent.sh"));
    const QString validationTip = chooser.lineEdit()->toolTip();
    requestToolTip(chooser.lineEdit());
    QCOMPARE(chooser.lineEdit()->toolTip(), validationTip);

    // For an invalid path the validation message remains and no version output is added.
    chooser.setPath(at("missing"));
    requestToolTip(chooser.lineEdit());
    QCOMPARE(chooser.lineEdit()->toolTip(), "The path \"" + at("missing") + "\" does not exist.");

    // Without arguments no version is asked for, and even "ver.sh" shows the plain full path.
    chooser.setCommandVersionArguments({});
    QCOMPARE(chooser.commandVersionArguments(), QStringList());
    chooser.setPath(at("ver.sh"));
    requestToolTip(chooser.lineEdit());
    QCOMPARE(chooser.lineEdit()->toolTip(), "Full path: <b>" + at("ver.sh") + "</b>");
}

// Answers the next file dialog from the event loop.
template <typename Answer>
static void answerDialog(Answer answer)
{
    // Call this before the click that opens the dialog. click() does not return until the dialog
    // closes, so the timer fires in the dialog's own event loop. The answer may refer to local
    // variables of the test, as they are still alive at that point.
    QTimer::singleShot(0, qApp, [answer] {
        auto dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        answer(dialog);
    });
}

void tst_PathChooser::browseStartsInFileDirectory()
{
    PathChooser chooser;
    chooser.setExpectedKind(PathChooser::File);
    chooser.setPromptDialogTitle("Pick It");
    chooser.setPath(at("file.txt"));
    QSignalSpy beforeSpy(&chooser, &PathChooser::beforeBrowsing);
    QSignalSpy finishedSpy(&chooser, &PathChooser::browsingFinished);
    QString startDirectory;
    QString title;
    answerDialog([&](QFileDialog *dialog) {
        startDirectory = dialog->directory().absolutePath();
        title = dialog->windowTitle();
        dialog->selectFile(at("tool.sh"));
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog *>(dialog)->accept();
    });
    // No buttons were added, so index 0 is the browse button.
    chooser.buttonAtIndex(0)->click();
    // For a file the dialog opens in the folder that holds it, not at the file's own path.
    QCOMPARE(startDirectory, m_dir.path());
    QCOMPARE(title, QString("Pick It"));
    QCOMPARE(chooser.lineEdit()->text(), at("tool.sh"));
    QCOMPARE(beforeSpy.count(), 1);
    QCOMPARE(finishedSpy.count(), 1);
}

void tst_PathChooser::browseCancelled()
{
    PathChooser chooser;
    chooser.setExpectedKind(PathChooser::ExistingDirectory);
    chooser.setFallbackBrowseDirectory(at("folder"));
    // The path is entered while "x" is still missing, so the chooser starts out invalid. Creating
    // "x" afterwards does not change that, and only browsing can make it valid.
    QVERIFY(QDir(m_dir.path()).mkdir("gone"));
    chooser.setPath(at("gone/x"));
    QVERIFY(!chooser.isValid());
    QVERIFY(QDir(m_dir.path()).mkdir("gone/x"));

    QSignalSpy finishedSpy(&chooser, &PathChooser::browsingFinished);
    QString startDirectory;
    answerDialog([&](QFileDialog *dialog) {
        startDirectory = dialog->directory().absolutePath();
        dialog->reject();
    });
    chooser.buttonAtIndex(0)->click();
    // The path exists by now, so browsing starts in it rather than in the fallback folder.
    QCOMPARE(startDirectory, at("gone/x"));
    QCOMPARE(chooser.lineEdit()->text(), at("gone/x"));
    QCOMPARE(finishedSpy.count(), 1);
    // Validated again although nothing was chosen.
    QVERIFY(chooser.isValid());

    // The path is gone but its parent is there: the parent is used.
    QVERIFY(QDir(m_dir.path()).rmdir("gone/x"));
    answerDialog([&](QFileDialog *dialog) {
        startDirectory = dialog->directory().absolutePath();
        dialog->reject();
    });
    chooser.buttonAtIndex(0)->click();
    QCOMPARE(startDirectory, at("gone"));

    // Neither the path nor its parent exists: the fallback is used.
    QVERIFY(QDir(m_dir.path()).rmdir("gone"));
    answerDialog([&](QFileDialog *dialog) {
        startDirectory = dialog->directory().absolutePath();
        dialog->reject();
    });
    chooser.buttonAtIndex(0)->click();
    QCOMPARE(startDirectory, at("folder"));
    // browsingFinished is sent for a cancelled dialog too, once for each of the three so far.
    QCOMPARE(finishedSpy.count(), 3);
    QVERIFY(!chooser.isValid());

    // The root folder keeps its only separator.
    answerDialog([&](QFileDialog *dialog) {
        // Stripping a trailing separator from "/" would leave an empty text.
        dialog->setDirectory("/");
        static_cast<QDialog *>(dialog)->accept();
    });
    chooser.buttonAtIndex(0)->click();
    QCOMPARE(chooser.lineEdit()->text(), QString("/"));
}

// The choosers and dialogs need the QApplication that this macro creates.
QTEST_MAIN(tst_PathChooser)

#include "tst_pathchooser.moc"
