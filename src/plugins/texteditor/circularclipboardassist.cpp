/*
 * Turns the clipboard history into a proposal list and pastes the entry that is chosen. The
 * provider creates a processor, which walks the shared CircularClipboard once around and wraps
 * each entry in an item. The item holds a shared reference, so its data outlives removal from the
 * history. Applying it updates the history first, then the system clipboard, from which the editor
 * pastes.
 */
#include "circularclipboardassist.h"

#include "circularclipboard.h"
#include "codeassist/assistinterface.h"
#include "codeassist/assistproposalitem.h"
#include "codeassist/genericproposal.h"
#include "codeassist/iassistprocessor.h"
#include "texteditorwidget.h"

#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QMimeData>
#include <QSharedPointer>

namespace TextEditor::Internal {

namespace {

const int maxTextLength = 80;

class ClipboardProposalItem : public AssistProposalItem
{
public:
    explicit ClipboardProposalItem(const QSharedPointer<const QMimeData> &mimeData)
        : m_mimeData(mimeData)
    {
        // simplified() folds line breaks and runs of whitespace into single spaces, so that a copy
        // of several lines fits one row. Only the label is shortened; the data to paste stays
        // whole.
        QString text = mimeData->text().simplified();
        // Counted in characters, so that a surrogate pair is never split.
        int end = 0;
        for (int characters = 0; end < text.size() && characters < maxTextLength; ++characters) {
            const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size()
                              && text.at(end + 1).isLowSurrogate();
            end += pair ? 2 : 1;
        }
        // Text is left over only if 80 characters were counted: 81 letters become 80 and three
        // dots, while 80 letters are shown unchanged.
        if (end < text.size()) {
            text.truncate(end);
            text.append(QLatin1String("..."));
        }
        setText(text);
    }

    void apply(TextEditorWidget *editorWidget, int basePosition) const override
    {
        Q_UNUSED(basePosition)
        CircularClipboard *clipboard = CircularClipboard::instance();
        clipboard->collect(m_mimeData);
        clipboard->toLastCollect();
        // QClipboard takes ownership of the object it is given, while m_mimeData stays owned by
        // the shared pointers, so the result of copyMimeData() is passed on instead.
        QApplication::clipboard()->setMimeData(
            TextEditorWidget::copyMimeData(m_mimeData.data()));
        editorWidget->paste();
    }

private:
    QSharedPointer<const QMimeData> m_mimeData;
};

class ClipboardAssistProcessor : public IAssistProcessor
{
public:
    IAssistProposal *perform(const AssistInterface *interface) override
    {
        if (!interface)
            return nullptr;

        const QIcon icon = QIcon::fromTheme(QStringLiteral("edit-paste"),
                                            QIcon(QStringLiteral(":/core/images/editpaste.png")))
                               .pixmap(16);
        CircularClipboard *clipboard = CircularClipboard::instance();
        const int size = clipboard->size();
        QList<AssistProposalItem *> items;
        items.reserve(size);
        for (int i = 0; i < size; ++i) {
            // One full round visits each entry once and brings a cursor that stood on an entry
            // back to it. From -1 it ends on the last index, whose next step is the newest again.
            auto item = new ClipboardProposalItem(clipboard->next());
            item->setIcon(icon);
            // Walked from the newest after toLastCollect: the newest sorts first.
            item->setOrder(size - 1 - i);
            items.append(item);
        }

        // Read before the interface is destroyed on the next line.
        const int position = interface->position();
        delete interface;
        return new GenericProposal(position, items);
    }
};

} // namespace

IAssistProvider::RunType ClipboardAssistProvider::runType() const
{
    return Synchronous;
}

bool ClipboardAssistProvider::supportsEditor(Core::Id editorId) const
{
    Q_UNUSED(editorId)
    return true;
}

IAssistProcessor *ClipboardAssistProvider::createProcessor() const
{
    return new ClipboardAssistProcessor;
}

} // namespace TextEditor::Internal
