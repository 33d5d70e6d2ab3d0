// Find support and scroll-bar marks on a large document:
//  - a 200,000-line (about 10 MB) plain text edit, typing a 5-character term
//    one keystroke at a time through the incremental find: once with the
//    match near the cursor, once with the only match on the last line, so
//    that every keystroke reads the whole text;
//  - Replace All over 50,000 matches, which must stay one undo step;
//  - 100,000 marks in 3 categories on a highlight scroll bar: the paint time
//    with and without a cache rebuild, and how many paints a burst of changes
//    costs.
//
//   bench_find

#include <core/find/basetextfind.h>
#include <core/find/highlightscrollbar.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>

#include <cstdio>

using namespace Core;

static const int totalLines = 200000;

static QString document()
{
    QString text;
    text.reserve(totalLines * 52);
    for (int i = 0; i < totalLines; ++i) {
        // Every fourth line holds the word that Replace All replaces.
        text += QString::fromLatin1("%1 %2 of the text that nobody is looking for here\n")
                    .arg(i % 4 ? "line" : "target").arg(i, 6, 10, QLatin1Char('0'));
    }
    text += QLatin1String("the last line holds XYZZY");
    return text;
}

static bool typeTerm(QPlainTextEdit *edit, BaseTextFind *find, const QString &term)
{
    std::printf("typing \"%s\":\n", qPrintable(term));
    find->resetIncrementalSearch();
    edit->moveCursor(QTextCursor::Start);
    double worst = 0;
    for (int length = 1; length <= term.size(); ++length) {
        QElapsedTimer timer;
        timer.start();
        const IFindSupport::Result result = find->findIncremental(term.left(length), {});
        const double ms = timer.nsecsElapsed() / 1e6;
        worst = qMax(worst, ms);
        std::printf("  keystroke %d (\"%s\"): %.1f ms, %s\n", length,
                    qPrintable(term.left(length)), ms,
                    result == IFindSupport::Found ? "found" : "not found");
    }
    std::printf("  worst keystroke: %.1f ms (limit 50 ms)\n", worst);
    return worst < 50;
}

static bool replaceAll(QPlainTextEdit *edit, BaseTextFind *find)
{
    const QString before = edit->toPlainText();
    QElapsedTimer timer;
    timer.start();
    const int count = find->replaceAll(QLatin1String("target"), QLatin1String("hit"), {});
    const double ms = timer.nsecsElapsed() / 1e6;
    timer.restart();
    edit->undo();
    const double undoMs = timer.nsecsElapsed() / 1e6;
    // One undo step restores everything and leaves nothing more to undo.
    const bool oneStep = edit->toPlainText() == before && !edit->document()->isUndoAvailable();
    std::printf("  Replace All: %d replacements in %.0f ms; one undo (%.0f ms) %s\n", count, ms,
                undoMs, oneStep ? "restores the text" : "does NOT restore the text");
    return count == totalLines / 4 && oneStep;
}

static bool marks()
{
    QWidget owner;
    owner.resize(200, 1000);
    auto bar = new HighlightScrollBar(Qt::Vertical, &owner);
    bar->resize(16, 1000);
    bar->setRange(0, totalLines - 50);
    bar->setPageStep(50);
    owner.show();
    if (!QTest::qWaitForWindowExposed(&owner))
        return false;
    QWidget *overlay = bar->findChild<QWidget *>();

    int paints = 0;
    struct Counter : QObject
    {
        int *paints;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++*paints;
            return false;
        }
    } counter;
    counter.paints = &paints;
    overlay->installEventFilter(&counter);
    QTest::qWait(20);
    paints = 0;

    const char *categories[] = {"Bench.Search", "Bench.Marks", "Bench.Current"};
    for (int c = 0; c < 3; ++c)
        bar->setCategoryPriority(categories[c], c);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 100000; ++i)
        bar->addMark(categories[i % 3], (i * 7) % totalLines);
    const double addMs = timer.nsecsElapsed() / 1e6;
    QTest::qWait(50);
    std::printf("  100,000 addMark calls: %.0f ms, then %d paint(s)\n", addMs, paints);
    const bool onePaint = paints == 1;

    QImage image(overlay->size(), QImage::Format_ARGB32_Premultiplied);
    bar->addMark(categories[0], 1); // stale again: the next paint rebuilds
    timer.restart();
    overlay->render(&image);
    std::printf("  paint with cache rebuild: %.1f ms\n", timer.nsecsElapsed() / 1e6);
    const int frames = 20;
    timer.restart();
    for (int i = 0; i < frames; ++i)
        overlay->render(&image);
    std::printf("  paint from cache: %.2f ms per frame\n", timer.nsecsElapsed() / 1e6 / frames);
    return onePaint;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QPlainTextEdit edit;
    QElapsedTimer timer;
    timer.start();
    const QString text = document();
    edit.setPlainText(text);
    std::printf("document: %d lines, %.1f MB, loaded in %.0f ms\n", edit.blockCount(),
                text.size() / 1e6, timer.nsecsElapsed() / 1e6);
    BaseTextFind find(&edit);

    const bool typing = typeTerm(&edit, &find, QLatin1String("looki"))
                        & typeTerm(&edit, &find, QLatin1String("XYZZY"));
    std::printf("replace all:\n");
    const bool replacing = replaceAll(&edit, &find);
    std::printf("scroll-bar marks:\n");
    const bool painting = marks();
    std::printf("%s\n", typing && replacing && painting ? "ok" : "OUT OF BOUNDS");
    return typing && replacing && painting ? 0 : 1;
}
