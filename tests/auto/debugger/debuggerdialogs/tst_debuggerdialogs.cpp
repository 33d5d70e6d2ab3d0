/*
 * Drives the debugger's start, attach and kit-choosing dialogs with real widgets and checks what
 * they show, accept and store. Modal dialogs are worked from a zero timer that fires inside the
 * dialog's own event loop, so a test fills the form, presses a button and then looks at the
 * results once the blocking call returns. The start-application tests share an ini file in a
 * temporary folder, which the dialog writes its history to and storedExecutables() reads back.
 * Tests that need kits drop the fixture's plugin manager first, then bring up a KitEnvironment,
 * and for debuggers a DebuggerItemManager, in that order.
 */
#include <debugger/debuggerdialogs.h>
#include <debugger/debuggeritem.h>
#include <debugger/debuggeritemmanager.h>
#include <debugger/debuggerkitinformation.h>
#include <debugger/debuggerrunparameters.h>

#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/kit.h>

#include <testlib/kitenvironment.h>
#include <testlib/requiretool.h>
#include <utils/fancylineedit.h>
#include <utils/historycompleter.h>
#include <utils/pathchooser.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// The button box is used unchecked, so the dialog passed in must have one with an OK button.
QPushButton *okButton(QWidget *dialog)
{
    return dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

// Runs StartApplicationDialog::run while `fill` works on the shown dialog,
// which then is accepted (or rejected when `accept` is false).
bool runStart(DebuggerRunParameters *rp,
              const std::function<void(QDialog *)> &fill, bool accept = true)
{
    // run() blocks in the dialog's event loop, so the work has to be queued before the call. The
    // zero timer fires once that loop runs. Capturing by reference holds because run() does not
    // return, and the captured arguments stay alive, until the dialog is closed.
    QTimer::singleShot(0, [&] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // A QCOMPARE or QVERIFY that fails in here returns from the callback alone, not from the
        // test function. The currentTestFailed() check below then rejects the dialog, and the
        // caller sees run() return false.
        fill(dialog);
        // A failed check inside must not leave the dialog open.
        if (accept && !QTest::currentTestFailed())
            okButton(dialog)->click();
        else
            dialog->reject();
    });
    return StartApplicationDialog::run(nullptr, rp, nullptr);
}

// The executable chooser is the first path chooser of the dialog.
Utils::PathChooser *executableChooser(QDialog *dialog)
{
    // value(0) gives null instead of asserting when the dialog has no path chooser.
    return dialog->findChildren<Utils::PathChooser *>().value(0);
}

// findChild() looks through direct children before it descends, so an edit nested inside another
// child widget does not get ahead of the dialog's own.
QLineEdit *argumentsEdit(QDialog *dialog)
{
    return dialog->findChild<Utils::FancyLineEdit *>();
}

// Reads the start history straight from the settings, oldest entry first, each as "executable
// arguments". The blank is there even when both parts are missing, so an entry of an empty form
// comes back as " ".
QStringList storedExecutables(QSettings *settings)
{
    QStringList result;
    settings->beginGroup("DebugMode");
    const int n = settings->beginReadArray("StartApplication");
    for (int i = 0; i < n; ++i) {
        settings->setArrayIndex(i);
        result << settings->value("LastExternalExecutable").toString()
                  + ' ' + settings->value("LastExternalExecutableArguments").toString();
    }
    // Array and group must both be closed, or the next user of the same QSettings object would
    // read and write below "DebugMode".
    settings->endArray();
    settings->endGroup();
    return result;
}

// A core of `program`'s crash, written by gdb's "gcore".
bool makeCore(const QString &program, const QString &core)
{
    // "run" lets the program go until its crash stops it under gdb, and "gcore" then writes the
    // core of the stopped process. "-nx" keeps the user's gdb init files from changing that, and
    // "-batch" ends gdb after the last command.
    QProcess gdb;
    gdb.start("gdb", {"-nx", "-batch", "-ex", "run", "-ex", "gcore " + core, program});
    if (!gdb.waitForFinished(60000)) {
        gdb.kill();
        gdb.waitForFinished();
    }
    // Success is judged by the file and not by gdb's exit code. QFileInfo reports size 0 for a
    // missing file, so a timeout or a failed "gcore" gives false as well.
    return QFileInfo(core).size() > 0;
}

// A core written by "gcore" of `program` (a copy of sleep) while it runs,
// started by a name relative to its folder, as "./walk".
bool makeCoreOfRelativeStart(const QString &program, const QString &core)
{
    if (!QFile::copy(QStandardPaths::findExecutable("sleep"), program))
        return false;
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
    QProcess walk;
    // "./walk" is resolved against the child's working directory, so this has to be the folder
    // that holds the copy.
    walk.setWorkingDirectory(QFileInfo(program).absolutePath());
    // 300 seconds outlast the 60 that gdb is given below, so the process is still there to attach
    // to for the whole wait.
    walk.start("./" + QFileInfo(program).fileName(), {"300"});
    if (!walk.waitForStarted())
        return false;
    QProcess gdb;
    gdb.start("gdb", {"-nx", "-batch", "-p", QString::number(walk.processId()), "-ex",
                      "gcore " + core});
    if (!gdb.waitForFinished(60000)) {
        gdb.kill();
        gdb.waitForFinished();
    }
    // The sleeping process is ended and waited for whether or not gdb managed to write the core,
    // so it does not linger after the helper.
    walk.kill();
    walk.waitForFinished();
    return QFileInfo(core).size() > 0;
}

} // namespace

// Gives the default kit a GDB item running the command; null if that fails.
static ProjectExplorer::Kit *setDefaultKitGdb(const QString &command)
{
    // registerDebugger() returns the id under which the item is known, and the kit refers to the
    // debugger by that id. Callers therefore have the kits loaded and a DebuggerItemManager alive
    // before they come here.
    DebuggerItem item;
    item.createId();
    item.setUnexpandedDisplayName("GDB");
    item.setCommand(Utils::FileName::fromString(command));
    item.setEngineType(GdbEngineType);
    ProjectExplorer::Kit *kit = ProjectExplorer::KitManager::defaultKit();
    if (!kit)
        return nullptr;
    DebuggerKitInformation::setDebugger(kit, DebuggerItemManager::registerDebugger(item));
    return DebuggerKitInformation::isValidDebugger(kit) ? kit : nullptr;
}

// QtTest calls init() and cleanup() around each data row as well as each plain test, so no row
// sees the history or files of another.
class tst_DebuggerDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void displayName_data();
    void displayName();
    void firstStartAndHistory();
    void displayNameWithKit();
    void remoteServerChannel();
    void emptyExecutableNotListed();
    void cdbConnection_data();
    void cdbConnection();
    void coreFileWithoutKit();
    void coreFileNamesExecutable_data();
    void coreFileNamesExecutable();
    void qmlPort();
    void remoteFilePickerStaysOpen();
    void kitToolTipShowsPathAsText();
    void cdbExtensionsNamedWhereTheyAre();

private:
    // Creates an empty file "app" in the temporary folder and returns its path. Repeated calls
    // within one test give the same path, so it can be compared with what a dialog returns.
    QString executable() const
    {
        const QString path = m_dir->filePath("app");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return path;
    }

    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Backed by "settings.ini" in m_dir. The tests that reset m_pluginManager themselves do not
    // touch this pointer afterwards.
    QSettings *m_settings = nullptr;
};

void tst_DebuggerDialogs::init()
{
    // The folder comes first because the settings file lives in it, and the plugin manager has to
    // exist before settings are handed to it. The history completer gets the same settings, so
    // what is typed in the dialogs stays out of the user's own.
    m_dir = std::make_unique<QTemporaryDir>();
    m_pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
    m_settings = new QSettings(m_dir->filePath("settings.ini"), QSettings::IniFormat);
    ExtensionSystem::PluginManager::setSettings(m_settings);
    Utils::HistoryCompleter::setSettings(m_settings);
}

void tst_DebuggerDialogs::cleanup()
{
    // The plugin manager goes before the folder that holds its settings file. In tests that have
    // already reset it this does nothing.
    m_pluginManager.reset();
    m_dir.reset();
}

void tst_DebuggerDialogs::displayName_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("expected");

    QTest::newRow("short") << "/usr/bin/app" << "-v" << "app -v";
    // The row is not tied to a platform, so a backslash has to end the folder part wherever the
    // test runs.
    QTest::newRow("windows separator") << "C:\\bin\\app.exe" << "" << "app.exe ";
    // "app " and 14 words of 4 characters: the blank before character 60 cuts.
    QTest::newRow("cut at blank")
        << "/x/app" << QString("abc ").repeated(20)
        << QString("app ") + QString("abc ").repeated(13) + "abc" + "...";
    // With no blank to cut at, the 70 characters are cut hard at 60 and "..." is added, 63 in all.
    QTest::newRow("no blank")
        << "/x/" + QString(70, 'a') << "" << QString(60, 'a') + "...";
    // 59 letters and the blank after the name make 60, which still fits and gets no "...".
    QTest::newRow("exactly 60") << "/x/" + QString(59, 'a') << "" << QString(59, 'a') + ' ';
    // The 60th unit is the first half of a character outside the BMP.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    // An emoji takes two UTF-16 units, so "a" and 29 of them are 59 units. Cutting at 60 would
    // leave half of the 30th, so the cut falls one unit earlier.
    QTest::newRow("no blank, wide characters")
        << "/x/a" + emoji.repeated(40) << "" << "a" + emoji.repeated(29) + "...";
}

void tst_DebuggerDialogs::displayName()
{
    QFETCH(QString, executable);
    QFETCH(QString, args);
    QFETCH(QString, expected);

    StartApplicationParameters p;
    p.localExecutable = executable;
    p.processArgs = args;
    QCOMPARE(p.displayName(), expected);
}

void tst_DebuggerDialogs::displayNameWithKit()
{
    m_pluginManager.reset();
    TestLib::KitEnvironment environment(m_dir->path());
    environment.startKitManager();
    environment.loadKits();
    // The limit covers the program and its arguments, not the kit's name: the text is cut to 59
    // characters and "..." just as without a kit, and " (Board Kit)" follows in full.
    ProjectExplorer::Kit *kit = TestLib::KitEnvironment::addKit("Board Kit");

    StartApplicationParameters p;
    p.localExecutable = "/x/app";
    p.processArgs = QString("abc ").repeated(20);
    p.kitId = kit->id();
    QCOMPARE(p.displayName(),
             QString("app ") + QString("abc ").repeated(13) + "abc... (Board Kit)");
}

void tst_DebuggerDialogs::firstStartAndHistory()
{
    const QString exe = executable();

    DebuggerRunParameters rp;
    QVERIFY(runStart(&rp, [&](QDialog *dialog) {
        // An empty form: port at its minimum, nothing recent, OK disabled.
        QCOMPARE(dialog->findChild<QSpinBox *>()->value(), 1);
        QCOMPARE(dialog->findChild<QComboBox *>("")->count(), 0);
        QVERIFY(!okButton(dialog)->isEnabled());
        // A path to a file that does not exist must not enable OK. Only the file created by
        // executable() does.
        executableChooser(dialog)->setPath(m_dir->filePath("missing"));
        QVERIFY(!okButton(dialog)->isEnabled());
        executableChooser(dialog)->setPath(exe);
        QVERIFY(okButton(dialog)->isEnabled());
        argumentsEdit(dialog)->setText("one two");
    }));
    QCOMPARE(rp.executable, exe);
    QCOMPARE(rp.processArgs, QString("one two"));
    // The cast gives both sides the same type, which QCOMPARE needs.
    QCOMPARE(rp.startMode, qint32(StartExternalProgram));
    // The empty form the first start showed counts as the oldest entry.
    QCOMPARE(storedExecutables(m_settings), QStringList({" ", exe + " one two"}));

    // The same start again adds nothing; the form comes back filled.
    QVERIFY(runStart(&rp, [&](QDialog *dialog) {
        QCOMPARE(executableChooser(dialog)->path(), exe);
        QCOMPARE(argumentsEdit(dialog)->text(), QString("one two"));
    }));
    QCOMPARE(storedExecutables(m_settings).size(), 2);

    // Cancel leaves everything as it was.
    DebuggerRunParameters untouched;
    QVERIFY(!runStart(&untouched, [](QDialog *dialog) {
        argumentsEdit(dialog)->setText("changed");
    }, false));
    QVERIFY(untouched.executable.isEmpty());
    QCOMPARE(storedExecutables(m_settings).size(), 2);

    // Ten more different starts: the oldest drops out, the newest is last.
    for (int i = 0; i < 10; ++i) {
        // Two entries are stored already, so ten more make twelve. The history keeps ten, which
        // drops the empty form and "one two" and leaves "0" to "9".
        QVERIFY(runStart(&rp, [&](QDialog *dialog) {
            argumentsEdit(dialog)->setText(QString::number(i));
        }));
    }
    const QStringList stored = storedExecutables(m_settings);
    QCOMPARE(stored.size(), 10);
    QCOMPARE(stored.first(), exe + " 0");
    QCOMPARE(stored.last(), exe + " 9");

    // Newest first in the recent list; choosing an entry fills the form.
    QVERIFY(runStart(&rp, [&](QDialog *dialog) {
        auto recent = dialog->findChild<QComboBox *>("");
        QCOMPARE(recent->count(), 10);
        QVERIFY(recent->itemText(0).endsWith(" 9"));
        // The list runs opposite to the stored order, so index 9 is the oldest stored entry, "0".
        recent->setCurrentIndex(9);
        QCOMPARE(argumentsEdit(dialog)->text(), QString("0"));
    }));
    // Starting an older entry again moves it to the newest place.
    QCOMPARE(storedExecutables(m_settings).last(), exe + " 0");
}

void tst_DebuggerDialogs::remoteServerChannel()
{
    const QString exe = executable();

    DebuggerRunParameters rp;
    // The mode is set before the dialog runs and has to survive it. The first-start test leaves it
    // alone and ends up with StartExternalProgram.
    rp.startMode = AttachToRemoteServer;
    QVERIFY(runStart(&rp, [&](QDialog *dialog) {
        executableChooser(dialog)->setPath(exe);
        dialog->findChild<QSpinBox *>()->setValue(1234);
    }));
    // No host is entered, so the channel is just the colon and the port.
    QCOMPARE(rp.remoteChannel, QString(":1234"));
    QCOMPARE(rp.startMode, qint32(AttachToRemoteServer));
}

void tst_DebuggerDialogs::emptyExecutableNotListed()
{
    m_settings->beginGroup("DebugMode");
    // No size is given here, so QSettings works it out from the highest index used, 2 in this
    // case, and writes it in endArray(). beginReadArray() depends on that number.
    m_settings->beginWriteArray("StartApplication");
    m_settings->setArrayIndex(0);
    m_settings->setValue("LastExternalExecutable", "/bin/true");
    m_settings->setArrayIndex(1);
    m_settings->setValue("LastExternalExecutable", "");
    m_settings->setValue("LastExternalExecutableArguments", "x");
    m_settings->endArray();
    m_settings->endGroup();

    DebuggerRunParameters rp;
    QVERIFY(!runStart(&rp, [](QDialog *dialog) {
        QCOMPARE(dialog->findChild<QComboBox *>("")->count(), 1);
    }, false));
    // One of the two entries is listed, yet both are still stored: leaving an entry out of the
    // list must not delete it from the settings.
    QCOMPARE(storedExecutables(m_settings), QStringList({"/bin/true ", " x"}));
}

void tst_DebuggerDialogs::cdbConnection_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("host and port") << "build-host:1234" << "tcp:server=build-host,port=1234";
    QTest::newRow("dotted host") << "a.b_c:1" << "tcp:server=a.b_c,port=1";
    // Ports of one and four digits are turned into a connection string in the rows above. Five
    // digits do not match that short form, so the text is handed on as typed.
    QTest::newRow("five digits") << "build-host:12345" << "build-host:12345";
    QTest::newRow("full string")
        << "tcp:server=h,port=1234,password=p" << "tcp:server=h,port=1234,password=p";
}

void tst_DebuggerDialogs::cdbConnection()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    // The help text names the deployed extension libraries.
    DebuggerItemManager debuggers;
    StartRemoteCdbDialog dialog;
    QVERIFY(!okButton(&dialog)->isEnabled());
    // Typing key by key sends the edit's signals as a user would, and those are what should enable
    // OK.
    QTest::keyClicks(dialog.findChild<QLineEdit *>(), typed);
    QVERIFY(okButton(&dialog)->isEnabled());
    QCOMPARE(dialog.connection(), expected);

    // Return on an emptied edit must not close the dialog.
    dialog.setConnection(QString());
    QVERIFY(!okButton(&dialog)->isEnabled());
    // The dialog must be visible before accept() is called, or the last check would fail whatever
    // accept() does.
    dialog.show();
    dialog.accept();
    QVERIFY(dialog.isVisible());
}

void tst_DebuggerDialogs::coreFileWithoutKit()
{
    AttachCoreDialog dialog;
    dialog.setLocalExecutableFile(executable());
    dialog.setRemoteCoreFile("/tmp/core");
    dialog.changed();

    // No kit: the remote inputs are offered, but nothing can be accepted.
    QVERIFY(!dialog.isLocalKit());
    QVERIFY(!dialog.useLocalCoreFile());
    // The dialog is never shown, so isVisible() would be false for all its children. isVisibleTo()
    // tells whether the edit would appear along with the dialog.
    QVERIFY(dialog.findChild<QLineEdit *>("")->isVisibleTo(&dialog));
    QVERIFY(!okButton(&dialog)->isEnabled());
    QCOMPARE(dialog.remoteCoreFile(), QString("/tmp/core"));
}

void tst_DebuggerDialogs::coreFileNamesExecutable_data()
{
    QTest::addColumn<QString>("program");    // copied from the crash fixture, or empty
    QTest::addColumn<bool>("removeProgram"); // gone before the core is chosen
    QTest::addColumn<bool>("givenExecutable");
    QTest::addColumn<QString>("hint");       // the start of the hint shown, or empty

    // An empty program means the crash fixture is used in place. A row without a hint expects OK
    // to be enabled after the core is chosen, and a row with one expects it to stay disabled.
    QTest::newRow("fixture") << QString() << false << false << QString();
    // The process's name is cut to 15 bytes; the mapped file has it whole.
    QTest::newRow("name over 15 bytes") << "a-crashing-program" << false << false << QString();
    QTest::newRow("program gone") << "crash-gone" << true << false
                                  << "The core file was generated by \"";
    QTest::newRow("not a core") << QString() << false << false
                                << "The core file does not tell which program generated it.";
    QTest::newRow("executable given") << QString() << false << true << QString();
    // This program name makes the test use makeCoreOfRelativeStart() and a copy of sleep instead
    // of the crash fixture.
    QTest::newRow("started as ./walk") << "walk" << false << false << QString();
}

// Choosing a core with no executable given takes the program the core names;
// OK waits for both.
void tst_DebuggerDialogs::coreFileNamesExecutable()
{
    QFETCH(QString, program);
    QFETCH(bool, removeProgram);
    QFETCH(bool, givenExecutable);
    QFETCH(QString, hint);
    const QString gdb = QStandardPaths::findExecutable("gdb");
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");
    // The gdb processes started from here on inherit the environment. Without this variable they
    // do not query debuginfod servers, which could slow them past the time limit.
    qunsetenv("DEBUGINFOD_URLS");

    QString binary = QLatin1String(VORTANE_GDB_CRASH);
    const bool relativeStart = program == QLatin1String("walk");
    if (relativeStart) {
        // Just the path for now: makeCoreOfRelativeStart() puts the program there.
        binary = m_dir->filePath(program);
    } else if (!program.isEmpty()) {
        binary = m_dir->filePath(program);
        QVERIFY(QFile::copy(VORTANE_GDB_CRASH, binary));
        QVERIFY(QFile::setPermissions(binary, QFile::ReadOwner | QFile::ExeOwner));
    }
    const QString core = m_dir->filePath("crash.core");
    // The row is recognised by its tag, so renaming it in the data function would make this test
    // write a real core instead.
    if (QTest::currentDataTag() == QByteArray("not a core")) {
        QFile file(core);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    } else if (relativeStart) {
        QVERIFY(makeCoreOfRelativeStart(binary, core));
    } else {
        QVERIFY(makeCore(binary, core));
    }
    if (removeProgram)
        QVERIFY(QFile::remove(binary));

    // Kits come from the environment set up here, so the manager made by init() is released first.
    // The debugger manager has to exist before setDefaultKitGdb() registers an item with it.
    m_pluginManager.reset();
    TestLib::KitEnvironment environment(m_dir->path());
    environment.startKitManager();
    environment.loadKits();
    DebuggerItemManager debuggers;
    ProjectExplorer::Kit *kit = setDefaultKitGdb(gdb);
    QVERIFY(kit);

    const QString given = givenExecutable ? executable() : QString();
    QString shownExecutable;
    // Both flags start at the value that fails the checks below, so a callback that never ran
    // cannot pass for a good result.
    bool okBefore = true;
    bool okAfter = false;
    QString shownHint;
    AttachCoreDialog dialog;
    dialog.setKitId(kit->id());
    dialog.setLocalExecutableFile(given);
    QTimer::singleShot(0, &dialog, [&] {
        okBefore = okButton(&dialog)->isEnabled();
        // The executable and the OK state are read right after this call, without waiting, so the
        // program named in the core must be known by the time it returns.
        dialog.setLocalCoreFile(core);
        shownExecutable = dialog.localExecutableFile();
        okAfter = okButton(&dialog)->isEnabled();
        auto label = dialog.findChild<QLabel *>("executableHint");
        // Text in a hidden label is not seen by the user and counts as no hint.
        if (label && label->isVisibleTo(&dialog))
            shownHint = label->text();
        dialog.reject();
    });
    dialog.exec();

    QVERIFY(!okBefore);
    if (givenExecutable) {
        QCOMPARE(shownExecutable, given);
    } else if (hint.isEmpty()) {
        // Canonical paths make a difference in symbolic links irrelevant. A missing file would
        // give an empty path, which cannot equal that of the existing binary.
        QCOMPARE(QFileInfo(shownExecutable).canonicalFilePath(),
                 QFileInfo(binary).canonicalFilePath());
    } else {
        QCOMPARE(shownExecutable, QString());
    }
    QCOMPARE(okAfter, hint.isEmpty());
    QVERIFY2(hint.isEmpty() ? shownHint.isEmpty() : shownHint.startsWith(hint),
             qPrintable(shownHint));
    if (removeProgram)
        QVERIFY2(shownHint.contains(QDir::toNativeSeparators(binary)), qPrintable(shownHint));
}

void tst_DebuggerDialogs::qmlPort()
{
    AttachToQmlPortDialog dialog;
    QCOMPARE(dialog.port(), 3768);
    // 65535 is the highest TCP port, so a port field with a smaller range would fail here.
    dialog.setPort(65535);
    QCOMPARE(dialog.port(), 65535);
}

void tst_DebuggerDialogs::remoteFilePickerStaysOpen()
{
    SelectRemoteFileDialog dialog(nullptr);
    dialog.show();
    // click() does nothing on a disabled button, so OK is enabled by hand to reach the case where
    // it is pressed with no file chosen.
    okButton(&dialog)->setEnabled(true);
    okButton(&dialog)->click();
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.localFile().isEmpty());
}

// A debugger's path is the user's: a folder named like a tag is shown, not
// rendered.
void tst_DebuggerDialogs::kitToolTipShowsPathAsText()
{
    const QString gdb = QStandardPaths::findExecutable("gdb");
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");
    QVERIFY(QDir(m_dir->path()).mkpath("<b>bin & tools"));
    const QString command = m_dir->filePath("<b>bin & tools/gdb");
    // A link to the real gdb gives the kit a working debugger under a path that contains both a
    // tag and an ampersand.
    QVERIFY(QFile::link(gdb, command));

    m_pluginManager.reset();
    TestLib::KitEnvironment environment(m_dir->path());
    environment.startKitManager();
    environment.loadKits();
    DebuggerItemManager debuggers;
    ProjectExplorer::Kit *kit = setDefaultKitGdb(command);
    QVERIFY(kit);
    const QString expected = DebuggerKitInformation::displayString(kit);
    QVERIFY(expected.contains("<b>bin & tools"));

    // Turns a tool tip into the text a user would read. Plain text and properly escaped HTML both
    // give the path back, while an unescaped path inside HTML would lose its "<b>" and fail the
    // comparison.
    const auto shown = [](const QString &toolTip) {
        return Qt::mightBeRichText(toolTip) ? QTextDocumentFragment::fromHtml(toolTip).toPlainText()
                                            : toolTip;
    };
    DebuggerKitChooser chooser(DebuggerKitChooser::AnyDebugging);
    chooser.populate();
    auto combo = chooser.findChild<QComboBox *>();
    QVERIFY(combo);
    const int row = combo->findData(QVariant::fromValue(kit->id()));
    QVERIFY(row >= 0);
    QCOMPARE(shown(combo->itemData(row, Qt::ToolTipRole).toString()), expected);
    // QComboBox signals a change only when the index differs. Going through -1 makes sure
    // selecting the row updates the chooser's own tool tip, even if the row was current already.
    combo->setCurrentIndex(-1);
    combo->setCurrentIndex(row);
    QCOMPARE(shown(chooser.toolTip()), expected);
}

// The help text tells which files to copy to the remote machine: they must be
// there to copy.
void tst_DebuggerDialogs::cdbExtensionsNamedWhereTheyAre()
{
    DebuggerItemManager debuggers;
    StartRemoteCdbDialog dialog;
    QString help;
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->text().contains("<code>"))
            help = label->text();
    }
    // The non-greedy match ends at the nearest closing tag, so two marked paths come out as two
    // entries and not as one long one.
    const QRegularExpression code("<code>(.*?)</code>");
    QRegularExpressionMatchIterator it = code.globalMatch(help);
    QStringList paths;
    while (it.hasNext())
        paths << QTextDocumentFragment::fromHtml(it.next().captured(1)).toPlainText();
    QVERIFY2(paths.size() >= 2, qPrintable(help));
    for (int i = 0; i < 2; ++i) {
        const QFileInfo file(QDir::fromNativeSeparators(paths.at(i)));
        QVERIFY2(file.isFile(), qPrintable(paths.at(i)));
        // The 32-bit library has to be named first: index 0 expects "orbelincdbext32.dll" and
        // index 1 "orbelincdbext64.dll".
        QCOMPARE(file.fileName(), QString("orbelincdbext%1.dll").arg(i ? 64 : 32));
    }
}

// Supplies the main() with the QApplication that the dialogs need.
QTEST_MAIN(tst_DebuggerDialogs)

#include "tst_debuggerdialogs.moc"
