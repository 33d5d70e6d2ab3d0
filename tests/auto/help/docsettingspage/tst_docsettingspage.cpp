/*
 * Drives the documentation settings page through its real list, buttons and dialogs and compares
 * the outcome with what HelpManager has registered. Help files are generated once for the whole
 * run, while each test and data row gets a fresh help manager with one user file and one
 * auto-detected file. Edits go to the page's list first and reach HelpManager on apply(); finish()
 * drops the widget and whatever was not applied. Because a click on the add button blocks in modal
 * dialogs, a timer-driven helper has to be in place before the click to answer them.
 */
#include <auto/help/helpmanagerenvironment.h>
#include <auto/help/qchbuilder.h>
#include <core/helpmanager.h>
#include <help/docsettingspage.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <testlib/requiretool.h>

using namespace Core;
using Help::Internal::DocSettingsPage;

namespace {

// Answers the dialogs of one click on "Add...": the file dialog chooses the
// files (none cancels it); a message box after it is noted and closed.
class AddAnswer : public QObject
{
public:
    // click() on the add button does not return until its dialogs are closed, so the answers have
    // to come from a timer that fires inside the dialog's own event loop. Create the object before
    // the click, and let it live until the click returns.
    explicit AddAnswer(const QStringList &files)
        : m_files(files)
    {
        connect(&m_timer, &QTimer::timeout, this, &AddAnswer::answer);
        m_timer.start(5);
    }

    QString dialogTitle;
    QString dialogFolder;
    QStringList nameFilters;
    // It stays empty when no message box came up.
    QStringList boxes;  // "title: text" of each message box
    Qt::TextFormat boxFormat = Qt::AutoText;

private:
    // Runs on each tick and handles at most one dialog. With no modal dialog up it just waits for
    // the next tick, so the file dialog and a message box after it are answered one after the
    // other.
    void answer()
    {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // The timer keeps firing while a dialog is on its way out. The property marks a dialog as
        // done, so that it is not answered or noted twice; a message box that follows is a new
        // object without the mark.
        if (!dialog || dialog->property("answered").toBool())
            return;
        dialog->setProperty("answered", true);
        if (auto box = qobject_cast<QMessageBox *>(dialog)) {
            boxes << box->windowTitle() + QLatin1String(": ") + box->text();
            boxFormat = box->textFormat();
            box->button(QMessageBox::Ok)->click();
            return;
        }
        auto fileDialog = qobject_cast<QFileDialog *>(dialog);
        // A dialog of another kind is rejected, so that the click returns and the test can go on
        // instead of hanging.
        if (!fileDialog) {
            dialog->reject();
            return;
        }
        dialogTitle = fileDialog->windowTitle();
        dialogFolder = fileDialog->directory().absolutePath();
        nameFilters = fileDialog->nameFilters();
        if (m_files.isEmpty()) {
            fileDialog->reject();
            return;
        }
        // The file name field takes several files as quoted names with spaces between them, such
        // as "/tmp/x/bogus1.qch" "/tmp/x/c1.qch". The quotes also keep a path with spaces in one
        // piece.
        QStringList quoted;
        for (const QString &file : m_files)
            quoted << QLatin1Char('"') + file + QLatin1Char('"');
        fileDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                ->setText(quoted.join(QLatin1Char(' ')));
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(fileDialog, "accept");
    }

    QStringList m_files;
    QTimer m_timer;
};

} // namespace

class tst_DocSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listShowsRegisteredFiles();
    void changesWaitForApply_data();
    void changesWaitForApply();
    void cancelledAdditionIsForgotten();
    void registrationFailures_data();
    void registrationFailures();
    void removingMovesCurrentRow_data();
    void removingMovesCurrentRow();
    void dialogFolder();

private:
    QString fixture(const QString &name) const { return m_fixtures.filePath(name + ".qch"); }
    QListWidget *list(QWidget *widget) const
    {
        return widget->findChild<QListWidget *>(QStringLiteral("docsListWidget"));
    }
    QStringList registered() const;

    // Filled once in initTestCase() and shared by all tests, because building the help files means
    // running an external tool.
    QTemporaryDir m_fixtures;
    ExtensionSystem::PluginManager m_pluginManager;
    QScopedPointer<HelpManagerEnvironment> m_env;
};

void tst_DocSettingsPage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
    QVERIFY(m_fixtures.isValid());
    // "a" and "a2" share a namespace, and so do "c1" and "c2". The tests use these pairs to
    // replace a file and to provoke conflicts.
    const QList<QPair<QString, QString>> files = {
        {"a", "org.example.a"}, {"a2", "org.example.a"}, {"b", "org.example.b"},
        {"c1", "org.example.c"}, {"c2", "org.example.c"}};
    for (const auto &file : files)
        QVERIFY(!QchBuilder::build(m_fixtures.path(), file.first, file.second).isEmpty());
    // These have the right suffix but no help content, so registering them must fail. The last
    // name holds markup, to show that it is escaped in the failure text.
    for (const QString &name : {QStringLiteral("bogus1"), QStringLiteral("bogus2"),
                                QStringLiteral("<b>x")}) {
        QFile out(fixture(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("not a help file");
    }
}

void tst_DocSettingsPage::init()
{
    // reset() gets the new environment already constructed, before it would delete an old one.
    // That cleanup() has emptied the pointer is what keeps two from existing at once.
    m_env.reset(new HelpManagerEnvironment);
    QVERIFY(m_env->isValid());
    // One file the user added, one that came with the installation.
    HelpManager::registerUserDocumentation({fixture("a")});
    HelpManager::registerDocumentation({fixture("b")});
    // The expected values in the tests build on exactly these two registrations, so a wrong start
    // fails here and not later.
    QCOMPARE(registered(), (QStringList{"org.example.a=a", "org.example.b=b"}));
}

void tst_DocSettingsPage::cleanup()
{
    m_env.reset();
}

// "namespace=file name" of every registration.
QStringList tst_DocSettingsPage::registered() const
{
    QStringList result;
    for (const QString &nameSpace : HelpManager::registeredNamespaces())
        result << nameSpace + '=' + QFileInfo(HelpManager::fileFromNamespace(nameSpace)).baseName();
    // Sorted, so that the comparisons do not depend on the order in which the namespaces are
    // returned.
    result.sort();
    return result;
}

void tst_DocSettingsPage::listShowsRegisteredFiles()
{
    DocSettingsPage page;
    QWidget *widget = page.widget();
    // Until finish(), repeated calls return the same widget. The tests rely on this when they call
    // page.widget() again in the middle of an edit.
    QCOMPARE(page.widget(), widget);
    QCOMPARE(itemTexts(list(widget)),
             (QStringList{"org.example.a", "org.example.b (auto-detected)"}));
    QCOMPARE(list(widget)->item(0)->toolTip(), fixture("a"));
    // The visible text may carry the "(auto-detected)" suffix; the item's user data holds the bare
    // namespace, which is what identifies a row.
    QCOMPARE(list(widget)->item(1)->data(Qt::UserRole).toString(), QString("org.example.b"));

    QPointer<QWidget> guard(widget);
    // finish() deletes the widget at once, not later from the event loop, so the guarded pointer
    // is null on the next line.
    page.finish();
    QVERIFY(!guard);
}

void tst_DocSettingsPage::changesWaitForApply_data()
{
    QTest::addColumn<QString>("removed");     // namespace, or none
    QTest::addColumn<bool>("deleteKey");      // remove with Delete instead of the button
    QTest::addColumn<QStringList>("added");   // fixture names
    QTest::addColumn<QStringList>("expected");
    // A removal counts 1 and an addition counts 1, so replacing a file gives 2.
    QTest::addColumn<int>("changes");         // documentationChanged on apply

    // Registering after unregistering is what lets a file take a namespace over.
    QTest::newRow("replace-namespace") << "org.example.a" << false << QStringList{"a2"}
        << QStringList{"org.example.a=a2", "org.example.b=b"} << 2;
    // Choosing the very file that was just removed cancels the removal: nothing is pending, and
    // apply() emits no signal.
    QTest::newRow("add-back-removed-file") << "org.example.a" << false << QStringList{"a"}
        << QStringList{"org.example.a=a", "org.example.b=b"} << 0;
    QTest::newRow("remove-auto-detected") << "org.example.b" << true << QStringList()
        << QStringList{"org.example.a=a"} << 1;
    QTest::newRow("add-new") << QString() << false << QStringList{"c1"}
        << QStringList{"org.example.a=a", "org.example.b=b", "org.example.c=c1"} << 1;
}

void tst_DocSettingsPage::changesWaitForApply()
{
    QFETCH(QString, removed);
    QFETCH(bool, deleteKey);
    QFETCH(QStringList, added);
    QFETCH(QStringList, expected);
    QFETCH(int, changes);

    const QStringList before = registered();
    // Created after init() has registered its files, so the count covers only what the page does.
    QSignalSpy changed(m_env->helpManager(), &HelpManager::documentationChanged);
    DocSettingsPage page;
    QWidget *widget = page.widget();
    QListWidget *docs = list(widget);

    if (!removed.isEmpty()) {
        // Sets every row, not just the wanted one, so that a row selected from the start does not
        // get removed as well.
        for (int row = 0; row < docs->count(); ++row)
            docs->item(row)->setSelected(docs->item(row)->data(Qt::UserRole) == removed);
        if (deleteKey)
            QTest::keyClick(docs, Qt::Key_Delete);
        else
            widget->findChild<QPushButton *>(QStringLiteral("removeButton"))->click();
    }
    if (!added.isEmpty()) {
        QStringList files;
        for (const QString &name : added)
            files << fixture(name);
        AddAnswer answer(files);
        widget->findChild<QPushButton *>(QStringLiteral("addButton"))->click();
        QCOMPARE(answer.boxes, QStringList());
    }

    // Up to here the edits exist in the page only. Registrations and signal count must be
    // unchanged until apply().
    QCOMPARE(registered(), before);
    QCOMPARE(changed.count(), 0);
    page.apply();
    QCOMPARE(registered(), expected);
    QCOMPARE(changed.count(), changes);
    // A second apply has nothing pending.
    changed.clear();
    page.apply();
    QCOMPARE(registered(), expected);
    QCOMPARE(changed.count(), 0);
}

void tst_DocSettingsPage::cancelledAdditionIsForgotten()
{
    DocSettingsPage page;
    {
        AddAnswer answer({fixture("c1")});
        page.widget()->findChild<QPushButton *>(QStringLiteral("addButton"))->click();
    }
    QVERIFY(itemTexts(list(page.widget())).contains("org.example.c"));
    page.finish();

    // The new widget is filled from the registrations again, so the addition that was never
    // applied is missing, and apply() must not bring it back.
    QVERIFY(!itemTexts(list(page.widget())).contains("org.example.c"));
    page.apply();
    QCOMPARE(registered(), (QStringList{"org.example.a=a", "org.example.b=b"}));
    QVERIFY(!HelpManager::userDocumentationPaths().contains(fixture("c1")));
}

void tst_DocSettingsPage::registrationFailures_data()
{
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("failures");

    const QString listed = "org.example.a, org.example.b (auto-detected)";
    // Builds the path as the message shows it: with native separators and HTML-escaped, so the
    // angle brackets of the third bogus file appear as entities and not as a tag.
    const auto path = [this](const QString &name) {
        return QDir::toNativeSeparators(fixture(name)).toHtmlEscaped();
    };
    // One bad file does not stop the others: "c1" is still added to the list.
    QTest::newRow("invalid-file") << QStringList{"bogus1", "c1"}
        << QStringList{"org.example.a", "org.example.b (auto-detected)", "org.example.c"}
        << "<ul><li><b>Invalid documentation file:</b><ul><li>" + path("bogus1")
           + "</li></ul></li></ul>";
    // Failures of one kind stand with the latest first: "bogus2" was chosen second but comes
    // before "bogus1". Each file has an inner list of its own.
    QTest::newRow("latest-invalid-first") << QStringList{"bogus1", "bogus2"}
        << listed.split(", ")
        << "<ul><li><b>Invalid documentation file:</b><ul><li>" + path("bogus2")
           + "</li></ul><ul><li>" + path("bogus1") + "</li></ul></li></ul>";
    QTest::newRow("markup-in-file-name") << QStringList{"<b>x"} << listed.split(", ")
        << "<ul><li><b>Invalid documentation file:</b><ul><li>" + path("<b>x")
           + "</li></ul></li></ul>";
    QTest::newRow("namespace-listed") << QStringList{"a2"} << listed.split(", ")
        << "<ul><li><b>Namespace already registered:</b><ul><li>org.example.a - " + path("a2")
           + "</li></ul></li></ul>";
    // "c1" is only pending when "c2" is looked at, so the namespace check has to cover the page's
    // own additions as well as what is registered. The first file chosen keeps the namespace.
    QTest::newRow("new-namespace-twice") << QStringList{"c1", "c2"}
        << QStringList{"org.example.a", "org.example.b (auto-detected)", "org.example.c"}
        << "<ul><li><b>Namespace already registered:</b><ul><li>org.example.c - " + path("c2")
           + "</li></ul></li></ul>";
    // The order of the two kinds is fixed: invalid files come first, although the conflicting file
    // was chosen first.
    QTest::newRow("both-kinds") << QStringList{"a2", "bogus1"} << listed.split(", ")
        << "<ul><li><b>Invalid documentation file:</b><ul><li>" + path("bogus1")
           + "</li></ul></li></ul>"
           + "<ul><li><b>Namespace already registered:</b><ul><li>org.example.a - " + path("a2")
           + "</li></ul></li></ul>";
}

void tst_DocSettingsPage::registrationFailures()
{
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, items);
    QFETCH(QString, failures);

    DocSettingsPage page;
    QWidget *widget = page.widget();
    QStringList files;
    for (const QString &name : chosen)
        files << fixture(name);
    AddAnswer answer(files);
    widget->findChild<QPushButton *>(QStringLiteral("addButton"))->click();

    // Comparing the whole list also proves that there is a single box, even when several files
    // fail for different reasons.
    QCOMPARE(answer.boxes,
             QStringList("Registration failed: Unable to register documentation." + failures));
    QCOMPARE(answer.boxFormat, Qt::RichText);
    QCOMPARE(itemTexts(list(widget)), items);
}

void tst_DocSettingsPage::removingMovesCurrentRow_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<int>("current");

    // With nothing selected, Delete removes nothing and no row becomes current.
    QTest::newRow("nothing-selected") << QList<int>()
        << QStringList{"org.example.a", "org.example.b (auto-detected)", "org.example.c"} << -1;
    QTest::newRow("first") << QList<int>{0}
        << QStringList{"org.example.b (auto-detected)", "org.example.c"} << 0;
    // Removing row 2 of three leaves rows 0 and 1, so the current row moves back to 1, the new
    // last one.
    QTest::newRow("last") << QList<int>{2}
        << QStringList{"org.example.a", "org.example.b (auto-detected)"} << 1;
    // Rows 1 and 2 go together and only row 0 is left to become current.
    QTest::newRow("two") << QList<int>{1, 2} << QStringList{"org.example.a"} << 0;
}

void tst_DocSettingsPage::removingMovesCurrentRow()
{
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, remaining);
    QFETCH(int, current);

    // Registered before the page is made, so that the list has three rows: a, b and c.
    HelpManager::registerUserDocumentation({fixture("c1")});
    DocSettingsPage page;
    QListWidget *docs = list(page.widget());
    // Clears what the page selects by itself, so that the row set is the one from the data and the
    // later current row comes from the removal alone.
    docs->setCurrentRow(-1);
    docs->clearSelection();
    for (int row : selected)
        docs->item(row)->setSelected(true);

    QTest::keyClick(docs, Qt::Key_Delete);
    QCOMPARE(itemTexts(list(page.widget())), remaining);
    QCOMPARE(docs->currentRow(), current);
    // The row that becomes current is also selected, and it is the only one.
    QCOMPARE(docs->selectedItems().size(), current < 0 ? 0 : 1);
}

void tst_DocSettingsPage::dialogFolder()
{
    // The folder is remembered resolved, so a link to it opens the real one.
    const QString link = m_env->filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(m_fixtures.path(), link));
    const QString canonical = QFileInfo(m_fixtures.path()).canonicalFilePath();

    DocSettingsPage page;
    QPushButton *addButton = page.widget()->findChild<QPushButton *>(QStringLiteral("addButton"));
    const QString chosen = link + QStringLiteral("/c1.qch");
    {
        AddAnswer answer({chosen});
        addButton->click();
        QCOMPARE(answer.dialogTitle, QString("Add Documentation"));
        QCOMPARE(answer.nameFilters, QStringList("Qt Help Files (*.qch)"));
    }
    // Row 2 is the new entry after the two from init(). Only the folder is resolved: the file
    // keeps the path through the link, here and in the registration below.
    QCOMPARE(list(page.widget())->item(2)->toolTip(), chosen);
    // The second round shows that cancelling leaves the remembered folder as it was.
    for (int round = 0; round < 2; ++round) {
        AddAnswer cancelled({});
        addButton->click();
        QCOMPARE(cancelled.dialogFolder, canonical);
    }
    page.apply();
    QCOMPARE(HelpManager::fileFromNamespace(QStringLiteral("org.example.c")), chosen);
}

QTEST_MAIN(tst_DocSettingsPage)

#include "tst_docsettingspage.moc"
