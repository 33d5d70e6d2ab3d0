#include <testlib/foldingeditor.h>

#include <texteditor/displaysettings.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/texteditorwidget.h>

#include <extensionsystem/pluginmanager.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using TestLib::FoldingEditor;

namespace {

// Two nested regions, a second top-level region and a last plain line.
const QStringList kNested = {"a {", "  b {", "    c", "  }", "d {", "  e", "f"};

void foldBlocks(FoldingEditor &editor, const QList<int> &blocks)
{
    // Inner regions first, so that each one is foldable when it is folded.
    for (int i = blocks.size() - 1; i >= 0; --i)
        TextDocumentLayout::doFoldOrUnfold(editor.block(blocks.at(i)), false);
}

} // namespace

class tst_CodeFolding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void foldCurrentBlock_data();
    void foldCurrentBlock();
    void unfoldInsideHiddenText();
    void toggleFoldAll_data();
    void toggleFoldAll();
    void foldLeadingComment_data();
    void foldLeadingComment();
    void ensureCursorVisibleUnfoldsEnclosingRegionsOnly();
    void regionToDocumentEndKeepsLastBlockVisible();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
};

void tst_CodeFolding::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

void tst_CodeFolding::foldCurrentBlock_data()
{
    QTest::addColumn<QList<int>>("folded");
    QTest::addColumn<int>("cursorBlock");
    QTest::addColumn<QString>("visible");
    QTest::addColumn<int>("cursorAfter");

    QTest::newRow("expanded-opener") << QList<int>() << 1 << "013456" << 1;
    QTest::newRow("folded-opener-folds-enclosing") << QList<int>{1} << 1 << "0456" << 0;
    QTest::newRow("inside-region") << QList<int>() << 2 << "013456" << 1;
    QTest::newRow("closing-line") << QList<int>() << 3 << "0456" << 0;
    QTest::newRow("top-level-does-nothing") << QList<int>() << 6 << "0123456" << 6;
}

void tst_CodeFolding::foldCurrentBlock()
{
    QFETCH(QList<int>, folded);
    QFETCH(int, cursorBlock);
    QFETCH(QString, visible);
    QFETCH(int, cursorAfter);

    FoldingEditor editor(kNested);
    foldBlocks(editor, folded);
    editor.setCursorBlock(cursorBlock);
    editor.widget->foldCurrentBlock();
    QCOMPARE(editor.visibleBlocks(), visible);
    QCOMPARE(editor.widget->textCursor().blockNumber(), cursorAfter);
}

void tst_CodeFolding::unfoldInsideHiddenText()
{
    FoldingEditor editor(kNested);
    editor.setCursorBlock(2);
    foldBlocks(editor, {0, 1});
    editor.widget->unfoldCurrentBlock();
    // The outer region opens; the inner one stays folded and the cursor
    // moves out of it.
    QCOMPARE(editor.visibleBlocks(), QString("013456"));
    QCOMPARE(editor.widget->textCursor().blockNumber(), 1);
    QVERIFY(TextDocumentLayout::isFolded(editor.block(1)));
}

void tst_CodeFolding::toggleFoldAll_data()
{
    QTest::addColumn<QList<int>>("folded");
    QTest::addColumn<QString>("visible");

    QTest::newRow("all-open-folds-all") << QList<int>() << "046";
    QTest::newRow("one-open-folds-all") << QList<int>{0, 1} << "046";
    QTest::newRow("all-folded-unfolds-nested") << QList<int>{0, 1, 4} << "0123456";
}

void tst_CodeFolding::toggleFoldAll()
{
    QFETCH(QList<int>, folded);
    QFETCH(QString, visible);

    FoldingEditor editor(kNested);
    editor.setCursorBlock(5);
    foldBlocks(editor, folded);
    editor.widget->toggleFoldAll();
    QCOMPARE(editor.visibleBlocks(), visible);
    QVERIFY(editor.widget->textCursor().block().isVisible());
    const bool allFolded = visible == "046";
    for (const int opener : {0, 1, 4})
        QCOMPARE(TextDocumentLayout::isFolded(editor.block(opener)), allFolded);
}

void tst_CodeFolding::foldLeadingComment_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("visible");

    QTest::newRow("after-blank-lines")
            << QStringList{"", "  ", "/* licence", "   text */", "code"} << "0124";
    QTest::newRow("after-code") << QStringList{"code", "/* licence", "   text */", "x"}
                                << "0123";
    QTest::newRow("line-comment") << QStringList{"// licence", "   text", "code"} << "012";
}

void tst_CodeFolding::foldLeadingComment()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, visible);

    FoldingEditor editor(lines);
    DisplaySettings display = editor.widget->displaySettings();
    display.m_autoFoldFirstComment = true;
    editor.widget->setDisplaySettings(display);
    // Opening a file without a saved state folds the leading comment.
    editor.widget->restoreState(QByteArray());
    QCOMPARE(editor.visibleBlocks(), visible);
    QVERIFY(editor.widget->textCursor().block().isVisible());
}

void tst_CodeFolding::ensureCursorVisibleUnfoldsEnclosingRegionsOnly()
{
    FoldingEditor editor(kNested);
    foldBlocks(editor, {0, 1, 4});
    // As a jump or a search places it.
    editor.widget->setTextCursor(QTextCursor(editor.block(2)));
    editor.widget->ensureCursorVisible();
    QCOMPARE(editor.visibleBlocks(), QString("012346"));
    QVERIFY(TextDocumentLayout::isFolded(editor.block(4)));
}

void tst_CodeFolding::regionToDocumentEndKeepsLastBlockVisible()
{
    FoldingEditor editor({"a {", "  b", "  c"});
    editor.setCursorBlock(0);
    editor.widget->foldCurrentBlock();
    QVERIFY(TextDocumentLayout::isFolded(editor.block(0)));
    QCOMPARE(editor.visibleBlocks(), QString("02"));
}

QTEST_MAIN(tst_CodeFolding)

#include "tst_codefolding.moc"
