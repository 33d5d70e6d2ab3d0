/*
 * Drives the C++ editor document processor over a small project that uses the Qt headers, and
 * checks what it tells the editor. initTestCase() writes two source files to a temporary directory
 * and indexes them once; tests that need an editor open their own on top of that shared index. A
 * Recorder notes the processor's signals in order of arrival, runUntilSemanticInfo() starts a
 * parse and spins the event loop until its answer is there, and deliverQueued() lets late signals
 * surface before a test claims that none came. Other tests call the conversion functions, the
 * symbol-checking pass and the semantic highlighter directly, with hand-made documents and
 * futures.
 */
#include <auto/cpptools/cppmodelindex/cppmodelindexrun.h>

#include <cpptools/builtineditordocumentparser.h>
#include <cpptools/builtineditordocumentprocessor.h>
#include <cpptools/checksymbols.h>
#include <cpptools/cppcodemodelsettings.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cppsemanticinfo.h>
#include <cpptools/cpptoolsplugin.h>
#include <cpptools/semantichighlighter.h>

#include <core/progressmanager/progressmanager_p.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/names.h>
#include <cplusplus/symbols.h>
#include <texteditor/fontsettings.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/texteditorsettings.h>
#include <texteditor/textstyles.h>

#include <testlib/assistenvironment.h>
#include <testlib/messagelog.h>
#include <testlib/requiretool.h>
#include <testlib/textdocumentcppeditorhandle.h>

#include <QFutureInterface>
#include <QFutureWatcher>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <memory>

using namespace CppTools;
using CPlusPlus::Document;
using CPlusPlus::Snapshot;
using TestLib::TextDocumentCppEditorHandle;

namespace {

// Upper limit in milliseconds (two minutes) for a wait on the workers. The waits poll and end as
// soon as their condition holds, so the size costs time only when a test fails.
const int WaitMs = 120000;
// Must match where the Qt headers are installed: initTestCase() requires QtWidgets/QtWidgets below
// it, and processorRoad() looks up snapshot entries by this exact prefix.
const QString QtIncludes = QStringLiteral("/usr/include/x86_64-linux-gnu/qt5");

// Tests search this text for "#if 0", "int hidden;" and "#endif" and expect exactly one inactive
// block in it. They also expect one diagnostic for nosuch.h, so that file must never be created in
// the test directory.
const char MainText[] =
        "#include <QtWidgets>\n"
        "#include \"header.h\"\n"
        "#include \"nosuch.h\"\n"
        "#if 0\n"
        "int hidden;\n"
        "#endif\n"
        "int main(int argc, char **argv)\n"
        "{\n"
        "    QApplication app(argc, argv);\n"
        "    QWidget widget;\n"
        "    return fromHeader + app.exec();\n"
        "}\n";

// What one processor told its editor, in order of arrival.
class Recorder
{
public:
    // The lambdas write into this object, so it has to stay in place while connected. They hang on
    // m_context, whose destruction ends the connections; a Recorder may therefore go away before
    // its processor.
    explicit Recorder(BaseEditorDocumentProcessor *processor)
    {
        QObject::connect(processor, &BaseEditorDocumentProcessor::ifdefedOutBlocksUpdated,
                         &m_context, [this](unsigned revision,
                                            const QList<TextEditor::BlockRange> &blocks) {
            order << "ifdefedOutBlocksUpdated";
            blockRevisions << revision;
            // The parameter hides the member of the same name, hence the explicit this.
            this->blocks = blocks;
        });
        QObject::connect(processor, &BaseEditorDocumentProcessor::cppDocumentUpdated,
                         &m_context, [this](const Document::Ptr &document) {
            order << "cppDocumentUpdated";
            documents << document;
        });
        QObject::connect(processor, &BaseEditorDocumentProcessor::semanticInfoUpdated,
                         &m_context, [this](const SemanticInfo &info) {
            order << "semanticInfoUpdated";
            infos << info;
        });
        QObject::connect(processor, &BaseEditorDocumentProcessor::codeWarningsUpdated,
                         &m_context, [this](unsigned revision,
                                            const QList<QTextEdit::ExtraSelection> &selections) {
            order << "codeWarningsUpdated";
            warningRevisions << revision;
            warnings = selections;
        });
    }

    // Signal names across all four signals; the other lists hold the payloads. Tests clear this
    // one to look at a later phase alone, which leaves the payload lists and their counts as they
    // were.
    QStringList order;
    QList<unsigned> blockRevisions;
    // Replaced by each update, like warnings below, while the revision lists grow. The size of a
    // revision list thus counts the updates, and these two show the latest state.
    QList<TextEditor::BlockRange> blocks;
    QList<Document::Ptr> documents;
    QList<SemanticInfo> infos;
    QList<unsigned> warningRevisions;
    QList<QTextEdit::ExtraSelection> warnings;

private:
    // Declared last and so destroyed first: the connections are gone before the lists they fill.
    QObject m_context;
};

// Delivers what the workers queued for the GUI thread so far.
void deliverQueued()
{
    // Handling one event can post another, which a single round might leave in the queue; the
    // further rounds pick up such follow-ups.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The marked text as the cursor sees it, which checks start and end of a selection in one
// comparison.
QString selectedText(const QTextEdit::ExtraSelection &selection)
{
    return selection.cursor.selectedText();
}

// (start, length, foreground) of the semantic ranges of a block.
QList<QVariantList> semanticSpans(const QTextBlock &block)
{
    // The layout's formats can also hold ranges from other sources. The semantic ones carry a true
    // UserProperty; a range without that property yields an invalid QVariant, which toBool() turns
    // into false, so it is skipped.
    QList<QVariantList> spans;
    for (const QTextLayout::FormatRange &range : TextEditor::TextDocumentLayout::formats(block)) {
        if (range.format.property(QTextFormat::UserProperty).toBool())
            spans.append({range.start, range.length, range.format.foreground().color()});
    }
    return spans;
}

} // namespace

// The project index and the files in m_dir are built once and shared by the tests. Editors are
// local to a test function, so their processors are gone when it returns;
// processorOfAnOpenEditor() relies on that when it expects no processor for main.cpp at its start.
class tst_EditorDocumentProcessor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void processorRoad();
    void diagnosticsInTheWarningStyle();
    void typingDuringAParseDropsItsResult();
    void unchangedRerunParsesNothing();
    void headerEditedInAnotherEditorIsReparsed();
    void recalculateSemanticInfoDoesNotEmit();
    void hasIncludeAgreesWithTheInactiveBlocks();
    void semanticRehighlightSendsTheWarningsOnceAgain();
    void supersededPassSendsNoWarnings();
    void withoutHighlighterNoCodeWarnings();
    void staleResultsAreDropped_data();
    void staleResultsAreDropped();
    void toTextEditorSelections_data();
    void toTextEditorSelections();
    void selectionsInAnyLineOrder();
    void selectionsLayNoBlockOut();
    void toTextEditorBlocksUsesUtf16Offsets();
    void macroResults_data();
    void macroResults();
    void precompiledHeaderUsage_data();
    void precompiledHeaderUsage();
    void processorOfAnOpenEditor();
    void destroyedWhileParsing();
    void passWithoutDocumentOrAst();
    void passBatches_data();
    void passBatches();
    void highlighterRunWithoutRunner();
    void highlighterPaintsTheCurrentRunOnly();
    void highlighterSkipsResultsAfterTyping();

private:
    // Also the key for lookups in snapshots and for BaseEditorDocumentProcessor::get(), so file
    // names in the tests should be made here and not put together by hand.
    QString path(const QString &name) const { return m_dir.path() + '/' + name; }
    void write(const QString &name, const QByteArray &contents);
    // Runs the processor and waits for the complete semantic info of the
    // editor's current revision.
    bool runUntilSemanticInfo(TextDocumentCppEditorHandle &editor, Recorder &recorder);

    TestLib::AssistEnvironment m_environment;
    // Created before the index run and declared before it, so it outlives m_project in either way
    // of tearing down.
    std::unique_ptr<Core::Internal::ProgressManagerPrivate> m_progressManager;
    std::unique_ptr<CppModelIndex::Run> m_project;
    // Deletes the directory with its files when the test object is destroyed.
    QTemporaryDir m_dir;
};

// Opening with WriteOnly truncates an existing file, and the QFile destructor closes it, so the
// full contents are on disk when this returns and a parser may read them at once.
void tst_EditorDocumentProcessor::write(const QString &name, const QByteArray &contents)
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// The order matters: test mode before the environment touches settings, the progress manager
// before the index run, and both source files on disk before the run that lists them.
void tst_EditorDocumentProcessor::initTestCase()
{
    // Sends QStandardPaths to separate test locations, so that the user's own settings are neither
    // read nor changed.
    QStandardPaths::setTestModeEnabled(true);
    VORTANE_REQUIRE_TOOL(QFileInfo("/usr/bin/g++").isExecutable(), "g++");
    VORTANE_REQUIRE_TOOL(QFileInfo(QtIncludes + "/QtWidgets/QtWidgets").exists(), "qtbase5-dev");
    // The font settings of the editor settings, not the empty fallback.
    QVERIFY(m_environment.setUp());
    m_progressManager.reset(new Core::Internal::ProgressManagerPrivate);
    QVERIFY(m_dir.isValid());
    write("main.cpp", MainText);
    // Declares the name that main() in MainText returns, so that including this header has a
    // visible use.
    write("header.h", "#pragma once\nextern int fromHeader;\n");

    CppModelIndex::Options options;
    // Adds Qt to the run's options; hasIncludeAgreesWithTheInactiveBlocks() needs the Qt headers
    // on the project's header paths to find qtcoreversion.h.
    CppModelIndex::addQt(&options);
    m_project.reset(new CppModelIndex::Run(options, {path("main.cpp"), path("header.h")}));
    // Blocks until the index run is done, so the first test already finds the complete project and
    // does not race with it.
    QVERIFY(CppModelIndex::waitFor(m_project->start(), WaitMs));
}

// The project goes before the environment it was run in. If initTestCase() stopped early the
// pointer is still empty, and reset() then does nothing.
void tst_EditorDocumentProcessor::cleanupTestCase()
{
    m_project.reset();
    m_environment.tearDown();
}

// Scans the recorded infos between short turns of the event loop, since the signals are delivered
// on this thread. Infos that are incomplete or for another revision are passed over, and the
// function returns false when WaitMs has run out.
bool tst_EditorDocumentProcessor::runUntilSemanticInfo(TextDocumentCppEditorHandle &editor,
                                                       Recorder &recorder)
{
    // Only infos that arrive after this call count. In a second run on unchanged text the earlier
    // info is also complete and has the current revision; without this mark it would end the wait
    // before the new parse had answered.
    const int before = recorder.infos.size();
    editor.processor()->run();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < WaitMs) {
        for (int i = before; i < recorder.infos.size(); ++i) {
            const SemanticInfo &info = recorder.infos.at(i);
            if (info.complete && info.revision == editor.currentRevision())
                return true;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return false;
}

// The whole road for a file over the Qt headers: each result for the
// revision on screen, in the order the editor needs them.
void tst_EditorDocumentProcessor::processorRoad()
{
    TextDocumentCppEditorHandle editor(path("main.cpp"), QString::fromUtf8(MainText));
    Recorder recorder(editor.processor());
    QVERIFY(runUntilSemanticInfo(editor, recorder));
    const unsigned revision = editor.currentRevision();

    // Only the first three entries are compared, as the highlighting pass may already have added
    // its codeWarningsUpdated.
    QCOMPARE(recorder.order.mid(0, 3), QStringList({"ifdefedOutBlocksUpdated",
                                                    "cppDocumentUpdated",
                                                    "semanticInfoUpdated"}));
    QCOMPARE(recorder.blockRevisions, QList<unsigned>{revision});
    QCOMPARE(recorder.blocks.size(), 1);
    const QString text = QString::fromUtf8(MainText);
    // The range may start anywhere behind the start of "#if 0" and up to the hidden line, and end
    // anywhere from that line's end to the end of "#endif". In MainText "#if 0" is at 61, the
    // hidden line covers 67 to 78 and "#endif" ends at 85, so first lies in 62 to 67 and last in
    // 78 to 85.
    const int hidden = text.indexOf("int hidden;");
    QVERIFY2(recorder.blocks.first().first <= hidden
             && recorder.blocks.first().first > text.indexOf("#if 0"),
             qPrintable(QString::number(recorder.blocks.first().first)));
    QVERIFY2(recorder.blocks.first().last >= hidden + int(strlen("int hidden;"))
             && recorder.blocks.first().last <= text.indexOf("#endif") + int(strlen("#endif")),
             qPrintable(QString::number(recorder.blocks.first().last)));

    // Exactly one document: the headers that are parsed on the way must not be announced through
    // this signal.
    QCOMPARE(recorder.documents.size(), 1);
    const Document::Ptr document = recorder.documents.first();
    QCOMPARE(document->fileName(), path("main.cpp"));
    QCOMPARE(document->editorRevision(), revision);

    QCOMPARE(recorder.infos.size(), 1);
    const SemanticInfo info = recorder.infos.first();
    QVERIFY(info.complete);
    QCOMPARE(info.revision, revision);
    QVERIFY(info.doc);
    QCOMPARE(info.doc->fileName(), path("main.cpp"));
    // A document with symbols shows that the semantic info carries a checked tree and not just an
    // empty shell with the right name.
    QVERIFY(info.doc->globalSymbolCount() > 0);
    QVERIFY(info.snapshot.contains(QtIncludes + "/QtWidgets/QtWidgets"));
    QVERIFY(info.snapshot.contains(path("header.h")));
    // The processor's own snapshot has to reach the nested headers too: qwidget.h is not named in
    // main.cpp and comes in through QtWidgets.
    QVERIFY(editor.processor()->snapshot().contains(QtIncludes + "/QtWidgets/qwidget.h"));
}

void tst_EditorDocumentProcessor::diagnosticsInTheWarningStyle()
{
    TextDocumentCppEditorHandle editor(path("main.cpp"), QString::fromUtf8(MainText));
    Recorder recorder(editor.processor());
    QVERIFY(runUntilSemanticInfo(editor, recorder));
    // The warnings come from the highlighting pass, which answers after the semantic info, so they
    // need a wait of their own.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.warningRevisions.size(), 1, WaitMs);
    QCOMPARE(recorder.warningRevisions.first(), editor.currentRevision());

    QList<QTextEdit::ExtraSelection> nosuch;
    // Picks the selection by its tool tip, because other diagnostics of the file may be in the
    // same list.
    for (const QTextEdit::ExtraSelection &selection : recorder.warnings) {
        if (selection.format.toolTip() == "nosuch.h: No such file or directory")
            nosuch << selection;
    }
    QCOMPARE(nosuch.size(), 1);
    // The mark covers the whole directive and leaves out the line break.
    QCOMPARE(selectedText(nosuch.first()), QString("#include \"nosuch.h\""));
    // The expected look is read from the font settings in use, so the test holds for whatever
    // colour scheme they contain.
    const QTextCharFormat warning = TextEditor::TextEditorSettings::fontSettings()
            .toTextCharFormat(TextEditor::C_WARNING);
    QCOMPARE(nosuch.first().format.underlineStyle(), warning.underlineStyle());
    QCOMPARE(nosuch.first().format.underlineColor(), warning.underlineColor());
}

// The parse started before the keystroke is for a revision nobody shows.
void tst_EditorDocumentProcessor::typingDuringAParseDropsItsResult()
{
    TextDocumentCppEditorHandle editor(path("main.cpp"), QString::fromUtf8(MainText));
    BaseEditorDocumentProcessor *processor = editor.processor();
    Recorder recorder(processor);
    // Tells when the started parse has ended. Its result is expected to be dropped, so no signal
    // of the processor could serve for this wait.
    QSignalSpy refreshed(CppModelManager::instance(), &CppModelManager::sourceFilesRefreshed);

    processor->run();
    // No events are processed between run() and this keystroke, so the result cannot be delivered
    // before the revision has moved on.
    editor.typeAtEnd("int typed;\n");
    QTRY_VERIFY_WITH_TIMEOUT(!processor->isParserRunning() && !refreshed.isEmpty(), WaitMs);
    // A dropped result leaves no trace to wait for, so whatever is still queued is delivered
    // before the empty list is trusted as the answer.
    deliverQueued();
    QCOMPARE(recorder.order, QStringList());

    // The same processor must recover: the next run gives exactly one document and one set of
    // blocks, both for the new revision.
    QVERIFY(runUntilSemanticInfo(editor, recorder));
    QCOMPARE(recorder.documents.size(), 1);
    QCOMPARE(recorder.documents.first()->editorRevision(), editor.currentRevision());
    QCOMPARE(recorder.blockRevisions, QList<unsigned>{editor.currentRevision()});
}

void tst_EditorDocumentProcessor::unchangedRerunParsesNothing()
{
    TextDocumentCppEditorHandle editor(path("main.cpp"), QString::fromUtf8(MainText));
    BaseEditorDocumentProcessor *processor = editor.processor();
    Recorder recorder(processor);
    QVERIFY(runUntilSemanticInfo(editor, recorder));
    // Waits for the pass's warnings as well; arriving later, they would land in the cleared list
    // and look like an answer to the second run.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.warningRevisions.size(), 1, WaitMs);
    recorder.order.clear();

    // The spies are created after the first parse, so they see the rerun alone.
    QSignalSpy published(CppModelManager::instance(), &CppModelManager::documentUpdated);
    QSignalSpy refreshed(CppModelManager::instance(), &CppModelManager::sourceFilesRefreshed);
    processor->run();
    QTRY_VERIFY_WITH_TIMEOUT(!processor->isParserRunning() && !refreshed.isEmpty(), WaitMs);
    deliverQueued();
    // The run still reports the file as refreshed, although no document is published and the
    // editor hears nothing.
    QCOMPARE(refreshed.first().first().value<QSet<QString>>(), QSet<QString>{path("main.cpp")});
    QCOMPARE(published.size(), 0);
    QCOMPARE(recorder.order, QStringList());
}

void tst_EditorDocumentProcessor::headerEditedInAnotherEditorIsReparsed()
{
    TextDocumentCppEditorHandle editor(path("main.cpp"), QString::fromUtf8(MainText));
    Recorder recorder(editor.processor());
    QVERIFY(runUntilSemanticInfo(editor, recorder));
    // Kept as a shared pointer, so the old document stays alive and its address cannot be reused
    // by the new one. That makes the pointer comparison below meaningful.
    const Document::Ptr oldHeader = editor.processor()->snapshot().document(path("header.h"));
    QVERIFY(oldHeader);

    TextDocumentCppEditorHandle header(path("header.h"),
                                       "#pragma once\nextern int fromHeader;\n", false);
    header.typeAtEnd("#define EDITED_IN_HEADER 1\n");
    // The text of main.cpp has not changed and its revision is the same as before, so it is the
    // header alone that causes new work here.
    QVERIFY(runUntilSemanticInfo(editor, recorder));

    QCOMPARE(recorder.documents.size(), 2);
    const Snapshot snapshot = editor.processor()->snapshot();
    const Document::Ptr newHeader = snapshot.document(path("header.h"));
    QVERIFY(newHeader);
    QVERIFY(newHeader != oldHeader);
    // Ties the new document to the text in the header's editor: its revision is the one that the
    // keystrokes produced.
    QCOMPARE(newHeader->editorRevision(), header.currentRevision());
    bool defined = false;
    for (const CPlusPlus::Macro &macro : newHeader->definedMacros())
        defined = defined || macro.name() == "EDITED_IN_HEADER";
    QVERIFY(defined);
}

void tst_EditorDocumentProcessor::recalculateSemanticInfoDoesNotEmit()
{
    TextDocumentCppEditorHandle editor(path("main.cpp"), QString::fromUtf8(MainText));
    Recorder recorder(editor.processor());
    QVERIFY(runUntilSemanticInfo(editor, recorder));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.warningRevisions.size(), 1, WaitMs);
    recorder.order.clear();

    editor.typeAtEnd("int more;\n");
    // Answers directly, with no parse started for the typed line: the returned info already has
    // the new revision, and the recorder must hear nothing of it.
    const SemanticInfo info = editor.processor()->recalculateSemanticInfo();
    QCOMPARE(info.revision, editor.currentRevision());
    QVERIFY(info.complete);
    QVERIFY(info.doc);
    deliverQueued();
    QCOMPARE(recorder.order, QStringList());
}

// The semantic pass reads the branches the greyed-out blocks leave, also
// for headers that nothing includes: one beside the file, one on the
// project's header paths.
void tst_EditorDocumentProcessor::hasIncludeAgreesWithTheInactiveBlocks()
{
    write("besideonly.h", "");
    const QByteArray text = "#if __has_include(\"besideonly.h\")\nint besideFound;\n"
                            "#else\nint besideMissing;\n#endif\n"
                            "#if __has_include(<qtcoreversion.h>)\nint onPathFound;\n"
                            "#else\nint onPathMissing;\n#endif\n"
                            "#if __has_include(<nosuchheader.h>)\nint missingFound;\n"
                            "#else\nint missingMissing;\n#endif\n";
    TextDocumentCppEditorHandle editor(path("main.cpp"), QString::fromUtf8(text));
    Recorder recorder(editor.processor());
    QVERIFY(runUntilSemanticInfo(editor, recorder));

    const QString shown = QString::fromUtf8(text);
    // Cuts the inactive ranges out of the text. simplified() strips the line breaks around them,
    // so the comparison does not depend on where exactly a range begins or ends.
    QStringList hidden;
    for (const TextEditor::BlockRange &block : recorder.blocks)
        hidden << shown.mid(block.first, block.last - block.first).simplified();
    QCOMPARE(hidden, QStringList({"int besideMissing;", "int onPathMissing;",
                                  "int missingFound;"}));

    // Takes the identifier of each global symbol, which needs every global in the parsed text to
    // have a plain name, as the variables here do.
    const auto names = [](const Document::Ptr &doc) {
        QStringList result;
        for (int i = 0; i < doc->globalSymbolCount(); ++i)
            result << QString::fromUtf8(doc->globalSymbolAt(i)->name()->identifier()->chars());
        return result;
    };
    // Exactly the complement of the hidden lines: a branch is either greyed out or seen by the
    // semantic pass, never both and never neither.
    const QStringList expected{"besideFound", "onPathFound", "missingMissing"};
    QCOMPARE(names(recorder.infos.last().doc), expected);
    // The recalculation must choose the same branches as the parse did, with the typed variable
    // added at the end.
    editor.typeAtEnd("int more;\n");
    QCOMPARE(names(editor.processor()->recalculateSemanticInfo().doc),
             expected + QStringList("more"));
}

// The semantic warnings are added once per parse or rehighlight, never on
// top of the last ones.
void tst_EditorDocumentProcessor::semanticRehighlightSendsTheWarningsOnceAgain()
{
    TextDocumentCppEditorHandle editor(path("main.cpp"), QString::fromUtf8(MainText));
    Recorder recorder(editor.processor());
    QVERIFY(runUntilSemanticInfo(editor, recorder));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.warningRevisions.size(), 1, WaitMs);
    const int warnings = recorder.warnings.size();
    QVERIFY(warnings > 0);

    editor.processor()->semanticRehighlight();
    QTRY_COMPARE_WITH_TIMEOUT(recorder.warningRevisions.size(), 2, WaitMs);
    QCOMPARE(recorder.warningRevisions.last(), editor.currentRevision());
    // The same number as before shows that the rehighlight replaced the semantic warnings. Had
    // they been added to the earlier ones, the list would have grown.
    QCOMPARE(recorder.warnings.size(), warnings);
}

// A pass cancelled by the next one still reports what it found so far; only
// the last pass's warnings are shown, so a call with too few arguments keeps
// its mark.
void tst_EditorDocumentProcessor::supersededPassSendsNoWarnings()
{
    const QString text = QStringLiteral("int computeTotal(int, int);\n"
                                        "int f() { return computeTotal(1); }\n");
    TextDocumentCppEditorHandle editor(path("total.cpp"), text);
    Recorder recorder(editor.processor());
    QVERIFY(runUntilSemanticInfo(editor, recorder));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.warningRevisions.size(), 1, WaitMs);
    // Reads recorder.warnings anew at each call, so the same lambda gives the first complete list
    // and the later ones to compare with it.
    const auto toolTips = [&recorder] {
        QStringList tips;
        for (const QTextEdit::ExtraSelection &selection : qAsConst(recorder.warnings))
            tips << selection.format.toolTip();
        return tips;
    };
    const QStringList complete = toolTips();
    QVERIFY2(complete.contains("Too few arguments"), qPrintable(complete.join('|')));

    // Repeated because cancelling is a matter of timing. Each round may add one update: the first
    // parse made one, so round 0 ends at 2 and round 4 at 6.
    for (int round = 0; round < 5; ++round) {
        // The first rehighlight's pass is cancelled by the second's.
        editor.processor()->semanticRehighlight();
        editor.processor()->semanticRehighlight();
        QTRY_COMPARE_WITH_TIMEOUT(recorder.warningRevisions.size(), 2 + round, WaitMs);
        // The wait above ends as soon as the expected count is reached. This gives a surplus
        // update from the cancelled pass the chance to arrive, so that the exact comparison below
        // can catch it.
        deliverQueued();
        QCOMPARE(recorder.warningRevisions.size(), 2 + round);
        QCOMPARE(recorder.warningRevisions.last(), editor.currentRevision());
        QCOMPARE(toolTips(), complete);
    }
}

void tst_EditorDocumentProcessor::withoutHighlighterNoCodeWarnings()
{
    TextDocumentCppEditorHandle editor(path("main.cpp"), QString::fromUtf8(MainText), false);
    // Made by hand beside the editor, with false as second argument, for a processor that starts
    // no highlighting pass; the editor is opened with false as well.
    BuiltinEditorDocumentProcessor processor(editor.textDocument(), false);
    Recorder recorder(&processor);
    QSignalSpy refreshed(CppModelManager::instance(), &CppModelManager::sourceFilesRefreshed);
    processor.run();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.infos.size() == 1, WaitMs);
    // A pass would have been started at once; give its answer the time of a
    // second, complete road.
    processor.recalculateSemanticInfoDetached(true);
    QTRY_VERIFY_WITH_TIMEOUT(recorder.infos.size() == 2, WaitMs);
    deliverQueued();
    // Two infos from the two requests and no codeWarningsUpdated. The recalculation does not
    // repeat the blocks or the document.
    QCOMPARE(recorder.order, QStringList({"ifdefedOutBlocksUpdated", "cppDocumentUpdated",
                                          "semanticInfoUpdated", "semanticInfoUpdated"}));
}

void tst_EditorDocumentProcessor::staleResultsAreDropped_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("revisionDelta");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("current") << "main.cpp" << 0 << true;
    QTest::newRow("another file") << "header.h" << 0 << false;
    QTest::newRow("older revision") << "main.cpp" << -1 << false;
    QTest::newRow("newer revision") << "main.cpp" << 1 << false;
}

// What the workers queue is checked against the file and the revision on
// screen when it arrives: the parse result, and the pass's warnings (those
// only once per parse).
void tst_EditorDocumentProcessor::staleResultsAreDropped()
{
    QFETCH(QString, fileName);
    QFETCH(int, revisionDelta);
    QFETCH(bool, accepted);

    TextDocumentCppEditorHandle editor(path("main.cpp"), QString::fromUtf8(MainText));
    BaseEditorDocumentProcessor *processor = editor.processor();
    Recorder recorder(processor);
    const Document::Ptr document = Document::create(path(fileName));
    // unsigned(-1) is the largest unsigned value, and adding it wraps around to one less: revision
    // 3 becomes 2.
    document->setEditorRevision(editor.currentRevision() + unsigned(revisionDelta));
    Snapshot snapshot;
    snapshot.insert(document);

    // The slots are called by name, and invokeMethod() returns false if the name or the spelled
    // argument types match no slot, hence the QVERIFY. Caller and processor share a thread, so the
    // call is direct and the recorder can be read right after it.
    QVERIFY(QMetaObject::invokeMethod(processor, "onParserFinished",
                                      Q_ARG(CPlusPlus::Document::Ptr, document),
                                      Q_ARG(CPlusPlus::Snapshot, snapshot)));
    QCOMPARE(recorder.order, accepted ? QStringList({"ifdefedOutBlocksUpdated",
                                                     "cppDocumentUpdated"})
                                      : QStringList());
    recorder.order.clear();

    const QList<Document::DiagnosticMessage> warnings{
            Document::DiagnosticMessage(Document::DiagnosticMessage::Warning, path(fileName),
                                        1, 1, "semantic warning")};
    // Sent twice on purpose: in the accepted case the first call shows the warnings and the second
    // must be ignored, which leaves a single entry in the recorder.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(QMetaObject::invokeMethod(
                processor, "onCodeWarningsUpdated", Q_ARG(CPlusPlus::Document::Ptr, document),
                Q_ARG(QList<CPlusPlus::Document::DiagnosticMessage>, warnings)));
    }
    QCOMPARE(recorder.order, accepted ? QStringList{"codeWarningsUpdated"} : QStringList());
    if (accepted) {
        QCOMPARE(recorder.warnings.size(), 1);
        QCOMPARE(recorder.warnings.first().format.toolTip(), QString("semantic warning"));
    }
}

void tst_EditorDocumentProcessor::toTextEditorSelections_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    const QString text = "int a;\n    foo(bar);\n\nint b;";
    // Block starts: 0, 7, 21, 22.
    QTest::newRow("column and length") << text << 1 << 2 << 5 << 3 << 11 << 14;
    QTest::newRow("column 0 starts the line") << text << 1 << 2 << 0 << 4 << 7 << 11;
    // Together with the next row this marks the limit. Column 9 starts at 15; a length of 5 ends
    // at 20, exactly the line end, and is kept, while 6 would reach 21 and falls back to the range
    // from 11 to 20.
    QTest::newRow("up to the line end") << text << 0 << 2 << 9 << 5 << 15 << 20;
    QTest::newRow("over-long: first non-blank to the end") << text << 0 << 2 << 9 << 6 << 11 << 20;
    QTest::newRow("no length: first non-blank to the end") << text << 2 << 2 << 1 << 0 << 11 << 20;
    QTest::newRow("empty line") << text << 1 << 3 << 1 << 4 << 21 << 21;
    QTest::newRow("last line without newline") << text << 1 << 4 << 1 << 3 << 22 << 25;
    // The line holds blanks only, so there is no first non-blank character to start from; the
    // range is the whole line, 2 to 5.
    QTest::newRow("blank line from its start") << "a\n   \nb" << 1 << 2 << 2 << 9 << 2 << 5;
    // The character beyond the basic plane takes two UTF-16 units, at offsets 5 and 6, so length 2
    // selects it whole.
    QTest::newRow("UTF-16 length past a surrogate pair")
            << QString::fromUtf8("s = \"\xF0\x9F\x98\x80\";") << 1 << 1 << 6 << 2 << 5 << 7;
}

// Columns count from 1, lengths in UTF-16 units; a warning gets the Warning
// style, errors and fatal errors the Error style, each its message as tip.
void tst_EditorDocumentProcessor::toTextEditorSelections()
{
    QFETCH(QString, text);
    QFETCH(int, level);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, length);
    QFETCH(int, start);
    QFETCH(int, end);

    QTextDocument document(text);
    const Document::DiagnosticMessage message(level, "f.cpp", unsigned(line), unsigned(column),
                                              "the message", unsigned(length));
    const QList<QTextEdit::ExtraSelection> selections
            = BaseEditorDocumentProcessor::toTextEditorSelections({message}, &document);
    QCOMPARE(selections.size(), 1);
    const QTextEdit::ExtraSelection &selection = selections.first();
    QCOMPARE(selection.cursor.selectionStart(), start);
    QCOMPARE(selection.cursor.selectionEnd(), end);
    QCOMPARE(selection.format.toolTip(), QString("the message"));

    const TextEditor::FontSettings &fonts = TextEditor::TextEditorSettings::fontSettings();
    const QTextCharFormat expected = fonts.toTextCharFormat(
            level == Document::DiagnosticMessage::Warning ? TextEditor::C_WARNING
                                                          : TextEditor::C_ERROR);
    QCOMPARE(selection.format.underlineStyle(), expected.underlineStyle());
    QCOMPARE(selection.format.underlineColor(), expected.underlineColor());
    // Guards the comparison above: if both styles had the same underline colour, a mix-up of the
    // two would go unnoticed.
    QVERIFY(fonts.toTextCharFormat(TextEditor::C_WARNING).underlineColor()
            != fonts.toTextCharFormat(TextEditor::C_ERROR).underlineColor());
}

// Lines in order, again, backwards, far on, past the end: each selection is
// the one a diagnostic alone gets.
void tst_EditorDocumentProcessor::selectionsInAnyLineOrder()
{
    QStringList lines;
    // Indents of 0 to 2 blanks by line number, so that the first non-blank character is not always
    // the line start.
    for (int i = 1; i <= 100; ++i)
        lines.append(QString(i % 3, ' ') + QString("line%1 = %1;").arg(i));
    QTextDocument document(lines.join('\n'));
    QList<Document::DiagnosticMessage> messages;
    for (int line : {2, 3, 3, 7, 1, 33, 34, 70, 100, 101, 0, 5, 38, 39}) {
        messages.append(Document::DiagnosticMessage(1, "f.cpp", unsigned(line),
                                                    unsigned(line % 4), "m", unsigned(line % 5)));
    }

    // The reference result comes from one call per message, where no position can be carried over
    // from the line before.
    QList<QTextEdit::ExtraSelection> expected;
    for (const Document::DiagnosticMessage &message : qAsConst(messages))
        expected += BaseEditorDocumentProcessor::toTextEditorSelections({message}, &document);
    const QList<QTextEdit::ExtraSelection> selections
            = BaseEditorDocumentProcessor::toTextEditorSelections(messages, &document);
    // The two messages outside the document give no selection at all, not an empty one.
    QCOMPARE(selections.size(), messages.size() - 2);
    QCOMPARE(selections.size(), expected.size());
    for (int i = 0; i < selections.size(); ++i) {
        QCOMPARE(selections.at(i).cursor.selectionStart(), expected.at(i).cursor.selectionStart());
        QCOMPARE(selections.at(i).cursor.selectionEnd(), expected.at(i).cursor.selectionEnd());
    }
}

// The diagnostics of a big file must not lay out the lines they mark, and
// making their cursors is no edit of the document.
void tst_EditorDocumentProcessor::selectionsLayNoBlockOut()
{
    QTextDocument document;
    // The document takes ownership of the layout. It is set before the text, so the blocks belong
    // to this layout from the start.
    document.setDocumentLayout(new TextEditor::TextDocumentLayout(&document));
    document.setPlainText("int a;\n    foo(bar);\nint b;\n");
    // The spies and the saved values come after setPlainText(), which is itself a change and would
    // be counted otherwise.
    QSignalSpy contents(&document, &QTextDocument::contentsChanged);
    QSignalSpy undoSteps(&document, &QTextDocument::undoCommandAdded);
    const int revision = document.revision();
    const bool modified = document.isModified();
    QList<Document::DiagnosticMessage> messages;
    messages.append(Document::DiagnosticMessage(1, "f.cpp", 1, 5, "a", 1));
    messages.append(Document::DiagnosticMessage(1, "f.cpp", 2, 5, "foo", 3));
    // Has no length and so takes the path that searches for the first non-blank character; that
    // search must not lay out the block either.
    messages.append(Document::DiagnosticMessage(0, "f.cpp", 3, 0, "b", 0));

    const QList<QTextEdit::ExtraSelection> selections
            = BaseEditorDocumentProcessor::toTextEditorSelections(messages, &document);
    QCOMPARE(selections.size(), 3);
    QCOMPARE(selections.at(1).cursor.selectedText(), QString("foo"));
    // A block that was never laid out has no lines in its layout. The loop also visits the empty
    // block behind the last line break.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        QCOMPARE(block.layout()->lineCount(), 0);
    QCOMPARE(contents.count(), 0);
    QCOMPARE(undoSteps.count(), 0);
    QCOMPARE(document.revision(), revision);
    QVERIFY(!document.isUndoAvailable());
    QCOMPARE(document.isModified(), modified);
}

void tst_EditorDocumentProcessor::toTextEditorBlocksUsesUtf16Offsets()
{
    // The last two arguments of a block are the UTF-16 offsets and the first two the byte offsets:
    // 8 and 30 must come out, not 10 and 40. The second block is empty and is kept as an empty
    // range.
    const QList<TextEditor::BlockRange> ranges = BaseEditorDocumentProcessor::toTextEditorBlocks(
            {Document::Block(10, 40, 8, 30), Document::Block(50, 50, 44, 44)});
    QCOMPARE(ranges.size(), 2);
    QCOMPARE(ranges.at(0).first, 8);
    QCOMPARE(ranges.at(0).last, 30);
    QCOMPARE(ranges.at(1).first, 44);
    QCOMPARE(ranges.at(1).last, 44);
}

void tst_EditorDocumentProcessor::macroResults_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("functionLike");
    QTest::addColumn<bool>("highlighted");
    QTest::newRow("function-like macro") << QByteArray("APPLY") << true << true;
    QTest::newRow("object-like macro") << QByteArray("VALUE_2") << false << true;
    QTest::newRow("function-like Qt keyword SIGNAL") << QByteArray("SIGNAL") << true << false;
    QTest::newRow("function-like Qt keyword foreach") << QByteArray("foreach") << true << false;
    // The same name as two rows above, but object-like: the exception for Qt keywords holds for
    // function-like macros alone, so this one is highlighted.
    QTest::newRow("object-like Qt keyword") << QByteArray("SIGNAL") << false << true;
    QTest::newRow("named like a keyword") << QByteArray("inline") << false << false;
    QTest::newRow("named like a function-like keyword") << QByteArray("sizeof") << true << false;
}

// Definitions and uses of macros become the pass's macro results, except
// uses of Qt keywords written as function-like macros and of macros named
// like keywords (the preprocessor does not expand those names; a use is
// recorded here as another preprocessor could).
void tst_EditorDocumentProcessor::macroResults()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, functionLike);
    QFETCH(bool, highlighted);

    const QByteArray source = "#define VALUE 1\nint v = VALUE;\nint w = " + name + "(v);\n";
    CPlusPlus::LanguageFeatures features;
    // Switches every language feature on, so a keyword that depends on a feature flag is
    // recognised as one.
    features.flags = ~quint32(0);
    const Document::Ptr document = Snapshot().preprocessedDocument(source, "/m/macros.cpp");
    document->setLanguageFeatures(features);
    document->check();
    CPlusPlus::Macro macro;
    macro.setName(name);
    macro.setFunctionLike(functionLike);
    const unsigned offset = unsigned(source.indexOf("int w = ")) + 8;
    // The byte offset and the UTF-16 offset are the same number because the source is plain ASCII.
    document->recordMacroUse(macro, offset, offset, 3, {});
    QTextDocument textDocument(QString::fromUtf8(source));

    CheckSymbols *pass = BuiltinEditorDocumentProcessor::createHighlighter(
            document, Snapshot(), &textDocument);
    QVERIFY(pass);
    QFuture<TextEditor::HighlightingResult> future = pass->start();
    // The results are read from the future itself, so no event loop is needed here.
    future.waitForFinished();

    QStringList results;
    for (const TextEditor::HighlightingResult &result : future.results()) {
        // The source declares nothing but two plain variables, and a result of another kind would
        // be an error.
        QCOMPARE(result.kind, int(MacroKind));
        const QTextBlock block = textDocument.findBlockByNumber(result.line - 1);
        // Lines and columns of a result count from 1, block numbers and string positions from 0,
        // hence the two subtractions. Cutting the text out checks the length as well.
        results << QString("%1:%2 %3").arg(result.line).arg(result.column)
                   .arg(block.text().mid(result.column - 1, result.length));
    }
    QStringList expected = {"1:9 VALUE", "2:9 VALUE"};
    if (highlighted)
        expected << "3:9 " + QString::fromUtf8(name);
    QCOMPARE(results, expected);
}

void tst_EditorDocumentProcessor::precompiledHeaderUsage_data()
{
    QTest::addColumn<int>("pchUsage");
    QTest::addColumn<bool>("usePrecompiledHeaders");
    QTest::newRow("1: none") << 1 << false;
    QTest::newRow("2: build system") << 2 << true;
    QTest::newRow("0: any other value") << 0 << true;
}

void tst_EditorDocumentProcessor::precompiledHeaderUsage()
{
    QFETCH(int, pchUsage);
    QFETCH(bool, usePrecompiledHeaders);
    Internal::CppToolsPlugin plugin;
    // Set before the editor is opened. The configuration is then read without a run() in between,
    // so the setting must already show in it at that point.
    Internal::CppToolsPlugin::codeModelSettings()->setPchUsage(pchUsage);
    TextDocumentCppEditorHandle editor(path("main.cpp"), QString::fromUtf8(MainText));
    QCOMPARE(editor.processor()->parser()->configuration().usePrecompiledHeaders,
             usePrecompiledHeaders);
}

void tst_EditorDocumentProcessor::processorOfAnOpenEditor()
{
    // No editor is open yet, so there is nothing to find. The cast gives both sides of the
    // comparison the same pointer type.
    QCOMPARE(BaseEditorDocumentProcessor::get(path("main.cpp")),
             static_cast<BaseEditorDocumentProcessor *>(nullptr));
    TextDocumentCppEditorHandle editor(path("main.cpp"), QString::fromUtf8(MainText));
    QVERIFY(qobject_cast<BuiltinEditorDocumentProcessor *>(editor.processor()));
    QCOMPARE(BaseEditorDocumentProcessor::get(path("main.cpp")), editor.processor());
    // An open editor for one file must not answer for another path in the same directory.
    QCOMPARE(BaseEditorDocumentProcessor::get(path("other.cpp")),
             static_cast<BaseEditorDocumentProcessor *>(nullptr));
}

// The parse in flight holds its own reference to the parser; the processor
// waits for it and nothing of it reaches the next processor.
void tst_EditorDocumentProcessor::destroyedWhileParsing()
{
    TextDocumentCppEditorHandle editor(path("main.cpp"), QString::fromUtf8(MainText));
    editor.processor()->run();
    // Replaces the processor while its parse may still be running. The recorder is attached to the
    // new processor, so a result of the old parse that leaked over would show up as a second
    // document.
    editor.resetProcessor();
    Recorder recorder(editor.processor());
    QVERIFY(runUntilSemanticInfo(editor, recorder));
    QCOMPARE(recorder.documents.size(), 1);
}

void tst_EditorDocumentProcessor::passWithoutDocumentOrAst()
{
    const TestLib::MessageLog log;
    const CPlusPlus::LookupContext context;
    QVERIFY(!CheckSymbols::create(Document::Ptr(), context, {}));
    const Document::Ptr unparsed = Document::create("/m/unparsed.cpp");
    QVERIFY(!CheckSymbols::create(unparsed, context, {}));
    // Without a tree there is no pass to start, but the caller still gets a future that is
    // finished and cancelled, so that nobody waits on it for ever.
    const QFuture<TextEditor::HighlightingResult> future
            = CheckSymbols::createAndStart(unparsed, context, {});
    QVERIFY(future.isFinished());
    QVERIFY(future.isCanceled());
    // One soft assertion for each of the three calls above, in the order of the calls.
    QCOMPARE(future.resultCount(), 0);
    QCOMPARE(log.softAssertions(), QStringList({"doc", "doc->translationUnit()->ast()",
                                                "doc->translationUnit()->ast()"}));
}

void tst_EditorDocumentProcessor::passBatches_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("batch");
    QTest::newRow("150 lines") << 150 << 50;
    // Just below the next step: 10,199 / 200 is still 50 in integer division, while 25,000 / 200
    // is 125. The expected sizes fit a two-hundredth of the lines, but no less than 50.
    QTest::newRow("10,199 lines") << 10199 << 50;
    QTest::newRow("25,000 lines") << 25000 << 125;
}

// One result a line (an enumerator): the batches have the document's chunk
// size, are sorted and end with the rest; the warnings come once, also when
// there are none.
void tst_EditorDocumentProcessor::passBatches()
{
    QFETCH(int, lines);
    QFETCH(int, batch);
    // Preprocessed, as the code model's documents are: their lines count from
    // 1. No line break after the last line, whose end then sets the size.
    QByteArrayList sourceLines;
    for (int i = 1; i <= lines; ++i)
        sourceLines += "enum { E" + QByteArray::number(i) + " };";
    // join() puts line breaks between the lines and none after the last one.
    const QByteArray source = sourceLines.join('\n');
    const Document::Ptr document = Snapshot().preprocessedDocument(source, "/m/lines.cpp");
    document->check();

    CheckSymbols *pass = CheckSymbols::create(document, CPlusPlus::LookupContext(), {});
    QVERIFY(pass);
    // The handlers below capture the locals by reference. They can run only while this function
    // turns the event loop, so the locals are still there when they are called.
    int warningSignals = 0;
    connect(pass, &CheckSymbols::codeWarningsUpdated, this,
            [&](const Document::Ptr &doc, const QList<Document::DiagnosticMessage> &warnings) {
        QCOMPARE(doc, document);
        QVERIFY(warnings.isEmpty());
        ++warningSignals;
    }, Qt::QueuedConnection);
    QFutureWatcher<TextEditor::HighlightingResult> watcher;
    QList<int> batches;
    // Connected before setFuture(), so that no batch is missed. The second index is exclusive,
    // which makes the difference the size of the batch.
    connect(&watcher, &QFutureWatcherBase::resultsReadyAt, this,
            [&](int from, int to) { batches << to - from; });
    watcher.setFuture(pass->start());
    QTRY_VERIFY_WITH_TIMEOUT(watcher.isFinished() && warningSignals == 1, WaitMs);
    deliverQueued();
    QCOMPARE(warningSignals, 1);

    const QList<TextEditor::HighlightingResult> results = watcher.future().results();
    QCOMPARE(results.size(), lines);
    // One result per line in line order, so the batches together are sorted and nothing is lost or
    // reported twice.
    for (int i = 0; i < results.size(); ++i)
        QCOMPARE(results.at(i).line, i + 1);
    // Division rounded up: 10,199 lines in batches of 50 give 204, the last one with 49 results.
    // The loop below leaves out that last batch, which may be shorter.
    QCOMPARE(batches.size(), (lines + batch - 1) / batch);
    for (int i = 0; i + 1 < batches.size(); ++i)
        QCOMPARE(batches.at(i), batch);
}

// run() before setHighlightingRunner() must end in a soft assertion that names the unset runner,
// not in a crash.
void tst_EditorDocumentProcessor::highlighterRunWithoutRunner()
{
    TextDocumentCppEditorHandle editor(path("plain.cpp"), "int a;\n", false);
    SemanticHighlighter highlighter(editor.textDocument());
    const TestLib::MessageLog log;
    highlighter.run();
    QCOMPARE(log.softAssertions(), QStringList{"m_highlightingRunner"});
}

// A second run drops the first; the results of the current one are painted
// with the formats of the document's font settings, and the lines after the
// last result lose their old ranges when it ends.
void tst_EditorDocumentProcessor::highlighterPaintsTheCurrentRunOnly()
{
    TextDocumentCppEditorHandle editor(path("plain.cpp"), "int a;\nint b;\nint c;\n", false);
    TextEditor::TextDocument *textDocument = editor.textDocument();
    textDocument->setFontSettings(TextEditor::TextEditorSettings::fontSettings());
    auto highlighter = new SemanticHighlighter(textDocument);
    // Hand-made futures let the test decide when results arrive and when a run ends. The appended
    // interface and the future given away share their state, so reporting through runs[i] reaches
    // the highlighter.
    QList<QFutureInterface<TextEditor::HighlightingResult>> runs;
    highlighter->setHighlightingRunner([&runs] {
        runs.append(QFutureInterface<TextEditor::HighlightingResult>());
        runs.last().reportStarted();
        return runs.last().future();
    });

    highlighter->run();
    QVector<TextEditor::HighlightingResult> stale{{3, 1, 3, TypeKind}};
    runs[0].reportResults(stale);
    QTRY_COMPARE_WITH_TIMEOUT(semanticSpans(textDocument->document()->findBlockByNumber(2)).size(),
                              1, WaitMs);

    highlighter->run();
    // Starting a new run cancels the future of the one before.
    QVERIFY(runs[0].isCanceled());
    // Results for a cancelled future must not be painted; the check on the second line below would
    // find them.
    runs[0].reportResults(QVector<TextEditor::HighlightingResult>{{2, 1, 3, FieldKind}});
    runs[1].reportResults(QVector<TextEditor::HighlightingResult>{{1, 5, 1, TypeKind}});
    const QColor type = textDocument->fontSettings().toTextCharFormat(TextEditor::C_TYPE)
            .foreground().color();
    QVERIFY(type.isValid());
    const QTextBlock first = textDocument->document()->firstBlock();
    // Column 5 of the result becomes offset 4 in the block's layout.
    QTRY_COMPARE_WITH_TIMEOUT(semanticSpans(first), QList<QVariantList>({{4, 1, type}}), WaitMs);
    runs[1].reportFinished();
    QTRY_VERIFY_WITH_TIMEOUT(semanticSpans(first.next().next()).isEmpty(), WaitMs);
    QVERIFY(semanticSpans(first.next()).isEmpty());
    // Both futures are finished before the highlighter goes away.
    runs[0].reportFinished();
    delete highlighter;
}

void tst_EditorDocumentProcessor::highlighterSkipsResultsAfterTyping()
{
    TextDocumentCppEditorHandle editor(path("plain.cpp"), "int a;\nint b;\n", false);
    TextEditor::TextDocument *textDocument = editor.textDocument();
    textDocument->setFontSettings(TextEditor::TextEditorSettings::fontSettings());
    SemanticHighlighter highlighter(textDocument);
    QFutureInterface<TextEditor::HighlightingResult> run;
    highlighter.setHighlightingRunner([&run] {
        run.reportStarted();
        return run.future();
    });

    highlighter.run();
    run.reportResults(QVector<TextEditor::HighlightingResult>{{1, 5, 1, TypeKind}});
    const QTextBlock first = textDocument->document()->firstBlock();
    // The first result is painted because the document is unchanged since run(). Waiting for it
    // here separates it from the one reported after the keystroke.
    QTRY_COMPARE_WITH_TIMEOUT(semanticSpans(first).size(), 1, WaitMs);
    editor.typeAtEnd("int c;\n");
    run.reportResults(QVector<TextEditor::HighlightingResult>{{2, 5, 1, TypeKind}});
    run.reportFinished();
    // A watcher of the test's own on the same future: it turns finished only when the event loop
    // has delivered that news to this thread, which is later than reportFinished().
    QFutureWatcher<TextEditor::HighlightingResult> watcher;
    watcher.setFuture(run.future());
    QTRY_VERIFY_WITH_TIMEOUT(watcher.isFinished(), WaitMs);
    deliverQueued();
    QCOMPARE(semanticSpans(first).size(), 1);
    QVERIFY(semanticSpans(first.next()).isEmpty());
}

// Supplies main() with an application object and runs the private slots. The class is defined in a
// .cpp file, so the moc output has to be included after it.
QTEST_MAIN(tst_EditorDocumentProcessor)
#include "tst_editordocumentprocessor.moc"
