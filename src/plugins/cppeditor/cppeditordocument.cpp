/*
 * Connects an open text document to the C++ code model. Setting a file path registers a handle,
 * creates the processor and starts the first run; afterwards each edit restarts a timer whose
 * timeout leads to processDocument. Before a run, updateContentsCache publishes the text under a
 * lock, and readers on other threads fetch it as UTF-8 through contentsText. Results return as
 * signals, filtered by document revision. m_plainText is a running copy patched on each edit,
 * which avoids gathering the whole text every time.
 */
#include "cppeditordocument.h"

#include "cppeditordocumenthandleimpl.h"
#include "cpphighlighter.h"

#include <cpptools/baseeditordocumentparser.h>
#include <cpptools/baseeditordocumentprocessor.h>
#include <cpptools/cppcodeformatter.h>
#include <cpptools/cppcompletionassistprovider.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cppqtstyleindenter.h>
#include <cpptools/qtstylecodeformatter.h>
#include <projectexplorer/sessionmanager.h>
#include <texteditor/syntaxhighlighter.h>
#include <utils/fileutils.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/orbassert.h>
#include <utils/utf8slices.h>

#include <QMutexLocker>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>

namespace CppEditor {
namespace Internal {

static const char objCSourceMimeType[] = "text/x-objcsrc";
static const char objCppSourceMimeType[] = "text/x-objc++src";

// Creates no processor yet; that waits for a file path or the first call of processor(). The
// timer's timeout is connected in onMimeTypeChanged, so until then it fires without effect.
CppEditorDocument::CppEditorDocument()
    : TextEditor::TextDocument(Core::Id("CppEditor.C++Editor"))
{
    setSyntaxHighlighter(new CppHighlighter);
    setIndenter(new CppTools::CppQtStyleIndenter);
    // Set here too, so that an early schedule cannot start a repeating timer.
    m_processorTimer.setSingleShot(true);
    // Every edit restarts the interval, so a burst of typing leads to one run, 150 ms after the
    // last change.
    m_processorTimer.setInterval(150);

    connect(this, &TextEditor::TextDocument::tabSettingsChanged,
            this, &CppEditorDocument::invalidateFormatterCache);
    connect(this, &Core::IDocument::mimeTypeChanged,
            this, &CppEditorDocument::onMimeTypeChanged);
    connect(this, &Core::IDocument::aboutToReload,
            this, &CppEditorDocument::onAboutToReload);
    connect(this, &Core::IDocument::reloadFinished,
            this, &CppEditorDocument::onReloadFinished);
    connect(this, &Core::IDocument::filePathChanged,
            this, &CppEditorDocument::onFilePathChanged);
    // This signal carries the position and counts that the patching needs; contentsChanged has no
    // arguments.
    connect(document(), &QTextDocument::contentsChange,
            this, &CppEditorDocument::followContentsChange);
}

CppEditorDocument::~CppEditorDocument()
{
    // The base class still changes the text while it goes.
    document()->disconnect(this);
    disconnect(this, nullptr, this, nullptr);
    // Unregister first: workers must not reach a half-destroyed document.
    m_editorDocumentHandle.reset();
    m_processor.reset();
}

bool CppEditorDocument::isObjCEnabled() const
{
    return m_isObjCEnabled;
}

TextEditor::CompletionAssistProvider *CppEditorDocument::completionAssistProvider() const
{
    return m_completionAssistProvider;
}

// characterCount() includes the final paragraph separator, so an empty document counts 1 and has
// length 0. A copy whose length disagrees is passed over in favour of the base class's text.
QString CppEditorDocument::plainText() const
{
    if (m_plainTextValid && m_plainText.size() == document()->characterCount() - 1)
        return m_plainText;
    return TextDocument::plainText();
}

QByteArray CppEditorDocument::contentsText() const
{
    QMutexLocker locker(&m_cachedContentsLock);
    return convertedContents();
}

// Takes text and revision under one lock, so they belong together; separate calls to
// contentsText() and contentsRevision() could straddle an update. Before the first update the
// stored revision is negative and is reported as 0.
QByteArray CppEditorDocument::contentsText(unsigned *revision) const
{
    QMutexLocker locker(&m_cachedContentsLock);
    *revision = m_cachedContentsRevision < 0 ? 0u : unsigned(m_cachedContentsRevision);
    return convertedContents();
}

// With the lock held.
QByteArray CppEditorDocument::convertedContents() const
{
    // A non-null m_cachedText means that the conversion is still due. The first reader does it,
    // and later ones get the finished bytes.
    if (!m_cachedText.isNull()) {
        // A parse takes the working copy on the GUI thread.
        m_cachedContents = Utils::toUtf8InSlices(m_cachedText);
        // Marks the conversion as done and also gives up the share in m_plainText's data. While
        // that share exists, the next edit has to copy the whole string before changing it.
        m_cachedText = QString();
    }
    return m_cachedContents;
}

// The revision of the published text, which may lag behind currentRevision(), the one of the live
// document.
unsigned CppEditorDocument::contentsRevision() const
{
    QMutexLocker locker(&m_cachedContentsLock);
    return m_cachedContentsRevision < 0 ? 0u : unsigned(m_cachedContentsRevision);
}

void CppEditorDocument::updateContentsCache()
{
    // The text is in flux during a reload; onReloadFinished calls this again once the flag is
    // cleared.
    if (m_fileIsBeingReloaded)
        return;
    const int revision = document()->revision();
    {
        // The lock covers only the comparison, so readers need not wait while the text is gathered
        // below.
        QMutexLocker locker(&m_cachedContentsLock);
        if (m_cachedContentsRevision == revision)
            return;
    }
    const int length = document()->characterCount() - 1;
    if (!m_plainTextValid || m_plainText.size() != length) {
        // The text kept from reading the file saves a pass over the document, but only if its
        // length still matches; otherwise the text is built from the document.
        m_plainText = takeReadText();
        if (m_plainText.size() != length)
            m_plainText = TextDocument::plainText();
        m_plainTextValid = true;
    }
    // Shared, not copied: the reader converts it, mostly on a worker thread.
    QMutexLocker locker(&m_cachedContentsLock);
    m_cachedText = m_plainText;
    // Matters for an empty text: a null m_cachedText makes convertedContents skip the conversion
    // and return these bytes as they are.
    m_cachedContents.clear();
    m_cachedContentsRevision = revision;
}

// Qt may report a change larger than it was, up to one past the end; the
// counts are clipped and the text of the range read again, which gives the
// same result. When the lengths disagree all the same, the text is gathered
// anew at the next conversion.
void CppEditorDocument::followContentsChange(int position, int charsRemoved, int charsAdded)
{
    // There is no copy to patch; the next updateContentsCache builds one.
    if (!m_plainTextValid)
        return;
    const int length = document()->characterCount() - 1;
    if (position < 0 || position > m_plainText.size() || position > length) {
        m_plainTextValid = false;
        m_plainText.clear();
        return;
    }
    // For example, when "abcd" becomes a text of length 5 and the report says position 0, 5
    // removed and 6 added, the counts are clipped to 4 and 5. The whole text is then replaced,
    // with the right result.
    charsRemoved = qBound(0, charsRemoved, m_plainText.size() - position);
    charsAdded = qBound(0, charsAdded, length - position);

    QString added;
    if (charsAdded > 0) {
        QTextCursor cursor(document());
        cursor.setPosition(position);
        cursor.setPosition(position + charsAdded, QTextCursor::KeepAnchor);
        // selectedText() marks line breaks with U+2029, so the piece is converted before it joins
        // the rest.
        added = asPlainText(cursor.selectedText());
    }
    m_plainText.replace(position, charsRemoved, added);
    if (m_plainText.size() != length) {
        m_plainTextValid = false;
        m_plainText.clear();
    }
}

// Until the first text is kept, and whenever it was lost.
bool CppEditorDocument::keepsReadText() const
{
    return !m_plainTextValid;
}

unsigned CppEditorDocument::currentRevision() const
{
    return unsigned(document()->revision());
}

// Uses the existing processor and never creates one; without it the result is an empty
// SemanticInfo.
CppTools::SemanticInfo CppEditorDocument::recalculateSemanticInfo()
{
    CppTools::BaseEditorDocumentProcessor *p = m_processor.data();
    ORB_ASSERT(p, return CppTools::SemanticInfo());
    // The processor reads the text through the cache.
    updateContentsCache();
    return p->recalculateSemanticInfo();
}

void CppEditorDocument::recalculateSemanticInfoDetached()
{
    CppTools::BaseEditorDocumentProcessor *p = m_processor.data();
    ORB_ASSERT(p, return);
    updateContentsCache();
    p->recalculateSemanticInfoDetached(true);
}

CppTools::BaseEditorDocumentProcessor *CppEditorDocument::createProcessor()
{
    return CppTools::CppModelManager::instance()->editorDocumentProcessor(this);
}

// Creates the processor on first use and wires its signals once; later calls return the same
// object. The result is null when the model manager supplies none, so callers have to check.
CppTools::BaseEditorDocumentProcessor *CppEditorDocument::processor()
{
    if (m_processor)
        return m_processor.data();

    m_processor.reset(createProcessor());
    CppTools::BaseEditorDocumentProcessor *p = m_processor.data();
    ORB_ASSERT(p, return nullptr);

    // Results come back queued; one for an older text would mark the wrong
    // places, so only those of the current revision pass.
    connect(p, &CppTools::BaseEditorDocumentProcessor::codeWarningsUpdated, this,
            [this](unsigned revision, const QList<QTextEdit::ExtraSelection> selections) {
        if (revision == currentRevision())
            emit codeWarningsUpdated(revision, selections);
    });
    connect(p, &CppTools::BaseEditorDocumentProcessor::ifdefedOutBlocksUpdated, this,
            [this](unsigned revision, const QList<TextEditor::BlockRange> blocks) {
        if (revision == currentRevision())
            emit ifdefedOutBlocksUpdated(revision, blocks);
    });
    connect(p, &CppTools::BaseEditorDocumentProcessor::cppDocumentUpdated, this,
            [this](const CPlusPlus::Document::Ptr document) {
        // A null document has no revision to compare and is passed on as it is.
        if (!document || document->editorRevision() == currentRevision())
            emit cppDocumentUpdated(document);
    });
    connect(p, &CppTools::BaseEditorDocumentProcessor::semanticInfoUpdated, this,
            [this](const CppTools::SemanticInfo semanticInfo) {
        if (semanticInfo.revision == currentRevision())
            emit semanticInfoUpdated(semanticInfo);
    });
    return p;
}

// The disconnect keeps signals emitted during the old processor's destruction away from this
// document. The pointer must be empty before processor() is called, which would otherwise return
// the old object.
void CppEditorDocument::resetProcessor()
{
    if (m_processor)
        m_processor->disconnect(this);
    m_processor.reset();
    processor();
}

// Needs a processor with a parser, so it has to follow resetProcessor when the path changes.
// Unchanged settings return early, without a signal. The signal's flag tells whether there are
// defines at all; blanks and line breaks alone count as none.
void CppEditorDocument::setPreprocessorSettings(const CppTools::ProjectPart::Ptr &projectPart,
                                                const QByteArray &defines)
{
    const QSharedPointer<CppTools::BaseEditorDocumentParser> parser
            = m_processor ? m_processor->parser() : QSharedPointer<CppTools::BaseEditorDocumentParser>();
    ORB_ASSERT(parser, return);

    CppTools::BaseEditorDocumentParser::Configuration configuration = parser->configuration();
    if (parser->projectPart() == projectPart && configuration.editorDefines == defines)
        return;

    configuration.manualProjectPart = projectPart;
    configuration.editorDefines = defines;
    parser->setConfiguration(configuration);
    emit preprocessorSettingsChanged(!defines.trimmed().isEmpty());
}

// Looks up the session in two steps. For "/src/a.cpp", the key "CppPreprocessorProject-/src/a.cpp"
// gives a project part id, say "p1", and the key "p1,/src/a.cpp" then gives the defines. Code that
// stores these values must build the same keys.
void CppEditorDocument::updatePreprocessorSettings()
{
    const QString path = filePath().toString();
    if (path.isEmpty())
        return;

    const QString projectPartId = ProjectExplorer::SessionManager::value(
                QLatin1String("CppPreprocessorProject-") + path).toString();
    const QByteArray directives = ProjectExplorer::SessionManager::value(
                projectPartId + QLatin1Char(',') + path).toString().toUtf8();
    const CppTools::ProjectPart::Ptr projectPart
            = CppTools::CppModelManager::instance()->projectPartById(projectPartId);
    setPreprocessorSettings(projectPart, directives);
}

// Remembers which revision the run is meant for; processDocument compares it with the current one.
void CppEditorDocument::scheduleProcessDocument()
{
    m_processorRevision = currentRevision();
    m_processorTimer.start();
}

void CppEditorDocument::applyFontSettings()
{
    // The semantic formats were made with the old fonts.
    if (TextEditor::SyntaxHighlighter *highlighter = syntaxHighlighter())
        highlighter->clearExtraAdditionalFormatsFrom(document()->firstBlock());
    TextEditor::TextDocument::applyFontSettings();
    // Comes after the base class has applied the new fonts, so that the semantic formats cleared
    // above are made again with them.
    if (m_processor)
        m_processor->semanticRehighlight();
}

void CppEditorDocument::invalidateFormatterCache()
{
    // A temporary formatter will do, because the states to clear are kept with the document's
    // blocks.
    CppTools::QtStyleCodeFormatter formatter;
    formatter.clearBlockStates(document());
}

void CppEditorDocument::onFilePathChanged(const Utils::FileName &oldPath,
                                          const Utils::FileName &newPath)
{
    Q_UNUSED(oldPath)
    if (newPath.isEmpty())
        return;

    // A changed type leads to onMimeTypeChanged, which connects the timer that later runs depend
    // on.
    setMimeType(Utils::MimeDatabase().mimeTypeForFile(newPath.toString()).name());

    // The path can change more than once, as on a rename. Disconnecting first keeps a single
    // connection, so an edit schedules only once.
    disconnect(this, &TextEditor::TextDocument::contentsChanged,
               this, &CppEditorDocument::scheduleProcessDocument);
    connect(this, &TextEditor::TextDocument::contentsChanged,
            this, &CppEditorDocument::scheduleProcessDocument);

    // The code model may read the text as soon as the handle is registered.
    updateContentsCache();
    // Ends the old handle before the new one is constructed; the second reset alone would create
    // the new handle while the old still exists.
    m_editorDocumentHandle.reset();
    m_editorDocumentHandle.reset(new CppEditorDocumentHandleImpl(this));

    resetProcessor();
    updatePreprocessorSettings();
    // Matching revisions let the direct call below go ahead without waiting for the timer, unless
    // a parser is running.
    m_processorRevision = currentRevision();
    processDocument();
}

void CppEditorDocument::onMimeTypeChanged()
{
    const QString mt = mimeType();
    m_isObjCEnabled = mt == QLatin1String(objCSourceMimeType)
            || mt == QLatin1String(objCppSourceMimeType);
    m_completionAssistProvider = CppTools::CppModelManager::instance()->completionAssistProvider();

    m_processorTimer.setSingleShot(true);
    m_processorTimer.setInterval(150);
    // This slot can run many times. Without the unique connection, each further type change would
    // add one more processDocument call per timeout.
    connect(&m_processorTimer, &QTimer::timeout, this, &CppEditorDocument::processDocument,
            Qt::UniqueConnection);
}

void CppEditorDocument::onAboutToReload()
{
    ORB_CHECK(!m_fileIsBeingReloaded);
    // Until reloadFinished, updateContentsCache and processDocument return without touching the
    // text.
    m_fileIsBeingReloaded = true;
}

void CppEditorDocument::onReloadFinished()
{
    ORB_CHECK(m_fileIsBeingReloaded);
    // Must precede the update below, which does nothing while the flag is set.
    m_fileIsBeingReloaded = false;
    updateContentsCache();
}

void CppEditorDocument::processDocument()
{
    // Waits another interval while a parser is busy or the text has moved on, for instance when
    // the run was scheduled for revision 12 and the document is at 13.
    if ((m_processor && m_processor->isParserRunning())
            || m_processorRevision != currentRevision()) {
        m_processorTimer.start();
        return;
    }

    // This can be called directly too, and a timeout still pending would process the same text
    // again.
    m_processorTimer.stop();
    if (m_fileIsBeingReloaded || filePath().isEmpty())
        return;

    // The processor reads the text through contentsText, so the current text has to be published
    // before run().
    updateContentsCache();
    if (CppTools::BaseEditorDocumentProcessor *p = processor())
        p->run();
}

} // namespace Internal
} // namespace CppEditor
