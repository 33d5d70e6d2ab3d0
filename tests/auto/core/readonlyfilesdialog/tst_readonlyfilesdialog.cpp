/*
 * Runs the dialog that asks what to do with files lacking write permission, against real files in
 * a temporary directory and fake version controls. A test prepares files with readOnlyFile() and
 * version controls with addVersionControl(), builds the dialog, checks its columns and preselected
 * radio buttons, and then lets confirm() run it and press a button. The outcome is read from three
 * places: the returned result, the permission bits on disk and the calls noted by the fake version
 * control. Version controls have to be registered before the dialog is built, because its layout
 * already depends on them.
 */
#include <core/dialogs/readonlyfilesdialog.h>
#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/vcsmanager.h>

#include <extensionsystem/pluginmanager.h>

#include <testlib/fakeeditorkit.h>
#include <testlib/fakeversioncontrol.h>
#include <testlib/modalbox.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <vector>

#include <unistd.h>

using namespace Core;
using ExtensionSystem::PluginManager;
using TestLib::FakeVersionControl;
using Column = ReadOnlyFilesDialog::ReadOnlyFilesTreeColumn;

// Has no write bit for anyone, so isWritableBitSet() is false for a fresh test file until
// something changes it.
static const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup
                                           | QFile::ReadOther;
static const char failWarning[] = "Could not save the files.";

// What happened after the dialog was confirmed: its result and the failure
// box, when one came.
struct Run
{
    // Starts as a cancel and is overwritten with what exec() returns.
    int result = ReadOnlyFilesDialog::RO_Cancel;
    QSharedPointer<TestLib::ModalBoxSeen> warning;
};

// Answers the first message box that comes while it lives with OK and keeps
// what it showed; it has no deadline, so a slow machine cannot miss the box.
class MessageBoxWatch
{
public:
    MessageBoxWatch()
    {
        // The dialog and its failure box block in nested event loops, where a timer still fires;
        // that is how the box can be answered from outside. The lambda holds its own reference to
        // the record, so it does not depend on this object.
        QObject::connect(&m_timer, &QTimer::timeout, [seen = seen] {
            // While the dialog itself is the active modal widget, the cast gives null and the tick
            // does nothing. Once a box has been recorded, later ticks leave any further box alone.
            auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || seen->shown)
                return;
            // The contents are copied before the click, since the click closes the box.
            seen->shown = true;
            seen->windowTitle = box->windowTitle();
            seen->text = box->text();
            seen->textFormat = box->textFormat();
            seen->detailedText = box->detailedText();
            // A box without an OK button is rejected instead, so that it cannot block the test for
            // good.
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        });
        m_timer.start(20);
    }

    // Shared because confirm() returns the record in its Run after the watch itself is gone.
    const QSharedPointer<TestLib::ModalBoxSeen> seen = QSharedPointer<TestLib::ModalBoxSeen>::create();

private:
    QTimer m_timer;
};

class tst_ReadOnlyFilesDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void noChoiceLayout_data();
    void noChoiceLayout();
    void openOptionalOffersBoth();
    void versionControlTexts_data();
    void versionControlTexts();
    void setAllAndMixed();
    void cancelTouchesNothing();
    void failures_data();
    void failures();
    void saveAs_data();
    void saveAs();
    void saveAsBesideMandatoryOpen();

private:
    // Creates the file below the work directory, with its folders, and returns its full path, or
    // an empty string when a step fails.
    QString readOnlyFile(const QString &relativePath);
    FakeVersionControl *addVersionControl(const QString &name, const QString &topLevel,
                                          IVersionControl::OpenSupportMode mode);
    static QTreeWidget *tree(const ReadOnlyFilesDialog &dialog)
    {
        return dialog.findChild<QTreeWidget *>("treeWidget");
    }
    static QComboBox *setAll(const ReadOnlyFilesDialog &dialog)
    {
        return dialog.findChild<QComboBox *>("setAll");
    }
    // Gives null when the cell holds no radio button, which is how a choice that is not offered
    // for a row shows itself.
    static QRadioButton *radio(const ReadOnlyFilesDialog &dialog, int row, Column column)
    {
        QTreeWidget *view = tree(dialog);
        return qobject_cast<QRadioButton *>(view->itemWidget(view->topLevelItem(row), column));
    }
    // The column whose radio button is selected in each row, -1 for none.
    static QList<int> choices(const ReadOnlyFilesDialog &dialog);
    static QStringList comboTexts(const QComboBox *combo);
    // Looks at the permission bit instead of trying to open the file, because root can write to a
    // file without that bit. For a path that does not exist the result is false.
    static bool isWritableBitSet(const QString &path)
    {
        return QFile::permissions(path) & QFile::WriteOwner;
    }
    // Runs the dialog, presses the button once it is up and answers a failure
    // box with OK.
    static Run confirm(ReadOnlyFilesDialog &dialog, const QString &button = "Change Permission");

    // Holds the settings for the whole run; the work directories of the single tests are created
    // inside it.
    QTemporaryDir m_dir;
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<DocumentManager> m_documentManager;
    std::unique_ptr<EditorManager> m_editorManager;
    std::unique_ptr<VcsManager> m_vcsManager;
    // Held by pointer so that their addresses stay the same when the vector grows: the plugin
    // manager and the tests keep raw pointers to them.
    std::vector<std::unique_ptr<FakeVersionControl>> m_versionControls;
};

void tst_ReadOnlyFilesDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // These managers are built once and not reset in a cleanup slot. They go with the test object,
    // in reverse order of their declaration, so PluginManager outlives the two built after it.
    m_pluginManager.reset(new PluginManager);
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_documentManager.reset(new DocumentManager(nullptr));
    m_editorManager.reset(new EditorManager(nullptr));
}

void tst_ReadOnlyFilesDialog::init()
{
    // A new work directory and VcsManager for every data row, so none sees the files or version
    // controls of the row before. QTemporaryDir replaces the XXXXXX with a unique name.
    m_work.reset(new QTemporaryDir(m_dir.filePath("work-XXXXXX")));
    QVERIFY(m_work->isValid());
    m_vcsManager.reset(new VcsManager);
}

void tst_ReadOnlyFilesDialog::cleanup()
{
    // saveAs() installs a lambda that refers to its local variables. They are gone by now, so the
    // function must not stay installed; doing this here covers a test that stopped at a failed
    // check too.
    DocumentManager::setFileDialogFunction({});
    // Version controls leave the object pool before they are deleted, or the pool would keep
    // dangling pointers.
    for (const auto &versionControl : m_versionControls)
        PluginManager::removeObject(versionControl.get());
    m_versionControls.clear();
    m_vcsManager.reset();
    m_work.reset();
}

QString tst_ReadOnlyFilesDialog::readOnlyFile(const QString &relativePath)
{
    const QString path = m_work->filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // The text is five bytes long, so a short write counts as a failure as well.
    if (!file.open(QIODevice::WriteOnly) || file.write("text\n") != 5)
        return QString();
    file.close();
    // Permissions are taken away last; before that the file has to be opened for writing.
    if (!file.setPermissions(readOnly))
        return QString();
    return path;
}

FakeVersionControl *tst_ReadOnlyFilesDialog::addVersionControl(
    const QString &name, const QString &topLevel, IVersionControl::OpenSupportMode mode)
{
    // The top level is created even when no file will be put there, as for the row whose file does
    // not exist.
    QDir().mkpath(m_work->filePath(topLevel));
    m_versionControls.push_back(
        std::make_unique<FakeVersionControl>(name, QStringList(m_work->filePath(topLevel))));
    FakeVersionControl *versionControl = m_versionControls.back().get();
    // The mode is set before the object enters the pool, so whoever finds it there sees its final
    // value. Texts and outcomes can still be changed through the returned pointer until the dialog
    // is built or run.
    versionControl->openMode = mode;
    PluginManager::addObject(versionControl);
    return versionControl;
}

QList<int> tst_ReadOnlyFilesDialog::choices(const ReadOnlyFilesDialog &dialog)
{
    QList<int> result;
    for (int row = 0; row < tree(dialog)->topLevelItemCount(); ++row) {
        int checked = -1;
        for (Column column : {ReadOnlyFilesDialog::MakeWritable, ReadOnlyFilesDialog::OpenWithVCS,
                              ReadOnlyFilesDialog::SaveAs}) {
            // Cells without a radio button are skipped. A row in which nothing is selected keeps
            // the -1.
            if (QRadioButton *button = radio(dialog, row, column); button && button->isChecked())
                checked = column;
        }
        result << checked;
    }
    return result;
}

QStringList tst_ReadOnlyFilesDialog::comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

Run tst_ReadOnlyFilesDialog::confirm(ReadOnlyFilesDialog &dialog, const QString &button)
{
    Run run;
    // Has to live across exec(), since the failure box appears while exec() is still running.
    MessageBoxWatch watch;
    run.warning = watch.seen;
    // exec() does not return until the dialog is closed, so the click is queued beforehand and
    // runs as soon as the dialog's event loop starts. With the dialog as context, the call is
    // dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog, button] {
        for (QAbstractButton *candidate : dialog.findChild<QDialogButtonBox *>()->buttons()) {
            // Texts are compared without the mnemonic mark, so callers pass the label as it is
            // read.
            if (TestLib::withoutMnemonic(candidate->text()) == button)
                candidate->click();
        }
        // A click on either button closes the dialog, so if it is still visible no button had the
        // wanted text. Rejecting it makes exec() return instead of hanging the test.
        if (dialog.isVisible()) {
            qWarning("No button \"%s\" in the dialog.", qPrintable(button));
            dialog.reject();
        }
    });
    // The failure box, when there is one, comes and goes within exec.
    run.result = dialog.exec();
    return run;
}

void tst_ReadOnlyFilesDialog::form()
{
    const QString first = readOnlyFile("first.txt");
    const QString second = readOnlyFile("sub/second.txt");
    TestLib::FakeDocument firstDocument;
    firstDocument.setFilePath(Utils::FileName::fromString(first));
    TestLib::FakeDocument secondDocument;
    secondDocument.setFilePath(Utils::FileName::fromString(second));

    // Built from documents here, while most other tests pass paths; the file names come from the
    // documents.
    ReadOnlyFilesDialog dialog(QList<IDocument *>{&firstDocument, &secondDocument});
    QCOMPARE(dialog.objectName(), QString("Core__Internal__ReadOnlyFilesDialog"));
    QCOMPARE(dialog.windowTitle(), QString("Files Without Write Permissions"));
    QCOMPARE(dialog.size(), QSize(639, 217));
    QCOMPARE(dialog.findChild<QLabel *>("setAllLabel")->text(),
             QString("Select all, if possible: "));

    QTreeWidget *view = tree(dialog);
    QCOMPARE(view->columnCount(), 5);
    QStringList headers;
    for (int column = 0; column < view->columnCount(); ++column)
        headers << view->headerItem()->text(column);
    QCOMPARE(headers, QStringList({"Make Writable", "Open with VCS", "Save As", "Filename", "Path"}));
    QCOMPARE(view->selectionMode(), QAbstractItemView::NoSelection);

    QCOMPARE(view->topLevelItemCount(), 2);
    QCOMPARE(view->topLevelItem(0)->text(ReadOnlyFilesDialog::FileName), QString("first.txt"));
    // The path column shows the folder without the file name, so the second file gets the sub
    // directory.
    QCOMPARE(view->topLevelItem(0)->text(ReadOnlyFilesDialog::Folder),
             QDir::toNativeSeparators(m_work->path()));
    QVERIFY(!view->topLevelItem(0)->icon(ReadOnlyFilesDialog::FileName).isNull());
    QCOMPARE(view->topLevelItem(1)->text(ReadOnlyFilesDialog::FileName), QString("second.txt"));
    QCOMPARE(view->topLevelItem(1)->text(ReadOnlyFilesDialog::Folder),
             QDir::toNativeSeparators(m_work->filePath("sub")));

    QStringList buttons;
    for (QAbstractButton *button : dialog.findChild<QDialogButtonBox *>("buttonBox")->buttons())
        buttons << TestLib::withoutMnemonic(button->text());
    // The order of the buttons in the box depends on the platform's style, so they are sorted
    // before comparing.
    buttons.sort();
    QCOMPARE(buttons, QStringList({"Cancel", "Change Permission"}));
}

void tst_ReadOnlyFilesDialog::noChoiceLayout_data()
{
    QTest::addColumn<int>("fileCount");
    QTest::addColumn<int>("openMode");  // -1: no version control
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("result");

    const QString askPermissions("The following files have no write permissions. "
                                 "Do you want to change the permissions?");
    const QString askCheckOut("The following files are not checked out yet.\n"
                              "Do you want to check them out now?");
    QTest::newRow("plain-file") << 1 << -1 << askPermissions
                                << int(ReadOnlyFilesDialog::RO_MakeWritable);
    QTest::newRow("plain-files") << 2 << -1 << askPermissions
                                 << int(ReadOnlyFilesDialog::RO_MakeWritable);
    // A version control that cannot open files is treated like none at all: same question, same
    // result.
    QTest::newRow("vcs-without-open") << 2 << int(IVersionControl::NoOpen) << askPermissions
                                      << int(ReadOnlyFilesDialog::RO_MakeWritable);
    // Where opening is mandatory the question is about checking out, and the result is the open
    // choice.
    QTest::newRow("vcs-open-mandatory") << 2 << int(IVersionControl::OpenMandatory) << askCheckOut
                                        << int(ReadOnlyFilesDialog::RO_OpenVCS);
}

void tst_ReadOnlyFilesDialog::noChoiceLayout()
{
    QFETCH(int, fileCount);
    QFETCH(int, openMode);
    QFETCH(QString, message);
    QFETCH(int, result);

    FakeVersionControl *versionControl = nullptr;
    // With -1 no version control is added and the pointer stays null, which also skips the check
    // of its calls at the end. The files still go to the repo folder, which readOnlyFile() creates
    // itself.
    if (openMode >= 0)
        versionControl = addVersionControl("Fake", "repo",
                                           IVersionControl::OpenSupportMode(openMode));
    QStringList files;
    for (int i = 0; i < fileCount; ++i)
        files << readOnlyFile(QString("repo/file%1.txt").arg(i));

    ReadOnlyFilesDialog dialog(files);
    QCOMPARE(dialog.findChild<QLabel *>("msgLabel")->text(), message);
    QTreeWidget *view = tree(dialog);
    // With a single possible action there is nothing to choose: the three choice columns and the
    // selector for all rows are hidden, and the selector's layout is taken out of the form, hence
    // the index -1.
    QVERIFY(view->isColumnHidden(ReadOnlyFilesDialog::MakeWritable));
    QVERIFY(view->isColumnHidden(ReadOnlyFilesDialog::OpenWithVCS));
    QVERIFY(view->isColumnHidden(ReadOnlyFilesDialog::SaveAs));
    QVERIFY(setAll(dialog)->isHidden());
    QVERIFY(dialog.findChild<QLabel *>("setAllLabel")->isHidden());
    QCOMPARE(dialog.findChild<QVBoxLayout *>("verticalLayout")
                 ->indexOf(dialog.findChild<QHBoxLayout *>("setAllLayout")), -1);
    // The same number is compared with the selected column here and with the dialog's result
    // below, so the test relies on both enumerations using equal values for an action. Two files
    // give the list result, result.
    QCOMPARE(choices(dialog), QVector<int>(fileCount, result).toList());

    QCOMPARE(confirm(dialog).result, result);
    QStringList opened;
    // The files end up writable with either action. For a mandatory open, one call per file is
    // expected as well, in the order of the files.
    for (const QString &file : qAsConst(files)) {
        QVERIFY2(isWritableBitSet(file), qPrintable(file));
        if (result == ReadOnlyFilesDialog::RO_OpenVCS)
            opened << "open " + file;
    }
    // With NoOpen the expected list is empty, so this also shows that no open was tried.
    if (versionControl)
        QCOMPARE(versionControl->calls, opened);
}

void tst_ReadOnlyFilesDialog::openOptionalOffersBoth()
{
    addVersionControl("Fake", "repo", IVersionControl::OpenOptional);
    ReadOnlyFilesDialog dialog(QStringList{readOnlyFile("repo/a.txt"), readOnlyFile("repo/b.txt")});

    QTreeWidget *view = tree(dialog);
    QVERIFY(!view->isColumnHidden(ReadOnlyFilesDialog::MakeWritable));
    QVERIFY(!view->isColumnHidden(ReadOnlyFilesDialog::OpenWithVCS));
    QVERIFY(view->isColumnHidden(ReadOnlyFilesDialog::SaveAs));
    // Save As needs a document, and this dialog was given paths; the cell therefore has no button,
    // besides the column being hidden.
    QVERIFY(!radio(dialog, 0, ReadOnlyFilesDialog::SaveAs));
    // Where both actions are possible, opening is preselected in every row that offers it.
    QCOMPARE(choices(dialog), QList<int>({ReadOnlyFilesDialog::OpenWithVCS,
                                          ReadOnlyFilesDialog::OpenWithVCS}));
    QVERIFY(radio(dialog, 1, ReadOnlyFilesDialog::MakeWritable));
    QVERIFY(!setAll(dialog)->isHidden());
    // The version control's own "&Open" names the choice.
    QCOMPARE(comboTexts(setAll(dialog)), QStringList({"Mixed", "Open", "Make Writable"}));
    QCOMPARE(setAll(dialog)->currentText(), QString("Open"));
    QCOMPARE(view->headerItem()->text(ReadOnlyFilesDialog::OpenWithVCS), QString("Open"));
}

void tst_ReadOnlyFilesDialog::versionControlTexts_data()
{
    QTest::addColumn<QStringList>("openTexts");
    QTest::addColumn<QStringList>("makeWritableTexts");
    QTest::addColumn<QString>("openHeader");
    QTest::addColumn<QString>("makeWritableHeader");

    // Two version controls serve one file each. A text they agree on becomes the header, without
    // its ampersand; if they differ, the general text is used. An empty text counts as different,
    // so "&Hijack" beside "" gives "Make Writable". The two columns are decided independently.
    QTest::newRow("equal") << QStringList{"&Check Out", "&Check Out"}
                           << QStringList{"&Hijack", "&Hijack"} << "Check Out" << "Hijack";
    QTest::newRow("open-differs") << QStringList{"&Check Out", "&Edit"}
                                  << QStringList{"&Hijack", "&Hijack"} << "Open with VCS"
                                  << "Hijack";
    QTest::newRow("both-differ") << QStringList{"&Check Out", "&Edit"}
                                 << QStringList{"&Hijack", ""} << "Open with VCS"
                                 << "Make Writable";
}

void tst_ReadOnlyFilesDialog::versionControlTexts()
{
    QFETCH(QStringList, openTexts);
    QFETCH(QStringList, makeWritableTexts);
    QFETCH(QString, openHeader);
    QFETCH(QString, makeWritableHeader);

    QStringList files;
    for (int i = 0; i < 2; ++i) {
        // The name doubles as the top level folder, so each file belongs to a version control of
        // its own.
        const QString name = QString("vcs%1").arg(i);
        FakeVersionControl *versionControl =
            addVersionControl(name, name, IVersionControl::OpenOptional);
        // The texts must be set before the dialog is built, as the headers are compared right
        // after its construction.
        versionControl->openText = openTexts.at(i);
        versionControl->makeWritableText = makeWritableTexts.at(i);
        files << readOnlyFile(name + "/file.txt");
    }
    ReadOnlyFilesDialog dialog(files);
    QTreeWidget *view = tree(dialog);
    QCOMPARE(view->headerItem()->text(ReadOnlyFilesDialog::OpenWithVCS), openHeader);
    QCOMPARE(view->headerItem()->text(ReadOnlyFilesDialog::MakeWritable), makeWritableHeader);
    // The selector repeats the headers after its own first entry, Mixed, so both places must
    // agree.
    QCOMPARE(comboTexts(setAll(dialog)), QStringList({"Mixed", openHeader, makeWritableHeader}));
}

void tst_ReadOnlyFilesDialog::setAllAndMixed()
{
    FakeVersionControl *versionControl =
        addVersionControl("Fake", "repo", IVersionControl::OpenOptional);
    const QStringList files = {readOnlyFile("repo/a.txt"), readOnlyFile("repo/b.txt"),
                               readOnlyFile("plain.txt")};
    ReadOnlyFilesDialog dialog(files);
    QComboBox *combo = setAll(dialog);
    const int mixed = 0;
    const int open = 1;
    const int makeWritable = 2;
    QCOMPARE(comboTexts(combo), QStringList({"Mixed", "Open", "Make Writable"}));
    // The selector stands on Open although the plain file is to be made writable: a row that
    // cannot be opened does not make the choice mixed.
    QCOMPARE(combo->currentIndex(), open);
    const int o = ReadOnlyFilesDialog::OpenWithVCS;
    const int w = ReadOnlyFilesDialog::MakeWritable;
    QCOMPARE(choices(dialog), QList<int>({o, o, w}));

    combo->setCurrentIndex(makeWritable);
    // Setting the index from code does not emit activated(), which is reserved for the user's
    // choice, so the test emits it to apply the entry to the rows.
    emit combo->activated(makeWritable);
    QCOMPARE(choices(dialog), QList<int>({w, w, w}));

    // One row that differs from the others turns the selector to Mixed; when it is set back, all
    // rows agree again and the selector returns to Make Writable.
    radio(dialog, 0, ReadOnlyFilesDialog::OpenWithVCS)->click();
    QCOMPARE(combo->currentIndex(), mixed);
    radio(dialog, 0, ReadOnlyFilesDialog::MakeWritable)->click();
    QCOMPARE(combo->currentIndex(), makeWritable);

    // The plain file has no open choice and keeps making itself writable.
    combo->setCurrentIndex(open);
    emit combo->activated(open);
    QCOMPARE(choices(dialog), QList<int>({o, o, w}));
    // Choosing Mixed leaves the rows as they are.
    combo->setCurrentIndex(mixed);
    emit combo->activated(mixed);
    QCOMPARE(choices(dialog), QList<int>({o, o, w}));

    // The last row decides the result.
    QCOMPARE(confirm(dialog).result, int(ReadOnlyFilesDialog::RO_MakeWritable));
    // Each row is carried out with its own choice: two files are opened by the version control,
    // and the third gets its permission bit without a call to it.
    QCOMPARE(versionControl->calls, QStringList({"open " + files.at(0), "open " + files.at(1)}));
    QVERIFY(isWritableBitSet(files.at(2)));
}

void tst_ReadOnlyFilesDialog::cancelTouchesNothing()
{
    FakeVersionControl *versionControl =
        addVersionControl("Fake", "repo", IVersionControl::OpenOptional);
    const QStringList files = {readOnlyFile("repo/a.txt"), readOnlyFile("plain.txt")};
    ReadOnlyFilesDialog dialog(files);
    // The warning is turned on although none is expected: without it, the absence of a box would
    // prove nothing about canceling.
    dialog.setShowFailWarning(true, failWarning);

    const Run run = confirm(dialog, "Cancel");
    QCOMPARE(run.result, int(ReadOnlyFilesDialog::RO_Cancel));
    QVERIFY(!run.warning->shown);
    QVERIFY(versionControl->calls.isEmpty());
    for (const QString &file : files)
        QVERIFY2(!isWritableBitSet(file), qPrintable(file));
}

void tst_ReadOnlyFilesDialog::failures_data()
{
    QTest::addColumn<int>("fileCount");
    // In this test the value also selects the kind of file: without a version control the paths
    // point to nothing, so changing their permissions has to fail.
    QTest::addColumn<int>("openMode");  // -1: no version control; files are missing then
    QTest::addColumn<bool>("openSucceeds");
    QTest::addColumn<bool>("warn");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");  // %1: the first file
    QTest::addColumn<bool>("details");
    QTest::addColumn<bool>("present");  // the version-controlled file exists

    // Messages about a single file end with a line break and the caller's warning. The one about
    // several files starts with the warning instead and points to the details.
    const QString warning = QString("\n") + failWarning;
    QTest::newRow("two-files-warned")
        << 2 << -1 << true << true << "Could Not Change Permissions on Some Files"
        << QString(failWarning) + "\nSee details for a complete list of files." << true << false;
    QTest::newRow("two-files-silent") << 2 << -1 << true << false << "" << "" << false << false;
    QTest::newRow("permissions") << 1 << -1 << true << true << "Cannot Set Permissions"
                                 << "Cannot set permissions for %1 to writable." + warning
                                 << false << false;
    // Here the version control reports the failure itself. In the next row it reports success but
    // the file stays read-only, and the dialog must tell the user the same.
    QTest::newRow("vcs-open-fails")
        << 1 << int(IVersionControl::OpenMandatory) << false << true << "Failed to Check Out File"
        << "Check Out file %1 from version control system Fake failed." + warning << false
        << true;
    QTest::newRow("still-read-only-after-open")
        << 1 << int(IVersionControl::OpenMandatory) << true << true << "Failed to Check Out File"
        << "Check Out file %1 from version control system Fake failed." + warning << false
        << true;
    // An open that reports success but leaves nothing writable still fails.
    QTest::newRow("open-leaves-no-file")
        << 1 << int(IVersionControl::OpenMandatory) << true << true << "Failed to Check Out File"
        << "Check Out file %1 from version control system Fake failed." + warning << false
        << false;
}

void tst_ReadOnlyFilesDialog::failures()
{
    QFETCH(int, fileCount);
    QFETCH(int, openMode);
    QFETCH(bool, openSucceeds);
    QFETCH(bool, warn);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, details);
    QFETCH(bool, present);

    QStringList files;
    if (openMode < 0) {
        // Nothing can make a file writable that is not there.
        for (int i = 0; i < fileCount; ++i)
            files << m_work->filePath(QString("gone%1.txt").arg(i));
    } else {
        // Root may write to a file without write bits, so the row in which a successful open
        // leaves the file read-only cannot fail as expected. The condition matches that row alone;
        // the others still run.
        if (openSucceeds && present && geteuid() == 0)
            QSKIP("Root writes to read-only files.");
        FakeVersionControl *versionControl =
            addVersionControl("Fake", "repo", IVersionControl::OpenSupportMode(openMode));
        versionControl->openText = "&Check Out";
        versionControl->openSucceeds = openSucceeds;
        // The fake then leaves the file's permissions alone even when it reports success.
        versionControl->openMakesWritable = false;
        files << (present ? readOnlyFile("repo/file.txt") : m_work->filePath("repo/gone.txt"));
    }
    ReadOnlyFilesDialog dialog(files);
    if (warn)
        dialog.setShowFailWarning(true, failWarning);

    const Run run = confirm(dialog);
    // A failed action gives the same result as a cancel, with or without a warning, so callers do
    // not take the files for writable.
    QCOMPARE(run.result, int(ReadOnlyFilesDialog::RO_Cancel));
    QCOMPARE(run.warning->shown, warn);
    // Without a box its record is empty, and there is nothing more to compare.
    if (!warn)
        return;
    QCOMPARE(run.warning->windowTitle, title);
    // The text about several files names none and has no placeholder, and arg() prints a warning
    // when it finds nothing to replace.
    if (text.contains("%1"))
        text = text.arg(QDir::toNativeSeparators(files.first()));
    QCOMPARE(run.warning->text, text);
    QStringList nativeFiles;
    for (const QString &file : qAsConst(files))
        nativeFiles << QDir::toNativeSeparators(file);
    // The details list all failed files in their order, one per line. For a single file they are
    // empty, as its path is already in the message.
    QCOMPARE(run.warning->detailedText, details ? nativeFiles.join('\n') : QString());
}

void tst_ReadOnlyFilesDialog::saveAs_data()
{
    QTest::addColumn<bool>("completed");
    QTest::newRow("completed") << true;
    QTest::newRow("canceled") << false;
}

void tst_ReadOnlyFilesDialog::saveAs()
{
    QFETCH(bool, completed);

    const QString file = readOnlyFile("document.txt");
    const QString copy = m_work->filePath("copy.txt");
    TestLib::FakeDocument document;
    document.setFilePath(Utils::FileName::fromString(file));
    document.contents = "changed\n";
    // Replaces the real file dialog, which would block the test. An empty list stands for a user
    // who closed it without a name. The lambda refers to locals of this test, and cleanup()
    // removes it again.
    DocumentManager::setFileDialogFunction(
        [&](DocumentManager::FileDialogKind, QWidget *, const QString &, const QString &,
            const QString &, QString *) { return completed ? QStringList(copy) : QStringList(); });

    // The last argument turns on Save As, which adds its column and its entry in the selector.
    ReadOnlyFilesDialog dialog(&document, nullptr, true);
    dialog.setShowFailWarning(true, failWarning);
    QTreeWidget *view = tree(dialog);
    QVERIFY(!view->isColumnHidden(ReadOnlyFilesDialog::SaveAs));
    QVERIFY(!view->isColumnHidden(ReadOnlyFilesDialog::MakeWritable));
    // With a single file the selector has no use and is hidden, yet its entries are filled in.
    QVERIFY(setAll(dialog)->isHidden());
    QCOMPARE(comboTexts(setAll(dialog)), QStringList({"Mixed", "Make Writable", "Save As"}));
    QCOMPARE(choices(dialog), QList<int>{ReadOnlyFilesDialog::MakeWritable});
    // Save As is not preselected even when offered, so the test has to choose it.
    radio(dialog, 0, ReadOnlyFilesDialog::SaveAs)->click();

    const Run run = confirm(dialog);
    // Saving elsewhere must leave the original read-only, whether or not it was completed.
    QVERIFY(!isWritableBitSet(file));
    // Closing the file dialog counts as a failed save and not as a silent cancel: the result is
    // RO_Cancel, but the warning box still comes.
    if (!completed) {
        QCOMPARE(run.result, int(ReadOnlyFilesDialog::RO_Cancel));
        QCOMPARE(run.warning->windowTitle, QString("Cannot Save File"));
        QCOMPARE(run.warning->text, "Cannot save file " + QDir::toNativeSeparators(file) + "\n"
                                        + failWarning);
        // As plain text, a path that looks like markup is shown unchanged.
        QCOMPARE(run.warning->textFormat, Qt::PlainText);
        QVERIFY(!QFile::exists(copy));
        return;
    }
    QCOMPARE(run.result, int(ReadOnlyFilesDialog::RO_SaveAs));
    QVERIFY(!run.warning->shown);
    QVERIFY(QFile::exists(copy));
}

// noChoiceLayout() shows that a mandatory open alone hides the choice columns. With Save As there
// are two actions, so both columns appear, and opening stays preselected. The dialog is only
// inspected here, not run.
void tst_ReadOnlyFilesDialog::saveAsBesideMandatoryOpen()
{
    addVersionControl("Fake", "repo", IVersionControl::OpenMandatory);
    const QString file = readOnlyFile("repo/document.txt");
    TestLib::FakeDocument document;
    document.setFilePath(Utils::FileName::fromString(file));

    // Save As makes it a choice, but making the file writable is not offered.
    ReadOnlyFilesDialog dialog(&document, nullptr, true);
    QTreeWidget *view = tree(dialog);
    QVERIFY(view->isColumnHidden(ReadOnlyFilesDialog::MakeWritable));
    QVERIFY(!view->isColumnHidden(ReadOnlyFilesDialog::OpenWithVCS));
    QVERIFY(!view->isColumnHidden(ReadOnlyFilesDialog::SaveAs));
    QCOMPARE(comboTexts(setAll(dialog)), QStringList({"Mixed", "Open", "Save As"}));
    QCOMPARE(setAll(dialog)->currentText(), QString("Open"));
    QCOMPARE(choices(dialog), QList<int>{ReadOnlyFilesDialog::OpenWithVCS});
}

// Supplies main() and the application object on which the dialogs and their nested event loops
// depend.
QTEST_MAIN(tst_ReadOnlyFilesDialog)

#include "tst_readonlyfilesdialog.moc"
