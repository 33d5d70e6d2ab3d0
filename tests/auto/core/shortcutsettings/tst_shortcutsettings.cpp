/*
 * Drives the keyboard shortcut settings page through its real widgets and checks rows, edit field,
 * warning label and commands against each other. A typical page test registers commands with
 * addCommand(), stores m_page->widget() in m_widget and then selects a row, because the lookup
 * helpers search below m_widget. Edits land in the ShortcutItem kept under Qt::UserRole of a row
 * and reach the Command through apply(). Except for recording(), the tests of ShortcutButton
 * create one on its own, send events to another widget and read keySequenceChanged. Managers and
 * page are rebuilt around each test, while plugin manager, theme and temporary directory last for
 * the whole run.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/actionmanager/command_p.h>
#include <core/actionmanager/commandsfile.h>
#include <core/context.h>
#include <core/dialogs/shortcutsettings.h>
#include <core/documentmanager.h>
#include <core/icore.h>

#include <extensionsystem/pluginmanager.h>
#include <testlib/modalbox.h>
#include <utils/fancylineedit.h>
#include <utils/theme.h>

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>
#include <vector>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;

// Alpha is ff because the comparisons with rgba() and QImage::pixel() include the alpha byte, so a
// translucent value would not match drawn text.
static const QRgb kErrorColor = 0xffff0000;

// Qt Test runs the private slots in the order of declaration. It calls init() and cleanup() around
// each test, and a slot with the suffix _data fills the table whose rows are then run one by one
// by the slot without it.
class tst_ShortcutSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pageIdentity();
    void rowsOfConfigurableCommands();
    void editedText_data();
    void editedText();
    void conflicts_data();
    void conflicts();
    void showConflictsSetsTheFilter();
    void warningFollowsTheCurrentRow();
    void conflictIsDrawnInTheErrorColour();
    void filter_data();
    void filter();
    void recording();
    void recordingStopsAfterFourKeys();
    void recordingDropsShiftOfSymbols();
    void clickEndsRecording();
    void recordedKey_data();
    void recordedKey();
    void recordingSwallowsEvents();
    void recordingAgainStartsEmpty();
    void recordingTakesTheFocus();
    void commandsChangeOnlyOnApply();
    void resetOneAndAll();
    void commandListChangeDropsEdits();
    void exportAndImport();
    void commandWithSeveralKeys();
    void failedExportShowsWarning();
    void cancelledFileDialogsChangeNothing();
    void importMarksNewConflicts();

private:
    // The new QAction is appended to m_actions, so right after a call m_actions.back() is the
    // action of that command; conflicts() relies on this to destroy it.
    Command *addCommand(const char *id, const Context &context, const QString &key = QString(),
                        const QString &defaultKey = QString());
    // m_widget must be set before this or any helper built on it is called. The tree is searched
    // for again on each call, so no pointer from an earlier widget is kept.
    QTreeWidget *tree() const { return m_widget->findChild<QTreeWidget *>(); }
    QGroupBox *shortcutBox() const;
    // Searching below the group box tells this field from the filter field, which has the same
    // type but lies outside the box.
    Utils::FancyLineEdit *shortcutEdit() const
    {
        return shortcutBox()->findChild<Utils::FancyLineEdit *>();
    }
    Utils::FancyLineEdit *filterEdit() const;
    QLabel *warningLabel() const;
    QPushButton *button(const QString &text) const;
    ShortcutButton *recordButton() const { return m_widget->findChild<ShortcutButton *>(); }
    QTreeWidgetItem *row(const char *id) const;
    void select(const char *id) { tree()->setCurrentItem(row(id)); }
    // Answers every file dialog with the file and records title, path and filter.
    void answerFileDialogs(const QString &answer);

    // Lives as long as the test object, so a file written by one test is still there for the next.
    // Tests that write schemes therefore use file names of their own.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<DocumentManager> m_documentManager;
    // Commands are registered with the raw pointer. Growth of the vector moves the unique_ptrs but
    // not the actions, so those pointers stay valid. An entry may be null after conflicts() has
    // destroyed its action.
    std::vector<std::unique_ptr<QAction>> m_actions;
    std::unique_ptr<ShortcutSettings> m_page;
    // Not owned: the page deletes the widget in finish(), after which this pointer dangles until
    // widget() is called again.
    QWidget *m_widget = nullptr;
    // One entry of title, path and filter for each dialog answered through answerFileDialogs().
    QList<QStringList> m_dialogs;
};

void tst_ShortcutSettings::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    // An ini file in the temporary directory keeps the run away from the settings of the user.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));

    const QString themeFile = m_dir.filePath("error.orbelintheme");
    {
        QSettings ini(themeFile, QSettings::IniFormat);
        ini.setValue("ThemeName", "error");
        // Base 16 turns the constant into "ffff0000", alpha first, so the theme file and the
        // expected colour in the tests come from one value.
        ini.setValue("Colors/TextColorError", QString::number(kErrorColor, 16));
    }
    QSettings ini(themeFile, QSettings::IniFormat);
    auto theme = new Utils::Theme("error");
    theme->readSettings(ini);
    Utils::setGlobalTheme(theme);
}

void tst_ShortcutSettings::init()
{
    // The settings object outlives a single test, so it is emptied before the new managers are
    // made; nothing stored by an earlier test can then reach them.
    PluginManager::settings()->clear();
    m_actionManager.reset(new ActionManager);
    m_documentManager.reset(new DocumentManager(nullptr));
    // The page creates its widget on the first call of widget(), not here, so a test can still
    // register commands that the first set of rows must show.
    m_page.reset(new ShortcutSettings);
    m_dialogs.clear();
}

void tst_ShortcutSettings::cleanup()
{
    // The function is installed globally and may hold this test's answer, so it is removed before
    // the next test could open a dialog.
    DocumentManager::setFileDialogFunction(nullptr);
    // The page goes first because its rows hold Command pointers. The actions follow while the
    // action manager they were registered with still exists.
    m_page.reset();
    m_widget = nullptr;
    m_actions.clear();
    m_documentManager.reset();
    m_actionManager.reset();
}

void tst_ShortcutSettings::cleanupTestCase()
{
    Utils::setGlobalTheme(nullptr);
    m_pluginManager.reset();
}

Command *tst_ShortcutSettings::addCommand(const char *id, const Context &context,
                                          const QString &key, const QString &defaultKey)
{
    m_actions.push_back(std::make_unique<QAction>(QString::fromLatin1(id)));
    // The context given here decides about conflicts. The current context set below is the same
    // for each command and so cannot make a difference between them.
    Command *cmd = ActionManager::registerAction(m_actions.back().get(), id, context);
    // As in the running program every command is handed the same current
    // list; conflicts are judged on the contexts each has actions for.
    static_cast<Internal::Action *>(cmd)->setCurrentContext(
        Context(Id("Editor"), Id("A"), Id("Global Context")));
    cmd->setDescription(QLatin1String("Label of ") + QLatin1String(id));
    // A key without a default counts as a change: addCommand("Edit.Sub.Paste", ..., "Ctrl+V")
    // leaves the default empty, and its row is therefore shown in italics.
    cmd->setDefaultKeySequence(QKeySequence(defaultKey));
    cmd->setKeySequence(QKeySequence(key));
    return cmd;
}

QGroupBox *tst_ShortcutSettings::shortcutBox() const
{
    // Group boxes are told apart by their title. Without a match the result is null, which
    // shortcutEdit() and warningLabel() would dereference.
    for (QGroupBox *box : m_widget->findChildren<QGroupBox *>()) {
        if (box->title() == "Shortcut")
            return box;
    }
    return nullptr;
}

Utils::FancyLineEdit *tst_ShortcutSettings::filterEdit() const
{
    // Found by exclusion: the first FancyLineEdit that is not the one in the shortcut box. A third
    // such field on the page would make this ambiguous.
    for (Utils::FancyLineEdit *edit : m_widget->findChildren<Utils::FancyLineEdit *>()) {
        if (edit != shortcutEdit())
            return edit;
    }
    return nullptr;
}

QLabel *tst_ShortcutSettings::warningLabel() const
{
    for (QLabel *label : shortcutBox()->findChildren<QLabel *>()) {
        // The warning holds a link and is thus set to rich text, which tells it from the other
        // labels in the box.
        if (label->textFormat() == Qt::RichText)
            return label;
    }
    return nullptr;
}

QPushButton *tst_ShortcutSettings::button(const QString &text) const
{
    for (QPushButton *b : m_widget->findChildren<QPushButton *>()) {
        // The whole text must match, including the dots of "Export...". A missing button gives
        // null, which callers use without a check.
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QTreeWidgetItem *tst_ShortcutSettings::row(const char *id) const
{
    // The iterator also visits category rows. They carry no ShortcutItem, so the cast gives null
    // and they are passed over. Null as the result means that the command has no row, which some
    // tests expect. Look a row up again after the command list has changed, since the rows may
    // have been replaced.
    for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
        auto item = qvariant_cast<ShortcutItem *>((*it)->data(0, Qt::UserRole));
        if (item && item->command->id() == Id(id))
            return *it;
    }
    return nullptr;
}

void tst_ShortcutSettings::answerFileDialogs(const QString &answer)
{
    // The answer is captured by value because the function is called long after this one has
    // returned. The same path serves open and save dialogs, and the last argument, an output, is
    // left untouched.
    DocumentManager::setFileDialogFunction(
        [this, answer](DocumentManager::FileDialogKind, QWidget *, const QString &title,
                       const QString &path, const QString &filter, QString *) {
            m_dialogs.append({title, path, filter});
            return QStringList(answer);
        });
}

void tst_ShortcutSettings::pageIdentity()
{
    QCOMPARE(m_page->id(), Id("C.Keyboard"));
    QCOMPARE(m_page->displayName(), QString("Keyboard"));
    QCOMPARE(m_page->category(), Id("A.Core"));
    QCOMPARE(m_page->displayCategory(), QString("Environment"));

    // Must stand before apply(), which reports the missing widget as soon as it runs. Qt Test also
    // fails the test if the expected message does not come.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("SOFT ASSERT: \"m_widget\" in file .*"));
    m_page->apply();

    // QPointer becomes null when the widget is deleted, which is how the last line sees that
    // finish() has destroyed it. The widget has no parent that could do so instead.
    QPointer<QWidget> widget = m_page->widget();
    QVERIFY(widget);
    QCOMPARE(m_page->widget(), widget.data());
    QVERIFY(!widget->parent());
    m_page->finish();
    QVERIFY(!widget);
}

void tst_ShortcutSettings::rowsOfConfigurableCommands()
{
    addCommand("Edit.Copy", Context("Global Context"), "Ctrl+C", "Ctrl+C");
    addCommand("Edit.Sub.Paste", Context("Global Context"), "Ctrl+V");
    Command *fixed = addCommand("Edit.Fixed", Context("Global Context"));
    // Both exclusions, this attribute and the separator flag below, are set before widget() builds
    // the rows.
    fixed->setAttribute(Command::CA_NonConfigurable);
    Command *separator = addCommand("Edit.Separator", Context("Global Context"));
    separator->action()->setSeparator(true);
    addCommand("Lonely", Context("Global Context"));
    m_widget = m_page->widget();

    QCOMPARE(tree()->headerItem()->text(0), QString("Command"));
    QCOMPARE(tree()->headerItem()->text(1), QString("Label"));
    QCOMPARE(tree()->headerItem()->text(2), QString("Shortcut"));
    // Five commands leave two top-level rows. An id is split at its first dot, so "Edit.Sub.Paste"
    // becomes "Sub.Paste" below "Edit". An id without a dot serves as both: "Lonely" lies below a
    // category "Lonely".
    QCOMPARE(tree()->topLevelItemCount(), 2);

    QTreeWidgetItem *edit = tree()->topLevelItem(0);
    QCOMPARE(edit->text(0), QString("Edit"));
    QVERIFY(edit->font(0).bold());
    QVERIFY(edit->isExpanded());
    QCOMPARE(edit->childCount(), 2);
    QCOMPARE(edit->child(0)->text(0), QString("Copy"));
    QCOMPARE(edit->child(0)->text(1), QString("Label of Edit.Copy"));
    // The tree shows the native form, which differs between platforms, while the edit field
    // further down holds the portable form and can be compared with a literal.
    QCOMPARE(edit->child(0)->text(2), QKeySequence("Ctrl+C").toString(QKeySequence::NativeText));
    QVERIFY(!edit->child(0)->font(0).italic());
    QVERIFY(edit->child(1)->font(0).italic()); // no default, yet a key
    QCOMPARE(warningLabel()->palette().color(QPalette::Active, QPalette::WindowText).rgba(),
             kErrorColor);
    QCOMPARE(edit->child(1)->text(0), QString("Sub.Paste"));
    QVERIFY(!row("Edit.Fixed"));
    QVERIFY(!row("Edit.Separator"));

    QTreeWidgetItem *lonely = tree()->topLevelItem(1);
    QCOMPARE(lonely->text(0), QString("Lonely"));
    QCOMPARE(lonely->childCount(), 1);
    QCOMPARE(lonely->child(0)->text(0), QString("Lonely"));

    // No row is current yet, so there is nothing to edit.
    QVERIFY(!shortcutBox()->isEnabled());
    select("Edit.Copy");
    QVERIFY(shortcutBox()->isEnabled());
    QCOMPARE(shortcutEdit()->text(), QString("Ctrl+C"));
    // A category row has no command. Going there must disable the box and also empty the field, or
    // the key of "Edit.Copy" would seem to belong to the category.
    tree()->setCurrentItem(edit);
    QVERIFY(!shortcutBox()->isEnabled());
    QVERIFY(shortcutEdit()->text().isEmpty());
}

void tst_ShortcutSettings::editedText_data()
{
    // "stored" is the portable form of what the item holds after the edit. For rejected text that
    // is Ctrl+K, the last valid entry, and not the typed text.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<bool>("modified");

    QTest::newRow("two-keys") << "Ctrl+Shift+Escape,A" << "Ctrl+Shift+Esc, A" << "" << true;
    // The second key, A, is fine, but one unknown key rejects the sequence as a whole.
    QTest::newRow("unknown-in-sequence") << "Ctrl+Nokey,A" << "Ctrl+K" << "Invalid key sequence." << false;
    // Surrounding blanks are ignored, and a result equal to the default takes the mark of a change
    // away.
    QTest::newRow("default-again") << "  Ctrl+K  " << "Ctrl+K" << "" << false;
    QTest::newRow("unknown-key") << "Ctrl+Nokey" << "Ctrl+K" << "Invalid key sequence." << false;
    // Empty text is valid and means that the command has no key. With Ctrl+K as its default this
    // counts as a change.
    QTest::newRow("cleared") << "" << "" << "" << true;
    // A semicolon separates alternative sequences, while a comma separates the keys within one. A
    // blank entry between two semicolons makes the list invalid, unlike a wholly empty text.
    QTest::newRow("empty-key-in-list") << "Ctrl+A; ; Ctrl+B" << "Ctrl+K" << "Invalid key sequence." << false;
}

void tst_ShortcutSettings::editedText()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(QString, warning);
    QFETCH(bool, modified);

    Command *cmd = addCommand("Edit.Kill", Context("Editor"), "Ctrl+K", "Ctrl+K");
    m_widget = m_page->widget();
    select("Edit.Kill");
    // Going to Alt+1 and back makes the row change and then lose its marks again before the text
    // under test arrives. It also makes sure of a real text change, as the field already shows
    // Ctrl+K after the selection.
    shortcutEdit()->setText("Alt+1");
    shortcutEdit()->setText("Ctrl+K");
    shortcutEdit()->setText(text);

    const QKeySequence expected = QKeySequence::fromString(stored, QKeySequence::PortableText);
    auto item = qvariant_cast<ShortcutItem *>(row("Edit.Kill")->data(0, Qt::UserRole));
    // A cleared shortcut is stored as an empty list, not as a list with one empty sequence.
    QCOMPARE(item->keySequences, expected.isEmpty() ? QList<QKeySequence>() : QList{expected});
    QCOMPARE(row("Edit.Kill")->text(2), expected.toString(QKeySequence::NativeText));
    QCOMPARE(warningLabel()->text(), warning);
    QCOMPARE(shortcutEdit()->isValid(), warning.isEmpty());
    QCOMPARE(row("Edit.Kill")->font(0).italic(), modified);
    QCOMPARE(row("Edit.Kill")->font(1).italic(), modified);
    QCOMPARE(row("Edit.Kill")->font(2).italic(), modified);
    // A change makes the three columns italic, but bold is used for the shortcut column alone.
    QCOMPARE(row("Edit.Kill")->font(2).bold(), modified);
    QVERIFY(!row("Edit.Kill")->font(1).bold());
    // The command keeps its key, because apply() has not been called.
    QCOMPARE(cmd->keySequence(), QKeySequence("Ctrl+K"));
}

void tst_ShortcutSettings::conflicts_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<bool>("conflict");

    const QStringList global{"Global Context"};
    QTest::newRow("global-and-other") << global << QStringList{"Editor"} << true;
    QTest::newRow("other-and-global") << QStringList{"Editor"} << global << true;
    // One common context is enough: B is in both lists, although A and C differ.
    QTest::newRow("shared") << QStringList{"A", "B"} << QStringList{"C", "B"} << true;
    QTest::newRow("disjoint") << QStringList{"A", "B"} << QStringList{"C", "D"} << false;
    // An action registered without contexts is global; only a command whose
    // actions are gone has none.
    QTest::newRow("global-and-registered-without") << global << QStringList() << true;
    QTest::newRow("global-and-none-left") << global << QStringList{"<gone>"} << false;
    QTest::newRow("none-left-and-global") << QStringList{"<gone>"} << global << false;
}

void tst_ShortcutSettings::conflicts()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(bool, conflict);

    // An empty list gives an empty Context, which registers the action as global. This is why a
    // command without any context needs the separate "<gone>" mark.
    const auto context = [](const QStringList &names) {
        Context result;
        for (const QString &name : names)
            result.add(Id::fromString(name));
        return result;
    };
    const QStringList gone{"<gone>"};
    addCommand("Test.First", first == gone ? Context() : context(first), "Ctrl+J");
    // Destroys the QAction but leaves its entry in the vector. The command itself stays registered
    // and keeps its row, now without an action that could supply a context.
    if (first == gone)
        m_actions.back().reset();
    addCommand("Test.Second", second == QStringList{"<gone>"} ? Context() : context(second));
    if (second == QStringList{"<gone>"})
        m_actions.back().reset();
    // A bystander with another key; its colour must stay normal whatever happens between the other
    // two.
    addCommand("Test.Third", Context("Global Context"), "Ctrl+L");
    m_widget = m_page->widget();
    const QBrush normal = tree()->palette().windowText();
    QCOMPARE(row("Test.First")->foreground(2), normal);

    select("Test.Second");
    // The second command starts without a key, so a conflict can first arise here. The edit has to
    // recolour the row of the first command too, not just the current one.
    shortcutEdit()->setText("Ctrl+J");

    const QBrush expected = conflict ? QBrush(QColor(kErrorColor)) : normal;
    QCOMPARE(row("Test.First")->foreground(2), expected);
    QCOMPARE(row("Test.Second")->foreground(2), expected);
    QCOMPARE(row("Test.Third")->foreground(2), normal);
    QCOMPARE(warningLabel()->text(),
             conflict ? QString("Key sequence has potential conflicts. "
                                "<a href=\"#conflicts\">Show.</a>")
                      : QString());
    QCOMPARE(shortcutEdit()->isValid(), !conflict);
    // A conflict is a warning and no rejection: the field is marked invalid, yet the sequence is
    // stored. Text that cannot be parsed is treated differently and leaves the item as it was.
    auto item = qvariant_cast<ShortcutItem *>(row("Test.Second")->data(0, Qt::UserRole));
    QCOMPARE(item->keySequences, QList{QKeySequence("Ctrl+J")});
}

void tst_ShortcutSettings::showConflictsSetsTheFilter()
{
    addCommand("Test.First", Context("Global Context"), "Ctrl+J");
    addCommand("Test.Second", Context("Editor"), "Ctrl+J");
    // Has no key, but its id contains "Ctrl+J". The link just enters the key as filter text, so
    // this row stays visible as well.
    addCommand("Test.Ctrl+Jump", Context("Editor"));
    addCommand("Test.Other", Context("Editor"));
    m_widget = m_page->widget();
    select("Test.Second");
    QVERIFY(warningLabel()->text().contains("#conflicts"));

    // Emitting the signal stands in for a click on the link, whose position in the label would
    // depend on font and style.
    emit warningLabel()->linkActivated("#conflicts");
    QCOMPARE(filterEdit()->text(), QString("Ctrl+J"));
    QVERIFY(!row("Test.First")->isHidden());
    QVERIFY(!row("Test.Second")->isHidden());
    QVERIFY(!row("Test.Ctrl+Jump")->isHidden());
    QVERIFY(row("Test.Other")->isHidden());
}

void tst_ShortcutSettings::warningFollowsTheCurrentRow()
{
    // The first two share context A and clash. The third has the same key in context B only, so
    // moving to it must clear the warning even though the field's text does not change.
    addCommand("Test.First", Context("A"), "Ctrl+J");
    addCommand("Test.Second", Context("A"), "Ctrl+J");
    addCommand("Test.Third", Context("B"), "Ctrl+J");
    m_widget = m_page->widget();
    select("Test.First");
    QVERIFY(!warningLabel()->text().isEmpty());
    // The edit text stays the same, the verdict does not.
    select("Test.Third");
    QVERIFY(warningLabel()->text().isEmpty());
    QVERIFY(shortcutEdit()->isValid());
}

void tst_ShortcutSettings::conflictIsDrawnInTheErrorColour()
{
    addCommand("Test.First", Context("Global Context"), "F5");
    addCommand("Test.Second", Context("Editor"), "F5");
    addCommand("Test.Third", Context("Editor"), "F6");
    m_widget = m_page->widget();
    m_widget->resize(800, 600);
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget));

    // Grabs the shortcut cell of a row in viewport coordinates and counts the pixels that have
    // exactly the error colour. Blended edges of letters do not count, so the number depends on
    // the font and is only compared with zero. The loops use the size of the image, which exceeds
    // that of the cell on a scaled screen.
    const auto errorPixels = [this](const char *id) {
        const QRect rect = tree()->visualItemRect(row(id));
        const QRect cell(tree()->header()->sectionViewportPosition(2), rect.top(),
                         tree()->header()->sectionSize(2), rect.height());
        const QImage image = tree()->viewport()->grab(cell).toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == kErrorColor;
        }
        return count;
    };
    // Only the later row of a pair is known to conflict before it is current.
    QVERIFY(errorPixels("Test.Second") > 0);
    QCOMPARE(errorPixels("Test.Third"), 0);
    // A selected row is drawn in the highlight colours.
    select("Test.First");
    // Moving on takes the highlight off the first row, so that its own text colour can be seen.
    select("Test.Third");
    QVERIFY(errorPixels("Test.First") > 0);
}

void tst_ShortcutSettings::filter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("visible");

    QTest::newRow("empty") << "" << QStringList{"Edit.Copy", "Edit.Paste", "File.Open"};
    // Matching ignores case and uses the full id. The row shows just "Copy" and "Copy selection",
    // so neither visible column could match "edit.cop".
    QTest::newRow("full-id") << "edit.cop" << QStringList{"Edit.Copy"};
    QTest::newRow("section") << "Edit" << QStringList{"Edit.Copy", "Edit.Paste"};
    QTest::newRow("label") << "LABEL OF FILE" << QStringList{"File.Open"};
    // The portable form is matched, so the row holds on platforms that display shortcuts with
    // symbols. "Ctrl+C" of the copy command does not contain the text.
    QTest::newRow("portable-shortcut") << "ctrl+o" << QStringList{"File.Open"};
    QTest::newRow("nothing") << "zzz" << QStringList();
}

void tst_ShortcutSettings::filter()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, visible);

    addCommand("Edit.Copy", Context("Global Context"), "Ctrl+C");
    addCommand("Edit.Paste", Context("Global Context"));
    addCommand("File.Open", Context("Global Context"), "Ctrl+O");
    // Column 0 shows only "Copy"; the label must not give the id away.
    ActionManager::command("Edit.Copy")->setDescription("Copy selection");
    m_widget = m_page->widget();
    filterEdit()->setText(filter);

    // Hidden rows are still found by row(), since the iterator visits them too; a filter hides
    // rows and does not remove them.
    for (const char *id : {"Edit.Copy", "Edit.Paste", "File.Open"})
        QCOMPARE(!row(id)->isHidden(), visible.contains(id));
    // A category shows only through its commands.
    QCOMPARE(!tree()->topLevelItem(0)->isHidden(), visible.contains("Edit.Copy")
             || visible.contains("Edit.Paste"));
    QCOMPARE(!tree()->topLevelItem(1)->isHidden(), visible.contains("File.Open"));
}

void tst_ShortcutSettings::recording()
{
    addCommand("Test.Record", Context("Editor"));
    m_widget = m_page->widget();
    select("Test.Record");
    ShortcutButton *record = recordButton();
    QCOMPARE(record->text(), QString("Record"));
    QCOMPARE(record->sizeHint().width(), record->sizeHint().width());
    const int width = record->sizeHint().width();

    record->click();
    QVERIFY(record->isChecked());
    QCOMPARE(record->text(), QString("Stop Recording"));
    // The size hint is the same for both texts, so the layout does not shift when recording
    // starts.
    QCOMPARE(record->sizeHint().width(), width);

    QSignalSpy spy(record, &ShortcutButton::keySequenceChanged);
    // The keys go to the tree and not to the button, as recording picks them up wherever they are
    // sent. A modifier pressed alone is not yet a key and gives no signal.
    QTest::keyClick(tree(), Qt::Key_Control, Qt::ControlModifier);
    QCOMPARE(spy.count(), 0);
    QTest::keyClick(tree(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(shortcutEdit()->text(), QString("Ctrl+K"));
    QTest::keyClick(tree(), Qt::Key_C, Qt::ControlModifier);
    // The second key extends the sequence. One sequence of two keys results, not two alternatives,
    // and the field is updated after each key.
    QCOMPARE(shortcutEdit()->text(), QString("Ctrl+K, Ctrl+C"));
    QCOMPARE(spy.count(), 2);
    QVERIFY(record->isChecked());
    auto item = qvariant_cast<ShortcutItem *>(row("Test.Record")->data(0, Qt::UserRole));
    QCOMPARE(item->keySequences, QList{QKeySequence("Ctrl+K, Ctrl+C")});
}

void tst_ShortcutSettings::recordingStopsAfterFourKeys()
{
    ShortcutButton record;
    QWidget target;
    QSignalSpy spy(&record, &ShortcutButton::keySequenceChanged);
    record.setChecked(true);
    // A QKeySequence holds at most four keys, so the fourth one ends the recording by itself. The
    // fifth key below must then give no signal.
    for (Qt::Key key : {Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D})
        QTest::keyClick(&target, key, Qt::AltModifier);
    QVERIFY(!record.isChecked());
    QCOMPARE(record.text(), QString("Record"));
    QCOMPARE(spy.count(), 4);
    // Each signal carries the whole sequence recorded so far, so the last one is enough to check
    // all four keys.
    QCOMPARE(spy.last().at(0).value<QKeySequence>(), QKeySequence("Alt+A, Alt+B, Alt+C, Alt+D"));
    QTest::keyClick(&target, Qt::Key_E);
    QCOMPARE(spy.count(), 4);
}

void tst_ShortcutSettings::recordingDropsShiftOfSymbols()
{
    ShortcutButton record;
    QWidget target;
    QSignalSpy spy(&record, &ShortcutButton::keySequenceChanged);
    record.setChecked(true);
    // An exclamation mark already implies Shift on the keyboard that produced it, so Shift is
    // dropped and plain "!" is recorded. The events are built by hand to control key, modifiers
    // and text separately.
    QKeyEvent exclam(QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, "!");
    QApplication::sendEvent(&target, &exclam);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier,
                     "A");
    QApplication::sendEvent(&target, &letter);
    // A function key has no text that could imply Shift, so Shift stays. The keypad modifier is
    // not part of a shortcut and is left out.
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::ShiftModifier | Qt::KeypadModifier);
    QApplication::sendEvent(&target, &f2);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.last().at(0).value<QKeySequence>(),
             QKeySequence(Qt::Key_Exclam, Qt::SHIFT | Qt::CTRL | Qt::Key_A,
                          Qt::SHIFT | Qt::Key_F2));
}

void tst_ShortcutSettings::clickEndsRecording()
{
    ShortcutButton record;
    QPushButton other;
    bool otherClicked = false;
    connect(&other, &QPushButton::clicked, [&otherClicked] { otherClicked = true; });
    record.setChecked(true);
    // The click that ends the recording is used up by doing so; the other button must not react to
    // it.
    QTest::mouseClick(&other, Qt::LeftButton);
    QVERIFY(!record.isChecked());
    QVERIFY(!otherClicked);

    record.click();
    QVERIFY(record.isChecked());
    // If the click both ended the recording and went on to the button, it would toggle the button
    // back on.
    QTest::mouseClick(&record, Qt::LeftButton);
    QVERIFY(!record.isChecked());
}

void tst_ShortcutSettings::recordedKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("recorded"); // 0: nothing recorded

    QTest::newRow("shift-letter") << int(Qt::Key_A) << int(Qt::ShiftModifier) << "A"
                                  << int(Qt::SHIFT | Qt::Key_A);
    // Digits keep Shift just as letters do. Only the percent sign below, a printable symbol that
    // is neither letter, digit nor blank, loses it.
    QTest::newRow("shift-digit") << int(Qt::Key_1) << int(Qt::ShiftModifier) << "1"
                                 << int(Qt::SHIFT | Qt::Key_1);
    QTest::newRow("shift-space") << int(Qt::Key_Space) << int(Qt::ShiftModifier) << " "
                                 << int(Qt::SHIFT | Qt::Key_Space);
    // The text is a control character. It is not printable and so must not be taken for a symbol.
    QTest::newRow("shift-unprintable") << int(Qt::Key_Escape) << int(Qt::ShiftModifier)
                                       << "\x1b" << int(Qt::SHIFT | Qt::Key_Escape);
    QTest::newRow("shift-no-text") << int(Qt::Key_F2) << int(Qt::ShiftModifier) << ""
                                   << int(Qt::SHIFT | Qt::Key_F2);
    QTest::newRow("shift-symbol") << int(Qt::Key_Percent) << int(Qt::ShiftModifier) << "%"
                                  << int(Qt::Key_Percent);
    QTest::newRow("meta-key") << int(Qt::Key_M) << int(Qt::MetaModifier) << "m"
                              << int(Qt::META | Qt::Key_M);
    // A bare modifier records nothing, marked by 0. The key value in hexadecimal makes the row
    // names distinct, for instance "alone-1000021" for Control.
    for (int modifier : {Qt::Key_Control, Qt::Key_Shift, Qt::Key_Meta, Qt::Key_Alt}) {
        QTest::addRow("alone-%x", modifier) << modifier << int(Qt::NoModifier) << "" << 0;
    }
}

void tst_ShortcutSettings::recordedKey()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, recorded);

    ShortcutButton record;
    QWidget target;
    QSignalSpy spy(&record, &ShortcutButton::keySequenceChanged);
    record.setChecked(true);
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QApplication::sendEvent(&target, &press);
    // Ends the row here, since spy.last() needs at least one signal.
    if (!recorded) {
        QCOMPARE(spy.count(), 0);
        return;
    }
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().at(0).value<QKeySequence>(), QKeySequence(recorded));
}

// Counts what reaches a widget.
class EventLog : public QWidget
{
public:
    QList<QEvent::Type> types;

protected:
    // Event filters run before event(), so an event swallowed by a filter leaves no entry in the
    // list.
    bool event(QEvent *e) override
    {
        types.append(e->type());
        return QWidget::event(e);
    }
};

void tst_ShortcutSettings::recordingSwallowsEvents()
{
    ShortcutButton record;
    EventLog target;
    record.setChecked(true);
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_K, Qt::ControlModifier, "k");
    // A new event starts out accepted. Without this the check below would pass even if nobody had
    // handled the event.
    override.ignore();
    QApplication::sendEvent(&target, &override);
    QVERIFY(override.isAccepted()); // no shortcut may take the key
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_K, Qt::ControlModifier, "k");
    QApplication::sendEvent(&target, &release);
    // Closing is held back as well, so a key that also closes a window can be recorded without
    // losing the window.
    QCloseEvent close;
    QApplication::sendEvent(&target, &close);
    QVERIFY(!target.types.contains(QEvent::ShortcutOverride));
    QVERIFY(!target.types.contains(QEvent::KeyRelease));
    QVERIFY(!target.types.contains(QEvent::Close));

    record.setChecked(false);
    // The same event gets through once recording is off, which shows that the log works and that
    // the button had held it back.
    QApplication::sendEvent(&target, &release);
    QVERIFY(target.types.contains(QEvent::KeyRelease));
}

void tst_ShortcutSettings::recordingAgainStartsEmpty()
{
    ShortcutButton record;
    QWidget target;
    QSignalSpy spy(&record, &ShortcutButton::keySequenceChanged);
    record.setChecked(true);
    QTest::keyClick(&target, Qt::Key_A, Qt::AltModifier);
    QTest::keyClick(&target, Qt::Key_B, Qt::AltModifier);
    record.setChecked(false);
    // Starting again forgets Alt+A and Alt+B, so the next signal carries Alt+C alone. The count of
    // three below also shows that switching off and on sends no signal.
    record.setChecked(true);
    QTest::keyClick(&target, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.last().at(0).value<QKeySequence>(), QKeySequence("Alt+C"));
}

void tst_ShortcutSettings::recordingTakesTheFocus()
{
    QWidget window;
    auto edit = new QLineEdit(&window);
    auto record = new ShortcutButton(&window);
    record->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    // hasFocus() is true only in the active window, so without this wait the check after
    // setChecked() could pass for the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QCOMPARE(QApplication::focusWidget(), edit);
    record->setChecked(true);
    QVERIFY(!edit->hasFocus());
    record->setChecked(false);
}

void tst_ShortcutSettings::commandsChangeOnlyOnApply()
{
    Command *cmd = addCommand("Test.Apply", Context("Editor"), "Ctrl+1", "Ctrl+1");
    m_widget = m_page->widget();
    select("Test.Apply");
    shortcutEdit()->setText("Ctrl+2");
    QCOMPARE(cmd->keySequence(), QKeySequence("Ctrl+1"));
    // Closing the page without apply() drops the pending Ctrl+2.
    m_page->finish();
    QCOMPARE(cmd->keySequence(), QKeySequence("Ctrl+1"));

    // finish() has deleted the old widget, so the pointer must be fetched again before a helper
    // uses it.
    m_widget = m_page->widget();
    select("Test.Apply");
    shortcutEdit()->setText("Ctrl+3");
    m_page->apply();
    QCOMPARE(cmd->keySequence(), QKeySequence("Ctrl+3"));
}

void tst_ShortcutSettings::resetOneAndAll()
{
    Command *first = addCommand("Test.First", Context("Editor"), "Ctrl+1", "Ctrl+1");
    Command *second = addCommand("Test.Second", Context("Editor"), "Ctrl+2", "Ctrl+2");
    m_widget = m_page->widget();
    select("Test.First");
    // Takes the key of the second command, so the reset below has a conflict to remove from a row
    // that is not current.
    shortcutEdit()->setText("Ctrl+2");
    QCOMPARE(row("Test.Second")->foreground(2), QBrush(QColor(kErrorColor)));

    button("Reset")->click();
    QCOMPARE(shortcutEdit()->text(), QString("Ctrl+1"));
    QVERIFY(!row("Test.First")->font(0).italic());
    QCOMPARE(row("Test.Second")->foreground(2), tree()->palette().windowText());

    shortcutEdit()->setText("Ctrl+7");
    select("Test.Second");
    // Now the first row has a changed key and the second, current one has none. "Reset All" must
    // restore both and also refresh the field of the current row.
    shortcutEdit()->setText("");
    button("Reset All")->click();
    QCOMPARE(shortcutEdit()->text(), QString("Ctrl+2"));
    for (const char *id : {"Test.First", "Test.Second"})
        QVERIFY(!row(id)->font(2).bold());
    QCOMPARE(row("Test.First")->text(2), QKeySequence("Ctrl+1").toString(QKeySequence::NativeText));
    // Nothing was applied in this test, so the commands have held their keys throughout.
    QCOMPARE(first->keySequence(), QKeySequence("Ctrl+1"));
    QCOMPARE(second->keySequence(), QKeySequence("Ctrl+2"));
}

void tst_ShortcutSettings::commandListChangeDropsEdits()
{
    addCommand("Test.First", Context("Editor"), "Ctrl+1");
    m_widget = m_page->widget();
    select("Test.First");
    shortcutEdit()->setText("Ctrl+9");
    filterEdit()->setText("Test.");

    // Registering a command while the widget is open updates the tree at once. The pending Ctrl+9
    // and the selection are lost, but the filter text stays and is applied to the new rows:
    // "Test." hides "Other.Third".
    addCommand("Test.Second", Context("Editor"));
    addCommand("Other.Third", Context("Editor"));
    QVERIFY(row("Test.Second"));
    QCOMPARE(row("Test.First")->text(2), QKeySequence("Ctrl+1").toString(QKeySequence::NativeText));
    QVERIFY(!row("Test.Second")->isHidden());
    QVERIFY(row("Other.Third")->isHidden());
    QVERIFY(!shortcutBox()->isEnabled());
}

void tst_ShortcutSettings::exportAndImport()
{
    Command *copy = addCommand("Edit.Copy", Context("Editor"), "Ctrl+C", "Ctrl+C");
    Command *paste = addCommand("Edit.Paste", Context("Editor"), "Ctrl+V", "Ctrl+V");
    addCommand("Edit.Cut", Context("Editor"), "Ctrl+X", "Ctrl+X");
    m_widget = m_page->widget();
    const QString file = m_dir.filePath("export.kms");
    answerFileDialogs(file);

    select("Edit.Copy");
    shortcutEdit()->setText("Ctrl+Shift+C");
    select("Edit.Paste");
    shortcutEdit()->setText("");
    // Export writes the edited state of the rows, although nothing has been applied yet.
    button("Export...")->click();
    const QString schemes = ICore::resourcePath() + "/schemes/";
    const QString filter = "Keyboard Mapping Scheme (*.kms)";
    QCOMPARE(m_dialogs, (QList<QStringList>{{"Export Keyboard Mapping Scheme", schemes, filter}}));
    // A command without a key still gets an entry. That keeps "has no key" apart from "not
    // mentioned", which import treats differently.
    QCOMPARE(CommandsFile(file).readScheme(),
             (QMap<QString, QKeySequence>{{"Edit.Copy", QKeySequence("Ctrl+Shift+C")},
                                          {"Edit.Cut", QKeySequence("Ctrl+X")},
                                          {"Edit.Paste", QKeySequence()}}));

    // The file only knows copy and paste; cut keeps its edited sequence.
    QFile scheme(file);
    QVERIFY(scheme.open(QIODevice::WriteOnly));
    // Three cases: copy is listed without a key and gets cleared, paste gets a new key, and the
    // unknown id is ignored.
    scheme.write("<mapping><shortcut id=\"Edit.Copy\"/>"
                 "<shortcut id=\"Edit.Paste\"><key value=\"Ctrl+Shift+V\"/></shortcut>"
                 "<shortcut id=\"Unknown.Id\"><key value=\"F1\"/></shortcut></mapping>");
    scheme.close();
    select("Edit.Cut");
    shortcutEdit()->setText("Ctrl+Y");
    // Import must also refresh the field, so a command it changes is made current first.
    select("Edit.Paste");
    button("Import...")->click();
    QCOMPARE(m_dialogs.size(), 2);
    QCOMPARE(m_dialogs.last(), (QStringList{"Import Keyboard Mapping Scheme", schemes, filter}));
    QCOMPARE(shortcutEdit()->text(), QString("Ctrl+Shift+V"));
    QVERIFY(row("Edit.Copy")->text(2).isEmpty());
    // No key differs from the default Ctrl+C, so the row counts as changed.
    QVERIFY(row("Edit.Copy")->font(2).bold());
    QCOMPARE(row("Edit.Cut")->text(2), QKeySequence("Ctrl+Y").toString(QKeySequence::NativeText));
    // Import fills the rows only. The commands follow with apply(), as after an edit by hand.
    QCOMPARE(copy->keySequence(), QKeySequence("Ctrl+C"));
    QCOMPARE(paste->keySequence(), QKeySequence("Ctrl+V"));
    m_page->apply();
    QCOMPARE(copy->keySequence(), QKeySequence());
    QCOMPARE(paste->keySequence(), QKeySequence("Ctrl+Shift+V"));
}

// A command with two default keys: shown, edited, checked for conflicts, reset,
// applied, exported and imported as a list.
void tst_ShortcutSettings::commandWithSeveralKeys()
{
    const QList<QKeySequence> keys{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")};
    Command *redo = addCommand("Edit.Redo", Context("Editor"));
    redo->setDefaultKeySequences(keys);
    redo->setKeySequences(keys);
    // Shares just the second of the two keys; one common sequence in the lists is enough for a
    // conflict.
    addCommand("Edit.Yank", Context("Editor"), "Ctrl+Y");
    addCommand("Edit.Other", Context("Editor"), "Ctrl+Z");
    m_widget = m_page->widget();

    QCOMPARE(row("Edit.Redo")->text(2), QKeySequence::listToString(keys, QKeySequence::NativeText));
    QVERIFY(!row("Edit.Redo")->font(2).bold());
    QCOMPARE(row("Edit.Yank")->foreground(2), QBrush(QColor(kErrorColor)));
    QCOMPARE(row("Edit.Other")->foreground(2), tree()->palette().windowText());
    select("Edit.Redo");
    QCOMPARE(shortcutEdit()->text(), QString("Ctrl+Shift+Z; Ctrl+Y"));
    QVERIFY(warningLabel()->text().contains("#conflicts"));
    // The filter names the key the other command has.
    emit warningLabel()->linkActivated("#conflicts");
    QCOMPARE(filterEdit()->text(), QString("Ctrl+Y"));
    QVERIFY(!row("Edit.Yank")->isHidden());
    QVERIFY(row("Edit.Other")->isHidden());
    filterEdit()->setText(QString());

    // The pointer is used to the end of the test. That holds because no command is registered in
    // between, which could replace the rows.
    auto item = qvariant_cast<ShortcutItem *>(row("Edit.Redo")->data(0, Qt::UserRole));
    // One bad entry rejects the whole list; the valid first key is not taken on its own.
    shortcutEdit()->setText("Ctrl+Shift+Z; Ctrl+Nokey");
    QCOMPARE(warningLabel()->text(), QString("Invalid key sequence."));
    QCOMPARE(item->keySequences, keys);
    // Without Ctrl+Y the clash with "Edit.Yank" is over. One of two default keys is still a
    // change, so the row turns bold.
    shortcutEdit()->setText("Ctrl+Shift+Z");
    QCOMPARE(item->keySequences, QList{QKeySequence("Ctrl+Shift+Z")});
    QVERIFY(warningLabel()->text().isEmpty());
    QVERIFY(row("Edit.Redo")->font(2).bold());
    QCOMPARE(redo->keySequences(), keys);
    m_page->apply();
    QCOMPARE(redo->keySequences(), QList{QKeySequence("Ctrl+Shift+Z")});

    // Reset goes back to the default keys and not to the list applied last, which at this point is
    // Ctrl+Shift+Z alone.
    button("Reset")->click();
    QCOMPARE(shortcutEdit()->text(), QString("Ctrl+Shift+Z; Ctrl+Y"));
    QVERIFY(!row("Edit.Redo")->font(2).bold());
    m_page->apply();
    QCOMPARE(redo->keySequences(), keys);

    const QString file = m_dir.filePath("several.kms");
    answerFileDialogs(file);
    button("Export...")->click();
    QCOMPARE(CommandsFile(file).readSchemeKeys().value("Edit.Redo"), keys);
    // Moves the row away from the exported keys, so that the import has something to bring back.
    shortcutEdit()->setText("F4");
    button("Import...")->click();
    QCOMPARE(shortcutEdit()->text(), QString("Ctrl+Shift+Z; Ctrl+Y"));
    QCOMPARE(item->keySequences, keys);
}

void tst_ShortcutSettings::failedExportShowsWarning()
{
    addCommand("Edit.Copy", Context("Editor"), "Ctrl+C");
    m_widget = m_page->widget();
    // The parent folders do not exist, so the file cannot be created.
    const QString file = m_dir.filePath("missing/folder/export.kms");
    answerFileDialogs(file);

    // Must be set up before the click, which does not return until the modal box has been closed.
    auto seen = TestLib::pressOnNextModalBox({"OK"});
    button("Export...")->click();
    QVERIFY(seen->shown);
    QCOMPARE(seen->windowTitle, QString("Export Keyboard Mapping Scheme"));
    // The reason after the colon comes from the system and varies, so only the start is compared.
    QVERIFY2(seen->text.startsWith("Cannot write \"" + QDir::toNativeSeparators(file) + "\": "),
             qPrintable(seen->text));
}

void tst_ShortcutSettings::cancelledFileDialogsChangeNothing()
{
    addCommand("Edit.Copy", Context("Editor"), "Ctrl+C");
    m_widget = m_page->widget();
    DocumentManager::setFileDialogFunction(
        [](DocumentManager::FileDialogKind, QWidget *, const QString &, const QString &,
           const QString &, QString *) { return QStringList(); });
    select("Edit.Copy");
    shortcutEdit()->setText("Ctrl+Shift+C");

    // Only a box that comes up while the button runs is pressed.
    auto seen = TestLib::pressOnNextModalBox({"OK"}, 0);
    button("Export...")->click();
    QVERIFY(!seen->shown);
    button("Import...")->click();
    // A cancelled import keeps even an edit that has not been applied.
    QCOMPARE(shortcutEdit()->text(), QString("Ctrl+Shift+C"));
    auto item = qvariant_cast<ShortcutItem *>(row("Edit.Copy")->data(0, Qt::UserRole));
    QCOMPARE(item->keySequences, QList{QKeySequence("Ctrl+Shift+C")});
}

void tst_ShortcutSettings::importMarksNewConflicts()
{
    addCommand("Edit.First", Context("Editor"), "Ctrl+1", "Ctrl+1");
    addCommand("Edit.Second", Context("Editor"), "Ctrl+2", "Ctrl+2");
    m_widget = m_page->widget();
    const QBrush normal = tree()->palette().windowText();
    QCOMPARE(row("Edit.First")->foreground(2), normal);
    const QString file = m_dir.filePath("clash.kms");
    QFile scheme(file);
    QVERIFY(scheme.open(QIODevice::WriteOnly));
    scheme.write("<mapping><shortcut id=\"Edit.Second\"><key value=\"Ctrl+1\"/></shortcut>"
                 "</mapping>");
    scheme.close();
    answerFileDialogs(file);
    // The second command now has Ctrl+1, which the first still holds. No row is current here, so
    // the import itself has to look for conflicts and mark both rows, including the one the file
    // does not mention.
    button("Import...")->click();
    const QBrush error{QColor(kErrorColor)};
    QCOMPARE(row("Edit.First")->foreground(2), error);
    QCOMPARE(row("Edit.Second")->foreground(2), error);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(tst_ShortcutSettings)

#include "tst_shortcutsettings.moc"
