// The C++ editor outline, run by hand:
//   bench_cppoutline [runs]
// One shown editor on a generated 20,000-line file of 250 classes with 19
// member functions each (5,000 symbols), the outline's combo box in its tool
// bar. Each run rebuilds the outline from the code model's snapshot as the
// update timer does: the model, the sorted proxy, the expanded tree and the
// symbol at the cursor (limit 16 ms), sorted and in document order. The
// median and the p95 over the runs (50 by default), with the machine's load
// before and after.

#include <cpptools/cppeditoroutline.h>
#include <cpptools/cpptoolssettings.h>

#include <cplusplus/overviewmodel.h>
#include <extensionsystem/pluginmanager.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorsettings.h>
#include <texteditor/texteditorwidget.h>
#include <utils/fileutils.h>

#include <testlib/benchreport.h>
#include <testlib/cppsnippet.h>
#include <testlib/globalsnapshot.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const char fileName[] = "/bench/outline.cpp";
const int classCount = 250;
const int membersPerClass = 19;
const qint64 limitMs = 16;

// 80 lines per class.
QByteArray generatedSource()
{
    QByteArray text;
    for (int c = 0; c < classCount; ++c) {
        const QByteArray n = QByteArray::number(c);
        text += "class Widget" + n + "\n{\npublic:\n";
        for (int m = 0; m < membersPerClass; ++m) {
            const QByteArray k = QByteArray::number((m * 7 + c) % membersPerClass);
            text += "    int value" + k + "_" + n + "(int a) { return a + " + k + "; }\n"
                    "    // value " + k + "\n"
                    "    // of class " + n + "\n"
                    "\n";
        }
        text += "};\n";
    }
    return text;
}

int symbolCount(const CPlusPlus::OverviewModel &model, const QModelIndex &parent = {})
{
    int count = 0;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (model.symbolFromIndex(index))
            ++count;
        count += symbolCount(model, index);
    }
    return count;
}

void report(const char *what, const std::vector<double> &ms)
{
    std::printf("%-44s median %6.2f ms  p95 %6.2f ms  (limit %lld ms)%s\n", what,
                TestLib::median(ms), TestLib::percentile(ms, 0.95),
                static_cast<long long>(limitMs),
                TestLib::median(ms) <= limitMs ? "" : "  TOO SLOW");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("ORB_NO_CODE_INDEXER", "1");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;

    QTemporaryDir dir;
    ExtensionSystem::PluginManager pluginManager;
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(dir.filePath("user.ini"), QSettings::IniFormat));
    TextEditor::TextEditorSettings textEditorSettings;
    CppTools::CppToolsSettings cppToolsSettings;

    const TestLib::CppSnippet snippet(generatedSource(), {}, QLatin1String(fileName));
    TextEditor::TextEditorWidget editor;
    TextEditor::TextDocumentPtr document(new TextEditor::TextDocument);
    document->setFilePath(Utils::FileName::fromString(QLatin1String(fileName)));
    editor.setTextDocument(document);
    editor.setPlainText(QString::fromUtf8(snippet.source()));
    const int lines = editor.document()->blockCount();
    // The cursor in a member function in the middle of the file.
    QTextCursor cursor(editor.document()->findBlockByNumber(lines / 2 + 5));
    editor.setTextCursor(cursor);
    snippet.document()->setEditorRevision(unsigned(editor.document()->revision()));
    TestLib::setGlobalSnapshot(snippet.snapshot());

    auto outline = new CppTools::CppEditorOutline(&editor);
    editor.insertExtraToolBarWidget(TextEditor::TextEditorWidget::Left, outline->widget());
    editor.resize(900, 700);
    editor.show();
    if (!QTest::qWaitForWindowExposed(&editor)) {
        std::fprintf(stderr, "the editor was not shown\n");
        return 1;
    }

    const auto rebuild = [&] {
        QMetaObject::invokeMethod(outline, "updateNow");
    };
    rebuild();
    const int symbols = symbolCount(*outline->model());
    std::printf("%d lines, %d symbols; the cursor's symbol: %s\n", lines, symbols,
                qPrintable(qobject_cast<QComboBox *>(outline->widget())->currentText()));
    if (symbols != classCount * (membersPerClass + 1) || lines < 20000) {
        std::fprintf(stderr, "unexpected outline\n");
        return 1;
    }

    TestLib::reportMachineLoad("before");
    for (const bool sorted : {true, false}) {
        outline->setSorted(sorted);
        rebuild();
        const std::vector<double> ms = TestLib::timedRuns(runs, [&] {
            rebuild();
            // What the rebuild leaves for the event loop (layout, paint).
            QCoreApplication::processEvents();
        });
        report(sorted ? "outline rebuild, sorted" : "outline rebuild, document order", ms);
    }
    TestLib::reportMachineLoad("after");
    return 0;
}
