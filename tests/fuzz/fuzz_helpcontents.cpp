// A contents blob of a help file into the content model's tree builder: any
// nesting must end in a tree whose parents and children agree, with no entry
// lost past the first empty title and none without a title.

#include <help/qhelpcontentwidget.h>

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstdlib>

static int checkTree(const QHelpContentItem *item)
{
    int count = 0;
    QList<const QHelpContentItem *> pending{item};
    while (!pending.isEmpty()) {
        const QHelpContentItem *parent = pending.takeLast();
        for (int row = 0; row < parent->childCount(); ++row) {
            QHelpContentItem *child = parent->child(row);
            if (!child || child->parent() != parent || parent->childPosition(child) != row
                    || child->title().isEmpty() || !child->url().isEmpty()) {
                std::abort();
            }
            pending.append(child);
            ++count;
        }
    }
    if (item->child(-1) || item->child(item->childCount()))
        std::abort();
    return count;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray blob(reinterpret_cast<const char *>(data), int(size));
    QHelpContentItem root(QString(), QString(), nullptr);
    QHelpContentProvider::appendContents(&root, blob, nullptr);
    const int first = checkTree(&root);
    // A second blob goes on after the first one's entries.
    const int topLevel = root.childCount();
    QHelpContentProvider::appendContents(&root, blob, nullptr);
    if (checkTree(&root) != 2 * first || root.childCount() != 2 * topLevel)
        std::abort();
    if (!root.url().isEmpty() || root.parent())
        std::abort();
    return 0;
}
