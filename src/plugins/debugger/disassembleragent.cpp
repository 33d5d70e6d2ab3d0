#include "disassembleragent.h"

#include "breakhandler.h"
#include "debuggerengine.h"
#include "disassemblerbreakpointmarker.h"
#include "disassemblerlines.h"
#include "locationmark.h"
#include "sourceutils.h"

#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/orbassert.h>

#include <QDir>
#include <QList>
#include <QPair>
#include <QPointer>

#include <memory>

namespace Debugger::Internal {

namespace {

// The range of lines an answer covered; both addresses inclusive.
class FrameKey
{
public:
    bool matches(const Location &location) const
    {
        return startAddress <= location.address() && location.address() <= endAddress
               && location.fileName() == fileName
               && location.functionName() == functionName;
    }

    QString functionName;
    QString fileName;
    quint64 startAddress = 0;
    quint64 endAddress = 0;
};

using CacheEntry = QPair<FrameKey, DisassemblerLines>;

} // namespace

class DisassemblerAgentPrivate
{
public:
    explicit DisassemblerAgentPrivate(DebuggerEngine *engine)
        : engine(engine)
    {}

    ~DisassemblerAgentPrivate() { qDeleteAll(breakpointMarks); }

    int cacheIndex(const Location &loc) const
    {
        for (int i = 0; i < cache.size(); ++i) {
            if (cache.at(i).first.matches(loc))
                return i;
        }
        return -1;
    }

    // Made on first use: its icon is read when the mark is made, and every
    // engine, the idle one made at start-up among them, has an agent.
    LocationMark *mark()
    {
        if (!locationMark)
            locationMark.reset(new LocationMark(engine, QString(), 0));
        return locationMark.get();
    }

    int lineForAddress(quint64 address) const
    {
        const int index = cacheIndex(location);
        return index == -1 ? 0 : cache.at(index).second.lineForAddress(address);
    }

    QPointer<TextEditor::TextDocument> document;
    Location location;
    QPointer<DebuggerEngine> engine;
    std::unique_ptr<LocationMark> locationMark;
    QList<DisassemblerBreakpointMarker *> breakpointMarks;
    QList<CacheEntry> cache;
    // The type the debugger plugin registers, so the generic highlighter
    // finds a definition.
    QString mimeType = QStringLiteral("text/x-orbelin-generic-asm");
    bool resetLocationScheduled = false;
};

DisassemblerAgent::DisassemblerAgent(DebuggerEngine *engine)
    : d(new DisassemblerAgentPrivate(engine))
{}

DisassemblerAgent::~DisassemblerAgent()
{
    if (TextEditor::TextDocument *document = d->document.data()) {
        // The marks leave the document before it goes.
        d->locationMark.reset();
        qDeleteAll(d->breakpointMarks);
        d->breakpointMarks.clear();
        Core::EditorManager::closeDocuments({document});
    }
    d->document = nullptr;
    delete d;
    d = nullptr;
}

void DisassemblerAgent::setLocation(const Location &location)
{
    d->location = location;
    int index = d->cacheIndex(location);
    if (index != -1) {
        // Too little past the address to step on: ask anew.
        if (d->cache.at(index).first.endAddress - location.address() < 24) {
            d->cache.removeAt(index);
            index = -1;
        }
    }
    if (index == -1) {
        if (d->engine)
            d->engine->fetchDisassembler(this);
        return;
    }
    const FrameKey &key = d->cache.at(index).first;
    const QString message = QString::fromLatin1(
        "Using cached disassembly for 0x%1 (0x%2-0x%3) in \"%4\"/ \"%5\"")
        .arg(QString::number(location.address(), 16), QString::number(key.startAddress, 16),
             QString::number(key.endAddress, 16), location.functionName(),
             QDir::toNativeSeparators(location.fileName()));
    if (d->engine)
        d->engine->showMessage(message, ChannelDebug, -1);
    // The copy keeps the lines when the cache changes while they are shown.
    const DisassemblerLines lines = d->cache.at(index).second;
    setContentsToDocument(lines);
    // The location is shown again: a reset scheduled before must keep its mark.
    d->resetLocationScheduled = false;
}

const Location &DisassemblerAgent::location() const
{
    return d->location;
}

quint64 DisassemblerAgent::address() const
{
    return d->location.address();
}

void DisassemblerAgent::setContents(const DisassemblerLines &contents)
{
    if (!contents.isEmpty() && contents.startAddress() != 0) {
        FrameKey key;
        key.functionName = d->location.functionName();
        key.fileName = d->location.fileName();
        key.startAddress = contents.startAddress();
        key.endAddress = contents.endAddress();
        d->cache.append(CacheEntry(key, contents));
    }
    setContentsToDocument(contents);
}

void DisassemblerAgent::reload()
{
    d->cache.clear();
    if (d->engine)
        d->engine->fetchDisassembler(this);
}

void DisassemblerAgent::setContentsToDocument(const DisassemblerLines &contents)
{
    if (!d->document) {
        QString titlePattern = QStringLiteral("Disassembler");
        Core::IEditor *editor = Core::EditorManager::openEditorWithContents(
            Core::Id("Core.PlainTextEditor"), &titlePattern);
        ORB_ASSERT(editor, return);
        if (auto widget = qobject_cast<TextEditor::TextEditorWidget *>(editor->widget())) {
            widget->setReadOnly(true);
            widget->setRequestMarkEnabled(true);
        }
        d->document = qobject_cast<TextEditor::TextDocument *>(editor->document());
        ORB_ASSERT(d->document, return);
        d->document->setTemporary(true);
        d->document->setProperty("OpenedByDebugger", true);
        d->document->setProperty("DisassemblerView", true);
        d->document->setProperty("DisassemblerSourceFile", d->location.fileName());
        configureMimeType();
    } else {
        Core::EditorManager::activateEditorForDocument(d->document);
    }

    d->document->setPlainText(contents.toString());
    d->document->setPreferredDisplayName(
        QString::fromLatin1("Disassembler (%1)").arg(d->location.functionName()));

    if (d->engine) {
        if (BreakHandler *handler = d->engine->breakHandler()) {
            for (const Breakpoint &breakpoint : handler->breakpointsOfEngine(d->engine))
                updateBreakpointMarker(breakpoint);
        }
    }
    updateLocationMarker();
}

void DisassemblerAgent::updateLocationMarker()
{
    ORB_ASSERT(d->document, return);
    const int lineNumber = d->lineForAddress(d->location.address());
    if (d->location.needsMarker()) {
        LocationMark *mark = d->mark();
        if (TextEditor::TextDocument *current = mark->baseTextDocument())
            current->removeMark(mark);
        mark->updateLineNumber(lineNumber);
        // No line for the address: no mark rather than one on a line 0.
        if (lineNumber > 0)
            d->document->addMark(mark);
    }

    if (Core::EditorManager::currentDocument() != d->document.data())
        return;
    if (auto textEditor = qobject_cast<TextEditor::BaseTextEditor *>(
            Core::EditorManager::currentEditor())) {
        textEditor->gotoLine(lineNumber, 0, true);
    }
}

void DisassemblerAgent::updateBreakpointMarker(const Breakpoint &breakpoint)
{
    removeBreakpointMarker(breakpoint);
    if (!d->document)
        return;
    const quint64 address = breakpoint.response().address;
    if (!address)
        return;
    int lineNumber = d->lineForAddress(address);
    if (!lineNumber)
        return;
    // Mixed output: the mark goes on the source line above the instruction.
    if (breakpoint.type() == BreakpointByFileAndLine && lineNumber > 1) {
        const ContextData context = getLocationContext(d->document, lineNumber - 1);
        if (context.type == LocationByFile)
            --lineNumber;
    }
    auto marker = new DisassemblerBreakpointMarker(breakpoint, lineNumber);
    d->breakpointMarks.append(marker);
    d->document->addMark(marker);
}

void DisassemblerAgent::removeBreakpointMarker(const Breakpoint &breakpoint)
{
    if (!d->document)
        return;
    const BreakpointModelId id = breakpoint.id();
    for (int i = 0; i < d->breakpointMarks.size(); ++i) {
        DisassemblerBreakpointMarker *marker = d->breakpointMarks.at(i);
        if (marker->breakpoint().id() == id) {
            d->breakpointMarks.removeAt(i);
            // Leaves its document on deletion.
            delete marker;
            return;
        }
    }
}

void DisassemblerAgent::scheduleResetLocation()
{
    d->resetLocationScheduled = true;
}

void DisassemblerAgent::resetLocation()
{
    if (!d->document || !d->resetLocationScheduled)
        return;
    d->resetLocationScheduled = false;
    LocationMark *mark = d->locationMark.get();
    if (mark && mark->baseTextDocument() == d->document.data())
        d->document->removeMark(mark);
}

QString DisassemblerAgent::mimeType() const
{
    return d->mimeType;
}

void DisassemblerAgent::setMimeType(const QString &mimeType)
{
    if (mimeType == d->mimeType)
        return;
    d->mimeType = mimeType;
    if (d->document)
        configureMimeType();
}

void DisassemblerAgent::configureMimeType()
{
    TextEditor::TextDocument *document = d->document.data();
    ORB_ASSERT(document, return);
    document->setMimeType(d->mimeType);
    const Utils::MimeType mimeType = Utils::MimeDatabase().mimeTypeForName(d->mimeType);
    if (!mimeType.isValid()) {
        qWarning("Assembler mimetype '%s' not found.", qPrintable(d->mimeType));
        return;
    }
    for (Core::IEditor *editor : Core::DocumentModel::editorsForDocument(document)) {
        if (auto widget = qobject_cast<TextEditor::TextEditorWidget *>(editor->widget()))
            widget->configureGenericHighlighter();
    }
}

} // namespace Debugger::Internal
