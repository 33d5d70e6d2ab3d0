/*
 * Tests the local renaming mode through a real editor widget. The widget offers its keys,
 * clipboard commands and select-all to the renaming first and falls back to its base class when
 * the renaming declines. A test binds a marked text, hands the uses of a name to the renaming as
 * extra selections, starts the mode, sends events and then compares the text, the cursor, the
 * marks and the number of finished signals. The order matters: the uses have to be known before
 * the mode starts, because starting looks for the one under the cursor. In the texts "|" stands
 * for the cursor, and a second "|" shows the other end of a selection.
 */
#include <cppeditor/cpplocalrenaming.h>

#include <texteditor/fontsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/textstyles.h>
#include <texteditor/texteditorwidget.h>

#include <testlib/editorfixture.h>
#include <testlib/markedtext.h>

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using CppEditor::Internal::CppLocalRenaming;
using TextEditor::TextEditorWidget;

namespace {

// A text editor that hands its keys, clipboard commands and select-all to
// a local renaming first, the way the C++ editor does.
class RenamingEditor : public TextEditorWidget
{
public:
    // The widget base is complete before the member receives this, and the member is destroyed
    // before the base, so the pointer it holds stays valid for its whole life.
    RenamingEditor()
        : renaming(this)
    {
        // The base class is named explicitly. Calling the override instead would offer the same
        // key to the renaming again.
        connect(&renaming, &CppLocalRenaming::processKeyPressNormally, this, [this](QKeyEvent *e) {
            TextEditorWidget::keyPressEvent(e);
        });
    }

    // Meant to be called once per editor and before startOn(), since the uses are searched in the
    // text loaded here.
    void bind(const QString &markedText)
    {
        const TextEditor::TextDocumentPtr document = TestLib::setIndentedDocument(this);
        // Distinct marks, so that a test sees which style each use has.
        TextEditor::FontSettings fontSettings;
        fontSettings.formatFor(TextEditor::C_OCCURRENCES).setBackground(Qt::yellow);
        fontSettings.formatFor(TextEditor::C_OCCURRENCES_RENAME).setBackground(Qt::red);
        document->setFontSettings(fontSettings);
        setTextCursor(TestLib::setMarkedText(document->document(), markedText));
        // Connected only after the text is in place, so that loading it is not reported to the
        // renaming as an edit.
        connect(document->document(), &QTextDocument::contentsChange,
                &renaming, &CppLocalRenaming::onContentsChangeOfEditorWidgetDocument);
    }

    // The handler's result decides who pastes: true means the renaming has dealt with the request,
    // and a base class paste on top of that would insert the text twice. Cut and select-all follow
    // the same rule.
    void paste() override
    {
        if (!renaming.handlePaste())
            TextEditorWidget::paste();
    }
    void cut() override
    {
        if (!renaming.handleCut())
            TextEditorWidget::cut();
    }
    void selectAll() override
    {
        if (!renaming.handleSelectAll())
            TextEditorWidget::selectAll();
    }

    // Resolves a style through the font settings that bind() installed, so tests compare marks by
    // style and need not repeat the colours.
    QTextCharFormat format(TextEditor::TextStyle style) const
    {
        return textDocument()->fontSettings().toTextCharFormat(style);
    }

    // The whole-word uses of the name as the use-selections updater gives
    // them: position at the start, anchor at the end.
    QList<QTextEdit::ExtraSelection> uses(const QString &name) const
    {
        QList<QTextEdit::ExtraSelection> selections;
        // The name goes into the pattern unescaped and so has to be a plain identifier. The word
        // boundaries keep "count" from matching inside "counter".
        const QRegularExpression word(QLatin1String("\\b") + name + QLatin1String("\\b"));
        auto it = word.globalMatch(toPlainText());
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            QTextEdit::ExtraSelection selection;
            selection.cursor = QTextCursor(document());
            // The first call moves anchor and position together, the second leaves the anchor
            // behind. For the declaration in code("count", "count") the match runs from 21 to 26,
            // which gives anchor 26 and position 21.
            selection.cursor.setPosition(match.capturedEnd());
            selection.cursor.setPosition(match.capturedStart(), QTextCursor::KeepAnchor);
            selection.format = format(TextEditor::C_OCCURRENCES);
            selections << selection;
        }
        return selections;
    }

    // Replaces the known uses and then tries to start. The result is false when the cursor is in
    // none of them, as in startAwayFromTheUsesFails().
    bool startOn(const QString &name)
    {
        renaming.updateSelectionsForVariableUnderCursor(uses(name));
        return renaming.start();
    }

    // Reads the marks back from the widget, so a test checks what the editor was given to show and
    // not the renaming's own state.
    QList<QTextEdit::ExtraSelection> marks() const
    {
        return extraSelections(TextEditorWidget::CodeSemanticsSelection);
    }

    // Gives text and cursor in one string that can be compared with a data row. Without a
    // selection there is one marker, with a selection there are two, and they do not tell which
    // end is the cursor.
    QString marked() const { return TestLib::markedText(textCursor()); }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // The fallback may run only on false. A key the renaming wants handled as usual comes back
        // through processKeyPressNormally, and typing it here as well would insert it twice.
        if (!renaming.handleKeyPress(e))
            TextEditorWidget::keyPressEvent(e);
    }

public:
    CppLocalRenaming renaming;
};

// A function with three uses of a local; the first use, in the declaration,
// is written as given (with the cursor marker), the other two as name.
QString code(const QString &firstUse, const QString &name)
{
    // The marker goes into the first use only: code("cou|nt", "count") puts "int cou|nt = 0;" in
    // the declaration and plain "count" in the other two places, so a row's expected text also
    // shows whether the other uses followed.
    return QLatin1String("int main()\n{\n    int ") + firstUse + QLatin1String(" = 0;\n    ")
            + name + QLatin1String(" += 2;\n    return ") + name + QLatin1String(";\n}\n");
}

// The modifiers apply to every key in the list. A row that mixes modified and plain keys appends
// the rest to the returned list.
QTestEventList pressed(std::initializer_list<Qt::Key> list, Qt::KeyboardModifiers modifiers = {})
{
    QTestEventList events;
    for (Qt::Key key : list)
        events.addKeyClick(key, modifiers);
    return events;
}

QTestEventList typed(const QString &typed)
{
    QTestEventList events;
    events.addKeyClicks(typed);
    return events;
}

} // namespace

// Each test function and data row builds its own editor, so no running mode or undo history
// carries over. The clipboard is shared by the whole application, which is why the clipboard test
// sets it for every row.
class tst_LocalRenaming : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startMarksTheUseUnderTheCursor();
    void startAwayFromTheUsesFails();
    void keys_data();
    void keys();
    void oneUndoRevertsTheRenaming_data();
    void oneUndoRevertsTheRenaming();
    void endingKeys_data();
    void endingKeys();
    void editElsewhereEndsTheMode();
    void clipboardAndSelectAll_data();
    void clipboardAndSelectAll();
    void usesSharingALine_data();
    void usesSharingALine();

private:
    TestLib::SettingsEnvironment m_environment;
};

void tst_LocalRenaming::initTestCase()
{
    // A failed check here makes QtTest skip the test functions, so no editor is built without the
    // environment.
    QVERIFY(m_environment.setUp());
}

void tst_LocalRenaming::startMarksTheUseUnderTheCursor()
{
    RenamingEditor editor;
    editor.bind(QLatin1String("int main()\n{\n    int count = 0;\n    count += 2;\n"
                              "    return cou|nt;\n}\n"));
    // The spy is created before the start, so its count covers every finished signal from here on.
    QSignalSpy finished(&editor.renaming, &CppLocalRenaming::finished);

    QVERIFY(editor.startOn("count"));
    QVERIFY(editor.renaming.isActive());
    QList<QTextEdit::ExtraSelection> marks = editor.marks();
    QCOMPARE(marks.size(), 3);
    // Marks come in the order of the uses in the text. The cursor is in the third one, so only
    // index 2 has the renaming style.
    QCOMPARE(marks.at(0).format, editor.format(TextEditor::C_OCCURRENCES));
    QCOMPARE(marks.at(1).format, editor.format(TextEditor::C_OCCURRENCES));
    QCOMPARE(marks.at(2).format, editor.format(TextEditor::C_OCCURRENCES_RENAME));

    // A second start ends the running mode first.
    QVERIFY(editor.renaming.start());
    // The one signal belongs to the mode that was running. The new mode is active again and adds
    // the second signal when it is stopped below.
    QCOMPARE(finished.count(), 1);

    editor.renaming.stop();
    QVERIFY(!editor.renaming.isActive());
    QCOMPARE(finished.count(), 2);
    // Stopping keeps the marks and only returns the renamed use to the ordinary style.
    marks = editor.marks();
    QCOMPARE(marks.size(), 3);
    QCOMPARE(marks.at(2).format, editor.format(TextEditor::C_OCCURRENCES));

    // Stopping an inactive mode does nothing.
    editor.renaming.stop();
    QCOMPARE(finished.count(), 2);
}

void tst_LocalRenaming::startAwayFromTheUsesFails()
{
    RenamingEditor editor;
    // The cursor is in "main", which is not a use of "count", although two uses exist and are
    // handed over.
    editor.bind(QLatin1String("int ma|in()\n{\n    int count = 0;\n    return count;\n}\n"));
    QSignalSpy finished(&editor.renaming, &CppLocalRenaming::finished);

    QVERIFY(!editor.startOn("count"));
    QVERIFY(!editor.renaming.isActive());
    // Handing over uses does not itself put marks on the editor, so a failed start leaves none.
    QVERIFY(editor.marks().isEmpty());
    QCOMPARE(finished.count(), 0);

    // Inactive, every request goes on to the editor.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QLatin1String("a"));
    // The event goes straight to the handler and not to the widget, so a refused key is not typed
    // by the base class.
    QVERIFY(!editor.renaming.handleKeyPress(&key));
    QVERIFY(!editor.renaming.handlePaste());
    QVERIFY(!editor.renaming.handleCut());
    QVERIFY(!editor.renaming.handleSelectAll());
    QVERIFY(!editor.renaming.encourageApply());
}

// The cursor starts in the first use; the others follow what happens to it.
void tst_LocalRenaming::keys_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QTestEventList>("events");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("active");

    // Every row in this table expects the mode to go on; the keys that end it are tested in
    // endingKeys().
    QTest::newRow("type-at-end") << code("count|", "count") << typed("er")
                                 << code("counter|", "counter") << true;
    QTest::newRow("type-in-middle") << code("cou|nt", "count") << typed("X")
                                    << code("couX|nt", "couXnt") << true;
    // An insertion right at the start counts as part of the name. The use at 21 to 26 grows to 21
    // to 28 and is not pushed to 23, otherwise the other uses would stay "count".
    QTest::newRow("type-before-name-widens-it") << code("|count", "count") << typed("my")
                                                << code("my|count", "mycount") << true;
    // Backspace here would remove the blank before the name, which lies outside the use, so the
    // key has to be swallowed. Delete at the end has the same problem with the blank behind it.
    QTest::newRow("backspace-at-start-does-nothing")
            << code("|count", "count") << pressed({Qt::Key_Backspace})
            << code("|count", "count") << true;
    QTest::newRow("delete-at-end-does-nothing")
            << code("count|", "count") << pressed({Qt::Key_Delete})
            << code("count|", "count") << true;
    QTest::newRow("backspace-inside") << code("cou|nt", "count") << pressed({Qt::Key_Backspace})
                                      << code("co|nt", "cont") << true;
    QTest::newRow("delete-at-start") << code("|count", "count") << pressed({Qt::Key_Delete})
                                     << code("|ount", "ount") << true;
    // Five backspaces leave all three uses empty. They have to survive with no length, or the "n"
    // would reach only the place under the cursor.
    QTest::newRow("backspace-whole-name-then-type")
            << code("count|", "count") << pressed({Qt::Key_Backspace, Qt::Key_Backspace,
                                               Qt::Key_Backspace, Qt::Key_Backspace,
                                               Qt::Key_Backspace, Qt::Key_N})
            << code("n|", "n") << true;
    QTest::newRow("home-inside-goes-to-name-start") << code("cou|nt", "count")
                                                    << pressed({Qt::Key_Home})
                                                    << code("|count", "count") << true;
    // With the cursor already at the name's start, Home acts on the line and stops at its first
    // non-blank character. "    int" occurs once in the text, so the replacement sets a single
    // marker.
    QTest::newRow("home-at-name-start-as-usual") << code("|count", "count")
                                                 << pressed({Qt::Key_Home})
                                                 << code("count", "count").replace(
                                                        "    int", "    |int") << true;
    QTest::newRow("end-inside-goes-to-name-end") << code("c|ount", "count")
                                                 << pressed({Qt::Key_End})
                                                 << code("count|", "count") << true;
    QTest::newRow("shift-home-selects-to-name-start")
            << code("cou|nt", "count") << pressed({Qt::Key_Home}, Qt::ShiftModifier)
            << code("|cou|nt", "count") << true;
    // Shift+End selects "unt", which the letter then replaces. The letter is added separately
    // because pressed() would send it with Shift too.
    QTestEventList replace = pressed({Qt::Key_End}, Qt::ShiftModifier);
    replace.addKeyClicks("z");
    QTest::newRow("selected-part-replaced") << code("co|unt", "count") << replace
                                            << code("coz|", "coz") << true;
    // Two steps right pass the blank and the "=". code() adds its own " = 0" after the marker, so
    // the replacement drops the second "=" and leaves "count =| 0".
    QTest::newRow("cursor-leaving-the-name-keeps-the-mode")
            << code("count|", "count") << pressed({Qt::Key_Right, Qt::Key_Right})
            << code("count =|", "count").replace(" = 0", " 0") << true;
}

void tst_LocalRenaming::keys()
{
    QFETCH(QString, before);
    QFETCH(QTestEventList, events);
    QFETCH(QString, after);
    QFETCH(bool, active);

    RenamingEditor editor;
    editor.bind(before);
    QVERIFY(editor.startOn("count"));

    events.simulate(&editor);

    QCOMPARE(editor.marked(), after);
    QCOMPARE(editor.renaming.isActive(), active);
    // The number of marks holds even where the name was empty in between or the cursor has left
    // it.
    QCOMPARE(editor.marks().size(), 3);
}

void tst_LocalRenaming::oneUndoRevertsTheRenaming_data()
{
    QTest::addColumn<QTestEventList>("events");

    QTest::newRow("typed") << typed("er");
    // The two moves bring the cursor back to where it was but lie between the start and the first
    // edit. They must not split the renaming into more undo steps.
    QTestEventList moveFirst = pressed({Qt::Key_Left, Qt::Key_Right});
    moveFirst.addKeyClicks("er");
    QTest::newRow("cursor-moved-before-typing") << moveFirst;
}

// An edit made before the renaming stays when the renaming is undone.
void tst_LocalRenaming::oneUndoRevertsTheRenaming()
{
    QFETCH(QTestEventList, events);

    RenamingEditor editor;
    editor.bind(QLatin1String("|int main()\n{\n    int count = 0;\n    count += 2;\n"
                              "    return count;\n}\n"));
    // In one undo step of its own, as editor commands make them.
    QTextCursor edit = editor.textCursor();
    edit.beginEditBlock();
    edit.insertText("static ");
    edit.endEditBlock();
    const QString edited = editor.toPlainText();
    QVERIFY(edited.startsWith("static int main"));

    QTextCursor cursor = editor.textCursor();
    // Five is the length of "count", so the cursor stands right behind the first use, and "er"
    // makes "counter".
    cursor.setPosition(edited.indexOf("count") + 5);
    editor.setTextCursor(cursor);
    QVERIFY(editor.startOn("count"));
    events.simulate(&editor);
    QCOMPARE(editor.toPlainText().count("counter"), 3);
    QTest::keyClick(&editor, Qt::Key_Escape);
    QVERIFY(!editor.renaming.isActive());

    editor.undo();
    // A single undo has to stop here. If the renaming had been merged with the earlier insertion,
    // "static " would be gone as well.
    QCOMPARE(editor.toPlainText(), edited);
}

void tst_LocalRenaming::endingKeys_data()
{
    QTest::addColumn<Qt::Key>("key");

    QTest::newRow("escape") << Qt::Key_Escape;
    QTest::newRow("return") << Qt::Key_Return;
    QTest::newRow("enter") << Qt::Key_Enter;
}

void tst_LocalRenaming::endingKeys()
{
    QFETCH(Qt::Key, key);

    RenamingEditor editor;
    editor.bind(code("cou|nt", "count"));
    QSignalSpy finished(&editor.renaming, &CppLocalRenaming::finished);
    QVERIFY(editor.startOn("count"));

    QTest::keyClick(&editor, key);

    QVERIFY(!editor.renaming.isActive());
    QCOMPARE(finished.count(), 1);
    // The key is used up by the renaming: Return and Enter add no line break, and the cursor stays
    // inside the name.
    QCOMPARE(editor.marked(), code("cou|nt", "count"));
    QCOMPARE(editor.marks().at(0).format, editor.format(TextEditor::C_OCCURRENCES));
}

void tst_LocalRenaming::editElsewhereEndsTheMode()
{
    RenamingEditor editor;
    editor.bind(code("count|", "count"));
    QSignalSpy finished(&editor.renaming, &CppLocalRenaming::finished);
    QVERIFY(editor.startOn("count"));

    // The cursor leaves column 13, behind "    int count". In the next line column 13 is just
    // before the "2" of "    count += 2;". Moving there keeps the mode; the first letter typed
    // there ends it, and both letters still arrive in the text.
    QTest::keyClick(&editor, Qt::Key_Down);
    QVERIFY(editor.renaming.isActive());
    QTest::keyClicks(&editor, "ab");

    QVERIFY(!editor.renaming.isActive());
    QCOMPARE(finished.count(), 1);
    // Down keeps the column in the editor's fixed-width font.
    QCOMPARE(editor.toPlainText(), code("count", "count").replace("+= 2", "+= ab2"));

    // Uses are no longer tied: typing in the first one changes it alone.
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(editor.toPlainText().indexOf("count") + 5);
    editor.setTextCursor(cursor);
    QTest::keyClicks(&editor, "x");
    // Exactly one "countx" shows that the other two uses kept their old text.
    QCOMPARE(editor.toPlainText().count("countx"), 1);
}

void tst_LocalRenaming::clipboardAndSelectAll_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("commands");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("clipboardAfter");

    QTest::newRow("paste-into-name") << code("count|", "count") << "Total" << "paste"
                                     << code("countTotal|", "countTotal") << "Total";
    // Two markers make a selection. Only "nt" is cut and reaches the clipboard, while all three
    // uses shrink to "cou".
    QTest::newRow("cut-part-of-name") << code("cou|nt|", "count") << "" << "cut"
                                      << code("cou|", "cou") << "nt";
    QTest::newRow("select-all-selects-the-name") << code("co|unt", "count") << "" << "selectAll"
                                                 << code("|count|", "count") << "";
    // Select-all takes just the name, so the paste replaces "count" with "sum" in every use and
    // leaves the rest of the text alone.
    QTest::newRow("paste-over-the-whole-name") << code("co|unt", "count") << "sum"
                                               << "selectAll paste"
                                               << code("sum|", "sum") << "sum";
}

void tst_LocalRenaming::clipboardAndSelectAll()
{
    QFETCH(QString, before);
    QFETCH(QString, clipboard);
    QFETCH(QString, commands);
    QFETCH(QString, after);
    QFETCH(QString, clipboardAfter);

    RenamingEditor editor;
    editor.bind(before);
    // Set in every row, even to an empty text, so that a value left by an earlier row cannot pass
    // for this row's result.
    QApplication::clipboard()->setText(clipboard);
    QVERIFY(editor.startOn("count"));

    // Commands run from left to right, and a word other than "paste" or "cut" counts as
    // select-all.
    for (const QString &command : commands.split(' ')) {
        if (command == "paste")
            editor.paste();
        else if (command == "cut")
            editor.cut();
        else
            editor.selectAll();
    }

    QCOMPARE(editor.marked(), after);
    QVERIFY(editor.renaming.isActive());
    QCOMPARE(QApplication::clipboard()->text(), clipboardAfter);
    // marked() writes the same sign for cursor and anchor, so the direction of the selection needs
    // a check of its own.
    if (commands == "selectAll") {
        // The cursor ends at the name's start, the anchor at its end.
        QCOMPARE(editor.textCursor().position(), editor.textCursor().selectionStart());
    }
}

// Uses before and after the renamed one on its line: each rewrite moves the
// uses behind it.
void tst_LocalRenaming::usesSharingALine_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QTestEventList>("events");
    QTest::addColumn<QString>("after");

    const QString text = QLatin1String("int main()\n{\n    int %1 = 0;\n    %2 = %3 + %4;\n"
                                       "    return %5;\n}\n");
    // Three uses share the second line of the body, at columns 4, 12 and 20. After "er" each is
    // two characters longer and they begin at 4, 14 and 24, so an offset not adjusted for the
    // rewrites before it would hit the wrong text.
    QTest::newRow("type-in-middle-use") << text.arg("count", "count", "cou|nt", "count", "count")
                                        << typed("er")
                                        << text.arg("couernt", "couernt", "couer|nt", "couernt",
                                                    "couernt");
    QTest::newRow("type-before-use") << text.arg("count", "count", "count", "|count", "count")
                                     << typed("my")
                                     << text.arg("mycount", "mycount", "mycount", "my|count",
                                                 "mycount");
    // After five deletions three empty uses lie on one line, separated only by the operators and
    // blanks. Each has to keep its own place for "ab" to land in all of them.
    QTest::newRow("erase-to-nothing-then-type")
            << text.arg("count", "|count", "count", "count", "count")
            << pressed({Qt::Key_Delete, Qt::Key_Delete, Qt::Key_Delete, Qt::Key_Delete,
                        Qt::Key_Delete, Qt::Key_A, Qt::Key_B})
            << text.arg("ab", "ab|", "ab", "ab", "ab");
}

void tst_LocalRenaming::usesSharingALine()
{
    QFETCH(QString, before);
    QFETCH(QTestEventList, events);
    QFETCH(QString, after);

    RenamingEditor editor;
    editor.bind(before);
    QVERIFY(editor.startOn("count"));
    events.simulate(&editor);
    QCOMPARE(editor.marked(), after);
    QVERIFY(editor.renaming.isActive());
    QCOMPARE(editor.marks().size(), 5);
    QTest::keyClick(&editor, Qt::Key_Escape);
    editor.undo();
    // One undo takes the whole renaming back.
    QCOMPARE(editor.toPlainText(), QString(before).remove('|'));
}

QTEST_MAIN(tst_LocalRenaming)

#include "tst_localrenaming.moc"
