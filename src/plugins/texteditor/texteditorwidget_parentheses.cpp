// Parenthesis matching and editor state of the text editor widget.

#include "texteditorwidget.h"
#include "texteditorwidget_p.h"

#include "codecselector.h"
#include "fontsettings.h"
#include "generichighlighter/highlightdefinition.h"
#include "generichighlighter/highlighter.h"
#include "generichighlighter/highlightersettings.h"
#include "generichighlighter/manager.h"
#include "tabsettings.h"
#include "textblockuserdata.h"
#include "textdocument.h"
#include "texteditorsettings.h"
#include "texteditoranimator.h"

#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <core/infobar.h>
#include <utils/linecolumnlabel.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/plaintext.h>

#include <QAction>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextCodec>
#include <QToolBar>

namespace TextEditor {

using namespace Internal;

// Parentheses and editor state

namespace Internal {

// Matches from the text cursor in both directions, turns the spans found into extra selections and
// starts an animator at one matched character at most. Highlighting and animating are separate
// settings: with just the animation on, the selections are built but not set.
void TextEditorWidgetPrivate::refreshParenthesisMatch()
{
    // A read-only editor returns before anything is touched, so selections set earlier stay as
    // they are.
    if (q->isReadOnly())
        return;
    const bool highlight = m_displaySettings.m_highlightMatchingParentheses;
    const bool animate = m_displaySettings.m_animateMatchingParentheses;
    if (!highlight && !animate)
        return;

    // Each match function gets its own cursor, because it works through the pointer and leaves the
    // span from one parenthesis to its partner selected in it.
    QTextCursor backward = q->textCursor();
    QTextCursor forward = backward;
    // The character under the overwrite cursor counts as the one before it.
    if (q->overwriteMode())
        backward.movePosition(QTextCursor::Right);
    const TextBlockUserData::MatchType backwardType =
            TextBlockUserData::matchCursorBackward(&backward);
    const TextBlockUserData::MatchType forwardType =
            TextBlockUserData::matchCursorForward(&forward);

    // The old marks are cleared when both directions fail. With one direction matched, the code
    // goes on, and the hasSelection() checks below skip the other one.
    if (backwardType == TextBlockUserData::NoMatch && forwardType == TextBlockUserData::NoMatch) {
        q->setExtraSelections(TextEditorWidget::ParenthesesMatchingSelection, {});
        return;
    }

    const FontSettings &fontSettings = m_document->fontSettings();
    const QTextCharFormat matchFormat = fontSettings.toTextCharFormat(C_PARENTHESES);
    const QTextCharFormat mismatchFormat = fontSettings.toTextCharFormat(C_PARENTHESES_MISMATCH);
    QList<QTextEdit::ExtraSelection> selections;
    int animatePosition = -1;

    // Marks one character: setPosition() drops the span copied from the source cursor, then the
    // move with KeepAnchor selects a single character. Position 7 gives the selection 7 to 8.
    const auto addCharacter = [&](const QTextCursor &from, int position) {
        QTextEdit::ExtraSelection sel;
        sel.cursor = from;
        sel.cursor.setPosition(position);
        sel.cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        sel.format = matchFormat;
        selections.append(sel);
    };
    // A mismatch marks the whole span between the two characters, not just its ends as a match
    // does, and is not animated.
    const auto addMismatch = [&](const QTextCursor &span) {
        QTextEdit::ExtraSelection sel;
        sel.cursor = span;
        sel.format = mismatchFormat;
        selections.append(sel);
    };

    if (backward.hasSelection()) {
        if (backwardType == TextBlockUserData::Mismatch) {
            addMismatch(backward);
        } else {
            // The selection end is exclusive, so a span from 10 to 15 marks the characters at 10
            // and 14. The start is the far end here, seen from the cursor, and so it is the one to
            // animate unless its block is hidden.
            const int start = backward.selectionStart();
            addCharacter(backward, start);
            animatePosition = animate && q->document()->findBlock(start).isVisible() ? start : -1;
            addCharacter(backward, backward.selectionEnd() - 1);
        }
    }
    if (forward.hasSelection()) {
        if (forwardType == TextBlockUserData::Mismatch) {
            addMismatch(forward);
        } else {
            const int end = forward.selectionEnd() - 1;
            addCharacter(forward, forward.selectionStart());
            addCharacter(forward, end);
            // With a match on both sides, as between ")" and "(", the forward one takes over the
            // animation. If its far end is hidden, the position found backward stays in force.
            if (animate && q->document()->findBlock(end).isVisible())
                animatePosition = end;
        }
    }

    if (animatePosition >= 0) {
        // A parenthesis already shown is not animated again.
        const QList<QTextEdit::ExtraSelection> shown =
                q->extraSelections(TextEditorWidget::ParenthesesMatchingSelection);
        // This compares against the selections still set from the previous call. It has to run
        // before the new ones are set at the end, or the position would be found among them each
        // time and nothing would be animated.
        for (const QTextEdit::ExtraSelection &sel : shown) {
            if (sel.cursor.selectionStart() == animatePosition
                    || sel.cursor.selectionEnd() == animatePosition + 1) {
                animatePosition = -1;
                break;
            }
        }
    }

    if (animatePosition >= 0) {
        // The running animation is ended while m_animator still points to it; after the assignment
        // below this class could not reach it any more.
        finishAnimation();
        m_animator = new TextEditorAnimator(this);
        m_animator->setPosition(animatePosition);
        // The animated character takes its colours from the match format, so that it looks the
        // same as a highlighted parenthesis.
        QPalette palette;
        palette.setBrush(QPalette::Text, matchFormat.foreground());
        palette.setBrush(QPalette::Base, matchFormat.background());
        m_animator->setAppearance(q->font(), palette, q->characterAt(animatePosition));
        connect(m_animator.data(), &TextEditorAnimator::updateRequest,
                this, &TextEditorWidgetPrivate::repaintAnimation);
    }

    if (highlight)
        q->setExtraSelections(TextEditorWidget::ParenthesesMatchingSelection, selections);
}

// The rectangle is relative to the character's top left corner, so it is shifted to where that
// character is now. The place of the previous frame is repainted as well, or its remains would
// stay on screen after scrolling. A lastPos of (0, 0) counts as no previous frame.
void TextEditorWidgetPrivate::repaintAnimation(int position, QPointF lastPos, QRectF rect)
{
    QTextCursor cursor = q->textCursor();
    cursor.setPosition(position);
    const QPointF topLeft = q->cursorRect(cursor).topLeft();
    // toAlignedRect() rounds outwards, so pixels that the fractional rectangle covers in part are
    // repainted too.
    q->viewport()->update(QRectF(topLeft + rect.topLeft(), rect.size()).toAlignedRect());
    if (!lastPos.isNull())
        q->viewport()->update(QRectF(lastPos + rect.topLeft(), rect.size()).toAlignedRect());
}

// Does nothing when no animator exists, so callers need not check first.
void TextEditorWidgetPrivate::finishAnimation()
{
    if (m_animator)
        m_animator->finishNow();
}

void TextEditorWidgetPrivate::recordNavigationPosition()
{
    m_navigationSavePending = true;
    m_pendingNavigationState = q->saveState();
}

void TextEditorWidgetPrivate::updateCursorPosition()
{
    const QTextCursor cursor = q->textCursor();
    const QTextBlock block = cursor.block();
    // Line and column are shown from 1, while block numbers and columnAt() count from 0. The
    // column is a visual one: behind a single leading tab of width 8 the label shows column 9.
    const int line = block.blockNumber() + 1;
    const int column = m_document->tabSettings().columnAt(block.text(), cursor.positionInBlock())
            + 1;
    m_cursorPositionLabel->show();
    m_cursorPositionLabel->setText(TextEditorWidget::tr("Line: %1, Col: %2").arg(line).arg(column),
                                   TextEditorWidget::tr("Line: 9999, Col: 999"));
    // hoverContextHelpId() asks the hover handler again only while this string is empty, so it
    // must be cleared when the cursor moves or the help of the old place would be kept.
    m_contextHelpId.clear();
    if (!block.isVisible())
        q->ensureCursorVisible();
}

void TextEditorWidgetPrivate::updateEncodingLabel()
{
    const QTextCodec *codec = m_document->codec();
    // Without a codec the label gets an empty text.
    const QString name = codec ? QString::fromLatin1(codec->name()) : QString();
    m_fileEncodingLabel->setText(name, name);
}

void TextEditorWidgetPrivate::updateDecodingErrorBar()
{
    static const Core::Id selectEncodingId("TextEditor.SelectEncoding");
    const bool hasError = m_document->hasDecodingError();
    // The read-only state follows the error in both directions: a call after a clean decoding
    // turns editing back on.
    q->setReadOnly(hasError);
    Core::InfoBar *infoBar = m_document->infoBar();
    if (!hasError) {
        infoBar->removeInfo(selectEncodingId);
        return;
    }
    // The bar can refuse the entry; the editor has been made read-only above in any case.
    if (!infoBar->canInfoBeAdded(selectEncodingId))
        return;
    const QTextCodec *codec = m_document->codec();
    // The message is rich text, so the display name is escaped: a "<" in a file name would
    // otherwise be read as markup.
    Core::InfoBarEntry info(selectEncodingId,
                            TextEditorWidget::tr("<b>Error:</b> Could not decode \"%1\" with \"%2\"-"
                                                 "encoding. Editing not possible.")
                                .arg(m_document->displayName().toHtmlEscaped(),
                                     codec ? QString::fromLatin1(codec->name()) : QString()));
    info.setCustomButtonInfo(TextEditorWidget::tr("Select Encoding"),
                             [this] { q->selectEncoding(); });
    infoBar->addInfo(info);
}

// Shows or removes the entry according to m_isMissingSyntaxDefinition, so whoever changes that
// flag has to call this afterwards, as configureGenericHighlighter() does at its end.
void TextEditorWidgetPrivate::updateSyntaxInfoBar()
{
    static const Core::Id infoSyntaxDefinitionId("TextEditor.InfoSyntaxDefinition");
    Core::InfoBar *infoBar = m_document->infoBar();
    if (!m_isMissingSyntaxDefinition) {
        infoBar->removeInfo(infoSyntaxDefinitionId);
        return;
    }
    if (!infoBar->canInfoBeAdded(infoSyntaxDefinitionId))
        return;
    Core::InfoBarEntry info(infoSyntaxDefinitionId,
                            TextEditorWidget::tr("A highlight definition was not found for this "
                                                 "file. Would you like to try to find one?"),
                            Core::InfoBarEntry::GlobalSuppressionOn);
    info.setCustomButtonInfo(TextEditorWidget::tr("Show Highlighter Options..."), [this] {
        Core::ICore::showOptionsDialog("E.HighlighterSettings", q);
    });
    infoBar->addInfo(info);
}

void TextEditorWidgetPrivate::reconfigure()
{
    // The type has to be stored first, because configureGenericHighlighter() reads it back from
    // the document. This slot runs when the file path changes, where the type may differ, and when
    // highlighting files are registered, where a definition may now exist.
    m_document->setMimeType(
            Utils::MimeDatabase().mimeTypeForFile(m_document->filePath().toString()).name());
    q->configureGenericHighlighter();
}

} // namespace Internal

void TextEditorWidget::insertExtraToolBarWidget(Side side, QWidget *widget)
{
    if (widget->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag) {
        // A widget that expands takes over the free space, so the stretch goes. The pointer is
        // reset because deletion is deferred: a second expanding widget must not find the old one.
        if (d->m_toolBarStretch)
            d->m_toolBarStretch->deleteLater();
        d->m_toolBarStretch = nullptr;
    }
    // Right widgets go directly before the cursor position label and so keep the order of the
    // calls. Left ones go to the very front, so adding A and then B shows B before A; on an empty
    // tool bar the null action makes insertWidget() append.
    if (side == Right) {
        d->m_toolBar->insertWidget(d->m_cursorPositionLabelAction, widget);
        return;
    }
    const QList<QAction *> actions = d->m_toolBar->actions();
    d->m_toolBar->insertWidget(actions.isEmpty() ? nullptr : actions.first(), widget);
}

void TextEditorWidget::selectEncoding()
{
    TextDocument *doc = d->m_document.data();
    CodecSelector selector(this, doc);
    switch (selector.exec()) {
    case CodecSelector::Reload: {
        const QTextCodec *oldCodec = doc->codec();
        QString errorString;
        if (!doc->reload(&errorString, selector.selectedCodec())) {
            // A failed reload keeps the text, so it keeps the codec too.
            doc->setCodec(oldCodec);
            Utils::showPlainMessageBox(QMessageBox::Critical, this, tr("File Error"), errorString);
        }
        break;
    }
    case CodecSelector::Save:
        // The codec must be in place before saving, since the save is to write the text with it.
        doc->setCodec(selector.selectedCodec());
        // The selector asked about a loss already; it holds for this save only.
        doc->acceptLossyNextSave();
        Core::EditorManager::saveDocument(doc);
        // Withdrawn whatever became of the save, so that a later save asks about losses again.
        doc->acceptLossyNextSave(false);
        d->updateEncodingLabel();
        break;
    default:
        break;
    }
}

void TextEditorWidget::switchUtf8Bom()
{
    // The context menu makes the same check before it offers the action; here it also covers other
    // ways of triggering it.
    if (d->m_document->supportsUtf8Bom())
        d->m_document->switchUtf8Bom();
}

void TextEditorWidget::setupGenericHighlighter()
{
    // Sets what a generic editor allows and connects the two events that call for a new
    // configuration. It does not configure the highlighter itself: that happens through
    // reconfigure() or a direct call.
    d->m_marksVisible = true;
    d->updateViewportMargins();
    d->m_lineSeparatorsAllowed = true;
    connect(d->m_document.data(), &Core::IDocument::filePathChanged,
            d, &TextEditorWidgetPrivate::reconfigure);
    connect(Manager::instance(), &Manager::highlightingFilesRegistered,
            d, &TextEditorWidgetPrivate::reconfigure);
    d->updateSyntaxInfoBar();
}

void TextEditorWidget::configureGenericHighlighter()
{
    auto highlighter = new Highlighter;
    highlighter->setTabSettings(d->m_document->tabSettings());
    d->m_document->setSyntaxHighlighter(highlighter);
    // Folding is switched off first and comes back only with a valid definition, so that a file
    // whose type changes does not keep the folding of its old type.
    d->m_codeFoldingSupported = false;
    d->refreshFoldingVisibility();

    const QString filePath = d->m_document->filePath().toString();
    const Utils::MimeType mimeType = Utils::MimeDatabase().mimeTypeForName(
                d->m_document->mimeType());
    if (mimeType.isValid()) {
        // Taken as missing until an id is found or the file turns out to be one the settings
        // ignore. Either case clears the flag, and the info bar stays away.
        d->m_isMissingSyntaxDefinition = true;
        QString definitionId;
        highlighter->setMimeType(mimeType, filePath, &definitionId);
        if (!definitionId.isEmpty()) {
            d->m_isMissingSyntaxDefinition = false;
            const QSharedPointer<HighlightDefinition> definition =
                    Manager::instance()->highlightDefinition(definitionId);
            // An id without a usable definition still counts as found: no info bar appears, but
            // folding stays off and the comment markers are not replaced.
            if (definition && definition->isValid()) {
                d->m_commentDefinition.afterWhitespace =
                        definition->isSingleLineCommentAfterWhiteSpaces();
                d->m_commentDefinition.singleLine = definition->singleLineComment();
                d->m_commentDefinition.multiLineStart = definition->multiLineCommentStart();
                d->m_commentDefinition.multiLineEnd = definition->multiLineCommentEnd();
                d->m_codeFoldingSupported = true;
                d->refreshFoldingVisibility();
            }
        } else if (TextEditorSettings::highlighterSettings().isIgnoredFile(filePath)) {
            d->m_isMissingSyntaxDefinition = false;
        }
    }

    // Comes after the new highlighter is in the document, so that the document already has it when
    // it takes the font settings.
    d->m_document->setFontSettings(TextEditorSettings::fontSettings());
    d->updateSyntaxInfoBar();
}

} // namespace TextEditor
