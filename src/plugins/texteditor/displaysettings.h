/*
 * A plain value type with one public flag for each visual aid, saved and loaded through QSettings
 * or a variant map. The initialisers are the defaults that apply wherever the loaded map has no
 * entry. Both comparison operators rest on equals, which the settings page uses to detect edits.
 */
#pragma once

#include <QMetaType>
#include <QVariantMap>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace TextEditor {

// The visual aids of the editor widgets, switched on and off.
class DisplaySettings
{
public:
    void toSettings(const QString &category, QSettings *s) const;
    // Fields without a stored value keep what they held before the call, so call it on a fresh
    // object to get the defaults.
    void fromSettings(const QString &category, const QSettings *s);

    void toMap(const QString &prefix, QVariantMap *map) const;
    void fromMap(const QString &prefix, const QVariantMap &map);

    bool equals(const DisplaySettings &other) const;
    friend bool operator==(const DisplaySettings &a, const DisplaySettings &b) { return a.equals(b); }
    friend bool operator!=(const DisplaySettings &a, const DisplaySettings &b) { return !a.equals(b); }

    bool m_displayLineNumbers = true;
    bool m_textWrapping = false;
    bool m_visualizeWhitespace = false;
    bool m_displayFoldingMarkers = true;
    bool m_highlightCurrentLine = false;
    bool m_highlightBlocks = false;
    bool m_animateMatchingParentheses = true;
    bool m_highlightMatchingParentheses = true;
    bool m_markTextChanges = true;
    bool m_autoFoldFirstComment = true;
    bool m_centerCursorOnScroll = false;
    bool m_openLinksInNextSplit = false;
    bool m_displayFileEncoding = false;
    bool m_scrollBarHighlights = true;
};

} // namespace TextEditor

Q_DECLARE_METATYPE(TextEditor::DisplaySettings)
