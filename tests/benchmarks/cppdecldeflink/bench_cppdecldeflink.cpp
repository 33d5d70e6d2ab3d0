/*
 * Times two steps of keeping a function's declaration and definition in step: computing the
 * changes an edited declaration calls for, and searching a large snapshot for the counterpart. The
 * fixture opens a header whose last line declares a function that a.cpp defines, and the link the
 * editor finds there serves both measurements. The edit has to come after the link exists, since
 * the link describes the signature before it. Both averages go to TestLib::reportTime, and set-up
 * failures end the run with 1.
 */
#include <cppeditor/cppeditorwidget.h>
#include <cppeditor/cppfunctiondecldeflink.h>

#include <testlib/benchreport.h>
#include <testlib/quickfixtestcase.h>

#include <cplusplus/document.h>
#include <cpptools/cpprefactoringchanges.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTextCursor>

#include <cstdio>

using CppEditor::Internal::FunctionDeclDefLink;
using TestLib::quickFixFile;

namespace {

QByteArray largeHeader(int lines)
{
    QByteArray text;
    for (int i = 0; text.count('\n') < lines - 1; ++i)
        text += "int other" + QByteArray::number(i) + "(int a, const char *b);\n";
    text += "int @target(int a, int b, long c);\n";
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    TestLib::QuickFixTestCase fixture;
    QString error;
    if (!fixture.setUp(&error)
            || !fixture.load({quickFixFile("a.h", largeHeader(10000)),
                              quickFixFile("a.cpp", "#include \"a.h\"\n"
                                                    "int target(int x, int y, long z) { return x + y + z; }\n")},
                             &error)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(error));
        return 1;
    }
    CppEditor::Internal::CppEditorWidget *widget = fixture.editorWidget();
    // qWaitFor keeps the event loop running, which lets the link arrive while main waits.
    if (!QTest::qWaitFor([widget] { return !widget->declDefLink().isNull(); }, 60000)) {
        std::fprintf(stderr, "no link found\n");
        return 1;
    }
    const QSharedPointer<FunctionDeclDefLink> link = widget->declDefLink();

    QTextCursor edit(widget->document());
    // The filler lines read "int a, const char *b", so the first match is the target's parameter
    // list. The text is 20 characters long, hence the selection below; the replacement swaps two
    // parameters and renames the third.
    const int at = widget->document()->toPlainText().indexOf(QLatin1String("int a, int b, long c"));
    edit.setPosition(at);
    edit.setPosition(at + 20, QTextCursor::KeepAnchor);
    edit.insertText(QLatin1String("int b, int a, long d"));

    const CPlusPlus::Snapshot snapshot = widget->semanticInfo().snapshot;
    enum { Rounds = 50 };
    QElapsedTimer timer;
    timer.start();
    int nonEmpty = 0;
    for (int i = 0; i < Rounds; ++i)
        nonEmpty += link->computeChanges(snapshot, -1).isEmpty() ? 0 : 1;
    // Both divisions truncate: 5,900 us is printed in full but reaches reportTime as 5 ms.
    const qint64 computeUs = timer.nsecsElapsed() / 1000 / Rounds;
    const qint64 computeMs = computeUs / 1000;
    std::printf("computeChanges: %lld us per pause\n", static_cast<long long>(computeUs));
    if (nonEmpty != Rounds)
        std::fprintf(stderr, "the edit gave no changes\n");
    TestLib::reportTime("computeChanges per pause, 10,000-line header", computeMs, 5);

    // The counterpart search over a snapshot of 2,000 more documents.
    // What the editor hands the search: the code model's snapshot with the edited document.
    CPlusPlus::Snapshot large = CppTools::CppModelManager::instance()->snapshot();
    large.insert(link->sourceDocument);
    // No function here is called target, so these documents only add to what the search has to
    // rule out. Their source is set in memory; the loop writes no files.
    for (int i = 0; i < 2000; ++i) {
        const QString name = fixture.path(QStringLiteral("gen/f%1.cpp").arg(i));
        CPlusPlus::Document::Ptr document = CPlusPlus::Document::create(name);
        document->setUtf8Source("int g" + QByteArray::number(i) + "(int a) { return a; }\n"
                                "struct S" + QByteArray::number(i) + " { void h(int); };\n");
        document->check();
        large.insert(document);
    }
    enum { SearchRounds = 10 };
    timer.restart();
    int found = 0;
    for (int i = 0; i < SearchRounds; ++i) {
        // A new CppRefactoringChanges is built for each search, and its construction is part of
        // the measured time.
        if (CppEditor::Internal::findDeclDefLinkTask(link, CppTools::CppRefactoringChanges(large)))
            ++found;
    }
    const qint64 searchUs = timer.nsecsElapsed() / 1000 / SearchRounds;
    const qint64 searchMs = searchUs / 1000;
    std::printf("counterpart search: %lld us per search\n", static_cast<long long>(searchUs));
    if (found != SearchRounds)
        std::fprintf(stderr, "the search found no counterpart\n");
    TestLib::reportTime("counterpart search, 2,000-document snapshot", searchMs, 50);

    fixture.tearDown();
    return 0;
}
