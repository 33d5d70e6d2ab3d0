/*
 * Drives a snippets options page through its real widgets and checks the results against
 * SnippetsCollection, the settings and the user's snippets.xml. The page comes from the plugin
 * manager's object pool, and openPage() shows it, while helpers find its child widgets by object
 * name. Edits go from the table model or the group's editor into the collection, and apply()
 * writes them to disk. Calling finish() without apply() drops them. The collection and settings
 * are shared by the tests, so init() puts them back to a known state and cleanup() closes the
 * page. Two tests use a SnippetEditorWidget without the page.
 */
#include <texteditor/displaysettings.h>
#include <texteditor/fontsettings.h>
#include <texteditor/snippets/plaintextsnippetprovider.h>
#include <texteditor/snippets/snippeteditor.h>
#include <texteditor/snippets/snippetscollection.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorsettings.h>

#include <core/dialogs/ioptionspage.h>
#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>

#include <testlib/modalbox.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using namespace TextEditor::Internal;
using ExtensionSystem::PluginManager;

namespace {

// Second snippet group beside the plain text one. It records the editors it is asked to decorate,
// so tests can check which editor was decorated and how often.
class CppSnippetProvider : public ISnippetProvider
{
public:
    QString groupId() const override { return QLatin1String("C++"); }
    QString displayName() const override { return QLatin1String("C++"); }
    void decorateEditor(TextEditorWidget *editor) const override { decorated.append(editor); }

    // Mutable because decorateEditor() is const. The pointers are not owned and dangle once the
    // page's widget is gone, so clear the list before a new round of checks.
    mutable QList<TextEditorWidget *> decorated;
};

// A file that cannot be opened gives the same empty array as an empty one, so a contains() check
// on the result fails in both cases.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The rows of the shown group as "trigger complement".
QStringList rows(const QAbstractItemModel *model)
{
    QStringList result;
    for (int row = 0; row < model->rowCount(); ++row) {
        result << model->index(row, 0).data().toString() + QLatin1Char(' ')
                      + model->index(row, 1).data().toString();
    }
    return result;
}

} // namespace

// QtTest runs the private slots in declaration order, with init() and cleanup() around each test
// function and each of its data rows. The *_data() slots supply rows for the test of the same
// name.
class tst_SnippetsSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void form();
    void lastUsedGroup_data();
    void lastUsedGroup();
    void addedTrigger_data();
    void addedTrigger();
    void complementOnlyKeepsRow();
    void removeWithoutSelection();
    void applyWritesUserFile();
    void cancelReloads();
    void revertAndRestore();
    void resetAll();
    void editorContentReachesCollection();
    void applyTakesFocusedEdit();
    void failedSaveKeepsEdits();
    void fontChangeDecoratesAgain();
    void editorReportsOnFocusOut();
    void reopenedPageChangesNothing();
    void snippetEditorHasNoMargin();
    void movedRowShowsItsContent();
    void revertWithoutBuiltInFile();

private:
    QWidget *openPage();
    // Looked up anew on each call because the widget is rebuilt whenever the page is reopened. The
    // lookups go through m_widget, so openPage() has to come first.
    QTreeView *table() const { return m_widget->findChild<QTreeView *>("snippetsTable"); }
    QComboBox *combo() const { return m_widget->findChild<QComboBox *>("groupCombo"); }
    QPushButton *button(const char *name) const { return m_widget->findChild<QPushButton *>(name); }
    SnippetEditorWidget *currentEditor() const;
    int rowOf(const QString &trigger) const;
    void selectRow(int row);
    void clickShowsErrorOnly(const char *buttonName, const QString &text);
    QString userFile() const { return Core::ICore::userResourcePath() + "/snippets/snippets.xml"; }

    // Holds the settings file and the user snippets. Being declared before m_pluginManager, it is
    // destroyed after it.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<QObject> m_plugin;
    // The providers are registered by address and belong to this object, so cleanupTestCase() has
    // to take them out of the object pool before they are destroyed.
    PlainTextSnippetProvider m_textProvider;
    CppSnippetProvider m_cppProvider;
    Core::IOptionsPage *m_page = nullptr;
    // Becomes null by itself when the widget is deleted, which is how the tests see that finish()
    // really destroyed it.
    QPointer<QWidget> m_widget;
};

void tst_SnippetsSettingsPage::initTestCase()
{
    // Sends QStandardPaths lookups to test locations instead of the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Resources linked in from a static library are not registered by themselves; this does it by
    // hand and must run before anything reads them.
    Q_INIT_RESOURCE(styles);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    PluginManager::setSettings(new QSettings(m_dir.filePath("config/user.ini"),
                                             QSettings::IniFormat));
    // Tests delete files and a whole folder below this path, so it has to lie in the temporary
    // folder before any of them runs. A failure here makes QtTest skip the test functions.
    QVERIFY(Core::ICore::userResourcePath().startsWith(m_dir.path()));

    // Registered in the order form() expects in the combo box: Text at index 0, C++ at index 1.
    PluginManager::addObject(&m_textProvider);
    PluginManager::addObject(&m_cppProvider);
    m_plugin.reset(new QObject);
    // No pointer is kept; the tests reach this object through TextEditorSettings::instance().
    new TextEditorSettings(m_plugin.get());
    // The page is found by its id in the object pool. If no page has that id, m_page stays null
    // and the check after the loop ends the run.
    for (Core::IOptionsPage *page : PluginManager::objectsOfType<Core::IOptionsPage>()) {
        if (page->id() == "F.SnippetsSettings")
            m_page = page;
    }
    QVERIFY(m_page);
    QCOMPARE(m_page->displayName(), QString("Snippets"));
    QCOMPARE(m_page->category(), Core::Id("C.TextEditor"));
    SnippetsCollection::instance()->identifyGroups();
    // The installed "Text" snippets this test works with.
    QVERIFY(SnippetsCollection::instance()->activeSnippetCount("Text") >= 3);
}

void tst_SnippetsSettingsPage::init()
{
    // The file has to go before reload(), otherwise the edits an earlier test saved would be read
    // back into the collection.
    QFile::remove(userFile());
    SnippetsCollection::instance()->reload();
    // Removes the whole settings group, so the page opens without a remembered snippet group
    // unless the test stores one.
    PluginManager::settings()->remove("TextSnippetsSettings");
    m_cppProvider.decorated.clear();
}

void tst_SnippetsSettingsPage::cleanup()
{
    // Runs after failed tests too. Some tests have already called finish() and some never opened
    // the page, so finish() has to cope with both.
    m_page->finish();
    QVERIFY(!m_widget);
}

void tst_SnippetsSettingsPage::cleanupTestCase()
{
    // Tears down in the reverse order of initTestCase(): the settings objects go first, while the
    // providers are still registered.
    m_plugin.reset();
    PluginManager::removeObject(&m_cppProvider);
    PluginManager::removeObject(&m_textProvider);
}

QWidget *tst_SnippetsSettingsPage::openPage()
{
    // While the page is open, widget() hands out the same widget again, as form() checks. The
    // widget is shown because the inline trigger editor and the focus tests need a visible window.
    m_widget = m_page->widget();
    m_widget->resize(600, 400);
    m_widget->show();
    return m_widget;
}

SnippetEditorWidget *tst_SnippetsSettingsPage::currentEditor() const
{
    auto stack = m_widget->findChild<QStackedWidget *>("snippetsEditorStack");
    // The stack also holds two placeholder pages that are not snippet editors. For those the cast
    // gives null, so callers rely on a group's editor being the current one.
    return qobject_cast<SnippetEditorWidget *>(stack->currentWidget());
}

int tst_SnippetsSettingsPage::rowOf(const QString &trigger) const
{
    // The match is exact, including case. Rows move when a trigger changes, so tests look the row
    // up again after an edit instead of keeping the number.
    const QAbstractItemModel *model = table()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == trigger)
            return row;
    }
    return -1;
}

// The button shows an "Error" box with the text and changes no row.
void tst_SnippetsSettingsPage::clickShowsErrorOnly(const char *buttonName, const QString &text)
{
    // A failed check returns only from this helper; the calling test carries on with its next
    // statement.
    const QStringList before = rows(table()->model());
    // The answer is arranged before the click because a modal box can block click() until someone
    // closes it.
    auto box = TestLib::pressOnNextModalBox({"OK"});
    button(buttonName)->click();
    QTRY_VERIFY(box->shown);
    QCOMPARE(box->windowTitle, QString("Error"));
    QCOMPARE(box->text, text);
    QCOMPARE(rows(table()->model()), before);
}

void tst_SnippetsSettingsPage::selectRow(int row)
{
    // Setting the current index signals the change directly, so a test can check the editor and
    // the buttons in its next statement.
    table()->setCurrentIndex(table()->model()->index(row, 0));
}

void tst_SnippetsSettingsPage::form()
{
    QWidget *widget = openPage();
    QCOMPARE(m_page->widget(), widget);
    QCOMPARE(widget->objectName(), QString("TextEditor__Internal__SnippetsSettingsPage"));
    QCOMPARE(widget->windowTitle(), QString("Form"));

    QCOMPARE(combo()->count(), 2);
    QCOMPARE(combo()->itemText(0), QString("Text"));
    QCOMPARE(combo()->itemData(0).toString(), QString("Text"));
    QCOMPARE(combo()->itemText(1), QString("C++"));
    QCOMPARE(combo()->itemData(1).toString(), QString("C++"));

    auto stack = widget->findChild<QStackedWidget *>("snippetsEditorStack");
    // The two group editors sit in front of the two placeholder pages, so an index in the combo
    // box is also the index of that group's editor in the stack.
    QCOMPARE(stack->count(), 4);
    QVERIFY(qobject_cast<SnippetEditorWidget *>(stack->widget(0)));
    QVERIFY(qobject_cast<SnippetEditorWidget *>(stack->widget(1)));
    QCOMPARE(stack->widget(2)->objectName(), QString("page"));
    QCOMPARE(stack->widget(3)->objectName(), QString("page_2"));
    QCOMPARE(stack->currentIndex(), 0);
    // Comparing whole lists checks two things at once: the C++ provider got only its own editor,
    // and got it once.
    QCOMPARE(m_cppProvider.decorated, QList<TextEditorWidget *>({qobject_cast<TextEditorWidget *>(stack->widget(1))}));
    QCOMPARE(qobject_cast<SnippetEditorWidget *>(stack->widget(0))->textDocument()->id(),
             Core::Id("TextEditor.SnippetEditor"));

    QAbstractItemModel *model = table()->model();
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("Trigger"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("Trigger Variant"));
    QCOMPARE(model->rowCount(), SnippetsCollection::instance()->activeSnippetCount("Text"));
    // The model is flat, so a row has no children.
    QCOMPARE(model->rowCount(model->index(0, 0)), 0);

    for (const char *name : {"addButton", "removeButton", "revertButton",
                             "restoreRemovedButton", "resetAllButton"})
        QVERIFY2(button(name), name);
    QCOMPARE(button("addButton")->text(), QString("Add"));
    QCOMPARE(button("revertButton")->text(), QString("Revert Built-in"));
    // Opening the page selects no row. There is nothing to revert and the editor is empty,
    // although the table has rows.
    QVERIFY(!button("revertButton")->isEnabled());
    QVERIFY(currentEditor()->toPlainText().isEmpty());

    // Browsing: the current snippet's content shows, a built-in one can be reverted.
    selectRow(rowOf("todo"));
    QCOMPARE(currentEditor()->toPlainText(), QString("TODO($name$): $$"));
    // Showing a snippet is no edit that leaving the editor would report.
    QVERIFY(!currentEditor()->document()->isModified());
    QVERIFY(button("revertButton")->isEnabled());
    combo()->setCurrentIndex(1);
    QCOMPARE(stack->currentIndex(), 1);
    // One model serves both groups: after the switch the same pointer reports the rows of the
    // other group, and the former selection no longer counts.
    QCOMPARE(model->rowCount(), SnippetsCollection::instance()->activeSnippetCount("C++"));
    QVERIFY(!button("revertButton")->isEnabled());
}

// The stored value is compared with the display name, case included. Anything that does not match
// falls back to the first group.
void tst_SnippetsSettingsPage::lastUsedGroup_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("shown");

    QTest::newRow("none") << QString() << 0;
    QTest::newRow("display-name") << QString("C++") << 1;
    QTest::newRow("unknown-name") << QString("Tarn") << 0;
    QTest::newRow("case-differs") << QString("c++") << 0;
}

void tst_SnippetsSettingsPage::lastUsedGroup()
{
    QFETCH(QString, stored);
    QFETCH(int, shown);

    QSettings *settings = PluginManager::settings();
    // The null string of the "none" row means that no setting is written at all, which differs
    // from storing an empty name.
    if (!stored.isNull())
        settings->setValue("TextSnippetsSettings/LastUsedSnippetGroup", stored);
    openPage();
    QCOMPARE(combo()->currentIndex(), shown);
    QCOMPARE(table()->model()->rowCount(),
             SnippetsCollection::instance()->activeSnippetCount(combo()->currentData().toString()));

    // With two groups, 1 - shown is the other one: 0 gives 1 and 1 gives 0. For "display-name" the
    // page opens on C++, switches to Text, and apply() has to store "Text".
    combo()->setCurrentIndex(1 - shown);
    m_page->apply();
    QCOMPARE(settings->value("TextSnippetsSettings/LastUsedSnippetGroup").toString(),
             combo()->itemText(1 - shown));
}

void tst_SnippetsSettingsPage::addedTrigger_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("valid");

    QTest::newRow("valid") << QString("fori") << true;
    QTest::newRow("starts-with-digit") << QString("1x") << false;
    QTest::newRow("empty") << QString() << false;
}

void tst_SnippetsSettingsPage::addedTrigger()
{
    QFETCH(QString, trigger);
    QFETCH(bool, valid);

    openPage();
    QAbstractItemModel *model = table()->model();
    const QStringList before = rows(model);
    button("addButton")->click();

    // The empty trigger sorts first; its cell is open for the trigger.
    QCOMPARE(model->rowCount(), before.size() + 1);
    QCOMPARE(table()->currentIndex(), model->index(0, 0));
    // An item view makes its inline editors children of the viewport, so finding a line edit there
    // shows that the new cell is open for typing.
    auto lineEdit = table()->viewport()->findChild<QLineEdit *>();
    QVERIFY(lineEdit);
    lineEdit->setText(trigger);
    // Stays null for a valid trigger, where no box is expected. For an invalid one it must be set
    // before Return is pressed.
    QSharedPointer<TestLib::ModalBoxSeen> box;
    if (!valid)
        box = TestLib::pressOnNextModalBox({"OK"});
    QTest::keyClick(lineEdit, Qt::Key_Return);

    // Rejecting the trigger also takes the new empty row away again, so the table ends as it was
    // before Add.
    if (!valid) {
        QTRY_VERIFY(box->shown);
        QCOMPARE(box->windowTitle, QString("Error"));
        QCOMPARE(box->text, QString("Not a valid trigger."));
        QCOMPARE(rows(model), before);
        return;
    }
    QStringList expected = before;
    // A new snippet has no complement, so rows() shows "fori" as "fori " with the trailing blank.
    expected.append(trigger + " ");
    std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
        return QString::localeAwareCompare(a.toLower(), b.toLower()) < 0;
    });
    // The delegate commits on its next event loop turn.
    QTRY_COMPARE(rows(model), expected);
    // The row was added at 0 and then sorted into place. The selection has to follow it, and a row
    // above 0 proves that it moved.
    QCOMPARE(table()->currentIndex().row(), rowOf(trigger));
    QVERIFY(rowOf(trigger) > 0);
}

void tst_SnippetsSettingsPage::complementOnlyKeepsRow()
{
    openPage();
    QAbstractItemModel *model = table()->model();
    const int row = rowOf("fixme");
    // Both spies are set up before setData(), since a spy records only signals sent after its
    // creation.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy moved(model, &QAbstractItemModel::rowsMoved);
    QVERIFY(model->setData(model->index(row, 1), "later"));
    QCOMPARE(moved.count(), 0);
    QCOMPARE(changed.count(), 1);
    // The arguments of dataChanged are the top left and bottom right index. One signal has to
    // cover both columns of the row, though only the complement changed.
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model->index(row, 0));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model->index(row, 1));
    QCOMPARE(model->index(row, 1).data().toString(), QString("later"));
}

void tst_SnippetsSettingsPage::removeWithoutSelection()
{
    openPage();
    clickShowsErrorOnly("removeButton", "No snippet selected.");
}

void tst_SnippetsSettingsPage::applyWritesUserFile()
{
    openPage();
    QAbstractItemModel *model = table()->model();
    selectRow(rowOf("todo"));
    button("removeButton")->click();
    QCOMPARE(rowOf("todo"), -1);
    QVERIFY(model->setData(model->index(rowOf("date"), 1), "US"));
    m_page->apply();

    // A removed built-in snippet is not just left out of the file: it is written with
    // removed="true". Its text was not touched, so modified stays false, while the edited "date"
    // entry has it the other way round.
    const QByteArray written = readFile(userFile());
    QVERIFY2(written.contains("<snippet group=\"Text\" trigger=\"todo\" id=\"text_todo\" "
                              "complement=\"\" removed=\"true\" modified=\"false\">"),
             written.constData());
    QVERIFY(written.contains("trigger=\"date\" id=\"text_date\" complement=\"US\" "
                             "removed=\"false\" modified=\"true\""));
    // Untouched built-in snippets do not go into the user file.
    QVERIFY(!written.contains("text_fixme"));

    // A later apply without changes leaves the file alone.
    QVERIFY(QFile::remove(userFile()));
    m_page->apply();
    QVERIFY(!QFile::exists(userFile()));
}

void tst_SnippetsSettingsPage::cancelReloads()
{
    openPage();
    const QStringList before = rows(table()->model());
    selectRow(rowOf("todo"));
    button("removeButton")->click();
    QVERIFY(rows(table()->model()) != before);

    // Closing without apply() has to drop the removal. The check after reopening compares the full
    // rows, so a changed complement or order would show up too.
    m_page->finish();
    QVERIFY(!m_widget);
    QVERIFY(!QFile::exists(userFile()));
    openPage();
    QCOMPARE(rows(table()->model()), before);
}

void tst_SnippetsSettingsPage::revertAndRestore()
{
    openPage();
    QAbstractItemModel *model = table()->model();
    const QStringList before = rows(model);

    // A built-in whose trigger changed moves; reverting brings it back.
    selectRow(rowOf("todo"));
    QVERIFY(model->setData(model->index(rowOf("todo"), 0), "aaa"));
    QCOMPARE(table()->currentIndex().row(), rowOf("aaa"));
    QCOMPARE(currentEditor()->toPlainText(), QString("TODO($name$): $$"));
    button("revertButton")->click();
    QCOMPARE(rows(model), before);
    QCOMPARE(table()->currentIndex().row(), rowOf("todo"));

    // Reverting in place shows the built-in content again.
    selectRow(rowOf("fixme"));
    currentEditor()->setPlainText("changed");
    // setPlainText() leaves the document unmodified, so the flag is set by hand to make the new
    // text count as an edit, as typing would.
    currentEditor()->document()->setModified(true);
    m_page->apply();
    // Table rows and collection indexes agree within a group, so rowOf() can be used for both.
    QCOMPARE(SnippetsCollection::instance()->snippet(rowOf("fixme"), "Text").content(),
             QString("changed"));
    button("revertButton")->click();
    QCOMPARE(currentEditor()->toPlainText(), QString("FIXME($name$): $$"));
    // The text is the built-in one again, yet the snippet is still expected to be flagged as
    // modified.
    QVERIFY(SnippetsCollection::instance()->snippet(rowOf("fixme"), "Text").isModified());

    // User snippets have nothing to revert to.
    button("addButton")->click();
    auto lineEdit = table()->viewport()->findChild<QLineEdit *>();
    QVERIFY(lineEdit);
    lineEdit->setText("mine");
    QTest::keyClick(lineEdit, Qt::Key_Return);
    // The trigger is committed on a later turn of the event loop, so the test polls until the row
    // exists before selecting it.
    QTRY_VERIFY(rowOf("mine") >= 0);
    selectRow(rowOf("mine"));
    QVERIFY(!button("revertButton")->isEnabled());

    selectRow(rowOf("todo"));
    button("removeButton")->click();
    selectRow(rowOf("fixme"));
    button("removeButton")->click();
    QCOMPARE(rowOf("todo"), -1);
    QCOMPARE(rowOf("fixme"), -1);
    // Brings back both removed built-ins with their own text and leaves the user's "mine" alone.
    button("restoreRemovedButton")->click();
    QVERIFY(rowOf("todo") >= 0);
    QCOMPARE(SnippetsCollection::instance()->snippet(rowOf("fixme"), "Text").content(),
             QString("FIXME($name$): $$"));
    QVERIFY(rowOf("mine") >= 0);
    QVERIFY(!button("revertButton")->isEnabled());
}

void tst_SnippetsSettingsPage::resetAll()
{
    openPage();
    QAbstractItemModel *model = table()->model();
    const QStringList before = rows(model);
    selectRow(rowOf("todo"));
    button("removeButton")->click();
    QVERIFY(model->setData(model->index(rowOf("date"), 0), "when"));
    combo()->setCurrentIndex(1);
    // Taken before the reset to show at the end that the untouched C++ group comes out of it with
    // the same rows.
    const QStringList cpp = rows(model);
    combo()->setCurrentIndex(0);

    // Fills the editor first; otherwise the check for empty content after the reset would prove
    // nothing.
    selectRow(rowOf("fixme"));
    QCOMPARE(currentEditor()->toPlainText(), QString("FIXME($name$): $$"));
    button("resetAllButton")->click();
    QCOMPARE(rows(model), before);
    // Nothing is current after the reset: no content, nothing to revert.
    QCOMPARE(currentEditor()->toPlainText(), QString());
    QVERIFY(!button("revertButton")->isEnabled());
    combo()->setCurrentIndex(1);
    QCOMPARE(rows(model), cpp);
}

void tst_SnippetsSettingsPage::editorContentReachesCollection()
{
    openPage();
    // Widgets receive keyboard focus only in an active window, and the edit is reported when focus
    // leaves the editor.
    QApplication::setActiveWindow(m_widget);
    QVERIFY(QTest::qWaitForWindowActive(m_widget));
    selectRow(rowOf("fixme"));
    SnippetEditorWidget *editor = currentEditor();
    editor->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(editor->hasFocus());
    editor->moveCursor(QTextCursor::End);
    // A no-break space is text of the snippet, not a blank.
    QTest::keyClicks(editor, QString::fromUtf8(" now\u00a0!"));
    table()->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(table()->hasFocus());
    // Losing focus is enough to update the collection; apply() is needed only for the file.
    QCOMPARE(SnippetsCollection::instance()->snippet(rowOf("fixme"), "Text").content(),
             QString::fromUtf8("FIXME($name$): $$ now\u00a0!"));

    m_page->apply();
    QVERIFY(readFile(userFile()).contains(QString::fromUtf8("FIXME($name$): $$ now\u00a0!").toUtf8()));
}

void tst_SnippetsSettingsPage::applyTakesFocusedEdit()
{
    openPage();
    selectRow(rowOf("todo"));
    currentEditor()->setPlainText("TODO: $$");
    currentEditor()->document()->setModified(true);
    // Focus never leaves the editor here, so apply() itself has to pick up the pending text.
    m_page->apply();
    // The surrounding ">" and "</snippet>" make the match cover the element's whole text, not just
    // a part of it.
    QVERIFY(readFile(userFile()).contains(">TODO: $$</snippet>"));
}

void tst_SnippetsSettingsPage::failedSaveKeepsEdits()
{
    // A file where the snippet folder belongs: the folder cannot be made.
    const QString folder = Core::ICore::userResourcePath() + "/snippets";
    // An earlier test may have created the folder, and init() deletes only the file in it.
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    openPage();
    QAbstractItemModel *model = table()->model();
    // Some change is needed, because apply() does not save when nothing was edited.
    QVERIFY(model->setData(model->index(rowOf("date"), 1), "US"));
    auto box = TestLib::pressOnNextModalBox({"OK"});
    m_page->apply();
    QTRY_VERIFY(box->shown);
    QCOMPARE(box->windowTitle, QString("Error While Saving Snippet Collection"));
    QCOMPARE(box->text, QString("Cannot create user snippet directory %1")
                            .arg(QDir::toNativeSeparators(folder + "/")));
    QCOMPARE(model->index(rowOf("date"), 1).data().toString(), QString("US"));

    // With the blocking file gone, a second apply() without any new edit has to save. This shows
    // that the failed attempt left the change pending.
    QVERIFY(QFile::remove(folder));
    m_page->apply();
    QVERIFY(readFile(userFile()).contains("complement=\"US\""));
}

void tst_SnippetsSettingsPage::fontChangeDecoratesAgain()
{
    openPage();
    auto stack = m_widget->findChild<QStackedWidget *>("snippetsEditorStack");
    auto cppEditor = qobject_cast<SnippetEditorWidget *>(stack->widget(1));
    auto textEditor = qobject_cast<SnippetEditorWidget *>(stack->widget(0));
    m_cppProvider.decorated.clear();

    FontSettings fonts = TextEditorSettings::fontSettings();
    fonts.setFontSize(fonts.fontSize() + 3);
    // Only the signal is sent; the stored font settings stay as they are, so later tests are not
    // affected. The size is raised by 3 so that the new value differs from the old one.
    emit TextEditorSettings::instance()->fontSettingsChanged(fonts);
    QCOMPARE(m_cppProvider.decorated, QList<TextEditorWidget *>({cppEditor}));
    QCOMPARE(cppEditor->textDocument()->fontSettings().fontSize(), fonts.fontSize());
    QCOMPARE(textEditor->textDocument()->fontSettings().fontSize(), fonts.fontSize());

    // A closed page no longer listens.
    m_page->finish();
    m_cppProvider.decorated.clear();
    emit TextEditorSettings::instance()->fontSettingsChanged(fonts);
    QVERIFY(m_cppProvider.decorated.isEmpty());
}

void tst_SnippetsSettingsPage::editorReportsOnFocusOut()
{
    // The editor is tested in a plain window with a line edit beside it, so focus has somewhere to
    // go without the options page taking part.
    QWidget window;
    auto layout = new QVBoxLayout(&window);
    auto editor = new SnippetEditorWidget;
    auto other = new QLineEdit;
    // The layout gives both widgets to the window on the stack, which deletes them at the end of
    // the test.
    layout->addWidget(editor);
    layout->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy changed(editor, &SnippetEditorWidget::snippetContentChanged);

    editor->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(editor->hasFocus());
    QTest::keyClicks(editor, "abc");
    other->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(other->hasFocus());
    // The whole edit counts as one report, not one per typed character.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(editor->toPlainText(), QString("abc"));

    // Back and away without typing reports nothing.
    editor->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(editor->hasFocus());
    other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(other->hasFocus());
    // The count stays at 1 because the first report already used up the modification and nothing
    // was typed since.
    QCOMPARE(changed.count(), 1);

    // Leaving the window is no report; the next focus loss inside it is.
    editor->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(editor->hasFocus());
    QTest::keyClicks(editor, "d");
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // sendEvent() only delivers the event; the editor keeps the real focus. That lets the later
    // setFocus() cause a genuine loss of focus, which reports the pending "d" and raises the count
    // from 1 to 2.
    QCoreApplication::sendEvent(editor, &deactivated);
    QCOMPARE(changed.count(), 1);
    QVERIFY(editor->document()->isModified());
    other->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(changed.count(), 2);
}

// The table model outlives the page's widget: opening the page again must not
// count as an edit.
void tst_SnippetsSettingsPage::reopenedPageChangesNothing()
{
    openPage();
    m_page->finish();
    openPage();
    m_page->apply();
    // apply() writes the file only after an edit, so a missing file shows that reopening was not
    // taken for one.
    QVERIFY(!QFile::exists(userFile()));
}

// No line numbers, marks or fold markers, whatever the display settings say.
void tst_SnippetsSettingsPage::snippetEditorHasNoMargin()
{
    SnippetEditorWidget editor;
    QCOMPARE(editor.frameStyle(), int(QFrame::StyledPanel | QFrame::Sunken));
    QVERIFY(!editor.displaySettings().m_displayLineNumbers);
    QVERIFY(!editor.displaySettings().m_highlightCurrentLine);
    // Three lines give the margin something to number if it were shown.
    editor.setPlainText("a\nb\nc");
    editor.resize(300, 200);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    DisplaySettings ds = editor.displaySettings();
    ds.m_displayLineNumbers = true;
    ds.m_displayFoldingMarkers = true;
    emit TextEditorSettings::instance()->displaySettingsChanged(ds);
    // The editor does accept the new setting. The margin must stay at width 0 in spite of it, so
    // the width cannot be derived from the display settings alone.
    QCOMPARE(editor.displaySettings().m_displayLineNumbers, true);
    QCoreApplication::processEvents();
    QCOMPARE(editor.extraArea()->width(), 0);
}

// A row that moves towards the end is shown with its own content.
void tst_SnippetsSettingsPage::movedRowShowsItsContent()
{
    openPage();
    QAbstractItemModel *model = table()->model();
    selectRow(rowOf("date"));
    // Moving towards the end shifts the rows in between up by one. Taking row 0 of three behind
    // the last means inserting before index 3, yet it ends up at row 2; an unadjusted index would
    // show the wrong snippet.
    QVERIFY(model->setData(model->index(rowOf("date"), 0), "zzz"));
    QCOMPARE(table()->currentIndex().row(), rowOf("zzz"));
    QCOMPARE(currentEditor()->toPlainText(), QString("%{CurrentDate:ISO}"));
}

// A user entry whose built-in snippet no file holds any longer.
void tst_SnippetsSettingsPage::revertWithoutBuiltInFile()
{
    // The user file is written by hand, so its folder may have to be created first.
    QDir().mkpath(QFileInfo(userFile()).path());
    QFile file(userFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<snippets><snippet group=\"Text\" trigger=\"gone\" id=\"text_gone\" "
               "modified=\"true\">mine</snippet></snippets>");
    file.close();
    // init() has already loaded the collection without this file, so it is read again, after
    // close() has flushed the text.
    SnippetsCollection::instance()->reload();

    openPage();
    selectRow(rowOf("gone"));
    // The button is enabled for this entry even though no built-in snippet backs it; the failure
    // shows only on the click.
    QVERIFY(button("revertButton")->isEnabled());
    clickShowsErrorOnly("revertButton", "Error reverting snippet.");
    // A failed revert has to leave the user's own text in the editor.
    QCOMPARE(currentEditor()->toPlainText(), QString("mine"));
}

// Supplies main() with a QApplication, which the widgets in these tests need.
QTEST_MAIN(tst_SnippetsSettingsPage)

#include "tst_snippetssettingspage.moc"
