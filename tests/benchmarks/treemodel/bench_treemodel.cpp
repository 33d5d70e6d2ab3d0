// 50,000 children under one parent, shown in a BaseTreeView: building them
// attached and detached, scrolling through, updating each item, and removing
// them one by one and all at once.

#include <utils/basetreeview.h>
#include <utils/treemodel.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <cstdio>

using namespace Utils;

// Times a tree model with its view attached, so the figures include the view's work. Three scoped
// blocks each build a fresh Setup, so no block inherits rows from an earlier one. One timer is
// passed to report(), which restarts it, so each printed figure covers the time since the previous
// report or start. Events are processed before most reports, to count queued view work in the step
// that caused it.
static const int childCount = 50000;

// The view is declared after the model and so is destroyed first, while the model it shows still
// exists.
struct Setup
{
    Setup()
    {
        model.setHeader({"Name", "Value", "Type"});
        parent = new TreeItem({"parent", "", ""});
        model.rootItem()->appendChild(parent);
        view.setModel(&model);
        view.resize(800, 600);
        view.show();
        // The parent must already be in the model here, as the index is looked up from the item.
        view.expand(model.indexForItem(parent));
        QApplication::processEvents();
    }

    TreeModel model;
    BaseTreeView view;
    TreeItem *parent;
};

static TreeItem *makeChild(int i)
{
    const QString n = QString::number(i);
    return new TreeItem({"child" + n, n, "int"});
}

static void report(const char *what, QElapsedTimer *timer)
{
    std::printf("  %-42s %7lld ms\n", what, timer->restart());
    std::fflush(stdout);
}

static void scrollThrough(Setup *s)
{
    QScrollBar *bar = s->view.verticalScrollBar();
    // A page step of 0 would keep the loop from advancing. With a maximum of 100 and a step of 30
    // the loop visits 0, 30, 60 and 90.
    const int step = qMax(1, bar->pageStep());
    for (int value = 0; value <= bar->maximum(); value += step) {
        bar->setValue(value);
        // repaint() paints at once, where update() would let several pages merge into one paint.
        s->view.viewport()->repaint();
    }
}

int main(int argc, char *argv[])
{
    // Must come before QApplication is constructed, which picks the platform plugin. A value set
    // by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QElapsedTimer timer;

    std::printf("%d children under one parent in a BaseTreeView\n", childCount);
    {
        Setup s;
        timer.start();
        for (int i = 0; i < childCount; ++i)
            s.parent->appendChild(makeChild(i));
        QApplication::processEvents();
        report("append attached, one insert each", &timer);

        scrollThrough(&s);
        report("scroll through, page by page", &timer);

        for (TreeItem *item : s.parent->children())
            item->update();
        QApplication::processEvents();
        report("update() on every child", &timer);

        for (TreeItem *item : s.model.itemsAtLevel(2))
            item->updateColumn(1);
        report("updateColumn(1) over itemsAtLevel(2)", &timer);

        // takeItem() detaches the item without deleting it, so the loop does. It ends when
        // lastChild() returns null.
        while (TreeItem *item = s.parent->lastChild())
            delete s.model.takeItem(item);
        QApplication::processEvents();
        report("takeItem every child, last to first", &timer);
    }
    {
        Setup s;
        timer.start();
        // Not in a model yet, so the appends below notify no view. The whole subtree arrives with
        // the single append to the root.
        auto detached = new TreeItem({"detached", "", ""});
        for (int i = 0; i < childCount; ++i)
            detached->appendChild(makeChild(i));
        s.model.rootItem()->appendChild(detached);
        s.view.expand(s.model.indexForItem(detached));
        QApplication::processEvents();
        report("build detached, insert once", &timer);

        scrollThrough(&s);
        report("scroll through, page by page", &timer);

        detached->removeChildren();
        QApplication::processEvents();
        report("removeChildren, one remove range", &timer);
    }
    {
        Setup s;
        for (int i = 0; i < childCount; ++i)
            s.parent->appendChild(makeChild(i));
        QApplication::processEvents();
        // Started only now, so filling the parent is not counted.
        timer.start();
        // Every removal shifts the rows behind it.
        for (int i = 0; i < 5000; ++i)
            delete s.model.takeItem(s.parent->firstChild());
        QApplication::processEvents();
        report("takeItem the first 5,000, front first", &timer);
        s.model.clear();
        QApplication::processEvents();
        report("clear the rest", &timer);
    }
    return 0;
}
